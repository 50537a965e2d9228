/*
 * Converts a parameter's stored value (null, integer, double or text) to and from the type a
 * caller asks for, and looks parameters up by name. The SetAs methods store value, data type and
 * bound flag together, because the value alone is ambiguous: a double may be a float, a date or a
 * time. The getters convert on demand; null reads as an empty string, zero or false, and text that
 * doesn't parse raises EDatabaseError naming the parameter.
 */
#include "platform/data/params.h"

#include <climits>
#include <cmath>

#include "platform/data/iso_dates.h"
#include "platform/system/sysutils.h"

namespace plat {

// The data type stays as it was, so a null set after SetAsLargeInt still travels as an integer
// null. Null counts as a given value, hence the bound flag.
void TParam::Clear() {
  FValue = std::monostate{};
  FBound = true;
}

std::string TParam::GetAsString() const {
  if (auto* s = std::get_if<std::string>(&FValue)) return *s;
  // Booleans are stored as 1 or 0, so only the data type separates "True" from "1".
  if (auto* i = std::get_if<long long>(&FValue)) return FDataType == ftBoolean ? (*i ? "True" : "False") : std::to_string(*i);
  if (auto* d = std::get_if<double>(&FValue)) {
    if (FDataType == ftDate) return DateToIso(*d);
    if (FDataType == ftTime) return TimeToIso(*d);
    if (FDataType == ftDateTime) return DateTimeToIso(*d);
    return std::to_string(*d);
  }
  return "";
}

void TParam::SetAsString(const std::string& value) {
  FValue = value;
  FDataType = ftString;
  FBound = true;
}

long long TParam::GetAsLargeInt() const {
  if (auto* i = std::get_if<long long>(&FValue)) return *i;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (auto* d = std::get_if<double>(&FValue)) return std::llround(*d);
  if (auto* s = std::get_if<std::string>(&FValue)) {
    long long v;
    if (ValInt(*s, v)) return v;
    throw EDatabaseError("'" + *s + "' is not a valid integer value for parameter '" + FName + "'");
  }
  return 0;
}

int TParam::GetAsInteger() const {
  long long v = GetAsLargeInt();
  if (v < INT_MIN || v > INT_MAX)
    throw EDatabaseError("Value of parameter '" + FName + "' is out of the Integer range");
  return static_cast<int>(v);
}

void TParam::SetAsLargeInt(long long value) {
  FValue = value;
  FDataType = ftInteger;
  FBound = true;
}

double TParam::GetAsFloat() const {
  if (auto* d = std::get_if<double>(&FValue)) return *d;
  if (auto* i = std::get_if<long long>(&FValue)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&FValue)) {
    try {
      size_t used = 0;
      double v = std::stod(*s, &used);
      // stod stops at the first character it can't use, so "12abc" yields 12 with used at 2 of 5
      // and falls through to the error below.
      if (used == s->size()) return v;
    } catch (const std::exception&) {
    }
    throw EDatabaseError("'" + *s + "' is not a valid floating point value for parameter '" + FName + "'");
  }
  return 0;
}

void TParam::SetAsFloat(double value) {
  FValue = value;
  FDataType = ftFloat;
  FBound = true;
}

bool TParam::GetAsBoolean() const { return GetAsLargeInt() != 0; }

void TParam::SetAsBoolean(bool value) {
  FValue = static_cast<long long>(value ? 1 : 0);
  FDataType = ftBoolean;
  FBound = true;
}

TDateTime TParam::GetAsDateTime() const {
  if (auto* s = std::get_if<std::string>(&FValue)) {
    TDateTime v;
    if (TryIsoToDateTime(*s, v)) return v;
    throw EDatabaseError("'" + *s + "' is not a valid date value for parameter '" + FName + "'");
  }
  return GetAsFloat();
}

void TParam::SetAsDateTime(TDateTime value) {
  FValue = value;
  FDataType = ftDateTime;
  FBound = true;
}

void TParam::SetAsDate(TDateTime value) {
  FValue = std::floor(value);
  FDataType = ftDate;
  FBound = true;
}

void TParam::SetAsTime(TDateTime value) {
  // Subtracting the floor leaves a fraction from 0 up to 1 even for negative values: -1.25 gives
  // 0.75.
  FValue = value - std::floor(value);
  FDataType = ftTime;
  FBound = true;
}

TParam* TParams::Get(int index) const {
  if (index < 0 || index >= GetCount())
    throw EDatabaseError("Parameter index " + std::to_string(index) + " out of range");
  return FItems[index].get();
}

TParam* TParams::FindParam(const std::string& name) const {
  for (auto& p : FItems)
    if (SameText(p->GetName(), name)) return p.get();
  return nullptr;
}

TParam* TParams::ParamByName(const std::string& name) const {
  TParam* p = FindParam(name);
  if (!p) throw EDatabaseError("Parameter '" + name + "' not found");
  return p;
}

// Surviving parameters are moved, not copied, so pointers to them stay valid; those whose name is
// gone are destroyed when the list is replaced.
void TParams::Rebuild(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<TParam>> next;
  for (auto& n : names) {
    std::unique_ptr<TParam> keep;
    // Entries already moved out are null and must be skipped; a name listed twice therefore gets a
    // fresh, unbound parameter the second time.
    for (auto& p : FItems)
      if (p && SameText(p->GetName(), n)) keep = std::move(p);
    next.push_back(keep ? std::move(keep) : std::make_unique<TParam>(n));
  }
  FItems = std::move(next);
}

}  // namespace plat
