#pragma once
#include "platform/classes/classes_export.h"
// TComponent: the owner tree, names, component state and notifications.
//
// A component created with an owner is freed by that owner. Freeing a component
// removes it from its owner and sends Notification(opRemove) to its owner's
// tree and to its free-notification subscribers, so that no reference to it
// dangles.
//
// The one rule for references: a component that keeps a pointer to another
// component it does not own subscribes to it with FreeNotification. Only that
// is certain to reach it. When an owner frees what it owns (it is then
// csDestroying) a removal is not sent down its tree: everything there goes
// too, and telling each of n components of each of the others would make
// freeing a large form quadratic. The leaving component's subscribers (and
// its owner) are told instead, before it is freed. A subscription costs a
// little on both sides and ends by itself when either goes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/classes/methods.h"
#include "platform/system/object.h"

namespace plat {

/// The flags of a component's state (TComponent::GetComponentState()).
enum TComponentStateFlag : std::uint16_t {
  csLoading = 1 << 0,
  csReading = 1 << 1,
  csWriting = 1 << 2,
  csDestroying = 1 << 3,
  csDesigning = 1 << 4,
  csAncestor = 1 << 5,
  csUpdating = 1 << 6,
  csFixups = 1 << 7,
  csFreeNotification = 1 << 8,
  csInline = 1 << 9,
  csDesignInstance = 1 << 10,
};
/// A combination of TComponentStateFlag values.
using TComponentState = std::uint16_t;

/// What a Notification() tells: a component joined (opInsert) or goes (opRemove).
enum class TOperation { opInsert, opRemove };
using enum TOperation;

/// The base of every component: a name, an owner that frees it, the components it
/// owns, the component state (csLoading, csDesigning, ...) and free notifications.
///
/// A component created with an owner is freed by that owner; freeing a component sends
/// opRemove Notification()s so that others holding a pointer to it can drop it
/// (FreeNotification() asks for that).
class LC_CLASSES_API TComponent : public TObject {
 public:
  /// Creates the component; `owner` (nullptr: none) owns and frees it and is told with opInsert.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  /// The component that owns and frees this one, or nullptr.
  TComponent* GetOwner() const { return FOwner; }
  /// The number of owned components.
  int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
  /// The owned component at `index` (0 to GetComponentCount() - 1, in creation order).
  TComponent* GetComponent(int index) const;
  /// This component's index in its owner's list; -1 without an owner.
  int GetComponentIndex() const;
  /// The owned component called `name` (ignoring case), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  /// The component's name (property Name); empty or an identifier.
  const std::string& GetName() const { return FName; }
  // A name is empty or an identifier, unique among the owner's components
  // (ignoring case); EInvalidOperation otherwise.
  virtual void SetName(const std::string& name);
  /// A number for the program's own use (property Tag).
  long long GetTag() const { return FTag; }
  /// Sets Tag.
  void SetTag(long long tag) { FTag = tag; }

  /// Where a form designer shows a component that has no window of its own,
  /// in its form's client pixels. Form files keep it as Left and Top lines
  /// for components without such properties; unset until placed.
  bool HasDesignPos() const { return FHasDesignPos; }
  /// The design position's left and top, in form client pixels.
  ///@{
  int GetDesignLeft() const { return FDesignLeft; }
  int GetDesignTop() const { return FDesignTop; }
  ///@}
  /// Places the component at (left, top) for the designer; HasDesignPos becomes true.
  void SetDesignPos(int left, int top) {
    FDesignLeft = left;
    FDesignTop = top;
    FHasDesignPos = true;
  }

  /// The component's state flags (csLoading, csDesigning, ...).
  TComponentState GetComponentState() const { return FComponentState; }
  /// True when any of `flags` is set.
  bool HasState(TComponentState flags) const { return (FComponentState & flags) != 0; }
  // Marks this component and everything it owns as being loaded or designed.
  void SetLoading(bool loading);
  /// Marks this component and everything it owns as designed (csDesigning) or not.
  void SetDesigning(bool designing);

  // Moves a component between owners (nullptr: none).
  void InsertComponent(TComponent* component);
  /// Takes `component` out of this owner's list; it is then freed by nobody.
  void RemoveComponent(TComponent* component);

  // Asks that `component` be told when this one is freed, and the reverse.
  void FreeNotification(TComponent* component);
  /// Withdraws a FreeNotification(), both ways.
  void RemoveFreeNotification(TComponent* component);

  // Called at the end of loading from a form file, once per component.
  virtual void Loaded();

  // Frees every owned component, last created first.
  void DestroyComponents();

  // The handlers this component offers as the root of a form file: those
  // published with PublishMethod. A class may offer its own resolver instead.
  virtual const IMethodResolver* GetMethodResolver() const { return FMethods.get(); }
  template <class... A>
  /// Offers `handler` to form files under `name` (OnChange = name).
  void PublishMethod(const std::string& name, const TEvent<A...>& handler) {
    Methods().Add(name, handler);
  }
  template <class Receiver, class R, class C, class... A>
  /// Offers the member function `method` of `receiver` under `name`.
  void PublishMethod(const std::string& name, Receiver* receiver, R (C::*method)(A...)) {
    Methods().Add(name, receiver, method);
  }

 protected:
  // Told of components inserted into or removed from the owner tree and of the
  // freeing of components this one subscribed to. The base forwards a removal
  // to the owned components; an insertion stays with the owner, and once
  // this component is being freed it tells only the subscribers of a leaving
  // component of its own (see the rule for references above).
  virtual void Notification(TComponent* component, TOperation operation);
  // Sets csDestroying here and in every owned component.
  void Destroying();

  /// Sets (`on`) or clears `flags` in this component alone.
  void SetComponentStateFlags(TComponentState flags, bool on);

 private:
  void InsertIntoList(TComponent* component);
  void RemoveFromList(TComponent* component);
  void IndexName(TComponent* component, const std::string& oldName);
  void Notify(TComponent* component, TOperation operation) { Notification(component, operation); }
  // Tells every component subscribed to this one (either way) that it goes.
  void NotifySubscribers();
  static void DropFrom(std::vector<TComponent*>& list, TComponent* component);
  TMethodTable& Methods();
  friend class TComponentAccess;

  TComponent* FOwner = nullptr;
  std::string FName;
  long long FTag = 0;
  int FDesignLeft = 0, FDesignTop = 0;
  bool FHasDesignPos = false;
  TComponentState FComponentState = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::unique_ptr<TMethodTable> FMethods;
  // Owned components by upper-case name, so that finding one by name (and
  // checking that a name is free) does not walk them all.
  std::unique_ptr<std::unordered_map<std::string, TComponent*>> FNameIndex;
  bool FGlobal = false;
};

// Lets code outside the hierarchy (form reader, designer, tests) deliver a
// notification as the platform would.
class LC_CLASSES_API TComponentAccess {
 public:
  /// Calls target's Notification(component, op).
  static void Notify(TComponent* target, TComponent* component, TOperation op) {
    target->Notification(component, op);
  }
  /// Sets (on) or clears flags in target's ComponentState.
  static void SetState(TComponent* target, TComponentState flags, bool on) {
    target->SetComponentStateFlags(flags, on);
  }
  // Marks a component that the global roots know (as a root or as the holder
  // of a waiting reference), so that freeing it tells them.
  static void SetGlobal(TComponent* target, bool on) { target->FGlobal = on; }
};

}  // namespace plat
