#pragma once
#include "platform/classes/classes_export.h"
// Event handlers as form files and the designer see them.
//
// A TMethod holds one bound event (a TEvent of some type) without naming its
// type in C++. A root component (a form, a data module) offers its handlers
// by name through IMethodResolver: the reader binds `OnChange = Cal1Change`
// by asking the root for Cal1Change, the writer asks the root for the name of
// the handler an event holds. A handler the root cannot name (a lambda set by
// code) belongs to the program, not to the form, and is not written.
//
//   class TForm1 : public TForm {
//    public:
//     explicit TForm1(TComponent* owner) : TForm(owner) {
//       PublishMethod("Cal1Change", this, &TForm1::Cal1Change);
//     }
//     void Cal1Change(TObject* sender);
//   };
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/system/events.h"

namespace plat {

struct TPropInfo;

/// One bound event handler of any event type, as form files and the designer see it.
class LC_CLASSES_API TMethod {
 public:
  TMethod() = default;
  template <class... A>
  /// Holds a copy of event.
  explicit TMethod(const TEvent<A...>& event)
      : FType(&typeid(TEvent<A...>)), FEvent(std::make_shared<TEvent<A...>>(event)), FOps(&OpsOf<A...>) {}

  /// A handler is bound.
  bool Assigned() const { return FOps && FOps->Assigned(FEvent.get()); }
  // The C++ type of the event held (TEvent<...>), or nullptr when empty.
  const std::type_info* EventType() const { return FType; }
  // The event, when it is an E; nullptr otherwise.
  template <class E>
  const E* As() const {
    return FType && *FType == typeid(E) ? static_cast<const E*>(FEvent.get()) : nullptr;
  }

  // Same event type and the same handler (see TEvent's ==); empty ones are equal.
  friend bool operator==(const TMethod& a, const TMethod& b) {
    if (!a.Assigned() || !b.Assigned()) return a.Assigned() == b.Assigned();
    return *a.FType == *b.FType && a.FOps->Equal(a.FEvent.get(), b.FEvent.get());
  }

 private:
  struct TOps {
    bool (*Assigned)(const void*);
    bool (*Equal)(const void*, const void*);
  };
  template <class... A>
  static constexpr TOps OpsOf = {
      [](const void* e) { return static_cast<const TEvent<A...>*>(e)->Assigned(); },
      [](const void* a, const void* b) {
        return *static_cast<const TEvent<A...>*>(a) == *static_cast<const TEvent<A...>*>(b);
      }};

  const std::type_info* FType = nullptr;
  std::shared_ptr<const void> FEvent;
  const TOps* FOps = nullptr;
};

// What a root offers its form file: handlers by name, and names of handlers.
class LC_CLASSES_API IMethodResolver {
 public:
  virtual ~IMethodResolver() = default;
  // The handler called `name` (ignoring case), or an empty TMethod.
  virtual TMethod FindMethod(const std::string& name) const = 0;
  // The name under which `method` is offered, or "" when it is none of these.
  virtual std::string MethodName(const TMethod& method) const = 0;
  // The handler called `name` for `event` (a published event property). A
  // designer answers with a stand-in of the event's type for any name.
  virtual TMethod FindMethodFor(const std::string& name, const TPropInfo& event) const {
    (void)event;
    return FindMethod(name);
  }
};

// A list of named handlers: the usual way for a root to be a resolver.
class LC_CLASSES_API TMethodTable : public IMethodResolver {
 public:
  // Publishes `handler` as `name`; a name given again is replaced.
  template <class... A>
  void Add(const std::string& name, const TEvent<A...>& handler) {
    AddMethod(name, TMethod(handler));
  }
  template <class Receiver, class R, class C, class... A>
  /// Publishes receiver's method as name.
  void Add(const std::string& name, Receiver* receiver, R (C::*method)(A...)) {
    Add(name, TEvent<A...>(receiver, method));
  }
  /// Publishes a handler of any event type as name; a name given again is replaced.
  void AddMethod(const std::string& name, TMethod method);
  /// Removes the handler called name (ignoring case), if any.
  void Remove(const std::string& name);

  TMethod FindMethod(const std::string& name) const override;
  std::string MethodName(const TMethod& method) const override;

 private:
  std::vector<std::pair<std::string, TMethod>> FMethods;
};

}  // namespace plat
