#pragma once
#include "runtime/runtime_export.h"
// The data-aware calendars.
//
// TDBFullCalendarLight binds the calendar's Date to one date field of a data
// source, both ways: a data change of the record moves the date, and a date
// change, leaving the control and the link's request for pending data write
// the date into the field.
//
// TDBQFullCalendarLight also lights every day of the shown month that occurs
// in a date column of a lookup table, found by an SQL query and cached per
// month, so that coming back to a month runs no query.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/data_link.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "runtime/month_cache.h"
#include "runtime/self_sizing_calendar.h"

namespace Zarcldrr {

/// A self-sizing calendar bound to a date field of a data source, both ways: the
/// current record's date is shown, and a date the person picks is written into the
/// field (the data set goes into edit state) when the control is left or the record posted.
///
/// \code
/// auto* calendar = new Zarcldrr::TDBFullCalendarLight(form);
/// calendar->SetDataSource(source);     // a plat::TDataSource on a table or query
/// calendar->SetDataField("VisitDate");
/// \endcode
class LC_RUNTIME_API TDBFullCalendarLight : public TFullCalendarLight {
 public:
  /// Creates the calendar and its data link, owned by `owner`.
  explicit TDBFullCalendarLight(plat::TComponent* owner);
  ~TDBFullCalendarLight() override;

  /// The name of the bound field (property DataField).
  const std::string& GetDataField() const;
  /// Binds the field called Value and shows its date.
  void SetDataField(const std::string& Value);
  /// The bound data source, not owned (property DataSource).
  plat::TDataSource* GetDataSource() const;
  // While loading, a data source the link holds fixed stays; the free
  // notification is requested either way.
  void SetDataSource(plat::TDataSource* Value);
  /// When true the calendar shows the field but never writes it (property ReadOnly).
  bool GetReadOnly() const;
  /// Sets ReadOnly.
  void SetReadOnly(bool Value);
  // The bound field, nullptr when none.
  plat::TField* GetField() const;

  /// Shows the date; a change it causes is not taken for the person's.
  void DateShow() override;
  // Notes which child moves the date and whether its text was typed, so that
  // Change tells a person's pick from a pass through the date edit.
  void Edit1Exit(plat::TObject* Sender) override;
  // Takes the current record's date once loading ends.
  void Loaded() override;
  // The link's events: record to calendar, and pending data to the field.
  // A record whose date cannot be read shows as empty; its error goes to the
  // application once.
  void DataChange(plat::TObject* Sender);
  /// The link's request for pending data: writes the shown date into the field.
  void UpdateData(plat::TObject* Sender);

  /// Answers CM_GETDATALINK, then the calendar's own handling.
  void WndProc(plat::TMessage& Message) override;

 protected:
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  // Writes a moved date into the field. An empty field is written only when
  // the person picks a date; a binding that cannot be written refuses the
  // date and shows the field's again, without raising.
  void Change() override;
  /// Puts the data link into the message's Result.
  void CmGetDataLink(plat::TMessage& Message);
  // Writes the date back before the focus leaves; on failure the focus goes
  // back into the date edit and the error propagates.
  void CmExit(plat::TMessage& Message) override;
  /// Escape puts the field's value back; a digit or the date separator puts the data
  /// set into edit state.
  void KeyPress(char32_t& Key) override;
  // The field's date is shown as it is, also outside MinDate..MaxDate.
  bool TakesDateOutsideRange() const override { return FTakingField; }

 private:
  std::unique_ptr<plat::TFieldDataLink> FDataLink;
  // Set just before the control writes its own date into the field, so the
  // echo of that write does not move the date.
  bool FOwnChange = false;
  // Set while DataChange hands the field's value to SetDate. The Change that
  // follows writes nothing back: the date it holds then differs from the
  // field only where SetDate put today's date in its place (an empty field,
  // a record arriving while loading), and browsing must not store that.
  bool FTakingField = false;

