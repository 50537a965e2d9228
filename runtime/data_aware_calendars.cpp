#include "runtime/data_aware_calendars.h"

#include "platform/classes/properties.h"
#include "platform/controls/application.h"
#include "platform/controls/memo.h"
#include "platform/data/change_notification.h"
#include "platform/data/data_source.h"
#include "platform/data/fields.h"
#include "platform/data/iso_dates.h"
#include "platform/data/local_sql.h"
#include "platform/data/session.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

#include <climits>
#include <cmath>
#include <utility>
#include <variant>

namespace Zarcldrr {

using namespace plat;

namespace {

// Runs its action when the scope ends, however it ends.
template <class F>
class TFinally {
 public:
  explicit TFinally(F f) : FAction(std::move(f)) {}
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;
  ~TFinally() { FAction(); }

 private:
  F FAction;
};

void YearMonth(TDateTime D, int& Y, int& M) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(D, y, m, d);
  Y = y;
  M = m;
}

}  // namespace

// ======================================================== TDBFullCalendarLight

TDBFullCalendarLight::TDBFullCalendarLight(TComponent* owner) : TFullCalendarLight(owner) {
  FKeepTimeOfDay = true;
  YearSpin()->SetOnKeyPress(TKeyPressEvent(this, &TDBFullCalendarLight::YearKeyPress));
  FDataLink = std::make_unique<TFieldDataLink>();
  FDataLink->SetControl(this);
  FDataLink->OnDataChange = TNotifyEvent(this, &TDBFullCalendarLight::DataChange);
  FDataLink->OnUpdateData = TNotifyEvent(this, &TDBFullCalendarLight::UpdateData);
}

// reset() clears the pointer before the link goes, so notifications arriving
// meanwhile see no link.
TDBFullCalendarLight::~TDBFullCalendarLight() { FDataLink.reset(); }

const std::string& TDBFullCalendarLight::GetDataField() const { return FDataLink->GetFieldName(); }
void TDBFullCalendarLight::SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }
TDataSource* TDBFullCalendarLight::GetDataSource() const { return FDataLink->GetDataSource(); }

