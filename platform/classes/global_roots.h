#pragma once
#include "platform/classes/classes_export.h"
// Roots that form files may refer into from another root: a form's data
// source kept on a data module is written `DataSource = DataModule1.DS1`.
//
// A root is found by its name among the registered roots (every TDataModule
// registers itself) and through the finders higher layers add (the
// application's forms). A reference whose root is not there yet waits: it is
// bound when that root is read or named, or when GlobalFixupReferences runs.
// A waiting reference goes when the component that holds it is freed.
#include <functional>
#include <string>

#include "platform/classes/component.h"

namespace plat {

struct TPropInfo;
class TObject;

// A registered root leaves the list by itself when it is freed.
LC_CLASSES_API void RegisterGlobalRoot(TComponent* root);
/// Takes root off the list of roots that references of other roots may name.
LC_CLASSES_API void UnregisterGlobalRoot(TComponent* root);

/// Finds a root by name for FindGlobalComponent (nullptr: not one of its own).
using TGlobalFinder = std::function<TComponent*(const std::string& name)>;
/// Adds a finder, asked in turn after the registered roots.
LC_CLASSES_API void AddGlobalFinder(TGlobalFinder finder);

// The root called `name` (ignoring case), or nullptr.
LC_CLASSES_API TComponent* FindGlobalComponent(const std::string& name);

// Remembers that `holder`'s property `prop` of `obj` (holder itself or one of
// its sub-objects) names `rootName`.`name`.
LC_CLASSES_API void AddGlobalFixup(TComponent* holder, TObject* obj, const TPropInfo* prop, const std::string& rootName,
                    const std::string& name);
// Binds every waiting reference whose root exists now. A reference whose
// root exists but lacks the component, or whose writer refuses it, is dropped.
LC_CLASSES_API void GlobalFixupReferences();
// The waiting references held by `holder`, as "Prop = Root.Name" texts.
LC_CLASSES_API std::vector<std::string> GlobalFixupsOf(const TComponent* holder);

// A root of non-visual components (tables, sources, queries) that forms refer to.
class LC_CLASSES_API TDataModule : public TComponent {
 public:
  /// A data module owned by owner (may be nullptr), registered as a global root.
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;
  // A data module that gets its name binds the references waiting for it.
  void SetName(const std::string& name) override;
};

namespace detail {
// Called by ~TComponent for components marked as roots or holders.
LC_CLASSES_API void ForgetGlobal(TComponent* component);
}  // namespace detail

}  // namespace plat