  // The field has no date to show (empty, or unreadable), and Date stands in
  // for it with FStandInDate; passing through writes nothing then.
  bool FStandIn = false;
  TDateTime FStandInDate = 0;
  // The child whose step Edit1Exit is running.
  plat::TObject* FStepSender = nullptr;
  // The step running comes from text the person typed into the date edit
  // or the year box (not from text the calendar wrote there itself).
  bool FStepTyped = false;
  // A typed year waits in Date: the record is being edited and gets the date
  // on Enter, on leaving, at the next pick or when the link asks for data.
  bool FPending = false;
  // Inside DateShow, whose once-only Change announces the date and picks none.
  bool FShowing = false;
  // Putting the field's date back after a refused write: no Change.
  bool FRefusing = false;
  // The last read error reported, so a record's error is reported once.
  std::string FReportedError;

  // The field's date; false when it has none (null) or none that reads.
  bool ReadField(plat::TField* field, TDateTime& Value, bool report);
  // Date differs from what the field holds; on a stand-in, only a pick or a
  // date moved away from the stand-in counts.
  bool Moved(plat::TField* field, bool pick);
  bool CanWrite() const;
  // Shows the field's date again, firing no Change.
  void Refuse();
  // Edit, mark modified, write Date; the echo of the write leaves Date alone.
  void WriteField();
  // The year box's key handler: Enter confirms a typed year.
  void YearKeyPress(plat::TObject* Sender, char32_t& Key);
};

/// A data-aware calendar that also lights every day of the shown month found in the
/// date column LookUpField of the table LookUpTable, by a query with bound parameters;
/// each month's days are cached, so coming back to a month runs no query.
class LC_RUNTIME_API TDBQFullCalendarLight : public TDBFullCalendarLight {
 public:
  /// After this many failed lookups in a row the calendar queries again only while the lookup table is open.
  static constexpr int kFailureLimit = 3;

  /// Creates the calendar, its query and cache, owned by `owner`.
  explicit TDBQFullCalendarLight(plat::TComponent* owner);
  ~TDBQFullCalendarLight() override;

  /// Answers CM_DESIGNDATACHANGED while designed by reading its open lookup
  /// table again (Refresh).
  void WndProc(plat::TMessage& Message) override;
  void Loaded() override;
  /// Unlists every day and empties the month cache.
  void Clear() override;
  // Empties the cache and the lit list, looks the month up again, repaints.
  virtual void Refresh();

  /// The table the lit days come from, not owned (property LookUpTable).
  plat::TTable* GetLookUpTable() const { return FLookUpTable; }
  /// Sets LookUpTable; its freeing elsewhere is noticed (FreeNotification).
  void SetLookUpTable(plat::TTable* Value);
  /// The date column of LookUpTable (property LookUpField).
  const std::string& GetLookUpField() const { return FLookUpField; }
  /// Sets LookUpField.
  void SetLookUpField(const std::string& Value) { FLookUpField = Value; }
  /// Whether the lookup uses the QuotedSql text instead of PlainSql; a failed lookup
  /// switches to the other (property Quoted).
  bool GetQuoted() const { return FQuoted; }
  /// Sets Quoted.
  void SetQuoted(bool Value) { FQuoted = Value; }
  /// Optional integer column of the lookup table whose value is each lit
  /// day's category (a null reads as 0). Read in the same month query and
  /// kept in the month cache; checked like LookUpField (a name that is not a
  /// plain identifier goes into the SQL only quoted).
  const std::string& GetLookUpCategoryField() const { return FLookUpCategoryField; }
  /// Names the category column (empty: none); read at the next lookup.
  void SetLookUpCategoryField(const std::string& Value) { FLookUpCategoryField = Value; }
  /// Optional text column whose value is each lit day's text (its hint); a
  /// null reads as no text.
  const std::string& GetLookUpTextField() const { return FLookUpTextField; }
  /// Names the text column (empty: none); read at the next lookup.
  void SetLookUpTextField(const std::string& Value) { FLookUpTextField = Value; }

