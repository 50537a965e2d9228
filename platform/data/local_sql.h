#pragma once
#include "platform/data/data_export.h"
// The query dialect: the engine's own SQL plus one rule of the local SQL. A
// double-quoted token that reads as a month/day/year date ("12/1/2000",
// optionally followed by h:mm or h:mm:ss) is a date literal and travels as a
// bound date parameter; every other double-quoted token is an identifier and
// passes through as it stands. A double-quoted token where only a name can
// stand (after or before a '.', after FROM, JOIN, INTO, UPDATE, TABLE or AS)
// is always an identifier, so a column named "12/1/2000" can be spliced in
// as w."12/1/2000" or FROM "12/1/2000". :name marks a named parameter. Quoted strings,
// comments and dollar-quoted bodies are copied without being scanned.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/engine.h"
#include "platform/system/dates.h"

namespace plat {

/// What one placeholder of a translated statement stands for.
struct LC_DATA_API TSqlParamRef {
  std::string Name;          // named parameter; empty for a date literal
  TDbParam Literal;          // the date literal's value (ftDate or ftDateTime)
};

/// A statement translated for the engine, with its placeholders.
struct LC_DATA_API TLocalSql {
  std::string Text;                  // with the engine's placeholders
  std::vector<TSqlParamRef> Params;  // one per placeholder index, 1-based order
};

// Rewrites `sql` for an engine whose placeholder for index n is placeholder(n);
// a literal that names a whole day (no time, or midnight) gets
// dayPlaceholder(n, rangeBound) when given, rangeBound telling that ">=" or
// "<" stands right before it.
// A token that reads as a date but names no day ("2/30/2000") raises
// EDatabaseError rather than reaching the engine as an identifier.
LC_DATA_API TLocalSql TranslateLocalSql(const std::string& sql, const std::function<std::string(int)>& placeholder,
                            const std::function<std::string(int, bool)>& dayPlaceholder = {});

// The distinct :name parameters of `sql`, in order of first appearance.
LC_DATA_API std::vector<std::string> SqlParamNames(const std::string& sql);

// True for a date literal's text (without its quotes); `value` gets the date.
LC_DATA_API bool ParseDateLiteral(const std::string& text, TDateTime& value, bool& hasTime);

// Identifiers that code must splice into SQL. A plain identifier (a letter or
// underscore, then letters, digits, underscores), or a dotted name whose every
// part is one (schema.table), is returned as it stands, so the engine applies
// its usual case rule; anything else is quoted whole with embedded double
// quotes doubled, so it can only ever name something.
// EDatabaseError for an empty name or one holding a NUL character.
LC_DATA_API std::string SqlIdentifier(const std::string& name);
// Always quoted: each part on its own for a dotted name of plain parts
// ("schema"."table"), otherwise the whole name as one identifier.
LC_DATA_API std::string QuoteQualifiedIdentifier(const std::string& name);
// Always quoted, for names taken from the engine's catalog in their exact case.
LC_DATA_API std::string QuoteIdentifier(const std::string& name);
/// name is an ASCII letter or underscore, then letters, digits and underscores.
LC_DATA_API bool IsPlainIdentifier(const std::string& name);

}  // namespace plat
