// The local dialect's rewriting, identifier splicing and ISO date texts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/iso_dates.h"
#include "platform/data/local_sql.h"

using namespace plat;

namespace {

// Placeholder writer handed to the translator, which numbers parameters from 1. The numbered form
// shows in the output text when one parameter is used twice.
std::string Dollar(int i) { return "$" + std::to_string(i); }

// Date literals and named parameters share one list in order of first appearance. Names match
// without regard to case and keep their first spelling, so :lo, :Hi and :LO give two parameters
// and the last one reuses $1. Strings, dollar-quoted texts, comments, casts and quoted tokens that
// are not full dates pass through unchanged.
TEST(LocalSql, RewritesDateLiteralsAndNamedParameters) {
  struct Case {
    const char* in;
    const char* out;
    std::vector<std::string> params;  // a name, or the ISO date of a literal
  } cases[] = {
      {R"(w.at>="12/1/2000" and w.at<"1/1/2001")", "w.at>=$1 and w.at<$2", {"2000-12-01", "2001-01-01"}},
      {R"(w."at">="12/1/2000" from "appt" "a""b")", R"(w."at">=$1 from "appt" "a""b")", {"2000-12-01"}},
      {R"(x = "12/31/2000 23:05:09")", "x = $1", {"2000-12-31 23:05:09"}},
      {R"(s = '"12/1/2000"' -- "1/1/2001")", R"(s = '"12/1/2000"' -- "1/1/2001")", {}},
      {R"(/* "12/1/2000" */ $q$ "1/1/2001" $q$)", R"(/* "12/1/2000" */ $q$ "1/1/2001" $q$)", {}},
      {R"(E'it\'s "1/1/2001"' and n = 'a''b' "x")", R"(E'it\'s "1/1/2001"' and n = 'a''b' "x")", {}},
      {"a = :lo and b = :Hi and c = :LO", "a = $1 and b = $2 and c = $1", {"lo", "Hi"}},
      {"x::int and '10:30' and \"12/1\"", "x::int and '10:30' and \"12/1\"", {}},
  };
  for (auto& c : cases) {
    TLocalSql t = TranslateLocalSql(c.in, Dollar);
    EXPECT_EQ(t.Text, c.out) << c.in;
    std::vector<std::string> got;
    for (auto& p : t.Params) {
      // An empty name marks a date literal. Its type tells whether the text had a time, so
      // "12/1/2000" comes back as 2000-12-01 and "12/31/2000 23:05:09" with its seconds.
      if (!p.Name.empty()) got.push_back(p.Name);
      else if (p.Literal.Type == ftDate) got.push_back(DateToIso(std::get<double>(p.Literal.Value)));
      else got.push_back(DateTimeToIso(std::get<double>(p.Literal.Value)));
    }
    EXPECT_EQ(got, c.params) << c.in;
  }
  // Listing names does not check dates: the impossible "2/30/2000" outside the string is passed
  // over here, while TranslateLocalSql raises on such a token in a value position.
  EXPECT_EQ(SqlParamNames("a = :x or b = :y or c = :X and '\"2/30/2000\"' = \"2/30/2000\""),
            (std::vector<std::string>{"x", "y"}));
}

// Where only a name can stand, a date-shaped token is a name: a column or
// table called "12/1/2000" is never read as a date, nor refused as one.
TEST(LocalSql, DateShapedNamesStayNames) {
  // These texts have no named parameters, so the size of Params is the number of tokens taken as
  // dates. In the first case the two tokens after "w." and the one after FROM are names, which
  // leaves only the one after >= as a literal.
  struct Case {
    const char* in;
    size_t literals;
  } cases[] = {
      {R"(select distinct w."12/1/2000" from "2/30/2000" w where (w."12/1/2000">="12/1/2000"))", 1},
      {R"(select "1/1/2000".x from t)", 0},
      {R"(select x AS "2/30/2000" from t)", 0},
      {R"(insert into "1/1/2000" values (1))", 0},
      {R"(select * from a join "1/1/2000" on 1 = 1)", 0},
      {R"(update "1/1/2000" set x = 1)", 0},
      {R"(w . "13/1/2000" = 1)", 0},
      // A value position keeps the rule, also right after a name like FROM_X.
      {R"(select from_x = "12/1/2000", "1/1/2001")", 2},
  };
  for (auto& c : cases) {
    TLocalSql t = TranslateLocalSql(c.in, Dollar);
    EXPECT_EQ(t.Params.size(), c.literals) << c.in;
  }
}

// The order is month first, so "13/1/2000" asks for month 13. A token with the shape of a date
// raises when its day, month or hour is out of range, rather than passing through as a quoted
// name.
TEST(LocalSql, DateShapedTokensThatNameNoDayAreRefused) {
  for (const char* sql : {R"(at = "2/30/2000")", R"(at = "13/1/2000")", R"(at = "1/1/2000 25:00")"})
    EXPECT_THROW(TranslateLocalSql(sql, Dollar), EDatabaseError) << sql;
}

// A plain name, or a dotted name made of plain parts, stays as it is. Anything else is quoted as
// one name with its inner quotes doubled, so a quote in the input cannot end the name early.
TEST(LocalSql, IdentifiersArePlainOrQuoted) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"appt", "appt"},
               {"_a1", "_a1"},
               {"a b", "\"a b\""},
               {"x\"; drop table t; --", "\"x\"\"; drop table t; --\""},
               {"1abc", "\"1abc\""},
               {"a;b", "\"a;b\""},
               // Dotted names of plain parts keep their parts; anything else is one name.
               {"main.appt", "main.appt"},
               {"s1.appt", "s1.appt"},
               {"main.a b", "\"main.a b\""},
               {"a..b", "\"a..b\""},
               {".a", "\".a\""},
               {"a.", "\"a.\""},
               {"x.y\" from t; --", "\"x.y\"\" from t; --\""}};
  for (auto& c : cases) EXPECT_EQ(SqlIdentifier(c.in), c.out) << c.in;
  // This variant quotes plain names too, and splits at the dots only when every part is plain:
  // main.appt becomes two quoted parts, but "main.a b" stays one name with a dot in it.
  struct QuotedCase {
    const char* in;
    const char* out;
  } quoted[] = {{"appt", "\"appt\""},
                {"main.appt", "\"main\".\"appt\""},
                {"a.b.c", "\"a\".\"b\".\"c\""},
                {"main.a b", "\"main.a b\""},
                {"a\".\"b", "\"a\"\".\"\"b\""}};
  for (auto& c : quoted) EXPECT_EQ(QuoteQualifiedIdentifier(c.in), c.out) << c.in;
  EXPECT_THROW(SqlIdentifier(""), EDatabaseError);
  // The explicit length keeps the zero byte in the string. Built from the bare literal it would
  // stop at "a", which is a valid name, and nothing would be raised.
  EXPECT_THROW(SqlIdentifier(std::string("a\0b", 3)), EDatabaseError);
}

