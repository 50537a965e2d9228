#pragma once
// The designer's scripted tour on the headless screen: a calendar lit from a
// small SQLite database is designed, saved, reopened and run. Writes
// designer-*.png to `outDir` and prints their paths; 0 on success.
#include <string>

namespace designer {

// A small appointments table (id, title, start) with five days of the
// current month.
void MakeSampleDatabase(const std::string& path);

int RunTour(const std::string& outDir);

}  // namespace designer
