#pragma once
#include "platform/dbcontrols/dbcontrols_export.h"
// TDBEdit: a one-line edit that shows and edits one field of the current
// record of a data source.
//
// The text follows the field whenever the record changes. Typing puts the
// dataset into edit state (through the data source's AutoEdit); a dataset
// that cannot be edited, or ReadOnly, refuses the keys. The typed text goes
// into the field when the dataset asks for pending data (Post, moving to
// another record) and when the focus leaves the edit; a value the field
// refuses keeps the focus in the edit and the error goes on. Escape drops
// the typed text and shows the field again.
#include <memory>
#include <string>

#include "platform/controls/edit_base.h"
#include "platform/data/data_link.h"

namespace plat {

/// An edit bound to a field of a data source (DataSource, DataField).
class LC_DBCONTROLS_API TDBEdit : public TCustomEdit {
 public:
  /// Creates the edit and its data link, owned by `owner`.
  explicit TDBEdit(TComponent* owner);
  ~TDBEdit() override;

  /// The name of the bound field (property DataField).
  const std::string& GetDataField() const { return FDataLink->GetFieldName(); }
  /// Binds the field called `v`.
  void SetDataField(const std::string& v) { FDataLink->SetFieldName(v); }
  /// The bound data source (not owned; property DataSource).
  TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
  /// Binds `v`; its freeing is noticed.
  void SetDataSource(TDataSource* v);
  /// When true the edit shows the field but never writes it (property ReadOnly).
  bool GetReadOnly() const { return FDataLink->GetReadOnly(); }
  /// Sets ReadOnly.
  void SetReadOnly(bool v);
  /// The bound field, or nullptr.
  TField* GetField() const { return FDataLink->GetField(); }
  /// The data link (owned by the edit).
  TFieldDataLink* DataLink() const { return FDataLink.get(); }

  void WndProc(TMessage& m) override;

 protected:
  void Change() override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void CmExit(TMessage& m) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DataChange(TObject* sender);
  void UpdateData(TObject* sender);
  void EditingChange(TObject* sender);
  void ShowField();

  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FShowing = false;  // the edit is taking the field's text, not the user's
};

}  // namespace plat