TEST(IsoDates, FormatsAndReadsBack) {
  TDateTime d = EncodeDate(2000, 12, 31);
  EXPECT_EQ(DateToIso(d), "2000-12-31");
  EXPECT_EQ(DateTimeToIso(d + EncodeTime(23, 59, 59, 0)), "2000-12-31 23:59:59");
  EXPECT_EQ(DateTimeToIso(d + EncodeTime(1, 2, 3, 45)), "2000-12-31 01:02:03.045");
  // A hair before midnight rounds to the next day, never to 24:00:00.
  EXPECT_EQ(DateTimeToIso(d + 0.9999999999), "2001-01-01 00:00:00");
  EXPECT_EQ(TimeToIso(EncodeTime(7, 8, 9, 0)), "07:08:09");
  EXPECT_EQ(DateToIso(EncodeDate(1850, 3, 4)), "1850-03-04");

  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2000-12-31", true, d},
      {"2000-12-31 12:00:00", true, d + 0.5},
      {"2000-12-31T12:00", true, d + 0.5},
      {"2000-12-31 12:00:00.500+01", true, d + 0.5 + 500.0 / 86400000},
      {"12:00:00", true, 0.5},
      {"2000-02-30", false, 0},
      {"2000-12-31 24:00:00", false, 0},
      {"31/12/2000", false, 0},
      {"2000-12-31x", false, 0},
      // The fixed layouts' short path holds the same rules as the general reader.
      {"2000-02-29 23:59:59", true, EncodeDate(2000, 2, 29) + EncodeTime(23, 59, 59, 0)},
      {"0001-01-01", true, EncodeDate(1, 1, 1)},
      {"9999-12-31 00:00:00", true, EncodeDate(9999, 12, 31)},
      {"1900-02-29", false, 0},
      {"0000-01-01", false, 0},
      {"2000-13-01", false, 0},
      {"2000-12-31 23:60:00", false, 0},
      {"2000-12-31 24:00:00", false, 0},
      {"2000-1a-01", false, 0},
      {"2000/12/31", false, 0},
      {"", false, 0},
  };
  for (auto& c : cases) {
    TDateTime v = -1;
    EXPECT_EQ(TryIsoToDateTime(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // The day alone: the same texts, the day of the same value.
    std::int32_t day = -1;
    EXPECT_EQ(TryIsoToDay(c.text, day), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(day, std::floor(c.value)) << c.text;
    }
  }
  // Before 1899 a day's times still count forward from its start.
  std::int32_t day = 0;
  ASSERT_TRUE(TryIsoToDay("1850-03-04 23:59:59", day));
  EXPECT_EQ(day, EncodeDate(1850, 3, 4));
}

}  // namespace
