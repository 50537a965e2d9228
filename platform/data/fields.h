#pragma once
// Fields: one column of a dataset's current record, read and written in the
// types the application wants. A field holds no value of its own; it reads and
// writes its dataset's record buffer, so writing it is allowed only while the
// dataset edits or inserts a record.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/engine.h"
#include "platform/system/dates.h"
#include "platform/system/events.h"
#include "platform/system/object.h"

namespace plat {

class TDataSet;
class TField;

/// A field event: the field it concerns.
using TFieldNotifyEvent = TEvent<TField*>;

class TField : public TObject {
 public:
  TField(TDataSet* dataSet, const std::string& fieldName, TFieldType dataType);

  const std::string& GetFieldName() const { return FFieldName; }
  TFieldType GetDataType() const { return FDataType; }
  TDataSet* GetDataSet() const { return FDataSet; }
  int GetIndex() const { return FIndex; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  /// Post refuses the record while the field is null (or, for a string
  /// field, blank). Set on Open for NOT NULL columns without a default.
  bool GetRequired() const { return FRequired; }
  void SetRequired(bool value) { FRequired = value; }
  /// The name the field's errors give it; the field name while empty.
  std::string GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& value) { FDisplayLabel = value; }
  /// The lowest and highest value Post accepts for a field that reads as a
  /// number (a null passes); no range while the two are equal (both 0 by
  /// default).
  double GetMinValue() const { return FMinValue; }
  void SetMinValue(double value) { FMinValue = value; }
  double GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(double value) { FMaxValue = value; }
  /// Fired by Post for each field after its Required and range rules pass,
  /// before anything is written; a handler refuses the record by raising
  /// (EDatabaseError with a message for the user).
  TFieldNotifyEvent OnValidate;
  /// Checks Required, MinValue/MaxValue and OnValidate; raises
  /// EDatabaseError naming the field (by its DisplayLabel) when one fails.
  void Validate();
  // Not read-only and in a dataset that may be modified.
  bool CanModify() const;

  bool IsNull() const;
  bool GetIsNull() const { return IsNull(); }
  // Sets the value to null; the same checks as any write.
  void Clear();

  // Readers raise EDatabaseError naming the field and the value when the
  // stored value does not convert; writers raise before anything changes.
  virtual std::string GetAsString() const;
  virtual void SetAsString(const std::string& value);
  /// The value as controls show it: GetAsString unless the field's class
  /// has a display format. SetAsString reads this text back.
  virtual std::string GetDisplayText() const { return GetAsString(); }
  virtual int GetAsInteger() const;
  virtual void SetAsInteger(int value);
  virtual long long GetAsLargeInt() const;
  virtual void SetAsLargeInt(long long value);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double value);
  // A null date reads as 0.
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTime(TDateTime value);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBoolean(bool value);

  // The stored value as the engine gave it.
  const TDbValue& GetValue() const;

 protected:
  // Raises unless the field may be written now; call before converting.
  void CheckCanWrite() const;
  // The way the value is shown changed: the data links show it again.
  void DisplayChanged();
  void Store(TDbValue value);
  [[noreturn]] void AccessError(const char* typeName) const;
  [[noreturn]] void ValueError(const std::string& text, const char* typeName) const;
  std::string RawText() const;

 private:
  friend class TDataSet;
  TDataSet* FDataSet;
  std::string FFieldName;
  TFieldType FDataType;
  int FIndex = -1;
  bool FReadOnly = false;
  bool FRequired = false;
  std::string FDisplayLabel;
  double FMinValue = 0, FMaxValue = 0;
};

class TStringField : public TField {
 public:
  TStringField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftString) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  double GetAsFloat() const override;
  void SetAsFloat(double value) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool value) override;
};

class TIntegerField : public TField {
 public:
  TIntegerField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftInteger) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  double GetAsFloat() const override;
  void SetAsFloat(double value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool value) override;
};

class TFloatField : public TField {
 public:
  TFloatField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftFloat) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  double GetAsFloat() const override;
  void SetAsFloat(double value) override;
};

class TBooleanField : public TField {
 public:
  TBooleanField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftBoolean) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool value) override;
};

// Dates and times; the value is stored in the ISO form of the field's class.
class TDateTimeField : public TField {
 public:
  TDateTimeField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftDateTime) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  double GetAsFloat() const override;
  void SetAsFloat(double value) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  /// A FormatDateTime format for GetDisplayText ("ddddd hh:nn": the
  /// locale's short date and the time); empty (the default): the ISO text.
  const std::string& GetDisplayFormat() const { return FDisplayFormat; }
  /// The controls showing the field show it anew.
  void SetDisplayFormat(const std::string& value);
  std::string GetDisplayText() const override;

 protected:
  TDateTimeField(TDataSet* dataSet, const std::string& fieldName, TFieldType type) : TField(dataSet, fieldName, type) {}
  virtual std::string ToText(TDateTime value) const;

 private:
  std::string FDisplayFormat;
};

// A date without a time of day: a written time is dropped.
class TDateField : public TDateTimeField {
 public:
  TDateField(TDataSet* dataSet, const std::string& fieldName) : TDateTimeField(dataSet, fieldName, ftDate) {}

 protected:
  std::string ToText(TDateTime value) const override;
};

// A time of day: the value is the fraction of a day, any date part is dropped.
class TTimeField : public TDateTimeField {
 public:
  TTimeField(TDataSet* dataSet, const std::string& fieldName) : TDateTimeField(dataSet, fieldName, ftTime) {}
  TDateTime GetAsDateTime() const override;

 protected:
  std::string ToText(TDateTime value) const override;
};

// The field class for a column type.
std::unique_ptr<TField> CreateField(TDataSet* dataSet, const std::string& fieldName, TFieldType type);
const char* FieldTypeName(TFieldType type);

// The fields of a dataset, in column order.
class TFields : public TObject {
 public:
  int GetCount() const { return static_cast<int>(FList.size()); }
  int Count() const { return GetCount(); }
  // EDatabaseError for an index outside the list.
  TField* Get(int index) const;
  TField* operator[](int index) const { return Get(index); }
  // Ignoring case; nullptr when absent.
  TField* FindField(const std::string& name) const;

 private:
  friend class TDataSet;
  std::vector<std::unique_ptr<TField>> FList;
};

}  // namespace plat
