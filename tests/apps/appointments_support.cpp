/*
 * Lets the tests see the appointments table without going through the form they check. ReadBack
 * copies the rows into a map by id, and the other two functions answer questions from such a copy,
 * so a snapshot taken before an action can still be asked after it.
 */
#include "tests/apps/appointments_support.h"

#include <cmath>

#include "platform/data/iso_dates.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

namespace appts::test {

using namespace plat;

TSnapshot ReadBack(const std::string& databaseName) {
  static const char* const kSession = "readback";
  TSnapshot rows;
  {
    TQuery q(nullptr);
    q.SetSessionName(kSession);
    q.SetDatabaseName(databaseName);
    q.GetSQL()->SetText("select id, title, start, duration, place from appointments");
    q.Open();
    for (; !q.Eof(); q.Next())
      rows[q.Fields(0)->GetAsLargeInt()] = {q.Fields(1)->GetAsString(), q.Fields(2)->GetAsString(),
                                            q.Fields(3)->GetAsString(), q.Fields(4)->GetAsString()};
  }
  // The query is destroyed by now, so no open cursor is cut off, and the next call connects
  // afresh.
  Sessions().OpenSession(kSession)->Close();
  return rows;
}

std::set<int> DaysWithAppointments(const TSnapshot& rows, int year, int month) {
  std::set<int> days;
  for (auto& [id, r] : rows) {
    TDateTime v = 0;
    if (!TryIsoToDateTime(r.Start, v)) continue;
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(v, y, m, d);
    if (y == year && m == month) days.insert(d);
  }
  return days;
}

std::set<long long> IdsOnDay(const TSnapshot& rows, TDateTime day) {
  std::set<long long> ids;
  for (auto& [id, r] : rows) {
    TDateTime v = 0;
    // floor drops the time of day.
    if (TryIsoToDateTime(r.Start, v) && std::floor(v) == std::floor(day)) ids.insert(id);
  }
  return ids;
}

}  // namespace appts::test
