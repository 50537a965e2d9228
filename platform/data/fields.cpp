/*
 * Converts the values of a data set's current record between the form the engine handed over
 * (NULL, integer, float or text) and the type a caller asks for. A field keeps no value itself:
 * reads fetch it from the data set by the field's index, and writes pass CheckCanWrite before
 * Store hands the new value back. Conversion looks at the kind of value actually held as well as
 * the field type, because SQLite may give a number where PostgreSQL gives text. Text that cannot
 * be read raises EDatabaseError before Store, so the old value stays.
 */
#include "platform/data/fields.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/data/dataset.h"
#include "platform/data/iso_dates.h"
#include "platform/system/dates.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// SQLite's date functions count numbers as Julian days; day 0 is JD 2415018.5.
constexpr double kJulianOfDayZero = 2415018.5;

// Gives the shortest text that reads back as the same double, with a point whatever the locale:
// 0.1 becomes "0.1". to_chars writes no terminating zero, so the string must be cut at r.ptr.
std::string FloatText(double v) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The whole trimmed text must be a number: "12x" stops strtod at the x and fails. strtod also
// reads "inf" and "nan", so callers that need an integer must still test for a finite result.
bool ParseFloat(const std::string& text, double& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

// Trims without copying, so the result is valid only as long as the text behind it. The unsigned
// cast keeps bytes above 127 (UTF-8 letters) from counting as negative and being trimmed as
// blanks.
std::string_view TrimView(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
  return t.substr(b, e - b);
}

bool ParseBool(const std::string& text, bool& out) {
  std::string t = UpperCase(Trim(text));
  // The comma operator assigns `out` and then returns true; on unknown text `out` is left unset.
  if (t == "T" || t == "TRUE" || t == "1" || t == "Y" || t == "YES") return out = true, true;
  if (t == "F" || t == "FALSE" || t == "0" || t == "N" || t == "NO") return out = false, true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* dataSet, const std::string& fieldName, TFieldType dataType)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType) {}

bool TField::CanModify() const { return !FReadOnly && FDataSet && FDataSet->CanModify(); }

// The reference points to a value the data set holds, so copy it before moving to another record.
// FDataSet must be set here.
const TDbValue& TField::GetValue() const { return FDataSet->FieldValue(FIndex); }

bool TField::IsNull() const { return IsNullValue(GetValue()); }

// Setters call this before they parse, so a refused write is reported ahead of any complaint about
// the text.
void TField::CheckCanWrite() const { FDataSet->CheckFieldWrite(this); }

// Announces a field change although the value is the same, so that controls fetch the display text
// again. A closed data set has nothing to show and stays quiet.
void TField::DisplayChanged() {
  if (FDataSet && FDataSet->GetActive()) FDataSet->DataEvent(TDataEvent::deFieldChange, this);
}

void TField::Store(TDbValue value) { FDataSet->SetFieldValue(this, std::move(value)); }

void TField::Clear() {
  CheckCanWrite();
  Store(std::monostate{});
}

// Checks in order: required, range, then the OnValidate handler, which therefore sees only values
// that passed the first two. A required string of blanks counts as missing.
void TField::Validate() {
  const std::string label = GetDisplayLabel();
  if (FRequired && (IsNull() || (FDataType == ftString && Trim(GetAsString()).empty())))
    throw EDatabaseError("Field '" + label + "' must have a value");
  // Equal limits mean no range is set, and NULL is left to the required check. With limits 1 and
  // 10, a value of 0 raises "must be at least 1".
  if (FMinValue != FMaxValue && !IsNull()) {
    const double v = GetAsFloat();
    if (v < FMinValue) throw EDatabaseError("Field '" + label + "' must be at least " + FloatText(FMinValue));
    if (v > FMaxValue) throw EDatabaseError("Field '" + label + "' must be at most " + FloatText(FMaxValue));
  }
  if (OnValidate.Assigned()) OnValidate(this);
}

// Must throw on every path: the base getters below have no return statement and rely on it.
void TField::AccessError(const char* typeName) const {
  throw EDatabaseError("Field '" + FFieldName + "' of type " + FieldTypeName(FDataType) +
                       " cannot be accessed as " + typeName);
}

void TField::ValueError(const std::string& text, const char* typeName) const {
  throw EDatabaseError("'" + text + "' is not a valid " + typeName + " value for field '" + FFieldName + "'");
}

// The held value as text, without regard to the field type; NULL gives an empty string.
std::string TField::RawText() const { return TextOfValue(ViewOf(GetValue())); }

