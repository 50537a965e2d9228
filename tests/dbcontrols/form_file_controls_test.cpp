// The new controls in form files: their published properties are read
// through their writers, references resolve, and writing gives the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/data/data_source.h"
#include "platform/dbcontrols/db_edit.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/dbcontrols/db_text.h"

namespace plat {
namespace {

// The label names NameEdit before that object appears, so the reference cannot be resolved until
// the later object has been read. ItemIndex follows the strings, as index 1 means 'Two' only once
// they are there. The navigator's set leaves out nbInsert, which the test uses as its hidden
// button.
const char* const kForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Source: TDataSource
  end
  object NameLabel: TLabel
    Left = 8
    Top = 12
    Caption = '&Name'
    FocusControl = NameEdit
  end
  object NameEdit: TDBEdit
    Left = 80
    Top = 8
    Width = 150
    DataField = 'name'
    DataSource = Source
  end
  object Shown: TDBText
    Left = 80
    Top = 40
    Width = 150
    Height = 20
    DataField = 'name'
    DataSource = Source
  end
  object Items: TListBox
    Left = 8
    Top = 70
    Width = 200
    Height = 80
    Items.Strings = (
      'One'
      'Two')
    ItemIndex = 1
  end
  object Nav: TDBNavigator
    Left = 8
    Top = 160
    Width = 240
    Height = 25
    DataSource = Source
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    ConfirmDelete = False
  end
  object Ok: TButton
    Left = 8
    Top = 200
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
end
)";

TEST(DBControlsFormFile, TheControlsAreReadThroughTheirWritersAndWrittenBackTheSame) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  ReadComponentFromText(kForm, form.get());
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("NameLabel"));
  auto* edit = dynamic_cast<TDBEdit*>(form->FindComponent("NameEdit"));
  auto* list = dynamic_cast<TListBox*>(form->FindComponent("Items"));
  auto* nav = dynamic_cast<TDBNavigator*>(form->FindComponent("Nav"));
  auto* ok = dynamic_cast<TButton*>(form->FindComponent("Ok"));
  auto* source = dynamic_cast<TDataSource*>(form->FindComponent("Source"));
  // Stops here if a name is missing or an object has another class, since every pointer is used
  // below.
  ASSERT_TRUE(label && edit && list && nav && ok && source);
  EXPECT_EQ(label->GetFocusControl(), edit);
  EXPECT_GT(label->GetWidth(), 0);  // sized to its caption once loaded
  EXPECT_EQ(edit->GetDataSource(), source);
  EXPECT_EQ(edit->GetDataField(), "name");
  EXPECT_EQ(list->GetItems()->GetCount(), 2);
  EXPECT_EQ(list->GetItemIndex(), 1);
  EXPECT_EQ(nav->GetDataSource(), source);
  EXPECT_FALSE(nav->GetConfirmDelete());
  // A button left out of VisibleButtons takes no room, and its rectangle is empty.
  EXPECT_TRUE(nav->ButtonRect(nbInsert).IsEmpty());
  EXPECT_TRUE(ok->GetDefault());
  // The file holds the bare number 1, which must arrive as mrOk.
  EXPECT_EQ(ok->GetModalResult(), mrOk);

  // The written text is not compared with kForm, whose layout and choice of properties are those
  // of a hand-written file. It is read into a second, empty form and written again; the two
  // written texts must match, so a property lost or altered on the way through shows up as a
  // difference.
  const std::string text = WriteComponentToText(form.get());
  auto again = std::make_unique<TForm>(nullptr);
  ReadComponentFromText(text, again.get());
  EXPECT_EQ(WriteComponentToText(again.get()), text);
  // Freeing the data source clears every reference to it.
  delete source;
  // The edit and the navigator outlive the source here, so each has to be told of its end; a
  // pointer kept by either would be left dangling.
  EXPECT_EQ(edit->GetDataSource(), nullptr);
  EXPECT_EQ(nav->GetDataSource(), nullptr);
}

}  // namespace
}  // namespace plat