void TDBFullCalendarLight::SetDataSource(TDataSource* Value) {
  if (!(FDataLink->GetDataSourceFixed() && HasState(csLoading))) FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

bool TDBFullCalendarLight::GetReadOnly() const { return FDataLink->GetReadOnly(); }
void TDBFullCalendarLight::SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
TField* TDBFullCalendarLight::GetField() const { return FDataLink ? FDataLink->GetField() : nullptr; }

void TDBFullCalendarLight::Notification(TComponent* component, TOperation operation) {
  TFullCalendarLight::Notification(component, operation);
  if (FDataLink && operation == opRemove && component != nullptr && component == GetDataSource())
    SetDataSource(nullptr);
}

void TDBFullCalendarLight::WndProc(TMessage& Message) {
  if (Message.Msg == CM_GETDATALINK) return CmGetDataLink(Message);
  TFullCalendarLight::WndProc(Message);
}

void TDBFullCalendarLight::CmGetDataLink(TMessage& Message) {
  Message.Result = reinterpret_cast<LRESULT>(FDataLink.get());
}

void TDBFullCalendarLight::DateShow() {
  const bool was = std::exchange(FShowing, true);
  TFinally restore([this, was] { FShowing = was; });
  TFullCalendarLight::DateShow();
}

void TDBFullCalendarLight::Edit1Exit(TObject* Sender) {
  TObject* was = std::exchange(FStepSender, Sender);
  // The edits mark what the person types; each step takes the mark once.
  TCustomEdit* edit = Sender == DateEdit() ? static_cast<TCustomEdit*>(DateEdit())
                      : Sender == YearSpin() ? static_cast<TCustomEdit*>(YearSpin())
                                             : nullptr;
  const bool typed = edit && edit->GetModified();
  if (edit) edit->SetModified(false);
  const bool wasTyped = std::exchange(FStepTyped, typed);
  TFinally restore([this, was, wasTyped] {
    FStepSender = was;
    FStepTyped = wasTyped;
  });
  TFullCalendarLight::Edit1Exit(Sender);
}

void TDBFullCalendarLight::Loaded() {
  TFullCalendarLight::Loaded();
  // While loading, SetDate put today in the place of the record's date.
  DataChange(this);
}

bool TDBFullCalendarLight::ReadField(TField* field, TDateTime& Value, bool report) {
  Value = 0;
  try {
    if (field->IsNull()) return false;
    Value = field->GetAsDateTime();
    // A value no calendar holds would be refused by SetDate (NaN too).
    static const TDateTime first = EncodeDate(1, 1, 1), afterLast = EncodeDate(9999, 12, 31) + 1;
    if (!(Value >= first && Value < afterLast))
      throw EConvertError(Format("'%g' in field '%s' is not a date within the years 1 to 9999",
                                 {Value, field->GetFieldName()}));
    FReportedError.clear();
    return true;
  } catch (const std::exception& e) {
    if (report && FReportedError != e.what()) {
      FReportedError = e.what();
      Application().HandleException(this, std::current_exception());
    }
    Value = 0;
    return false;
  }
}

void TDBFullCalendarLight::DataChange(TObject* /*Sender*/) {
  // Cleared whatever happens, also when SetDate's own write-back raises.
  TFinally clearOwn([this] { FOwnChange = false; });
  // In the designer Date is the stored property, not the record's: an
  // unedited form saves unchanged.
  if (HasState(csDesigning)) return;
  TField* field = GetField();
  if (!field) {
    FStandIn = false;
    return;
  }
  if (FOwnChange) return;
  // The record is announced again (another record, Escape): a typed year
  // that was not confirmed is dropped with it.
  FPending = false;
  TDateTime v = 0;
  ReadField(field, v, true);
  // Against the day number: a value with a time of day is always taken.
  if (v != static_cast<double>(Floor(GetDate()))) {
    FTakingField = true;
    TFinally taken([this] { FTakingField = false; });
    SetDate(v);
  }
  // An OnChange handler may have written a date meanwhile.
  if ((field = GetField())) {
    TDateTime now = 0;
    FStandIn = !ReadField(field, now, false);
    FStandInDate = GetDate();
  }
}

void TDBFullCalendarLight::UpdateData(TObject* /*Sender*/) {
  if (!FOwnChange && !FPending) return;
  FPending = false;
  if (TField* field = GetField()) field->SetAsDateTime(GetDate());
}

bool TDBFullCalendarLight::Moved(TField* field, bool pick) {
  if (FStandIn) return pick || GetDate() != FStandInDate;
  TDateTime v = 0;
  return !ReadField(field, v, false) || v != GetDate();
}

bool TDBFullCalendarLight::CanWrite() const {
  TDataSet* ds = FDataLink->GetDataSet();
  return FDataLink->GetCanModify() && ds && ds->CanModify();
}

void TDBFullCalendarLight::Refuse() {
  const bool was = std::exchange(FRefusing, true);
  TFinally restore([this, was] { FRefusing = was; });
  TField* field = GetField();
  TDateTime v = 0;
  if (field) ReadField(field, v, false);
  FTakingField = true;
  TFinally taken([this] { FTakingField = false; });
  SetDate(v);
}

void TDBFullCalendarLight::WriteField() {
  FStandIn = false;
  FPending = false;
  FOwnChange = true;
  try {
    FDataLink->Edit();
    FDataLink->Modified();
    if (TField* field = GetField()) field->SetAsDateTime(GetDate());
  } catch (...) {
    // Left set, the flag would hide the next record's date.
    FOwnChange = false;
    throw;
  }
}

void TDBFullCalendarLight::Change() {
  if (FRefusing) return;
  // A designed calendar never writes into its field.
  if (HasState(csDesigning)) return TFullCalendarLight::Change();
  const bool showing = std::exchange(FShowing, false);
  // Taken before OnChange runs, so a date its handler sets is written. The
  // once-only Change of a refresh inside SetDate leaves the mark to the
  // Change SetDate fires next, which also comes from the field.
  const bool fromField = showing ? FTakingField : std::exchange(FTakingField, false);
  // Any step picks the date it shows, but for a pass through the date edit
  // with nothing typed.
  const bool pick = FStepSender != nullptr && (FStepSender != DateEdit() || FStepTyped);
  auto wanted = [&](TField* field) { return field && !fromField && !showing && Moved(field, pick); };
  if (wanted(GetField()) && !CanWrite()) return Refuse();
  TFullCalendarLight::Change();
  if (!wanted(GetField())) return;
  if (FStepSender != YearSpin() || !FStepTyped) {
    try {
      WriteField();
    } catch (...) {
      // The dataset refused the date (its Edit raised): the calendar shows
      // the record's date again rather than one nobody stored, and the
      // error goes on to be reported.
      Refuse();
      throw;
    }
    return;
  }
  // A year being typed passes through years nobody means (2, 20, 200 on the
  // way to 2006): the record is edited now and gets the date once confirmed.
  FStandIn = false;
  FOwnChange = true;
  TFinally own([this] { FOwnChange = false; });
  FDataLink->Edit();
  FDataLink->Modified();
  FPending = true;
}

void TDBFullCalendarLight::YearKeyPress(TObject* /*Sender*/, char32_t& Key) {
  if (Key == U'\r' && FPending && GetField()) WriteField();
}

void TDBFullCalendarLight::CmExit(TMessage& Message) {
  try {
    TField* field = GetField();
    if (field && Moved(field, false)) {
      if (!CanWrite()) {
        Refuse();
      } else {
        WriteField();
        FDataLink->UpdateRecord();
      }
    }
  } catch (...) {
    // The user stays in the control to see the error. Should the focus not
    // go back, the write-back's error is still the one reported.
    try {
      SetFocus();
    } catch (...) {
    }
    throw;
  }
  TFullCalendarLight::CmExit(Message);
}

void TDBFullCalendarLight::KeyPress(char32_t& Key) {
  if (GetField()) {
    if (Key == 27) {
      FDataLink->Reset();
      SetFocus();
      Key = 0;
    } else if ((Key >= U'0' && Key <= U'9') ||
               Key == static_cast<char32_t>(static_cast<unsigned char>(FormatSettings().DateSeparator))) {
      FDataLink->Edit();
    }
  }
  TFullCalendarLight::KeyPress(Key);
}

// ======================================================== TDBQFullCalendarLight

TDBQFullCalendarLight::TDBQFullCalendarLight(TComponent* owner) : TDBFullCalendarLight(owner) {
  FCacheMonths = new TCacheMonths;
  FQuery = new TQuery(this);
  FRedrawTimer = new TTimer(this);
  // Taken once: later changes of AutoRepeat do not reach this timer.
  FRedrawTimer->SetInterval(2u * GetAutoRepeat());
  FRedrawTimer->SetOnTimer(TNotifyEvent(this, &TDBQFullCalendarLight::Redraw));
  FRedrawTimer->SetEnabled(true);
  SetQuoted(false);
}

TDBQFullCalendarLight::~TDBQFullCalendarLight() {
  if (FNotifyTimer) {
    FNotifyTimer->SetEnabled(false);
    delete FNotifyTimer;
    FNotifyTimer = nullptr;
  }
  FRedrawTimer->SetEnabled(false);
  FRedrawTimer->SetOnTimer(nullptr);
  delete FRedrawTimer;
  FRedrawTimer = nullptr;
  FQuery->Close();
  delete FQuery;
  FQuery = nullptr;
  delete FCacheMonths;
  FCacheMonths = nullptr;
  SetLookUpTable(nullptr);
}

void TDBQFullCalendarLight::SetLookUpTable(TTable* Value) {
  if (Value == FLookUpTable) return;
  // A table that lives elsewhere (another form, a data module) would leave a
  // dangling reference when freed, so its freeing is always noticed.
  if (FLookUpTable) FLookUpTable->RemoveFreeNotification(this);
  FLookUpTable = Value;
  if (FLookUpTable) FLookUpTable->FreeNotification(this);
}

void TDBQFullCalendarLight::Notification(TComponent* component, TOperation operation) {
  TDBFullCalendarLight::Notification(component, operation);
  if (operation == opRemove && FLookUpTable != nullptr && component == FLookUpTable) FLookUpTable = nullptr;
}

void TDBQFullCalendarLight::Loaded() {
  TFullCalendarLight::Loaded();
  // The form reader marks the query loading with its owner but ends that
  // state only after every Loaded: until then Open would just be remembered,
  // and the first month would be cached with no day.
  if (FQuery->HasState(csLoading)) FQuery->Loaded();
  CreaQuery();
  DataChange(this);
}

void TDBQFullCalendarLight::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DESIGNDATACHANGED) {
    // The designer changed the form: the lookup table may have opened or closed.
    if (HasState(csDesigning)) Refresh();
    return;
  }
  TDBFullCalendarLight::WndProc(Message);
}

