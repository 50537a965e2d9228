// Data sources and field data links, driven as a bound date control drives them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/data_link.h"
#include "platform/data/table.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

// A control bound to a date field the way the data-aware calendars bind:
// DataChange copies the field in unless the control caused the change;
// Change writes its date out through Edit, Modified and the field write.
class BoundDateControl : public TComponent {
 public:
  explicit BoundDateControl(TComponent* owner) : TComponent(owner) {
    Link.SetControl(this);
    Link.OnDataChange = TNotifyEvent(this, &BoundDateControl::DataChange);
    Link.OnUpdateData = TNotifyEvent(this, &BoundDateControl::UpdateData);
  }
  void DataChange(TObject*) {
    Log += "DataChange ";
    if (Link.GetField() && !OwnChange) {
      double v = Link.GetField()->GetAsDateTime();
      if (v != std::floor(Date)) Date = v;
    }
    OwnChange = false;
  }
  void UpdateData(TObject*) {
    Log += "UpdateData ";
    if (OwnChange) Link.GetField()->SetAsDateTime(Date);
  }
  void Change(TDateTime value) {
    Date = value;
    Log += "Change ";
    if (Link.GetField() && Link.GetField()->GetAsDateTime() != Date) {
      OwnChange = true;
      Link.Edit();
      Link.Modified();
      Link.GetField()->SetAsDateTime(Date);
    }
  }
  TFieldDataLink Link;
  TDateTime Date = 0;
  bool OwnChange = false;
  std::string Log;
};

class DataLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(Engine::SQLite);
    db->Exec(lc_test::CreateApptSql(Engine::SQLite));
    db->Exec("insert into appt (name, at) values ('a', '2000-12-01'), ('b', '2000-12-24'), ('c', null)");
    form = std::make_unique<TComponent>(nullptr);
    table = new TTable(form.get());
    table->SetDatabaseName(db->Url());
    table->SetTableName("appt");
    source = new TDataSource(form.get());
    source->SetDataSet(table);
    control = new BoundDateControl(form.get());
    control->Link.SetDataSource(source);
    control->Link.SetFieldName("at");
  }
  void TearDown() override {
    form.reset();
    db.reset();
  }
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<TComponent> form;
  TTable* table = nullptr;
  TDataSource* source = nullptr;
  BoundDateControl* control = nullptr;
};

TEST_F(DataLinkTest, RecordMovesReachTheControl) {
  EXPECT_EQ(control->Link.GetField(), nullptr);
  EXPECT_FALSE(control->Link.GetActive());
  table->Open();
  EXPECT_TRUE(control->Link.GetActive());
  ASSERT_EQ(control->Link.GetField(), table->FieldByName("at"));
  EXPECT_EQ(control->Date, EncodeDate(2000, 12, 1));
  table->Next();
  EXPECT_EQ(control->Date, EncodeDate(2000, 12, 24));
  // The empty date reads as 0.
  table->Next();
  EXPECT_EQ(control->Date, 0);
  table->Close();
  EXPECT_EQ(control->Link.GetField(), nullptr);
  EXPECT_FALSE(control->Link.GetActive());
}

// A handler may free other controls of the same source while the source
// tells its links of a move: the freed are not told, the rest still are.
TEST_F(DataLinkTest, AControlFreedByAnotherOnesHandlerIsNotToldOfTheMove) {
  table->Open();
  auto* doomed = new BoundDateControl(form.get());
  doomed->Link.SetDataSource(source);
  doomed->Link.SetFieldName("at");
  auto* last = new BoundDateControl(form.get());
  last->Link.SetDataSource(source);
  last->Link.SetFieldName("at");
  control->Link.OnDataChange = [&](TObject*) {
    control->Log += "DataChange ";
    delete doomed;
    doomed = nullptr;
    control->Link.OnDataChange = nullptr;
  };
  control->Log.clear();
  table->Next();
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(control->Log, "DataChange ");
  EXPECT_EQ(last->Date, EncodeDate(2000, 12, 24)) << last->Log;
}

TEST_F(DataLinkTest, ControlChangeEditsWritesAndIsNotEchoedBack) {
  table->Open();
  control->Log.clear();
  control->Change(EncodeDate(2000, 12, 5));
  // Edit's record change and the field write each come back synchronously;
  // neither moves the control's date.
  EXPECT_EQ(control->Log, "Change DataChange DataChange ");
  EXPECT_EQ(table->GetState(), dsEdit);
  EXPECT_TRUE(control->Link.GetEditing());
  EXPECT_EQ(control->Date, EncodeDate(2000, 12, 5));
  EXPECT_EQ(table->FieldByName("at")->GetAsDateTime(), EncodeDate(2000, 12, 5));
  EXPECT_FALSE(control->OwnChange);

  // A pending change from the control is asked for when the record is posted.
  control->OwnChange = true;
  control->Link.Modified();
  control->Date = EncodeDate(2000, 12, 6);
  control->Log.clear();
  table->Post();
  EXPECT_EQ(control->Log.rfind("UpdateData ", 0), 0u) << control->Log;
  EXPECT_EQ(db->Scalar("select at from appt where name = 'a'"), "2000-12-06");
}

