#pragma once
#include "platform/data/data_export.h"
// Query parameters: the values that travel beside the SQL text, never in it.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/engine.h"
#include "platform/system/dates.h"
#include "platform/system/object.h"

namespace plat {

/// One named parameter of a query: a value of a field type, or null.
class LC_DATA_API TParam : public TObject {
 public:
  /// A parameter called name, of type ftUnknown, unbound.
  explicit TParam(const std::string& name) : FName(name) {}

  /// The parameter's name, as the SQL text gives it.
  const std::string& GetName() const { return FName; }
  /// The field type the value is sent as.
  ///@{
  TFieldType GetDataType() const { return FDataType; }
  void SetDataType(TFieldType value) { FDataType = value; }
  ///@}
  // A value (null included) was given since the parameter appeared.
  bool GetBound() const { return FBound; }
  /// The value is null.
  bool IsNull() const { return IsNullValue(FValue); }
  /// Sets the value to null (a bound null).
  void Clear();

  /// The value in another type, or set from one (the setters bind it and set DataType).
  /// The getters raise EDatabaseError when the value does not convert.
  ///@{
  std::string GetAsString() const;
  void SetAsString(const std::string& value);
  int GetAsInteger() const;
  void SetAsInteger(int value) { SetAsLargeInt(value); }
  long long GetAsLargeInt() const;
  void SetAsLargeInt(long long value);
  double GetAsFloat() const;
  void SetAsFloat(double value);
  bool GetAsBoolean() const;
  void SetAsBoolean(bool value);
  TDateTime GetAsDateTime() const;
  void SetAsDateTime(TDateTime value);
  void SetAsDate(TDateTime value);
  void SetAsTime(TDateTime value);
  ///@}

  /// The value and type as the engine takes them.
  TDbParam ToDbParam() const { return {FValue, FDataType}; }

 private:
  friend class TParams;
  std::string FName;
  TFieldType FDataType = ftUnknown;
  TDbValue FValue;
  bool FBound = false;
};

/// The parameters of a query, by name.
class LC_DATA_API TParams : public TObject {
 public:
  /// How many parameters there are.
  ///@{
  int GetCount() const { return static_cast<int>(FItems.size()); }
  int Count() const { return GetCount(); }
  ///@}
  /// The parameter at index (owned by the list); EDatabaseError outside 0..Count-1.
  ///@{
  TParam* Get(int index) const;
  TParam* operator[](int index) const { return Get(index); }
  ///@}
  // Ignoring case.
  TParam* FindParam(const std::string& name) const;
  // EDatabaseError naming the parameter when there is none.
  TParam* ParamByName(const std::string& name) const;
  // Makes the list hold exactly these names, keeping the values of those
  // that were there before.
  void Rebuild(const std::vector<std::string>& names);

 private:
  std::vector<std::unique_ptr<TParam>> FItems;
};

}  // namespace plat
