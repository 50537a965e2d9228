// Local SQL and identifiers: any statement is rewritten or refused with
// EDatabaseError; a name from a property spliced in through SqlIdentifier is
// only ever an identifier, never a date literal, whatever it looks like.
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
    if (IsPlainIdentifier(name) != (spliced == name)) {
      std::fprintf(stderr, "identifier '%s' spliced as '%s'\n", name.c_str(), spliced.c_str());
      std::abort();
    }
    const std::string quoted = QuoteIdentifier(name);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') std::abort();
  }

  // The lookup's own statement: identifiers from properties, one named parameter.
  std::string f, t;
  try {
    f = SqlIdentifier(field);
    t = SqlIdentifier(table);
  } catch (const EDatabaseError&) {
    return 0;
  }
  const std::string lookup = "SELECT " + f + " FROM " + t + " WHERE " + f + " >= :first";
  try {
    const TLocalSql out = TranslateLocalSql(lookup, Placeholder);
    if (out.Params.size() != 1 || out.Params[0].Name != "first") {
      std::fprintf(stderr, "identifiers '%s', '%s' changed the statement: %s\n", field.c_str(), table.c_str(),
                   out.Text.c_str());
      std::abort();
    }
  } catch (const EDatabaseError& e) {
    std::fprintf(stderr, "identifiers '%s', '%s' were read as something else: %s\n", field.c_str(),
                 table.c_str(), e.what());
    std::abort();
  }
  return 0;
}
