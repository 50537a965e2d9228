// The multi-line memo: Lines kept in step with Text, editing across lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/controls/memo.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"

namespace plat {
namespace {

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 200);
    Memo = new TMemo(Form.get());
    Memo->SetParent(Form.get());
    Memo->SetBounds(10, 10, 200, 120);
    Memo->SetOnChange([this](TObject*) { Changes.push_back(Memo->GetText()); });
    Form->Show();
  }
  std::vector<std::string> LinesOf() {
    std::vector<std::string> v;
    for (int i = 0; i < Memo->GetLines()->GetCount(); ++i) v.push_back(Memo->GetLines()->Get(i));
    return v;
  }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TMemo* Memo = nullptr;
  std::vector<std::string> Changes;
};

TEST_F(MemoTest, LinesAndTextStayInStep) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\nb\n\nc", {"a", "b", "", "c"}},
      {"a\n", {"a", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Memo->SetText(c.Text);
    EXPECT_EQ(LinesOf(), c.Lines);
    // And back: the lines written as a whole give the same text.
    TStringList copy;
    for (const std::string& l : c.Lines) copy.Add(l);
    Memo->SetText("something else");
    Memo->SetLines(&copy);
    EXPECT_EQ(Memo->GetText(), c.Text);
  }

  Memo->SetText("a\r\nb");  // a CR LF pair is one line break
  EXPECT_EQ(Memo->GetText(), "a\nb");
  TStrings* lines = Memo->GetLines();
  lines->Add("c");
  lines->Insert(0, "top");
  lines->Put(1, "A");
  lines->Delete(2);
  EXPECT_EQ(Memo->GetText(), "top\nA\nc");
  EXPECT_EQ(lines->GetText(), "top\nA\nc\n");
  EXPECT_THROW(lines->Get(3), EListError);
  EXPECT_THROW(lines->Insert(5, "x"), EListError);
  EXPECT_EQ(Memo->GetText(), "top\nA\nc");

  Changes.clear();
  lines->SetText("x\ny\n");  // a batch writes the text once
  EXPECT_EQ(Changes, std::vector<std::string>{"x\ny"});
}

TEST_F(MemoTest, EnterBreaksTheLineAndArrowsMoveBetweenLines) {
  ASSERT_TRUE(Memo->Focused());
  Screen.Type("wwww\nw\nwwww");  // one letter throughout: columns line up
  EXPECT_EQ(LinesOf(), (std::vector<std::string>{"wwww", "w", "wwww"}));
  Screen.PressKey(VK_LEFT);  // column 3 of the last line
  Screen.PressKey(VK_UP);    // the middle line is shorter: its end
  EXPECT_EQ(Memo->GetSelStart(), 6);
  Screen.PressKey(VK_UP);  // the column is remembered across the short line
  EXPECT_EQ(Memo->GetSelStart(), 3);
  Screen.PressKey(VK_UP);  // no line above: stays
  EXPECT_EQ(Memo->GetSelStart(), 3);
  Screen.PressKey(VK_END);
  Screen.Type("X");
  Screen.PressKey(VK_DOWN);
  Screen.PressKey(VK_HOME);
  Screen.Type("Y");
  EXPECT_EQ(Memo->GetText(), "wwwwX\nYw\nwwww");
  Screen.PressKey(VK_HOME);
  Screen.PressKey(VK_BACK);  // joins the line with the one above
  EXPECT_EQ(Memo->GetText(), "wwwwXYw\nwwww");
  Screen.PressKey(VK_DOWN, {ssShift});
  EXPECT_EQ(Memo->GetSelText(), "Yw\nwwww");
}

TEST_F(MemoTest, WithoutWantReturnsEnterOnlyReachesOnKeyPress) {
  Memo->SetWantReturns(false);
  int enters = 0;
  Memo->SetOnKeyPress([&](TObject*, char32_t& key) { enters += key == 13; });
  Screen.Type("a\nb");
  EXPECT_EQ(Memo->GetText(), "ab");
  EXPECT_EQ(enters, 1);
}

TEST_F(MemoTest, PaintsEachLineOnItsOwnRowAndScrollsToTheCaret) {
  TCanvas c;
  c.SetFont(Memo->GetFont());
  const int lh = c.TextHeight("Wg"), top = 4;
  auto rowHasInk = [&](int row) {
    for (int y = top + row * lh; y < top + (row + 1) * lh; ++y)
      for (int x = 4; x < 40; ++x)
        if (Screen.Pixel(Memo, x, y) != ColorToPixel(clWindow)) return true;
    return false;
  };
  Memo->SetText("WWW\n\nWWW");
  Screen.Focus(Form.get());
  EXPECT_TRUE(rowHasInk(0));
  EXPECT_FALSE(rowHasInk(1));
  EXPECT_TRUE(rowHasInk(2));

  // Twenty lines do not fit: with the caret on the last, it is the one shown last.
  std::string text;
  for (int i = 0; i < 19; ++i) text += "\n";
  Memo->SetText(text + "WWW");
  Memo->SetSelStart(Memo->GetTextLength());
  int visible = (Memo->GetHeight() - 8) / lh;
  EXPECT_TRUE(rowHasInk(visible - 1));
  EXPECT_FALSE(rowHasInk(0));
}

}  // namespace
}  // namespace plat
