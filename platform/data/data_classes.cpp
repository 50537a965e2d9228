// Published properties of the data components, for form files and the designer.
#include "platform/classes/properties.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/table.h"

namespace plat {

namespace {

// The bool exists only so that its initializer runs at start-up. Definitions in one source file
// are initialized from top to bottom, which puts these event types in place before the classes
// below publish events.
const bool kDataEvents = [] {
  RegisterEventType<TDataSetNotifyEvent>("TDataSetNotifyEvent");
  RegisterEventType<TDataChangeEvent>("TDataChangeEvent");
  return true;
}();

// Neither this class nor TDBDataSet is marked Creatable, unlike the table, query and data source
// below.
const TClassInfo& kDataSet = DeclareClass<TDataSet, TComponent>("TDataSet")
                                 .Property("Active", &TDataSet::GetActive, &TDataSet::SetActive)
                                 .Default(TValue(false))
                                 .Property("ReadOnly", &TDataSet::GetReadOnly, &TDataSet::SetReadOnly)
                                 .Default(TValue(false))
                                 .Event("OnNewRecord", &TDataSet::OnNewRecord);

// Stands ahead of kDBDataSet, whose UpdateMode property has this enum type.
const bool kUpdateModeType = [] {
  RegisterEnumType<TUpdateMode>("TUpdateMode", {"upWhereAll", "upWhereChanged", "upWhereKeyOnly"});
  return true;
}();

// The default of UpdateMode is passed as the enum's integer value, where the text properties wrap
// theirs in a TValue.
const TClassInfo& kDBDataSet =
    DeclareClass<TDBDataSet, TDataSet>("TDBDataSet")
        .Property("DatabaseName", &TDBDataSet::GetDatabaseName, &TDBDataSet::SetDatabaseName)
        .Default(TValue(std::string()))
        .Property("SessionName", &TDBDataSet::GetSessionName, &TDBDataSet::SetSessionName)
        .Default(TValue(std::string()))
        .Property("UpdateMode", &TDBDataSet::GetUpdateMode, &TDBDataSet::SetUpdateMode)
        .Default(static_cast<int>(upWhereChanged));

// Names TDBDataSet as its base, so it has to follow that declaration.
const TClassInfo& kTable = DeclareClass<TTable, TDBDataSet>("TTable")
                               .Property("TableName", &TTable::GetTableName, &TTable::SetTableName)
                               .Default(TValue(std::string()))
                               .Creatable();

// SQL is declared without a default, while RequestLive has one.
const TClassInfo& kQuery =
    DeclareClass<TQuery, TDBDataSet>("TQuery")
        .Property("SQL", &TQuery::GetSQL, &TQuery::SetSQL)
        .Property("RequestLive", &TQuery::GetRequestLive, &TQuery::SetRequestLive)
        .Default(TValue(false))
        .Creatable();

// The defaults repeat the initial values of FEnabled and FAutoEdit in the class, so change both
// places together. OnDataChange has the TDataChangeEvent type registered above, as it also passes
// the field written.
const TClassInfo& kDataSource = DeclareClass<TDataSource, TComponent>("TDataSource")
                                    .Property("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet)
                                    .Property("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled)
                                    .Default(TValue(true))
                                    .Property("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit)
                                    .Default(TValue(true))
                                    .Creatable()
                                    .Event("OnDataChange", &TDataSource::OnDataChange)
                                    .Event("OnStateChange", &TDataSource::OnStateChange)
                                    .Event("OnUpdateData", &TDataSource::OnUpdateData);

}  // namespace

}  // namespace plat