void TDBQFullCalendarLight::Change() {
  if (FLookUpTable) {
    int y = 0, m = 0;
    YearMonth(GetDate(), y, m);
    if (m != FLastMonth || y != FLastYear) {
      CreaQuery();
      FLastMonth = m;
      FLastYear = y;
    }
  }
  TDBFullCalendarLight::Change();
  Invalidate();
}

void TDBQFullCalendarLight::Clear() {
  if (FCacheMonths) FCacheMonths->Clear();
  TDBFullCalendarLight::Clear();
}

void TDBQFullCalendarLight::Refresh() {
  Clear();
  CreaQuery();
  TControl::Refresh();
}

void TDBQFullCalendarLight::Redraw(TObject* /*Sender*/) {
  if (!FRedrawTimer) return;
  int y = 0, m = 0;
  YearMonth(GetDate(), y, m);
  if (m == FLastMonth && y == FLastYear) return;
  if (!FQuery || FQuery->GetState() != dsInactive || FLookingUp) return;
  if (!HasState(csDesigning) && !HasState(csLoading)) CreaQuery();
  FLastMonth = m;
  FLastYear = y;
}

namespace {

// An extra column of the lookup: a plain name as it stands, anything else
// (a dot included: a column is never schema-qualified) as one quoted name.
std::string ColumnIdentifier(const std::string& name, bool quoted) {
  SqlIdentifier(name);  // refuses a name that can name nothing
  return quoted || !IsPlainIdentifier(name) ? QuoteIdentifier(name) : name;
}

}  // namespace

