// A control's geometry stays within the 16-bit coordinates of the window API,
// whoever writes it: code, SetPropValue or a form file.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/classes/properties.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"

namespace plat {
namespace {

// The panel sits on a shown form, so it has a window while its bounds change. Each row is written
// twice, once by property name and once by setter, and both are read back through GetPropValue.
// Positions stop at -32768 and 32767, sizes at 0 and 32767: Top = 40000 reads 32767, Height = -1
// reads 0.
TEST(ControlGeometry, PositionsAndSizesAreKeptWithinSixteenBits) {
  struct {
    const char* Prop;
    long long Written;
    int Read;
  } cases[] = {
      {"Left", INT_MAX, 32767},  {"Left", INT_MIN, -32768}, {"Top", 40000, 32767},  {"Top", -40000, -32768},
      {"Width", INT_MAX, 32767}, {"Width", INT_MIN, 0},     {"Height", 32767, 32767}, {"Height", -1, 0},
      {"Left", -32768, -32768},  {"Width", 120, 120},
  };
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  form.Show();
  screen.ProcessMessages();
  for (const auto& c : cases) {
    // Names the row in a failure message, since EXPECT_EQ lets the loop go on.
    const std::string what = std::string(c.Prop) + " = " + std::to_string(c.Written);
    SetPropValue(panel, c.Prop, TValue(c.Written));
    EXPECT_EQ(std::get<long long>(GetPropValue(panel, c.Prop)), c.Read) << what;
    // Code sees the same rule.
    panel->SetBounds(0, 0, 10, 10);
    // The cast loses nothing because each value in the table fits an int; a wider row would reach
    // the setters changed. The bounds were reset just above, so the second reading can't be a
    // leftover of the property write.
    const int v = static_cast<int>(c.Written);
    const std::string prop = c.Prop;
    if (prop == "Left") panel->SetLeft(v);
    if (prop == "Top") panel->SetTop(v);
    if (prop == "Width") panel->SetWidth(v);
    if (prop == "Height") panel->SetHeight(v);
    EXPECT_EQ(std::get<long long>(GetPropValue(panel, c.Prop)), c.Read) << what << " from code";
    // The window is where the control says, and painting there is safe.
    screen.ProcessMessages();
  }
  // The right edge of the furthest control is still a number.
  panel->SetBounds(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  // Only position and size are limited, not their sum: 32767 + 32767 = 65534, which an int holds
  // easily.
  EXPECT_EQ(panel->GetBoundsRect(), Rect(32767, 32767, 65534, 65534));
  panel->SetClientWidth(INT_MAX);
  EXPECT_EQ(panel->GetWidth(), 32767);
  panel->Invalidate();
  screen.ProcessMessages();
}

TEST(ControlGeometry, FormFilesTakeTheSameRuleAndTheGridItsCellSizes) {
  THeadlessScreen screen;
  const std::string text =
      "object Form1: TForm\n"
      "  Left = 2147483647\n"
      "  Top = -2147483648\n"
      "  object Grid1: TCalendar\n"
      "    Left = -2147483648\n"
      "    GridLineWidth = 1000000000\n"
      "    DefaultRowHeight = 2147483647\n"
      "  end\n"
      "end\n";
  // With a null owner the caller must free the root, hence the unique_ptr. The grid found below is
  // only borrowed from the form.
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetLeft(), 32767);
  EXPECT_EQ(form->GetTop(), -32768);
  auto* grid = dynamic_cast<TCalendar*>(form->FindComponent("Grid1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetLeft(), -32768);
  EXPECT_EQ(grid->GetGridLineWidth(), 32767);
  EXPECT_EQ(grid->GetDefaultColWidth(), 0);  // the lines leave no room
  grid->SetDefaultRowHeight(INT_MAX);
  EXPECT_EQ(grid->GetDefaultRowHeight(), 32767);
  // Six rows lie above row 6, each taking its height plus one line: 6 * 65534 = 393204, past 16
  // bits but well inside an int.
  EXPECT_EQ(grid->CellRect(0, 6).Top, 6 * (32767 + 32767));
  // Both start at 0, a valid index, so the -1 must have been written by MouseToCell.
  int col = 0, row = 0;
  grid->MouseToCell(5, 5, col, row);
  EXPECT_EQ(col, -1);
  form->Show();
  screen.ProcessMessages();
}

}  // namespace
}  // namespace plat
