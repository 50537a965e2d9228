#pragma once
#include "platform/data/data_export.h"
// The narrow interface between datasets and a database engine. Each engine
// (SQLite, PostgreSQL) implements it in its own file; nothing above this
// interface knows which engine it talks to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/data/db_error.h"

namespace plat {

/// The type of a field or parameter (ftUnknown: not known yet, or left to the engine).
enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftTime, ftDateTime };

// A value as it travels to and from an engine. SQLite hands out its storage
// classes as they are; PostgreSQL hands out text. Fields convert by their type.
using TDbValue = std::variant<std::monostate, long long, double, std::string>;

/// The value is SQL NULL.
inline bool IsNullValue(const TDbValue& v) { return std::holds_alternative<std::monostate>(v); }

// A value where the engine holds it: a text is a view of the engine's own
// bytes, valid until the cursor that handed it out moves on.
using TDbValueView = std::variant<std::monostate, long long, double, std::string_view>;

/// The view of a held value (its text stays where `v` keeps it).
LC_DATA_API TDbValueView ViewOf(const TDbValue& v);

// A bound parameter. Type is a hint for engines with typed parameters; with
// ftUnknown the engine infers the type from where the parameter stands.
struct LC_DATA_API TDbParam {
  /// The value (monostate: NULL).
  TDbValue Value;
  /// The type hint.
  TFieldType Type = ftUnknown;
};
/// A statement's parameters, in placeholder order.
using TDbParams = std::vector<TDbParam>;

/// One column of a result: name, declared type, field type.
struct LC_DATA_API TDbColumn {
  /// The column name as the result gives it.
  std::string Name;
  /// The field type the column maps to.
  TFieldType Type = ftUnknown;
  std::string DeclaredType;  // as the engine names it ("DATE", "timestamp with time zone"...)
  /// Declared NOT NULL.
  bool NotNull = false;
  /// Has a default value, so an insert may leave it out.
  bool HasDefault = false;
  bool Generated = false;  // computed by the engine, never written
  bool Key = false;        // part of the primary key
};

// A table as a dataset may edit it: the exact quoted name to splice into SQL,
// its columns, and the key that finds one row again.
struct LC_DATA_API TDbTableInfo {
  /// The table name, quoted for the engine.
  std::string QuotedName;
  /// The table's columns, in table order.
  std::vector<TDbColumn> Columns;
  // Expressions that select the row key, already quoted: the primary key
  // columns, or the engine's own row address ("rowid", "ctid").
  std::vector<std::string> KeyExprs;
  bool RowAddressKey = false;  // KeyExprs is the engine's row address, not columns
  // An update gives the row a new address (PostgreSQL without a primary key),
  // so a record cannot be edited without moving within the walk.
  bool UpdateMovesRow = false;
};

/// A change another connection announced: a PostgreSQL notification (its
/// channel and payload), or, with an empty channel, "something was committed,
/// what is unknown" (an SQLite commit by another connection, or notifications
/// that may have been missed while a connection was lost).
struct LC_DATA_API TDbNotification {
  /// The notification channel; empty: an unspecified commit.
  std::string Channel;
  /// The text sent with it (may be empty).
  std::string Payload;
};

/// The rows of one statement, read front to back.
class LC_DATA_API TDbCursor {
 public:
  virtual ~TDbCursor() = default;
  /// The result's columns, known before the first Fetch.
  virtual const std::vector<TDbColumn>& Columns() const = 0;
  // The next row into `row` (one value per column); false at the end, with
  // `row` untouched. Texts are written into the strings `row` already holds,
  // so reading into the same row again allocates nothing.
  virtual bool Fetch(std::vector<TDbValue>& row) = 0;
  // The next row as views of the values where the engine holds them, valid
  // until the next Fetch or FetchView: nothing is copied. False at the end.
  // Engines without their own fetch into a row the cursor keeps.
  virtual bool FetchView(std::vector<TDbValueView>& row);

 private:
  std::vector<TDbValue> FViewed;  // the row the default FetchView reads into
};