std::string TDBQFullCalendarLight::MonthSql(TDateTime D, bool Quoted) const {
  int Y = 0, M = 0;
  YearMonth(D, Y, M);
  int M2 = M + 1, Y2 = Y;
  if (M2 == 13) {
    M2 = 1;
    Y2 = Y + 1;
  }
  // Both names are outside input: a plain identifier goes in as it stands,
  // anything else only ever as one quoted identifier.
  std::string field = SqlIdentifier(FLookUpField);
  std::string table = SqlIdentifier(FLookUpTable ? FLookUpTable->GetTableName() : std::string());
  // The category and text columns, when named, follow the date column.
  std::string extra;
  if (!Quoted) {
    for (const std::string* f : {&FLookUpCategoryField, &FLookUpTextField})
      if (!f->empty()) extra += ", w." + ColumnIdentifier(*f, false);
    field += extra;
    const std::string dateField = SqlIdentifier(FLookUpField);
    return Format(R"(select distinct w.%s from %s w where (w.%s>="%d/%d/%d")and((w.%s<"%d/%d/%d")))",
                  {field, table, dateField, M, 1, Y, dateField, M2, 1, Y2});
  }
  // The text's own quotes enclose the name, so a name goes in quoted but
  // without its outer pair: embedded quotes doubled, and a schema-qualified
  // name as "schema"."table".
  auto inner = [](const std::string& q) { return q.substr(1, q.size() - 2); };
  field = inner(QuoteQualifiedIdentifier(FLookUpField));
  table = inner(QuoteQualifiedIdentifier(FLookUpTable ? FLookUpTable->GetTableName() : std::string()));
  for (const std::string* f : {&FLookUpCategoryField, &FLookUpTextField})
    if (!f->empty()) extra += ", w." + ColumnIdentifier(*f, true);
  return Format(R"(select distinct w."%s"%s from "%s" w where (w."%s">="%d/%d/%d")and((w."%s"<"%d/%d/%d")))",
                {field, extra, table, field, M, 1, Y, field, M2, 1, Y2});
}

std::string TDBQFullCalendarLight::PlainSql(TDateTime D) const { return MonthSql(D, false); }
std::string TDBQFullCalendarLight::QuotedSql(TDateTime D) const { return MonthSql(D, true); }

