#pragma once
// TDBText: shows one field of the current record as text that the user
// cannot edit, on its parent's colour.
#include <memory>
#include <string>

#include "platform/controls/customcontrol.h"
#include "platform/data/data_link.h"

namespace plat {

class TDBText : public TCustomControl {
 public:
  explicit TDBText(TComponent* owner);
  ~TDBText() override;

  const std::string& GetDataField() const { return FDataLink->GetFieldName(); }
  void SetDataField(const std::string& v) { FDataLink->SetFieldName(v); }
  TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
  void SetDataSource(TDataSource* v);
  TField* GetField() const { return FDataLink->GetField(); }
  TAlignment GetAlignment() const { return FAlignment; }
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