std::string TField::GetAsString() const { return RawText(); }
void TField::SetAsString(const std::string&) { AccessError("String"); }

// Narrows GetAsLargeInt, so a descendant needs to override only that one. A value such as
// 3000000000 raises instead of wrapping to a negative number.
int TField::GetAsInteger() const {
  long long v = GetAsLargeInt();
  if (v < INT_MIN || v > INT_MAX)
    throw EDatabaseError("Value " + std::to_string(v) + " of field '" + FFieldName + "' is out of the Integer range");
  return static_cast<int>(v);
}
void TField::SetAsInteger(int value) { SetAsLargeInt(value); }
// These base accessors refuse; a field type overrides those conversions that make sense for it.
long long TField::GetAsLargeInt() const { AccessError("Integer"); }
void TField::SetAsLargeInt(long long) { AccessError("Integer"); }
double TField::GetAsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
TDateTime TField::GetAsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }
bool TField::GetAsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }

// ---------------------------------------------------------------- TStringField

std::string TStringField::GetAsString() const { return RawText(); }

// Unlike the other field types, empty text is stored as an empty string, not as NULL; Clear stores
// NULL.
void TStringField::SetAsString(const std::string& value) {
  CheckCanWrite();
  Store(value);
}

// NULL reads as 0, so callers that must tell the two apart ask IsNull first.
long long TStringField::GetAsLargeInt() const {
  if (IsNull()) return 0;
  long long v;
  if (!ValInt(RawText(), v)) ValueError(RawText(), "integer");
  return v;
}

void TStringField::SetAsLargeInt(long long value) { SetAsString(std::to_string(value)); }

double TStringField::GetAsFloat() const {
  if (IsNull()) return 0;
  double v;
  if (!ParseFloat(RawText(), v)) ValueError(RawText(), "floating point");
  return v;
}

void TStringField::SetAsFloat(double value) { SetAsString(FloatText(value)); }

// Passing ftString makes a number held in a text field read as the text it shows, not as a Julian
// day.
TDateTime TStringField::GetAsDateTime() const { return DateTimeOfValue(ftString, ViewOf(GetValue()), GetFieldName()); }

void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToIso(value)); }

bool TStringField::GetAsBoolean() const {
  if (IsNull()) return false;
  bool v;
  if (!ParseBool(RawText(), v)) ValueError(RawText(), "boolean");
  return v;
}

void TStringField::SetAsBoolean(bool value) { SetAsString(value ? "True" : "False"); }

// ---------------------------------------------------------------- TIntegerField

std::string TIntegerField::GetAsString() const { return RawText(); }

void TIntegerField::SetAsString(const std::string& value) {
  CheckCanWrite();
  // Blank input clears the field to NULL instead of storing 0.
  if (Trim(value).empty()) return Store(std::monostate{});
  long long v;
  if (!ValInt(TrimRight(value), v)) ValueError(value, "integer");
  Store(v);
}

long long TIntegerField::GetAsLargeInt() const { return IntegerOfValue(ftInteger, ViewOf(GetValue()), GetFieldName()); }

// Reads a held value as an integer by the rules of `type`. A boolean type yields only 0 or 1, and
// NULL yields 0.
long long IntegerOfValue(TFieldType type, const TDbValueView& value, const std::string& fieldName) {
  auto invalid = [&](const std::string& text, const char* typeName) {
    throw EDatabaseError("'" + text + "' is not a valid " + typeName + " value for field '" + fieldName + "'");
  };
  // Tested before the value is looked at, so a date field refuses even when it is NULL.
  if (type == ftDate || type == ftDateTime || type == ftTime)
    throw EDatabaseError("Field '" + fieldName + "' of type " + FieldTypeName(type) + " cannot be accessed as Integer");
  if (auto* i = std::get_if<long long>(&value)) return type == ftBoolean ? *i != 0 : *i;
  if (auto* d = std::get_if<double>(&value)) {
    // Compared before any rounding: 0.4 is true, although it would round to 0.
    if (type == ftBoolean) return *d != 0;
    // The limit lies just below 2^63 (about 9.223e18), so llround cannot overflow. Halves round
    // away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) invalid(FloatText(*d), "integer");
    return std::llround(*d);
  }
  if (auto* s = std::get_if<std::string_view>(&value)) {
    // Text must be one of ParseBool's words, such as PostgreSQL's "t" and "f". The text "2"
    // raises, while the number 2 counts as true.
    if (type == ftBoolean) {
      bool v;
      if (!ParseBool(std::string(*s), v)) invalid(std::string(*s), "boolean");
      return v;
    }
    // Blanks after the number are allowed (fixed-width columns pad with them).
    std::string_view digits = *s;
    while (!digits.empty() && static_cast<unsigned char>(digits.back()) <= ' ') digits.remove_suffix(1);
    long long v;
    if (!ValInt(digits, v)) invalid(std::string(*s), "integer");
    return v;
  }
  return 0;
}

