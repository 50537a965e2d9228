/*
 * Builds and installs the PostgreSQL triggers that announce a table's changes, and reads the
 * announcements back. ChangeNotificationSql only assembles text, CreateChangeNotification runs it
 * one statement at a time on a session's connection, and ParseChangePayload takes apart what the
 * trigger function sends. Names are checked before they are spliced in, because they end up inside
 * literals and a function body.
 */
#include "platform/data/change_notification.h"

#include "platform/data/iso_dates.h"
#include "platform/data/local_sql.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"

namespace plat {

// The suffix takes 8 of the 63 characters allowed, so a table name of up to 55 gets a channel and
// a longer one gets the empty string.
std::string DefaultChangeChannel(const std::string& tableName) {
  std::string c = LowerCase(tableName) + "_changes";
  return IsPlainIdentifier(c) && c.size() <= 63 ? c : std::string();
}

std::vector<std::string> ChangeNotificationSql(const std::string& tableName, const std::string& dateField,
                                               const std::string& channel) {
  if (!IsPlainIdentifier(channel) || channel.size() > 63)
    throw EDatabaseError("'" + channel + "' is no notification channel: use letters, digits and '_' (at most 63)");
  // The names stand inside a dollar-quoted body, which a '$' could end.
  if (tableName.find('$') != std::string::npos || dateField.find('$') != std::string::npos)
    throw EDatabaseError("A table or column name with '$' cannot be given a change trigger");
  const std::string table = SqlIdentifier(tableName), field = SqlIdentifier(dateField);
  // The channel is a plain identifier: safe as a literal and as a name part.
  const std::string fn = QuoteIdentifier(channel + "_notify");
  // Without the coalesce a null date would turn the whole concatenated payload into null.
  auto day = [&](const char* row) { return "coalesce(to_char(" + std::string(row) + "." + field + "::timestamp, 'YYYY-MM-DD'), '')"; };
  // The function comes before the triggers that name it, and each trigger is dropped before it is
  // created so that a second run does not fail. A row moved from 2024-03-01 to 2024-03-05 sends
  // "2024-03-01,2024-03-05".
  return {
      "CREATE OR REPLACE FUNCTION " + fn + "() RETURNS trigger LANGUAGE plpgsql AS $lc$\n"
      "DECLARE o text := ''; n text := '';\n"
      "BEGIN\n"
      "  IF TG_OP = 'TRUNCATE' THEN PERFORM pg_notify('" + channel + "', '*'); RETURN NULL; END IF;\n"
      "  IF TG_OP <> 'INSERT' THEN o := " + day("OLD") + "; END IF;\n"
      "  IF TG_OP <> 'DELETE' THEN n := " + day("NEW") + "; END IF;\n"
      "  PERFORM pg_notify('" + channel + "', o || ',' || n);\n"
      "  RETURN NULL;\n"
      "END $lc$",
      "DROP TRIGGER IF EXISTS " + fn + " ON " + table,
      "CREATE TRIGGER " + fn + " AFTER INSERT OR UPDATE OR DELETE ON " + table + " FOR EACH ROW EXECUTE FUNCTION " + fn + "()",
      "DROP TRIGGER IF EXISTS " + QuoteIdentifier(channel + "_truncate") + " ON " + table,
      "CREATE TRIGGER " + QuoteIdentifier(channel + "_truncate") + " AFTER TRUNCATE ON " + table +
          " FOR EACH STATEMENT EXECUTE FUNCTION " + fn + "()",
  };
}

void CreateChangeNotification(const std::string& databaseName, const std::string& tableName,
                              const std::string& dateField, const std::string& channel,
                              const std::string& sessionName) {
  // Built before the connection is opened, so bad names throw whatever the engine.
  auto sql = ChangeNotificationSql(tableName, dateField, channel);
  TDbConnection& conn = Sessions().OpenSession(sessionName)->OpenDatabase(databaseName)->Connection();
  if (conn.EngineName() != "PostgreSQL") return;
  for (auto& s : sql) conn.Execute(s, {});
}

bool ParseChangePayload(const std::string& payload, double& oldDay, double& newDay) {
  size_t comma = payload.find(',');
  // The outputs keep their former values here.
  if (comma == std::string::npos) return false;
  auto read = [](const std::string& t) {
    // Text that is too short or unreadable counts as 0: ",2024-03-05" gives no old day but a new
    // one.
    double d = 0;
    return t.size() >= 10 && TryIsoToDateTime(t.substr(0, 10), d) ? d : 0.0;
  };
  oldDay = read(payload.substr(0, comma));
  newDay = read(payload.substr(comma + 1));
  return oldDay != 0 || newDay != 0;
}

}  // namespace plat