namespace {

// The date of a looked-up row as its field would read it, for lighting: the
// texts of date and text columns are read to the day alone, which is all a
// lit day keeps. 30 December 1899 is read whole, since only its midnight (0)
// means no date.
TDateTime LookedUpDate(const TDbColumn& column, const TDbValueView& value) {
  std::int32_t day;
  const auto* text = std::get_if<std::string_view>(&value);
  const bool readsIso = column.Type == ftDate || column.Type == ftDateTime || column.Type == ftString ||
                        column.Type == ftUnknown;
  if (text && readsIso && TryIsoToDay(*text, day) && day != 0) return day;
  return DateTimeOfValue(column.Type, value, column.Name);
}

}  // namespace

void TDBQFullCalendarLight::CreaQuery() {
  // A lookup is not started again from within itself (a timer or a repaint
  // while the engine waits for a lock runs the message loop).
  if (!FQuery || FQuery->GetState() != dsInactive || FLookingUp) return;
  int Y = 0, M = 0;
  YearMonth(GetDate(), Y, M);
  TDateTime S = EncodeDate(static_cast<std::uint16_t>(Y), static_cast<std::uint16_t>(M), 1);
  // While designed, only an open lookup table is read: the design surface
  // shows the lit days the running form will.
  if (!FLookUpTable || FLookUpField.empty() || HasState(csLoading) ||
      (HasState(csDesigning) && !FLookUpTable->GetActive()))
    return;

  if (FCacheMonths->DateIsInList(S)) {
    TMonthDays Days;
    // A day with entries is lit by them: a plain add would give it category 0.
    TMonthDays withEntries;
    const TMonthEntries* entries = FCacheMonths->DateEntries(S);
    if (entries)
      for (const TCachedEntry& e : entries->Entries) withEntries[e.Day] = true;
    if (FCacheMonths->DateState(S, Days))
      for (int d = 1; d <= 31; ++d)
        if (Days[d] && !withEntries[d]) AddDate(S + d - 1);
    if (entries)
      for (const TCachedEntry& e : entries->Entries) AddDate(S + e.Day - 1, e.Category, entries->TextOf(e));
    return;
  }

  FLookingUp = true;
  TFinally lookedUp([this] { FLookingUp = false; });
  FQuery->SetDatabaseName(FLookUpTable->GetDatabaseName());
  FQuery->SetSessionName(FLookUpTable->GetSessionName());

  // A name that can name nothing counts as a refused query, like the engine
  // refusing one that names nothing that exists.
  std::exception_ptr refused;
  auto text = [&](bool quoted) {
    try {
      return MonthSql(GetDate(), quoted);
    } catch (...) {
      refused = std::current_exception();
      return std::string();
    }
  };
  FQuery->GetSQL()->Clear();
  FQuery->GetSQL()->Add(text(false));

  // A blank memo covers the grid while the query opens and its rows are read.
  auto* memo = new TMemo(this);
  TFinally dropMemo([memo] {
    memo->SetVisible(false);
    delete memo;
  });
  memo->SetText("");
  TCalendarLighted* grid = Calendar();
  memo->SetTop(grid->GetTop());
  memo->SetLeft(grid->GetLeft());
  memo->SetWidth(grid->GetWidth());
  memo->SetHeight(grid->GetHeight());
  memo->SetParent(this);
  memo->Show();

  bool quoted = FQuoted;
  if (quoted) {
    refused = nullptr;
    FQuery->Close();
    FQuery->GetSQL()->Clear();
    FQuery->GetSQL()->Add(text(true));
  }

  TMonthDays Days;
  TMonthEntries entries;
  // Where the category and the text come in the row, when they were asked for.
  const int categoryColumn = FLookUpCategoryField.empty() ? -1 : 1;
  const int textColumn = FLookUpTextField.empty() ? -1 : (categoryColumn < 0 ? 1 : 2);
  const bool withEntries = categoryColumn > 0 || textColumn > 0;
  // The rows are read once, front to back, where the engine holds them; each
  // value is read as a field of its column's type would read it.
  bool reading = false;  // a row came: what fails from now on is no refused query
  auto eachRow = [&](const std::vector<TDbColumn>& columns, const std::vector<TDbValueView>& row) {
    reading = true;
    const TDateTime v = LookedUpDate(columns[0], row[0]);
    // The flag of the day AddDate lit: a late time of day must not push the
    // cached flag onto the following day. A value outside the shown month is
    // lit but has no flag to set. (Dates read are within years 1..9999.)
    const std::int64_t d = static_cast<std::int64_t>(std::floor(v)) - static_cast<std::int64_t>(S) + 1;
    const bool inMonth = d >= 1 && d <= 31;
    if (withEntries) {
      int category = 0;
      if (categoryColumn > 0) {
        const TDbColumn& c = columns[static_cast<std::size_t>(categoryColumn)];
        const long long n = IntegerOfValue(c.Type, row[static_cast<std::size_t>(categoryColumn)], c.Name);
        if (n < INT_MIN || n > INT_MAX)
          throw EDatabaseError("Value " + std::to_string(n) + " of field '" + c.Name + "' is out of the Integer range");
        category = static_cast<int>(n);
      }
      std::string text = textColumn > 0 ? TextOfValue(row[static_cast<std::size_t>(textColumn)]) : std::string();
      if (inMonth) {
        entries.Add(static_cast<int>(d), category, text);
        Days[static_cast<int>(d)] = true;
      }
      AddDate(v, category, std::move(text));
      return;
    }
    // A day already lit by an earlier row of the month (another time of the
    // same day) is not lit again.
    if (!inMonth) {
      AddDate(v);
    } else if (!Days[static_cast<int>(d)]) {
      AddDate(v);
      Days[static_cast<int>(d)] = true;
    }
  };

  if (FFailCount < kFailureLimit || FLookUpTable->GetActive()) {
    try {
      if (refused) std::rethrow_exception(refused);
      FQuery->ReadRows(eachRow);
      ++FLookUps;
    } catch (...) {
      // A value that cannot be read reaches the application; the month is
      // not cached with the days read so far.
      if (reading) throw;
      ++FFailCount;
      FQuoted = !quoted;
    }
  }
  FCacheMonths->AddDate(S, Days, std::move(entries));
}

