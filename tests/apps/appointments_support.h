#pragma once
// What the appointments tests read back through a connection of their own,
// and the fixed day they run on.
#include <map>
#include <set>
#include <string>

#include "platform/system/dates.h"

namespace appts::test {

struct TStored {
  std::string Title, Start, Duration, Place;
  bool operator==(const TStored&) const = default;
};
using TSnapshot = std::map<long long, TStored>;

// Every row of the appointments table, by id, read in a session of its own
// (a separate connection, closed again afterwards).
TSnapshot ReadBack(const std::string& databaseName);
// The days of a month that have appointments, per the snapshot.
std::set<int> DaysWithAppointments(const TSnapshot& rows, int year, int month);
// The ids of one day's appointments, per the snapshot.
std::set<long long> IdsOnDay(const TSnapshot& rows, plat::TDateTime day);

}  // namespace appts::test