// NULL and empty text both come out empty; use IsNullValue where the difference matters.
std::string TextOfValue(const TDbValueView& value) {
  if (auto* s = std::get_if<std::string_view>(&value)) return std::string(*s);
  if (auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return FloatText(*d);
  return std::string();
}

void TIntegerField::SetAsLargeInt(long long value) {
  CheckCanWrite();
  Store(value);
}

// A fraction held in an integer column is returned unrounded, so Validate sees it: 10.4 fails a
// maximum of 10, although GetAsLargeInt reads it as 10.
double TIntegerField::GetAsFloat() const {
  if (auto* d = std::get_if<double>(&GetValue())) return *d;
  return static_cast<double>(GetAsLargeInt());
}

void TIntegerField::SetAsFloat(double value) {
  CheckCanWrite();
  if (!std::isfinite(value) || std::fabs(value) > 9.2e18) ValueError(FloatText(value), "integer");
  Store(static_cast<long long>(std::llround(value)));
}

bool TIntegerField::GetAsBoolean() const { return GetAsLargeInt() != 0; }
void TIntegerField::SetAsBoolean(bool value) { SetAsLargeInt(value ? 1 : 0); }

// ---------------------------------------------------------------- TFloatField

std::string TFloatField::GetAsString() const {
  const TDbValue& raw = GetValue();
  if (auto* d = std::get_if<double>(&raw)) return FloatText(*d);
  return RawText();
}

void TFloatField::SetAsString(const std::string& value) {
  CheckCanWrite();
  if (Trim(value).empty()) return Store(std::monostate{});
  double v;
  if (!ParseFloat(value, v)) ValueError(value, "floating point");
  Store(v);
}

// Accepts each form a value can be held in: PostgreSQL's text is parsed, an integer is widened
// (exact up to 2^53), and NULL gives 0.
double TFloatField::GetAsFloat() const {
  const TDbValue& raw = GetValue();
  if (auto* d = std::get_if<double>(&raw)) return *d;
  if (auto* i = std::get_if<long long>(&raw)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&raw)) {
    double v;
    if (!ParseFloat(*s, v)) ValueError(*s, "floating point");
    return v;
  }
  return 0;
}

void TFloatField::SetAsFloat(double value) {
  CheckCanWrite();
  Store(value);
}

long long TFloatField::GetAsLargeInt() const {
  double v = GetAsFloat();
  if (!std::isfinite(v) || std::fabs(v) > 9.2e18) ValueError(FloatText(v), "integer");
  return std::llround(v);
}

void TFloatField::SetAsLargeInt(long long value) { SetAsFloat(static_cast<double>(value)); }

// ---------------------------------------------------------------- TBooleanField

bool TBooleanField::GetAsBoolean() const { return IntegerOfValue(ftBoolean, ViewOf(GetValue()), GetFieldName()) != 0; }

void TBooleanField::SetAsBoolean(bool value) {
  CheckCanWrite();
  // TDbValue has no boolean alternative, so truth is stored as the integer 1 or 0.
  Store(static_cast<long long>(value ? 1 : 0));
}

std::string TBooleanField::GetAsString() const {
  // NULL shows as empty text, not as "False", though GetAsBoolean reads it as false.
  if (IsNull()) return "";
  return GetAsBoolean() ? "True" : "False";
}

void TBooleanField::SetAsString(const std::string& value) {
  CheckCanWrite();
  if (Trim(value).empty()) return Store(std::monostate{});
  bool v;
  if (!ParseBool(value, v)) ValueError(value, "boolean");
  Store(static_cast<long long>(v ? 1 : 0));
}

long long TBooleanField::GetAsLargeInt() const { return GetAsBoolean() ? 1 : 0; }
void TBooleanField::SetAsLargeInt(long long value) { SetAsBoolean(value != 0); }

// ---------------------------------------------------------------- TDateTimeField

