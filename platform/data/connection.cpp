#include "platform/data/engine.h"

#include <chrono>
#include <charconv>
#include <thread>

#include "platform/controls/application.h"
#include "platform/data/local_sql.h"
#include "platform/data/postgres_engine.h"
#include "platform/data/sqlite_engine.h"

namespace plat {

namespace {
std::function<void()>& WaitHook() {
  static std::function<void()> hook;
  return hook;
}
int gWaitDepth = 0;
}  // namespace

TDbValueView ViewOf(const TDbValue& v) {
  switch (v.index()) {
    case 1: return std::get<long long>(v);
    case 2: return std::get<double>(v);
    case 3: return std::string_view(std::get<std::string>(v));
    default: return std::monostate{};
  }
}

bool TDbCursor::FetchView(std::vector<TDbValueView>& row) {
  if (!Fetch(FViewed)) return false;
  row.resize(FViewed.size());
  for (std::size_t i = 0; i < FViewed.size(); ++i) row[i] = ViewOf(FViewed[i]);
  return true;
}

void TDbConnection::Listen(const std::string& channel) {
  if (!IsPlainIdentifier(channel) || channel.size() > 63)
    throw EDatabaseError("'" + channel + "' is no notification channel: use letters, digits and '_' (at most 63)");
}

bool IsWaitingForDatabase() { return gWaitDepth > 0; }

void SetDatabaseWaitHook(std::function<void()> hook) { WaitHook() = std::move(hook); }

void DatabaseWaitStep() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A handler run from here may itself meet a lock: that inner wait only
  // sleeps, so the loop never runs inside itself.
  if (gWaitDepth > 0) return;
  ++gWaitDepth;
  TApplication* app = TApplication::Instance();
  // A form closed during the wait is freed after it: the statement waiting
  // may belong to one of its datasets.
  if (app) app->HoldReleases();
  try {
    if (WaitHook()) WaitHook()();
    else if (app) app->ProcessMessages();
  } catch (...) {
    // A handler's failure is the application's to report, not the statement's.
    if (app) app->HandleException(nullptr);
  }
  if (app) app->ResumeReleases();
  --gWaitDepth;
}

std::unique_ptr<TDbConnection> OpenConnection(const std::string& databaseName, bool create) {
  auto starts = [&](const char* prefix) { return databaseName.rfind(prefix, 0) == 0; };
  if (starts("postgresql://") || starts("postgres://")) return OpenPostgresConnection(databaseName);
  std::string path = databaseName;
  int busyTimeout = kDefaultBusyTimeout;
  if (starts("sqlite:")) {
    path = path.substr(7);
    // sqlite:///abs/path and sqlite:relative/path both name files.
    if (path.rfind("//", 0) == 0) path = path.substr(2);
    // Only URLs take parameters: a plain path may hold a '?' of its own.
    size_t q = path.find('?');
    if (q != std::string::npos) {
      std::string params = path.substr(q + 1);
      path = path.substr(0, q);
      size_t from = 0;
      while (from <= params.size()) {
        size_t amp = params.find('&', from);
        std::string p = params.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        from = amp == std::string::npos ? params.size() + 1 : amp + 1;
        if (p == "create=1" || p == "create=yes" || p == "create=true") {
          create = true;
        } else if (p.rfind("busy_timeout=", 0) == 0) {
          const char* b = p.c_str() + 13;
          const char* e = p.c_str() + p.size();
          auto r = std::from_chars(b, e, busyTimeout);
          if (r.ec != std::errc() || r.ptr != e || b == e || busyTimeout < 0)
            throw EDatabaseError("busy_timeout wants milliseconds (0 or more) in '" + databaseName + "'");
        } else {
          throw EDatabaseError("Unknown database parameter '" + p + "' in '" + databaseName + "'");
        }
      }
    }
  }
  if (path.empty()) throw EDatabaseError("No database name given");
  return OpenSqliteConnection(path, create, busyTimeout);
}

}  // namespace plat