// ---------------------------------------------------------------- other users' changes

void TDBQFullCalendarLight::SetNotifyChanges(bool Value) {
  if (Value == FNotifyChanges) return;
  FNotifyChanges = Value;
  if (Value && !FNotifyTimer) {
    FNotifyTimer = new TTimer(this);
    FNotifyTimer->SetInterval(kNotifyInterval);
    FNotifyTimer->SetOnTimer(TNotifyEvent(this, &TDBQFullCalendarLight::NotifyTimer));
  }
  if (FNotifyTimer) FNotifyTimer->SetEnabled(Value && !HasState(csDesigning));
  // Listening starts again from now at the next poll.
  FNotifyDb = nullptr;
  FNotifyKey.clear();
}

void TDBQFullCalendarLight::SetNotifyChannel(const std::string& Value) {
  if (!Value.empty() && (!IsPlainIdentifier(Value) || Value.size() > 63))
    throw EDatabaseError("'" + Value + "' is no notification channel: use letters, digits and '_' (at most 63)");
  FNotifyChannel = Value;
  FNotifyDb = nullptr;
  FNotifyKey.clear();
}

void TDBQFullCalendarLight::NotifyTimer(TObject* /*Sender*/) {
  try {
    PollChanges();
  } catch (...) {
    // A database out of reach now is tried again at the next tick.
  }
}

void TDBQFullCalendarLight::RelightMonth(TDateTime MonthStart) {
  FCacheMonths->RemoveMonth(MonthStart);
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(MonthStart, y, m, d);
  for (int day = 1; day <= DaysInAMonth(y, m); ++day)
    if (DateIsInList(MonthStart + day - 1)) RemoveDate(MonthStart + day - 1);
  int sy = 0, sm = 0;
  YearMonth(GetDate(), sy, sm);
  // The month shown is looked up now; any other when it is shown next.
  if (sy == y && sm == m) CreaQuery();
}

