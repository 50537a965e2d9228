#pragma once
#include "platform/dbcontrols/dbcontrols_export.h"
// TDBText: shows one field of the current record as text that the user
// cannot edit, on its parent's colour.
#include <memory>
#include <string>

#include "platform/controls/customcontrol.h"
#include "platform/data/data_link.h"

namespace plat {

/// A label that shows a field of a data source.
class LC_DBCONTROLS_API TDBText : public TCustomControl {
 public:
  /// Creates the label and its data link, owned by `owner`.
  explicit TDBText(TComponent* owner);
  ~TDBText() override;

  /// The name of the shown field (property DataField).
  const std::string& GetDataField() const { return FDataLink->GetFieldName(); }
  /// Shows the field called `v`.
  void SetDataField(const std::string& v) { FDataLink->SetFieldName(v); }
  /// The data source (not owned; property DataSource).
  TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
  /// Shows the data of `v`; its freeing is noticed.
  void SetDataSource(TDataSource* v);
  /// The shown field, or nullptr.
  TField* GetField() const { return FDataLink->GetField(); }
  /// Where the text sits (property Alignment).
  TAlignment GetAlignment() const { return FAlignment; }
  /// Sets Alignment.
  void SetAlignment(TAlignment v);
  // The text shown: the field's text, or the name of the field at design time.
  std::string GetFieldText() const;

  void WndProc(TMessage& m) override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DataChange(TObject* sender);
  std::unique_ptr<TFieldDataLink> FDataLink;
  TAlignment FAlignment = taLeftJustify;
};

}  // namespace plat
