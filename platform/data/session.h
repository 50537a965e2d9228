#pragma once
#include "platform/data/data_export.h"
// Sessions and databases. A session groups connections; within a session one
// database name is one shared connection, opened on first use and closed with
// the session. All of it lives in one object, Sessions().
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/engine.h"
#include "platform/system/object.h"

namespace plat {

class TDBDataSet;
class TSession;

/// One database name of a session and its shared connection.
class LC_DATA_API TDatabase : public TObject {
 public:
  /// The database databaseName of session; not connected yet. Sessions make these (OpenDatabase).
  TDatabase(TSession* session, const std::string& databaseName);
  ~TDatabase() override;

  /// The name it was opened by: a file path or a connection URL.
  const std::string& GetDatabaseName() const { return FDatabaseName; }
  /// The session that owns it.
  TSession* GetSession() const { return FSession; }
  /// The connection is open.
  bool GetConnected() const { return FConnection != nullptr; }
  // The connection, opened now if it is not yet; EDatabaseError when the
  // engine cannot be reached. `create` lets a missing SQLite file be made.
  TDbConnection& Connection(bool create = false);
  // A database that this connection made and that still holds nothing is
  // closed and its file removed, so a failed first statement leaves no trace.
  void DiscardIfCreatedEmpty();
  // Closes every dataset that uses the connection, then the connection.
  void Close();
  /// How many open datasets use it.
  int GetDataSetCount() const { return static_cast<int>(FDataSets.size()); }

  /// Receives the notifications of `channel` (see TDbConnection::Listen),
  /// opening the connection if it is not yet. EDatabaseError for a channel
  /// that is no plain identifier.
  void Listen(const std::string& channel);
  /// Collects what other connections announced since the last poll (never
  /// waits) and numbers it; any number of readers then take their share with
  /// NotificationsSince. The number of the newest notification kept.
  long long PollNotifications();
  /// The notifications numbered after `seen`; `seen` moves to the newest.
  /// `complete` is false when some after it were dropped already (a reader
  /// that polls rarely should then assume anything changed).
  std::vector<TDbNotification> NotificationsSince(long long& seen, bool& complete) const;
  /// The number of the newest notification kept (0: none yet).
  long long GetLastNotification() const { return FLastNotification; }

 private:
  friend class TDBDataSet;
  void Attach(TDBDataSet* dataSet);
  void Detach(TDBDataSet* dataSet);

  TSession* FSession;
  std::string FDatabaseName;
  std::unique_ptr<TDbConnection> FConnection;
  std::vector<TDBDataSet*> FDataSets;
  std::vector<std::string> FChannels;  // listened to, again on a new connection
  std::deque<TDbNotification> FNotifications;  // the newest, numbered up to FLastNotification
  long long FLastNotification = 0;
};

/// A group of databases, each opened on first use and closed with the session.
class LC_DATA_API TSession : public TObject {
 public:
  /// An empty session called sessionName; TSessionList::OpenSession makes the shared ones.
  explicit TSession(const std::string& sessionName) : FSessionName(sessionName) {}
  ~TSession() override;

  /// The session's name.
  const std::string& GetSessionName() const { return FSessionName; }
  // The database of that name in this session, made on first use (its
  // connection opens only when a dataset needs it). Names match exactly.
  TDatabase* OpenDatabase(const std::string& databaseName);
  /// The database of that name (exact match), owned by the session; nullptr if not opened.
  TDatabase* FindDatabase(const std::string& databaseName) const;
  /// How many databases the session holds.
  int GetDatabaseCount() const { return static_cast<int>(FDatabases.size()); }
  /// The database at index, owned by the session; EDatabaseError outside 0..Count-1.
  TDatabase* GetDatabase(int index) const;
  // Closes every database of the session and the datasets on them.
  void Close();

 private:
  std::string FSessionName;
  std::vector<std::unique_ptr<TDatabase>> FDatabases;
};

/// Every session; Sessions() is the one object.
class LC_DATA_API TSessionList : public TObject {
 public:
  /// The name of the session that an empty session name means.
  static constexpr const char* DefaultSessionName = "Default";
  ~TSessionList() override;
  // The session of that name (empty: the default session), made on first
  // use. Names match ignoring case.
  TSession* OpenSession(const std::string& sessionName);
  /// The session of that name (empty: the default, case ignored), owned by the list; nullptr if not opened.
  TSession* FindSession(const std::string& sessionName) const;
  /// How many sessions are open.
  int GetCount() const { return static_cast<int>(FSessions.size()); }
  /// Closes every session, with their databases and datasets.
  void CloseAll();

 private:
  std::vector<std::unique_ptr<TSession>> FSessions;
};

// The one list of sessions of the process.
LC_DATA_API TSessionList& Sessions();

}  // namespace plat
