#pragma once
#include "platform/data/data_export.h"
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

/// One field of the current record: its value as text, number, date or boolean, null state and rules.
class LC_DATA_API TField : public TObject {
 public:
  /// Creates the field `fieldName` of `dataSet` (which owns it) with type `dataType`.
  TField(TDataSet* dataSet, const std::string& fieldName, TFieldType dataType);

  /// The column's name (property FieldName).
  const std::string& GetFieldName() const { return FFieldName; }
  /// The field's type (property DataType).
  TFieldType GetDataType() const { return FDataType; }
  /// The data set the field belongs to.
  TDataSet* GetDataSet() const { return FDataSet; }
  /// The field's position among the data set's fields.
  int GetIndex() const { return FIndex; }
  /// When true the field refuses writes (property ReadOnly).
  bool GetReadOnly() const { return FReadOnly; }
  /// Sets ReadOnly.
  void SetReadOnly(bool value) { FReadOnly = value; }
  /// Post refuses the record while the field is null (or, for a string
  /// field, blank). Set on Open for NOT NULL columns without a default.
  bool GetRequired() const { return FRequired; }
  /// Sets Required.
  void SetRequired(bool value) { FRequired = value; }
  /// The name the field's errors give it; the field name while empty.
  std::string GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  /// Sets DisplayLabel.
  void SetDisplayLabel(const std::string& value) { FDisplayLabel = value; }
  /// The lowest and highest value Post accepts for a field that reads as a
  /// number (a null passes); no range while the two are equal (both 0 by
  /// default).
  double GetMinValue() const { return FMinValue; }
  /// Sets MinValue.
  void SetMinValue(double value) { FMinValue = value; }
  /// The highest value; see MinValue.
  double GetMaxValue() const { return FMaxValue; }
  /// Sets MaxValue.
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

  /// True when the current record holds no value.
  bool IsNull() const;
  /// IsNull() as a property.
  bool GetIsNull() const { return IsNull(); }
  // Sets the value to null; the same checks as any write.
  void Clear();

  // Readers raise EDatabaseError naming the field and the value when the
  // stored value does not convert; writers raise before anything changes.
  virtual std::string GetAsString() const;
  /// Writes a text, converted to the field's type.
  virtual void SetAsString(const std::string& value);
  /// The value as controls show it: GetAsString unless the field's class
  /// has a display format. SetAsString reads this text back.
  virtual std::string GetDisplayText() const { return GetAsString(); }
  /// The value as an int.
  virtual int GetAsInteger() const;
  /// Writes an int.
  virtual void SetAsInteger(int value);
  /// The value as a 64-bit integer.
  virtual long long GetAsLargeInt() const;
  /// Writes a 64-bit integer.
  virtual void SetAsLargeInt(long long value);
  /// The value as a double.
  virtual double GetAsFloat() const;
  /// Writes a double.
  virtual void SetAsFloat(double value);
  // A null date reads as 0.
  virtual TDateTime GetAsDateTime() const;
  /// Writes a date and time (days since 30 December 1899, time as the fraction).
  virtual void SetAsDateTime(TDateTime value);
  /// The value as a boolean.
  virtual bool GetAsBoolean() const;
  /// Writes a boolean.
  virtual void SetAsBoolean(bool value);

  // The stored value as the engine gave it.
  const TDbValue& GetValue() const;