TDateTime TDateTimeField::GetAsDateTime() const {
  return DateTimeOfValue(ftDateTime, ViewOf(GetValue()), GetFieldName());
}

// Reads a held value as days since day zero (1899-12-30), with the time as the fraction. NULL
// gives 0, which is also a real date, so test for NULL first. Integer, float and boolean types are
// refused whatever the value.
TDateTime DateTimeOfValue(TFieldType type, const TDbValueView& value, const std::string& fieldName) {
  auto invalid = [&](const std::string& text) {
    throw EDatabaseError("'" + text + "' is not a valid date value for field '" + fieldName + "'");
  };
  const bool dateType = type == ftDate || type == ftDateTime || type == ftTime;
  if (!dateType && type != ftString && type != ftUnknown)
    throw EDatabaseError("Field '" + fieldName + "' of type " + FieldTypeName(type) + " cannot be accessed as DateTime");
  TDateTime v = 0;
  if (auto* s = std::get_if<std::string_view>(&value)) {
    if (!TryIsoToDateTime(TrimView(*s), v)) invalid(std::string(*s));
  } else if (!std::holds_alternative<std::monostate>(value)) {
    // Numbers are Julian days to a date field, held to the same years
    // 1..9999 as texts; a text field reads a number as the text it shows.
    const auto* d = std::get_if<double>(&value);
    const double number = d ? *d : static_cast<double>(std::get<long long>(value));
    // The first branch sets `v` inside the call: Julian day 2460310.5 less 2415018.5 gives 45292,
    // which is 2024-01-01.
    const bool read = dateType ? IsDateInRange(v = number - kJulianOfDayZero) : TryIsoToDateTime(TextOfValue(value), v);
    if (!read) invalid(TextOfValue(value));
  }
  // Floor, not truncation, keeps the time positive before day zero: -1.25 gives 0.75, which is
  // 18:00.
  return type == ftTime ? v - std::floor(v) : v;
}

// Dates are stored as text made by ToText, so the descendant decides what is kept.
void TDateTimeField::SetAsDateTime(TDateTime value) {
  CheckCanWrite();
  if (!IsDateInRange(value)) ValueError(FloatText(value), "date");
  Store(ToText(value));
}

std::string TDateTimeField::ToText(TDateTime value) const { return DateTimeToIso(value); }

std::string TDateTimeField::GetAsString() const {
  if (IsNull()) return "";
  const TDbValue& raw = GetValue();
  TDateTime v;
  // A text that is no date is shown as it is stored rather than hidden.
  if (auto* s = std::get_if<std::string>(&raw); s && !TryIsoToDateTime(Trim(*s), v)) return *s;
  return ToText(GetAsDateTime());
}

namespace {

// "9:30", "09:30", "09:30:15" as the fraction of a day.
bool TryTimeOfDayText(std::string t, double& value) {
  // Pads a one-digit hour, so "9:30" becomes "09:30". The colon test at index 2 then keeps out
  // full dates such as "2027-01-13", which the ISO reader would accept too.
  if (t.size() >= 4 && t[1] == ':') t = "0" + t;
  TDateTime v;
  if (t.size() < 5 || t[2] != ':' || !TryIsoToDateTime(t, v)) return false;
  value = v;
  return true;
}

// A date as the field shows it (ISO) or as the locale writes it (the
// calendars' own "1/13/2027"), each with an optional time of day after a
// blank, or a time of day alone (`timeOnly`).
bool TryDateTimeText(const std::string& text, TDateTime& value, bool& timeOnly) {
  timeOnly = false;
  double t = 0;
  // Must come before the ISO reader, which also takes a bare time but would leave `timeOnly`
  // false.
  if (TryTimeOfDayText(text, t)) {
    timeOnly = true;
    value = t;
    return true;
  }
  if (TryIsoToDateTime(text, value)) return true;
  // "1/13/2027 9:30" splits into a date, day 46400, and a time, 9.5/24 or about 0.3958; their sum
  // is the result.
  const std::size_t blank = text.find(' ');
  const std::string date = blank == std::string::npos ? text : text.substr(0, blank);
  const std::string time = blank == std::string::npos ? std::string() : Trim(text.substr(blank + 1));
  TDateTime d;
  if (!TryStrToDate(date, d) || (!time.empty() && !TryTimeOfDayText(time, t))) return false;
  // Before 1899 the time still counts forward from the day, as ISO texts read.
  value = d + t;
  return IsDateInRange(value);
}

}  // namespace

