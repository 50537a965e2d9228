/*
 * Resolves references from one component tree to a component of another root by name, even when
 * that root appears later. Roots, extra finders and pending references share one process-wide
 * state. AddGlobalFixup queues a reference, and GlobalFixupReferences writes it once its root can
 * be found and has finished loading. A data module joins the roots when constructed and leaves
 * them when destroyed.
 */
#include "platform/classes/global_roots.h"

#include <algorithm>
#include <vector>

#include "platform/classes/properties.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// Obj is the object whose property is set; Holder decides when the entry is dropped and under whom
// it is listed.
struct TGlobalFixup {
  TComponent* Holder;
  TObject* Obj;
  const TPropInfo* Prop;
  std::string RootName, Name;
};

struct TGlobals {
  std::vector<TComponent*> Roots;
  std::vector<TGlobalFinder> Finders;
  std::vector<TGlobalFixup> Fixups;
  bool Fixing = false;
};

// Built on first call, so static initializers elsewhere can register before this file's own have
// run.
TGlobals& Globals() {
  static TGlobals globals;
  return globals;
}

}  // namespace

void RegisterGlobalRoot(TComponent* root) {
  if (!root) return;
  auto& roots = Globals().Roots;
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  TComponentAccess::SetGlobal(root, true);
}

void UnregisterGlobalRoot(TComponent* root) {
  auto& roots = Globals().Roots;
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
}

void AddGlobalFinder(TGlobalFinder finder) { Globals().Finders.push_back(std::move(finder)); }

// Registered roots win over finders, each in order of registration. The empty name is refused
// because it would match an unnamed root.
TComponent* FindGlobalComponent(const std::string& name) {
  if (name.empty()) return nullptr;
  for (TComponent* root : Globals().Roots)
    if (SameText(root->GetName(), name)) return root;
  for (const TGlobalFinder& find : Globals().Finders)
    if (TComponent* root = find(name)) return root;
  return nullptr;
}

void AddGlobalFixup(TComponent* holder, TObject* obj, const TPropInfo* prop, const std::string& rootName,
                    const std::string& name) {
  Globals().Fixups.push_back({holder, obj, prop, rootName, name});
  TComponentAccess::SetGlobal(holder, true);
}

void GlobalFixupReferences() {
  TGlobals& g = Globals();
  if (g.Fixing) return;  // a writer that names a data module comes back here
  g.Fixing = true;
  // A writer may free components, and so drop entries: take each one out first.
  for (std::size_t i = 0; i < g.Fixups.size();) {
    TComponent* root = FindGlobalComponent(g.Fixups[i].RootName);
    // A loading root may not own all its components yet, so the entry waits for a later call.
    if (!root || root->HasState(csLoading)) {
      ++i;
      continue;
    }
    // Copied because the erase destroys the element; i stays put, as the next entry moves into its
    // place.
    TGlobalFixup f = g.Fixups[i];
    g.Fixups.erase(g.Fixups.begin() + static_cast<std::ptrdiff_t>(i));
    // The entry is already gone, so a missing target or a throwing setter is not retried.
    if (TComponent* target = root->FindComponent(f.Name)) try {
        f.Prop->Set(f.Obj, TValue(static_cast<TObject*>(target)));
      } catch (...) {
      }
  }
  g.Fixing = false;
}

std::vector<std::string> GlobalFixupsOf(const TComponent* holder) {
  std::vector<std::string> out;
  for (const TGlobalFixup& f : Globals().Fixups)
    if (f.Holder == holder) out.push_back(f.Prop->Name + " = " + f.RootName + "." + f.Name);
  return out;
}

namespace detail {
// Entries that merely name this component as their root stay queued, since they hold no pointer to
// it.
void ForgetGlobal(TComponent* component) {
  UnregisterGlobalRoot(component);
  auto& fixups = Globals().Fixups;
  fixups.erase(std::remove_if(fixups.begin(), fixups.end(),
                              [component](const TGlobalFixup& f) { return f.Holder == component; }),
               fixups.end());
}
}  // namespace detail

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) { RegisterGlobalRoot(this); }

TDataModule::~TDataModule() { UnregisterGlobalRoot(this); }

void TDataModule::SetName(const std::string& name) {
  // The new name must be in place first, since the lookup goes by it.
  TComponent::SetName(name);
  if (!HasState(csLoading)) GlobalFixupReferences();
}

namespace {
const TClassInfo& kDataModuleInfo = DeclareClass<TDataModule, TComponent>("TDataModule").Creatable();
}  // namespace

}  // namespace plat