 protected:
  // Raises unless the field may be written now; call before converting.
  void CheckCanWrite() const;
  // The way the value is shown changed: the data links show it again.
  void DisplayChanged();
  /// Writes value into the current record's buffer (the dataset tells the data links).
  void Store(TDbValue value);
  /// Raises EDatabaseError: the field cannot be read or written as typeName.
  [[noreturn]] void AccessError(const char* typeName) const;
  /// Raises EDatabaseError: text is not a valid typeName value for the field.
  [[noreturn]] void ValueError(const std::string& text, const char* typeName) const;
  /// The stored value as text, unformatted; empty for null.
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

/// A text field.
class LC_DATA_API TStringField : public TField {
 public:
  /// A text field of `dataSet`.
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

/// A whole-number field.
class LC_DATA_API TIntegerField : public TField {
 public:
  /// An integer field of `dataSet`.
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

/// A floating-point field.
class LC_DATA_API TFloatField : public TField {
 public:
  /// A floating-point field of `dataSet`.
  TFloatField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftFloat) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  double GetAsFloat() const override;
  void SetAsFloat(double value) override;
};

/// A true/false field.
class LC_DATA_API TBooleanField : public TField {
 public:
  /// A boolean field of `dataSet`.
  TBooleanField(TDataSet* dataSet, const std::string& fieldName) : TField(dataSet, fieldName, ftBoolean) {}
  std::string GetAsString() const override;
  void SetAsString(const std::string& value) override;
  long long GetAsLargeInt() const override;
  void SetAsLargeInt(long long value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool value) override;
};

// Dates and times; the value is stored in the ISO form of the field's class.
class LC_DATA_API TDateTimeField : public TField {
 public:
  /// A date and time field of `dataSet`.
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
  /// For the date and the time fields.
  TDateTimeField(TDataSet* dataSet, const std::string& fieldName, TFieldType type) : TField(dataSet, fieldName, type) {}
  /// The value's text in the locale's format.
  virtual std::string ToText(TDateTime value) const;

 private:
  std::string FDisplayFormat;
};

// A date without a time of day: a written time is dropped.
class LC_DATA_API TDateField : public TDateTimeField {
 public:
  /// A date field of `dataSet`.
  TDateField(TDataSet* dataSet, const std::string& fieldName) : TDateTimeField(dataSet, fieldName, ftDate) {}

 protected:
  std::string ToText(TDateTime value) const override;
};

// A time of day: the value is the fraction of a day, any date part is dropped.
class LC_DATA_API TTimeField : public TDateTimeField {
 public:
  /// A time field of `dataSet`.
  TTimeField(TDataSet* dataSet, const std::string& fieldName) : TDateTimeField(dataSet, fieldName, ftTime) {}
  TDateTime GetAsDateTime() const override;

 protected:
  std::string ToText(TDateTime value) const override;
};

// The field class for a column type.
LC_DATA_API std::unique_ptr<TField> CreateField(TDataSet* dataSet, const std::string& fieldName, TFieldType type);
/// The name of a field type ("Integer", "Date", ...).
LC_DATA_API const char* FieldTypeName(TFieldType type);
/// The date and time that a field of `type` named `fieldName` reads from a
/// stored value, as its GetAsDateTime does: an ISO text (blanks around it
/// ignored), for date and time fields also a number of Julian days; NULL
/// reads as 0, a time field keeps the time of day. Raises the field's own
/// errors for a value it cannot read, and for types that hold no dates.
LC_DATA_API TDateTime DateTimeOfValue(TFieldType type, const TDbValueView& value, const std::string& fieldName);
/// The whole number that a field of `type` reads from a stored value, as its
/// GetAsLargeInt does (a boolean field reads 1 or 0); NULL reads as 0.
/// Raises the field's own errors, as DateTimeOfValue.
LC_DATA_API long long IntegerOfValue(TFieldType type, const TDbValueView& value, const std::string& fieldName);
/// A stored value as a text field shows it; NULL shows as "".
LC_DATA_API std::string TextOfValue(const TDbValueView& value);

// The fields of a dataset, in column order.
class LC_DATA_API TFields : public TObject {
 public:
  /// The number of fields.
  int GetCount() const { return static_cast<int>(FList.size()); }
  /// GetCount().
  int Count() const { return GetCount(); }
  // EDatabaseError for an index outside the list.
  TField* Get(int index) const;
  /// The field at `index`.
  TField* operator[](int index) const { return Get(index); }
  // Ignoring case; nullptr when absent.
  TField* FindField(const std::string& name) const;

 private:
  friend class TDataSet;
  std::vector<std::unique_ptr<TField>> FList;
};

}  // namespace plat
