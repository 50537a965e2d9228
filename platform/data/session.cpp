/*
 * Resolves a dataset's session and database names to one shared connection and keeps track of who
 * uses it. Connect goes from the session list to a session, then to a database, which opens its
 * connection on first demand and records the dataset as a user. Closing runs the other way:
 * datasets let go before their connection is dropped, and sessions close their databases before
 * destroying them. Notifications are numbered as they arrive, so readers sharing a database each
 * keep their own position.
 */
#include "platform/data/session.h"

#include <algorithm>

#include "platform/data/db_dataset.h"
#include "platform/system/sysutils.h"

namespace plat {

// ---------------------------------------------------------------- TDatabase

TDatabase::TDatabase(TSession* session, const std::string& databaseName)
    : FSession(session), FDatabaseName(databaseName) {}

TDatabase::~TDatabase() { Close(); }

TDbConnection& TDatabase::Connection(bool create) {
  if (!FConnection) {
    // Only the call that opens the connection heeds create; later calls get the open one whatever
    // they pass.
    FConnection = OpenConnection(FDatabaseName, create);
    try {
      for (auto& c : FChannels) FConnection->Listen(c);
    } catch (...) {
      // A connection listening to only some channels would pass for complete on the next call, so
      // it is dropped and that call starts afresh.
      FConnection.reset();
      throw;
    }
  }
  return *FConnection;
}

void TDatabase::DiscardIfCreatedEmpty() {
  // After a discard the connection object has given up its file, so Close drops it and the next
  // use opens a new one.
  if (FConnection && FConnection->DiscardIfCreatedEmpty()) Close();
}

void TDatabase::Close() {
  while (!FDataSets.empty()) {
    TDBDataSet* ds = FDataSets.back();
    ds->Close();
    // A dataset that stayed open (a handler refused) still lets go here.
    if (!FDataSets.empty() && FDataSets.back() == ds) {
      // Without this, the dataset's later Disconnect would call Detach on a database that may be
      // gone.
      ds->FDatabase = nullptr;
      FDataSets.pop_back();
    }
  }
  FConnection.reset();
}

void TDatabase::Listen(const std::string& channel) {
  // Listening comes first, so a channel the engine refuses is not remembered and cannot fail every
  // later reconnect.
  Connection().Listen(channel);
  if (std::find(FChannels.begin(), FChannels.end(), channel) == FChannels.end()) FChannels.push_back(channel);
}

long long TDatabase::PollNotifications() {
  // Enough for every reader that polls on a timer; one that falls further
  // behind is told it missed some.
  constexpr std::size_t kKept = 1024;
  std::vector<TDbNotification> got;
  Connection().PollNotifications(got);
  for (auto& n : got) {
    FNotifications.push_back(std::move(n));
    ++FLastNotification;
  }
  while (FNotifications.size() > kKept) FNotifications.pop_front();
  return FLastNotification;
}

std::vector<TDbNotification> TDatabase::NotificationsSince(long long& seen, bool& complete) const {
  // Number of the oldest notification kept: with 1500 counted and 1024 kept it is 477, so a reader
  // at 476 missed nothing and one at 475 missed one. With none kept it is one past the newest, and
  // the loop copies nothing.
  const long long first = FLastNotification - static_cast<long long>(FNotifications.size()) + 1;
  complete = seen + 1 >= first || seen >= FLastNotification;
  std::vector<TDbNotification> out;
  for (long long n = std::max(seen + 1, first); n <= FLastNotification; ++n)
    out.push_back(FNotifications[static_cast<std::size_t>(n - first)]);
  seen = FLastNotification;
  return out;
}

void TDatabase::Attach(TDBDataSet* dataSet) {
  if (std::find(FDataSets.begin(), FDataSets.end(), dataSet) == FDataSets.end()) FDataSets.push_back(dataSet);
}

void TDatabase::Detach(TDBDataSet* dataSet) {
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), dataSet), FDataSets.end());
}

// ---------------------------------------------------------------- TSession

TSession::~TSession() { Close(); }

TDatabase* TSession::FindDatabase(const std::string& databaseName) const {
  for (auto& db : FDatabases)
    if (db->GetDatabaseName() == databaseName) return db.get();
  return nullptr;
}

TDatabase* TSession::OpenDatabase(const std::string& databaseName) {
  if (databaseName.empty()) throw EDatabaseError("No database name given");
  if (TDatabase* db = FindDatabase(databaseName)) return db;
  FDatabases.push_back(std::make_unique<TDatabase>(this, databaseName));
  return FDatabases.back().get();
}

TDatabase* TSession::GetDatabase(int index) const {
  if (index < 0 || index >= GetDatabaseCount())
    throw EDatabaseError("Database index " + std::to_string(index) + " out of range");
  return FDatabases[index].get();
}

void TSession::Close() {
  for (auto& db : FDatabases) db->Close();
  // Pointers handed out by OpenDatabase are invalid from here on.
  FDatabases.clear();
}

// ---------------------------------------------------------------- TSessionList

TSessionList::~TSessionList() { CloseAll(); }

TSession* TSessionList::FindSession(const std::string& sessionName) const {
  std::string name = sessionName.empty() ? DefaultSessionName : sessionName;
  for (auto& s : FSessions)
    if (SameText(s->GetSessionName(), name)) return s.get();
  return nullptr;
}

TSession* TSessionList::OpenSession(const std::string& sessionName) {
  if (TSession* s = FindSession(sessionName)) return s;
  FSessions.push_back(std::make_unique<TSession>(sessionName.empty() ? DefaultSessionName : sessionName));
  return FSessions.back().get();
}

void TSessionList::CloseAll() {
  // The session objects stay in the list, so pointers to them remain valid and they can open
  // databases again.
  for (auto& s : FSessions) s->Close();
}

TSessionList& Sessions() {
  static TSessionList list;
  return list;
}

// ---------------------------------------------------------------- TDBDataSet

TDBDataSet::~TDBDataSet() { Disconnect(); }

void TDBDataSet::SetDatabaseName(const std::string& value) {
  if (value == FDatabaseName) return;
  CheckInactive("DatabaseName");
  FDatabaseName = value;
}

void TDBDataSet::SetSessionName(const std::string& value) {
  if (value == FSessionName) return;
  CheckInactive("SessionName");
  FSessionName = value;
}

TDbConnection& TDBDataSet::Connect(bool create) {
  if (FDatabaseName.empty()) throw EDatabaseError(DisplayName() + ": no DatabaseName given");
  TDatabase* db = Sessions().OpenSession(FSessionName)->OpenDatabase(FDatabaseName);
  // This may throw; the dataset is linked only afterwards, so a failed open leaves no new
  // attachment.
  TDbConnection& conn = db->Connection(create);
  FDatabase = db;
  db->Attach(this);
  return conn;
}

void TDBDataSet::Disconnect() {
  if (FDatabase) FDatabase->Detach(this);
  FDatabase = nullptr;
}

}  // namespace plat