void TDateTimeField::SetAsString(const std::string& value) {
  CheckCanWrite();
  if (Trim(value).empty()) return Store(std::monostate{});
  TDateTime v;
  bool timeOnly = false;
  if (!TryDateTimeText(Trim(value), v, timeOnly)) ValueError(value, "date");
  // Only a time field stores a bare time as it is; a date field refuses it.
  if (timeOnly && GetDataType() == ftDate) ValueError(value, "date");
  if (timeOnly && GetDataType() == ftDateTime) {
    // A time typed alone moves the time on the record's day; with no day to
    // keep, it names no moment at all.
    TDateTime was = 0;
    bool day = !IsNull();
    if (day) {
      // Stored text that is no date makes GetAsDateTime raise; that counts as having no day to
      // keep, so the clearer message below is given.
      try {
        was = GetAsDateTime();
      } catch (const EDatabaseError&) {
        day = false;
      }
    }
    if (!day)
      throw EDatabaseError("'" + value + "' is a time without a date: field '" + GetFieldName() +
                           "' needs a date, as in " + DateToStr(EncodeDate(2027, 1, 13)) + " " + Trim(value));
    // Floor drops the old time: a record at 46400.75 with "9:30" typed becomes about 46400.3958.
    v += std::floor(was);
  }
  SetAsDateTime(v);
}

// Setting the same format again returns early, so controls are not notified for nothing.
void TDateTimeField::SetDisplayFormat(const std::string& value) {
  if (value == FDisplayFormat) return;
  FDisplayFormat = value;
  DisplayChanged();
}

// The format affects display only; GetAsString keeps the ISO form, which SetAsString can read
// back.
std::string TDateTimeField::GetDisplayText() const {
  if (FDisplayFormat.empty() || IsNull()) return GetAsString();
  TDateTime v;
  // A text that is no date is shown as it is stored, as GetAsString does.
  if (auto* s = std::get_if<std::string>(&GetValue()); s && !TryIsoToDateTime(Trim(*s), v)) return *s;
  return FormatDateTime(FDisplayFormat, GetAsDateTime());
}

// The float form is the day number, so MinValue and MaxValue on a date field are day numbers too.
double TDateTimeField::GetAsFloat() const { return GetAsDateTime(); }
void TDateTimeField::SetAsFloat(double value) { SetAsDateTime(value); }

// Used for storing as well as showing, so a time of day assigned to a date field is dropped.
std::string TDateField::ToText(TDateTime value) const { return DateToIso(value); }

std::string TTimeField::ToText(TDateTime value) const { return TimeToIso(value); }

// The inherited getter reads the value as ftDateTime and may return a whole day with it; only the
// fraction is kept here.
TDateTime TTimeField::GetAsDateTime() const {
  TDateTime v = TDateTimeField::GetAsDateTime();
  return v - std::floor(v);
}

// ---------------------------------------------------------------- factory, TFields

std::unique_ptr<TField> CreateField(TDataSet* dataSet, const std::string& fieldName, TFieldType type) {
  switch (type) {
    case ftInteger: return std::make_unique<TIntegerField>(dataSet, fieldName);
    case ftFloat: return std::make_unique<TFloatField>(dataSet, fieldName);
    case ftBoolean: return std::make_unique<TBooleanField>(dataSet, fieldName);
    case ftDate: return std::make_unique<TDateField>(dataSet, fieldName);
    case ftTime: return std::make_unique<TTimeField>(dataSet, fieldName);
    case ftDateTime: return std::make_unique<TDateTimeField>(dataSet, fieldName);
    // Types without a class of their own, ftUnknown included, become string fields, which can show
    // any held value.
    default: return std::make_unique<TStringField>(dataSet, fieldName);
  }
}

const char* FieldTypeName(TFieldType type) {
  switch (type) {
    case ftString: return "String";
    case ftInteger: return "Integer";
    case ftFloat: return "Float";
    case ftBoolean: return "Boolean";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    default: return "Unknown";
  }
}

// The list keeps ownership; the returned pointer must not be deleted.
TField* TFields::Get(int index) const {
  if (index < 0 || index >= GetCount())
    throw EDatabaseError("Field index " + std::to_string(index) + " out of range");
  return FList[index].get();
}

// Ignores case and returns the first match, so when a join yields two columns with the same name,
// the later one is reachable only by index.
TField* TFields::FindField(const std::string& name) const {
  for (auto& f : FList)
    if (SameText(f->GetFieldName(), name)) return f.get();
  return nullptr;
}

}  // namespace plat