void TDBQFullCalendarLight::PollChanges() {
  if (!FNotifyChanges || FPolling || !FLookUpTable || FLookUpField.empty() || HasState(csDesigning) ||
      HasState(csLoading) || FLookUpTable->GetDatabaseName().empty())
    return;
  FPolling = true;
  TFinally done([this] { FPolling = false; });
  std::string channel =
      FNotifyChannel.empty() ? DefaultChangeChannel(FLookUpTable->GetTableName()) : FNotifyChannel;
  TDatabase* db =
      Sessions().OpenSession(FLookUpTable->GetSessionName())->OpenDatabase(FLookUpTable->GetDatabaseName());
  std::string key = FLookUpTable->GetSessionName() + '\n' + FLookUpTable->GetDatabaseName() + '\n' + channel;
  if (db != FNotifyDb || key != FNotifyKey || db->GetLastNotification() < FNotifySeen) {
    // From now on: what changed before was read by the lookups already.
    if (!channel.empty() && db->Connection().EngineName() == "PostgreSQL") db->Listen(channel);
    FNotifySeen = db->PollNotifications();
    FNotifyDb = db;
    FNotifyKey = key;
    return;
  }
  db->PollNotifications();
  bool complete = true;
  std::vector<TDbNotification> got = db->NotificationsSince(FNotifySeen, complete);
  bool all = !complete;
  std::vector<TDateTime> months;
  for (auto& n : got) {
    if (n.Channel.empty()) {
      all = true;
      continue;
    }
    if (n.Channel != channel) continue;
    double before = 0, after = 0;
    if (!ParseChangePayload(n.Payload, before, after)) {
      all = true;
      continue;
    }
    for (double dd : {before, after})
      if (dd != 0) {
        TDateTime m = TCacheMonths::MonthStartOf(dd);
        if (std::find(months.begin(), months.end(), m) == months.end()) months.push_back(m);
      }
  }
  if (!all && months.empty()) return;
  if (all) {
    TDBQFullCalendarLight::Clear();
    CreaQuery();
  } else {
    for (TDateTime m : months) RelightMonth(m);
  }
  Invalidate();
  // The bound record may be one that changed: read it again unless the
  // person is editing it (their edit stays; a conflict shows at Post).
  if (TDataSource* source = GetDataSource(); source && source->GetEnabled())
    if (TDataSet* ds = source->GetDataSet(); ds && ds->GetState() == dsBrowse) {
      try {
        ds->Refresh();
      } catch (...) {
        Application().HandleException(this);
      }
    }
  if (OnChangesNoticed.Assigned()) OnChangesNoticed(this);
}

namespace {

const TClassInfo& kDBFullCalendarLightInfo =
    DeclareClass<TDBFullCalendarLight, TFullCalendarLight>("TDBFullCalendarLight")
        .Property("DataField", &TDBFullCalendarLight::GetDataField, &TDBFullCalendarLight::SetDataField)
        .Property("DataSource", &TDBFullCalendarLight::GetDataSource, &TDBFullCalendarLight::SetDataSource)
        .Property("ReadOnly", &TDBFullCalendarLight::GetReadOnly, &TDBFullCalendarLight::SetReadOnly)
        .Default(TValue(false))
        .Creatable();

const TClassInfo& kDBQFullCalendarLightInfo =
    DeclareClass<TDBQFullCalendarLight, TDBFullCalendarLight>("TDBQFullCalendarLight")
        .Property("LookUpTable", &TDBQFullCalendarLight::GetLookUpTable, &TDBQFullCalendarLight::SetLookUpTable)
        .Property("LookUpField", &TDBQFullCalendarLight::GetLookUpField, &TDBQFullCalendarLight::SetLookUpField)
        .Property("Quoted", &TDBQFullCalendarLight::GetQuoted, &TDBQFullCalendarLight::SetQuoted)
        .Default(TValue(false))
        .Property("LookUpCategoryField", &TDBQFullCalendarLight::GetLookUpCategoryField,
                  &TDBQFullCalendarLight::SetLookUpCategoryField)
        .Default(TValue(std::string()))
        .Property("LookUpTextField", &TDBQFullCalendarLight::GetLookUpTextField,
                  &TDBQFullCalendarLight::SetLookUpTextField)
        .Default(TValue(std::string()))
        .Property("NotifyChanges", &TDBQFullCalendarLight::GetNotifyChanges, &TDBQFullCalendarLight::SetNotifyChanges)
        .Default(TValue(false))
        .Property("NotifyChannel", &TDBQFullCalendarLight::GetNotifyChannel, &TDBQFullCalendarLight::SetNotifyChannel)
        .Default(TValue(std::string()))
        .Event("OnChangesNoticed", &TDBQFullCalendarLight::OnChangesNoticed)
        .Creatable();

}  // namespace

}  // namespace Zarcldrr
