// Local SQL and identifiers: any statement is rewritten or refused with
// EDatabaseError; a name from a property spliced into the lookup's statement
// through SqlIdentifier is only ever a name, never a date literal, whatever it
// looks like.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/data/db_error.h"
#include "platform/data/local_sql.h"

using namespace plat;

namespace {

std::string Placeholder(int n) { return "$" + std::to_string(n); }

// A plain identifier, or a dotted name whose every part is one (schema.table):
// the names SqlIdentifier passes on as they stand.
bool PlainOrDotted(const std::string& name) {
  for (std::size_t start = 0;;) {
    const std::size_t dot = name.find('.', start);
    if (!IsPlainIdentifier(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)))
      return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lcfuzz::TInput in(data, size);
  const std::string field = in.Text(24);
  const std::string table = in.Text(24);
  const std::string sql = in.Rest();

  try {
    const TLocalSql out = TranslateLocalSql(sql, Placeholder);
    (void)out;
    (void)SqlParamNames(sql);
  } catch (const EDatabaseError&) {
  }

  for (const std::string& name : {field, table}) {
    std::string spliced;
    try {
      spliced = SqlIdentifier(name);
    } catch (const EDatabaseError&) {
      continue;  // empty, or a NUL inside
    }
    if (PlainOrDotted(name) != (spliced == name)) {
      std::fprintf(stderr, "identifier '%s' spliced as '%s'\n", name.c_str(), spliced.c_str());
      std::abort();
    }
    const std::string quoted = QuoteIdentifier(name);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') std::abort();
  }

  // The lookup's own statement: its names from properties, qualified by the
  // table's alias, and the month's two date literals.
  std::string f, t;
  try {
    f = SqlIdentifier(field);
    t = SqlIdentifier(table);
  } catch (const EDatabaseError&) {
    return 0;
  }
  const std::string lookup = "select distinct w." + f + " from " + t + " w where (w." + f +
                             ">=\"12/1/2000\")and((w." + f + "<\"1/1/2001\"))";
  try {
    const TLocalSql out = TranslateLocalSql(lookup, Placeholder);
    if (out.Params.size() != 2 || !out.Params[0].Name.empty() || !out.Params[1].Name.empty()) {
      std::fprintf(stderr, "names '%s', '%s' changed the lookup: %s\n", field.c_str(), table.c_str(),
                   out.Text.c_str());
      std::abort();
    }
  } catch (const EDatabaseError& e) {
    std::fprintf(stderr, "names '%s', '%s' were read as something else: %s\n", field.c_str(), table.c_str(),
                 e.what());
    std::abort();
  }
  return 0;
}