TEST_F(DataLinkTest, UpdateRecordAndResetWithoutEcho) {
  table->Open();
  control->Link.Edit();
  control->OwnChange = true;
  control->Link.Modified();
  control->Date = EncodeDate(2001, 1, 2);
  control->Log.clear();
  // The link hands its data over without hearing its own write back.
  control->Link.UpdateRecord();
  EXPECT_EQ(control->Log, "UpdateData ");
  EXPECT_FALSE(control->Link.GetModified());
  EXPECT_EQ(table->FieldByName("at")->GetAsDateTime(), EncodeDate(2001, 1, 2));
  // Nothing pending: no second hand-over.
  control->Link.UpdateRecord();
  EXPECT_EQ(control->Log, "UpdateData ");

  // Reset drops a pending change and announces the record again.
  control->OwnChange = false;
  control->Link.Modified();
  control->Date = EncodeDate(1999, 1, 1);
  control->Log.clear();
  control->Link.Reset();
  EXPECT_EQ(control->Log, "DataChange ");
  EXPECT_FALSE(control->Link.GetModified());
  EXPECT_EQ(control->Date, EncodeDate(2001, 1, 2));
}

TEST_F(DataLinkTest, ReadOnlyLinksAndSourcesDoNotEdit) {
  table->Open();
  control->Link.SetReadOnly(true);
  EXPECT_FALSE(control->Link.GetCanModify());
  EXPECT_FALSE(control->Link.Edit());
  EXPECT_EQ(table->GetState(), dsBrowse);
  control->Link.SetReadOnly(false);
  source->SetAutoEdit(false);
  EXPECT_FALSE(control->Link.Edit());
  EXPECT_EQ(table->GetState(), dsBrowse);
  source->SetAutoEdit(true);
  table->FieldByName("at")->SetReadOnly(true);
  EXPECT_FALSE(control->Link.Edit());
  table->FieldByName("at")->SetReadOnly(false);
  EXPECT_TRUE(control->Link.Edit());
  EXPECT_EQ(source->GetState(), dsEdit);
  // A disabled source shows its links an inactive dataset.
  source->SetEnabled(false);
  EXPECT_FALSE(control->Link.GetActive());
  EXPECT_EQ(control->Link.GetField(), nullptr);
  EXPECT_EQ(source->GetState(), dsInactive);
}

TEST_F(DataLinkTest, FreeingTheSourceOrTheDataSetClearsReferences) {
  table->Open();
  int stateChanges = 0;
  source->OnStateChange = [&](TObject*) { ++stateChanges; };
  delete table;
  EXPECT_EQ(source->GetDataSet(), nullptr);
  EXPECT_EQ(control->Link.GetField(), nullptr);
  EXPECT_FALSE(control->Link.GetActive());
  EXPECT_EQ(stateChanges, 1);
  delete source;
  EXPECT_EQ(control->Link.GetDataSource(), nullptr);
  // The link outlives both and still works with new ones.
  TTable other(nullptr);
  other.SetDatabaseName(db->Url());
  other.SetTableName("appt");
  TDataSource ds(nullptr);
  ds.SetDataSet(&other);
  control->Link.SetDataSource(&ds);
  other.Open();
  EXPECT_EQ(control->Date, EncodeDate(2000, 12, 1));
  delete control;  // the link leaves the source it is on
  other.Next();
}

TEST_F(DataLinkTest, FieldNameThatNamesNoFieldIsHarmless) {
  control->Link.SetFieldName("nothing");
  table->Open();
  EXPECT_EQ(control->Link.GetField(), nullptr);
  control->Change(EncodeDate(2000, 1, 1));
  EXPECT_EQ(table->GetState(), dsBrowse);
  control->Link.SetDataSourceFixed(true);
  EXPECT_THROW(control->Link.SetDataSource(nullptr), EDatabaseError);
  EXPECT_EQ(control->Link.GetDataSource(), source);
}

TEST_F(DataLinkTest, SourceEventsFollowTheDataSet) {
  std::string log;
  source->OnStateChange = [&](TObject*) { log += "State" + std::to_string(source->GetState()) + " "; };
  source->OnDataChange = [&](TObject*, TField* f) { log += f ? "Field:" + f->GetFieldName() + " " : "Data "; };
  table->Open();
  table->Edit();
  table->FieldByName("name")->SetAsString("z");
  table->Post();
  EXPECT_EQ(log, "State1 State2 Data Field:name State1 Data ");
}

}  // namespace
