#pragma once
#include "platform/system/system_export.h"
// TStrings: an ordered list of text lines, each with an optional object.
// TStringList is the plain implementation; controls derive their item lists
// from it to repaint on change.
#include <string>
#include <vector>

#include "platform/system/events.h"
#include "platform/system/object.h"

namespace plat {

/// A list of text lines, each with an optional object; Text joins and splits them.
class LC_SYSTEM_API TStrings : public TObject {
 public:
  /// The number of lines (property Count).
  virtual int GetCount() const = 0;
  /// GetCount().
  int Count() const { return GetCount(); }
  /// The line at `index` (0 to Count - 1); EListError outside.
  virtual std::string Get(int index) const = 0;
  /// Replaces the line at `index`.
  virtual void Put(int index, const std::string& s) = 0;
  /// The object kept with the line at `index` (not owned), or nullptr.
  virtual TObject* GetObject(int index) const = 0;
  /// Keeps `obj` with the line at `index` (not owned).
  virtual void PutObject(int index, TObject* obj) = 0;
  /// Inserts a line before `index` (Count: at the end).
  virtual void Insert(int index, const std::string& s) = 0;
  /// Deletes the line at `index`.
  virtual void Delete(int index) = 0;
  /// Deletes every line.
  virtual void Clear() = 0;

  /// Get().
  std::string operator[](int index) const { return Get(index); }
  /// Adds a line; its index.
  int Add(const std::string& s);
  /// Adds a line with an object (not owned); its index.
  int AddObject(const std::string& s, TObject* obj);
  /// Adds every line (and object) of `other`.
  void AddStrings(const TStrings& other);
  /// Replaces the lines with those of `other`.
  void Assign(const TStrings& other);
  virtual int IndexOf(const std::string& s) const;  // exact match, -1 if absent
  // Lines joined with a line break after each; SetText splits at \n (and \r\n).
  std::string GetText() const;
  /// Replaces the lines with those of `text`.
  void SetText(const std::string& text);
  // Lines joined with a comma, quoted where needed.
  std::string GetCommaText() const;
  // Batches notifications: OnChange fires once when the outermost update ends.
  void BeginUpdate();
  /// Ends a BeginUpdate(); the last one reports the changes.
  void EndUpdate();
  /// True between BeginUpdate() and the matching EndUpdate().
  bool Updating() const { return FUpdateCount > 0; }

 protected:
  /// Told when updating starts (true) and ends (false).
  virtual void SetUpdateState(bool /*updating*/) {}

 private:
  int FUpdateCount = 0;
};

/// A TStrings that holds its lines itself, optionally sorted.
class LC_SYSTEM_API TStringList : public TStrings {
 public:
  int GetCount() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  /// Sorts the lines.
  void Sort();

  TNotifyEvent OnChange;    // after every change (once per BeginUpdate/EndUpdate batch)
  TNotifyEvent OnChanging;  // before every change

 protected:
  /// Called before each change; fires OnChanging.
  virtual void Changing();
  /// Called after each change; fires OnChange.
  virtual void Changed();
  void SetUpdateState(bool updating) override;

 private:
  void CheckIndex(int index) const;
  struct Item {
    std::string Text;
    TObject* Object = nullptr;
  };
  std::vector<Item> FItems;
  bool FChangedWhileUpdating = false;
};

}  // namespace plat