  /// Follows other users' changes of the lookup table (off by default):
  /// every kNotifyInterval ms the calendar checks for them, PostgreSQL
  /// notifications on NotifyChannel (see CreateChangeNotification) or, on
  /// SQLite, another connection's commit; the months concerned are looked
  /// up again (on SQLite, which does not say which, the shown one and the
  /// cache dropped), and the bound record, when not being edited, is read
  /// again so that its data-aware controls show the change.
  bool GetNotifyChanges() const { return FNotifyChanges; }
  /// Sets NotifyChanges (property NotifyChanges).
  void SetNotifyChanges(bool Value);
  /// The PostgreSQL channel; empty: DefaultChangeChannel of the lookup
  /// table ("appointments_changes"). EDatabaseError for a name that is no
  /// plain identifier of at most 63 characters.
  const std::string& GetNotifyChannel() const { return FNotifyChannel; }
  /// Sets NotifyChannel (property NotifyChannel).
  void SetNotifyChannel(const std::string& Value);
  /// Takes in the changes announced since the last call; the notify timer
  /// calls it. Does nothing unless NotifyChanges is on.
  void PollChanges();
  /// Fired after announced changes relit the calendar.
  plat::TNotifyEvent OnChangesNoticed;
  /// Milliseconds between two checks for announced changes.
  static constexpr unsigned kNotifyInterval = 250;

  // The lookup of the shown month: from the cache, or by the query.
  void CreaQuery();
  // The redraw timer's handler: catches month changes that bypassed Change.
  void Redraw(plat::TObject* Sender);

  // ---- for tests, tools and benchmarks
  /// The number of failed lookups in a row.
  int GetFailCount() const { return FFailCount; }
  /// How many months the calendar has read from the database (cache misses the engine answered).
  int GetLookUpCount() const { return FLookUps; }
  /// The month (1 to 12) last looked up, 0 before the first.
  int GetLastMonth() const { return FLastMonth; }
  /// The year last looked up, 0 before the first.
  int GetLastYear() const { return FLastYear; }
  /// The months looked up so far (owned by the calendar).
  const TCacheMonths* CacheMonths() const { return FCacheMonths; }
  /// The query that looks the days up (owned by the calendar).
  plat::TQuery* Query() const { return FQuery; }
  /// The timer that repaints after a lookup (owned by the calendar).
  plat::TTimer* RedrawTimer() const { return FRedrawTimer; }
  // The two SQL texts of the month of D, identifiers made safe to splice.
  // EDatabaseError for an identifier that can name nothing (empty, NUL).
  std::string PlainSql(plat::TDateTime D) const;
  /// The other of the two texts, for Quoted.
  std::string QuotedSql(plat::TDateTime D) const;

 protected:
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void Change() override;

 private:
  std::string MonthSql(plat::TDateTime D, bool Quoted) const;

  int FFailCount = 0;
  int FLookUps = 0;
  bool FLookingUp = false;  // inside CreaQuery's read
  bool FQuoted = false;
  TCacheMonths* FCacheMonths = nullptr;
  plat::TQuery* FQuery = nullptr;
  plat::TTimer* FRedrawTimer = nullptr;
  int FLastMonth = 0;
  int FLastYear = 0;
  std::string FLookUpField;
  plat::TTable* FLookUpTable = nullptr;
  std::string FLookUpCategoryField;
  std::string FLookUpTextField;

  // Following other users' changes.
  void NotifyTimer(plat::TObject* Sender);
  void RelightMonth(plat::TDateTime MonthStart);
  bool FNotifyChanges = false;
  std::string FNotifyChannel;
  plat::TTimer* FNotifyTimer = nullptr;  // made when first turned on
  plat::TDatabase* FNotifyDb = nullptr;  // where FNotifySeen counts
  std::string FNotifyKey;                // its session and name
  long long FNotifySeen = 0;
  bool FPolling = false;
};

}  // namespace Zarcldrr
