#pragma once
#include "platform/data/data_export.h"
// Telling other users' applications that a table changed: on PostgreSQL a
// trigger that sends a notification on a channel (LISTEN/NOTIFY); SQLite
// needs nothing, as every connection can notice another one's commit.
#include <string>
#include <vector>

namespace plat {

/// The channel a table's changes are announced on unless another is named:
/// the table's name in lower case with "_changes" ("appointments_changes").
/// Empty when the name is no plain identifier.
LC_DATA_API std::string DefaultChangeChannel(const std::string& tableName);

/// The PostgreSQL statements, to be run once, one at a time, that make every
/// insert, update and delete of `tableName` notify `channel` with the payload
/// "OLD,NEW": the days of `dateField` before and after the change as
/// YYYY-MM-DD (empty for none: an insert has no old day, a delete no new
/// one); a TRUNCATE sends "*". Running them again replaces the trigger.
/// EDatabaseError for a channel that is no plain identifier (at most 63
/// characters), or names that cannot be spliced safely.
LC_DATA_API std::vector<std::string> ChangeNotificationSql(const std::string& tableName, const std::string& dateField,
                                               const std::string& channel);

/// Runs ChangeNotificationSql on the PostgreSQL database `databaseName` (a
/// postgresql:// URL) in session `sessionName`; on SQLite it does nothing.
/// EDatabaseError when the server refuses (no right to create triggers...).
LC_DATA_API void CreateChangeNotification(const std::string& databaseName, const std::string& tableName,
                              const std::string& dateField, const std::string& channel,
                              const std::string& sessionName = std::string());

/// The two days of a "OLD,NEW" payload (0 for none or unreadable); false for
/// a payload that names no days (such as "*").
LC_DATA_API bool ParseChangePayload(const std::string& payload, double& oldDay, double& newDay);

}  // namespace plat