/// One open database of an engine: runs statements with bound parameters.
class LC_DATA_API TDbConnection {
 public:
  virtual ~TDbConnection() = default;
  /// The engine's name ("SQLite", "PostgreSQL"...).
  virtual std::string EngineName() const = 0;
  // The placeholder text of parameter `index` (1-based) in this engine's SQL.
  virtual std::string Placeholder(int index) const = 0;
  // The SQL of a bound literal that names a whole day (index as above),
  // written so that a date and a timestamp column both compare with it as
  // instants; rangeBound: ">=" or "<" stands before it.
  virtual std::string DayLiteral(int index, bool rangeBound) const {
    (void)rangeBound;
    return Placeholder(index);
  }
  // Runs a statement that returns rows. EDatabaseError with the engine's
  // message when the engine refuses it.
  virtual std::unique_ptr<TDbCursor> OpenCursor(const std::string& sql, const TDbParams& params) = 0;
  // Runs a statement; the number of rows it changed.
  virtual long long Execute(const std::string& sql, const TDbParams& params) = 0;
  // Runs an INSERT and returns the key of the new row (one value per
  // KeyExprs entry of `info`).
  virtual std::vector<TDbValue> InsertRow(const TDbTableInfo& info, const std::string& columnsSql,
                                          const std::string& valuesSql, const TDbParams& params) = 0;
  // A database file this connection made that still holds nothing is
  // closed and removed (true); anything else stays as it is (false). After
  // true the connection must not be used again.
  virtual bool DiscardIfCreatedEmpty() { return false; }
  // The table named `name` as the user wrote it; EDatabaseError when there is none.
  virtual TDbTableInfo DescribeTable(const std::string& name) = 0;

  /// How long a statement waits for a lock another connection or process
  /// holds before it fails, in milliseconds (engines that wait on the server
  /// ignore it). While it waits the application's windows keep answering.
  virtual void SetBusyTimeout(int ms) { (void)ms; }
  /// The busy timeout in ms (0 where the engine ignores it).
  virtual int GetBusyTimeout() const { return 0; }

  /// Receives the notifications of `channel` from now on (PostgreSQL LISTEN;
  /// kept across a reconnection). Engines without channels ignore it.
  /// EDatabaseError unless `channel` is a plain identifier of at most 63 characters.
  virtual void Listen(const std::string& channel);
  /// Appends to `out` what arrived since the last call, without waiting:
  /// notifications of the channels listened to, or on SQLite one entry with
  /// an empty channel when another connection committed. The first call only
  /// takes note of where things stand.
  virtual void PollNotifications(std::vector<TDbNotification>& out) { (void)out; }
};

/// The wait for a lock, in milliseconds, that a new SQLite connection starts with.
inline constexpr int kDefaultBusyTimeout = 5000;

/// True while a statement waits for a lock held by another connection or
/// process (the message loop may be running inside that wait).
LC_DATA_API bool IsWaitingForDatabase();
/// Replaces what runs between the short sleeps of such a wait; by default
/// the application's message loop runs there, so windows keep painting and
/// answering. An empty hook restores the default. Never called re-entrantly.
LC_DATA_API void SetDatabaseWaitHook(std::function<void()> hook);
/// One step of a wait for a lock: sleeps a few milliseconds, then runs the
/// wait hook (only at the outermost wait). For engines.
LC_DATA_API void DatabaseWaitStep();

// Opens the engine a database name asks for: a postgresql:// (or postgres://)
// URL, or a file path or sqlite: URL. An SQLite file must exist, so that a
// mistyped name fails (naming the path) instead of making an empty database;
// it is created when `create` is true or when the name is an sqlite: URL
// ending in "?create=1" (sqlite:///data/appointments.db?create=1). An sqlite:
// URL may also set the lock wait, "?busy_timeout=MS" (parameters joined by '&').
LC_DATA_API std::unique_ptr<TDbConnection> OpenConnection(const std::string& databaseName, bool create = false);

}  // namespace plat
