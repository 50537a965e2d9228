/*
 * Checks the string list as lines with attached objects, as text in two formats and as a source of
 * change events. Each test builds its own list and follows it through a sequence of edits, so
 * later expectations depend on the earlier steps.
 */
#include <gtest/gtest.h>

#include "platform/system/exceptions.h"
#include "platform/system/strings.h"

using namespace plat;

namespace {

TEST(TStringList, LinesAndObjects) {
  TStringList list;
  TStringList marker;
  list.Add("b");
  list.AddObject("a", &marker);
  // The lines are now c, b, a, so the object attached to a sits at index 2.
  list.Insert(0, "c");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "c");
  EXPECT_EQ(list.GetObject(2), &marker);
  EXPECT_EQ(list.IndexOf("a"), 2);
  EXPECT_EQ(list.IndexOf("A"), -1);
  list.Sort();
  EXPECT_EQ(list.GetText(), "a\nb\nc\n");
  EXPECT_EQ(list.GetObject(0), &marker);  // the object travels with its line
  list.Delete(1);
  EXPECT_EQ(list.GetCommaText(), "a,c");
  EXPECT_THROW(list.Get(2), EListError);
  EXPECT_THROW(list.Insert(3, "x"), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_EQ(list.Count(), 2);
}

TEST(TStringList, TextAndCommaText) {
  TStringList list;
  // Both line endings are accepted and the blank line counts, but the final newline does not start
  // a fifth line.
  list.SetText("one\r\ntwo words\n\nsay \"hi\"\n");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[1], "two words");
  EXPECT_EQ(list[2], "");
  // Blanks, quotes and empty lines force quoting, and a quote inside is doubled.
  EXPECT_EQ(list.GetCommaText(), "one,\"two words\",\"\",\"say \"\"hi\"\"\"");
  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.GetText(), list.GetText());
}

TEST(TStringList, ChangeEventsFireOncePerUpdateBatch) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TObject*) { ++changing; };
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changed;
  };
  list.Add("a");
  list.Put(0, "b");
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(changing, 2);
  list.BeginUpdate();
  // Batches nest, so a single notification waits for the outermost EndUpdate.
  list.BeginUpdate();
  list.Add("c");
  list.Add("d");
  list.EndUpdate();
  EXPECT_EQ(changed, 2);  // the outer batch is still open
  list.EndUpdate();
  EXPECT_EQ(changed, 3);
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_EQ(changed, 3);  // nothing changed in the batch
  // Replacing the three old lines with three new ones is reported as one change.
  list.SetText("x\ny\nz");
  EXPECT_EQ(changed, 4);
  list.Clear();
  list.Clear();
  EXPECT_EQ(changed, 5);  // clearing an empty list is no change
}

}  // namespace
