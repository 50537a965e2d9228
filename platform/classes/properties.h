#pragma once
#include "platform/classes/classes_export.h"
// Published-property metadata and the class registry.
//
// Each class declares its published properties once, in its .cpp:
//
//   static const plat::TClassInfo& kInfo =
//       plat::DeclareClass<TButPanel, TCustomPanel>("TButPanel")
//           .Property("AutoRepeat", &TButPanel::GetAutoRepeat, &TButPanel::SetAutoRepeat)
//           .Default(300)
//           .Property("Down", &TButPanel::GetDown, &TButPanel::SetDown)
//           .Creatable();
//
// The value type is deduced from the getter; TDateTime, TColor and other types
// that share a C++ type with plain numbers are named with .Type("TDateTime").
// Enumerations and sets are registered once with their identifiers
// (RegisterEnumType, RegisterSetType). A class inherits the property list of
// its parent; declaring a property again (say, with another default) replaces
// the inherited entry in place.
//
// Events are published the same way, with their getter and setter or, for an
// event kept in a public field, with .Event("OnDataChange", &T::OnDataChange).
// Their values are TMethod: the bound handler with its event type. Each event
// type is registered once by name (RegisterEventType<TDateNotifyEvent>(...)),
// so that the designer can tell a handler of one type from another.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/methods.h"
#include "platform/system/sysutils.h"
#include "platform/system/sets.h"

namespace plat {

/// The kind of a published type.
enum class TTypeKind { tkInteger, tkBoolean, tkFloat, tkString, tkChar, tkEnumeration, tkSet, tkClass, tkMethod };

// The value of a property, as the form files and the designer see it.
// Integers, enumerations, sets (their bits) and colours are integers; a
// reference to another object is a TObject*; an event's handler is a TMethod.
using TValue = std::variant<std::monostate, long long, double, bool, std::string, TObject*, TMethod>;

/// The published type of a property: its kind, name, and for enumerations and sets their names.
struct LC_CLASSES_API TTypeInfo {
  std::string Name;  // "Integer", "TDateTime", "TBevelCut", "TLightDay", "TFont"...
  /// The kind.
  TTypeKind Kind = TTypeKind::tkInteger;
  // Enumerations: identifier per ordinal. Sets: identifiers of the element
  // enumeration, per bit.
  std::vector<std::string> Names;
  // Integer types with named constants (TColor): value to identifier and back.
  std::function<std::optional<std::string>(long long)> IntToIdent;
  /// The value an identifier (clRed) names, for types that have such names.
  std::function<std::optional<long long>(const std::string&)> IdentToInt;
  // Event types (tkMethod): the C++ type of the event, to match handlers to it.
  const std::type_info* EventType = nullptr;
};

// Built-in types by name: Integer, Int64, Cardinal, Word, Boolean, Double,
// TDateTime, string, Char, TNotifyEvent.
LC_CLASSES_API const TTypeInfo* FindTypeInfo(const std::string& name);
/// Registers a published type, under its name and, when given, its C++ type.
LC_CLASSES_API void RegisterTypeInfo(const TTypeInfo& info, const std::type_info* cppType = nullptr);
/// The published type registered for a C++ type, or nullptr.
LC_CLASSES_API const TTypeInfo* TypeInfoFor(const std::type_info& cppType);
// The registered info of an event type; one is made for a type not registered yet.
LC_CLASSES_API const TTypeInfo* EventTypeInfo(const std::type_info& eventType);

template <class E>
/// Registers an enumeration type with the names of its values in order.
const TTypeInfo* RegisterEnumType(const std::string& name, std::vector<std::string> names) {
  TTypeInfo info;
  info.Name = name;
  info.Kind = TTypeKind::tkEnumeration;
  info.Names = std::move(names);
  RegisterTypeInfo(info, &typeid(E));
  return TypeInfoFor(typeid(E));
}

template <class E, class Storage = std::uint32_t>
/// Registers a set type with the names of its elements in order.
const TTypeInfo* RegisterSetType(const std::string& name, std::vector<std::string> elementNames) {
  TTypeInfo info;
  info.Name = name;
  info.Kind = TTypeKind::tkSet;
  info.Names = std::move(elementNames);
  RegisterTypeInfo(info, &typeid(TSet<E, Storage>));
  return TypeInfoFor(typeid(TSet<E, Storage>));
}

// An event type by name; its handlers are TMethods holding an E.
template <class E>
const TTypeInfo* RegisterEventType(const std::string& name) {
  TTypeInfo info;
  info.Name = name;
  info.Kind = TTypeKind::tkMethod;
  info.EventType = &typeid(E);
  RegisterTypeInfo(info, &typeid(E));
  return TypeInfoFor(typeid(E));
}

/// One published property of a class: its name, type, getter, setter and stored default.
struct LC_CLASSES_API TPropInfo {
  /// The property's name.
  std::string Name;
  /// Its published type.
  const TTypeInfo* Type = nullptr;
  /// Reads the property of an object.
  std::function<TValue(const TObject*)> Get;
  std::function<void(TObject*, const TValue&)> Set;  // empty for read-only
  std::optional<TValue> Default;                      // stored default, if any
  std::function<bool(const TObject*)> StoredIf;       // extra stored test (ParentFont...)
  // The class name of an object property (tkClass).
  std::string ClassName;
  // Events (tkMethod): a handler of the event's own type that does nothing.
  // A designer binds handler names to these, as no code stands behind them
  // while a form is being designed.
  std::function<TMethod()> StubHandler;

  // The form-file rule: written unless it equals its default or StoredIf says no.
  bool IsStored(const TObject* obj) const;
};

/// A registered class: its name, parent class, factory and published properties.
class LC_CLASSES_API TClassInfo {
 public:
  /// The class's name.
  const std::string& Name() const { return FName; }
  // Resolved on first use, so classes may be declared in any order.
  const TClassInfo* Parent() const;
  /// The class's C++ type.
  const std::type_info& CppType() const { return *FCppType; }
  // Inherited first, in declaration order; a redeclared one keeps its place.
  const std::vector<TPropInfo>& Properties() const;
  const TPropInfo* FindProperty(const std::string& name) const;  // ignoring case
  /// True for this class and its descendants.
  bool InheritsFrom(const TClassInfo* other) const;
  /// True when form files can create the class.
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  /// A new instance owned by `owner`.
  TComponent* Create(TComponent* owner) const;

 private:
  friend class TClassRegistry;
  template <class T, class P>
  friend class TClassBuilder;
  std::string FName;
  const std::type_info* FParentType = nullptr;
  const std::type_info* FCppType = nullptr;
  std::vector<TPropInfo> FOwn;
  std::function<TComponent*(TComponent*)> FFactory;
  bool (*FIsInstance)(const TObject*) = nullptr;
  bool FOwnOrder = false;  // see TClassBuilder::InDeclaredOrder
  mutable std::vector<TPropInfo> FAll;
  mutable bool FAllBuilt = false;
  // Lists replaced by a rebuild stay alive: callers may hold TPropInfo pointers.
  mutable std::vector<std::vector<TPropInfo>> FRetired;
};

/// The classes form files can create, by name.
class LC_CLASSES_API TClassRegistry {
 public:
  /// The one registry.
  static TClassRegistry& Instance();
  /// Declares a class (again: the same record).
  TClassInfo& Declare(const std::string& name, const std::type_info& cppType,
                      const std::type_info* parentType);
  const TClassInfo* Find(const std::string& name) const;  // ignoring case
  /// The class registered for a C++ type, or nullptr.
  const TClassInfo* Find(const std::type_info& cppType) const;
  // The info of an object's own class, or of its nearest declared ancestor.
  const TClassInfo* ClassOf(const TObject* obj) const;
  // Creates a registered, creatable class by name; EInvalidOperation if unknown.
  TComponent* Create(const std::string& name, TComponent* owner) const;
  /// Sets how info tells that an object is of its class (or derives from it).
  static void SetInstanceTest(TClassInfo& info, bool (*test)(const TObject*)) { info.FIsInstance = test; }
  // The declaration of `changed` changed: its property list and those of its
  // descendants are built again on next use.
  void PropertiesChanged(const std::type_info& changed);

 private:
  std::map<std::string, TClassInfo*> FByName;  // upper-case names
  std::map<std::type_index, TClassInfo*> FByType;
  std::vector<std::unique_ptr<TClassInfo>> FInfos;
};

// Reading and writing properties by name; EInvalidOperation for an unknown or
// read-only property or a value of the wrong kind.
LC_CLASSES_API TValue GetPropValue(const TObject* obj, const std::string& name);
/// Writes a published property through its writer (see GetPropValue() for the errors).
LC_CLASSES_API void SetPropValue(TObject* obj, const std::string& name, const TValue& value);
/// The published property called `name` of the object's class, or nullptr.
LC_CLASSES_API const TPropInfo* FindPropInfo(const TObject* obj, const std::string& name);

namespace detail {

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<TEvent<A...>> : std::true_type {};

template <class E>
struct StubOf;
template <class... A>
struct StubOf<TEvent<A...>> {
  static TMethod Make() { return TMethod(TEvent<A...>([](A...) {})); }
};
template <class E>
TMethod Stub() {
  return StubOf<E>::Make();
}

template <class V>
TValue ToValue(const V& v) {
  using D = std::decay_t<V>;
  if constexpr (IsEvent<D>::value) return TMethod(v);
  else if constexpr (std::is_same_v<D, bool>) return v;
  else if constexpr (std::is_enum_v<D>) return static_cast<long long>(v);
  else if constexpr (std::is_integral_v<D>) return static_cast<long long>(v);
  else if constexpr (std::is_floating_point_v<D>) return static_cast<double>(v);
  else if constexpr (std::is_same_v<D, std::string>) return v;
  else if constexpr (std::is_pointer_v<D>) return static_cast<TObject*>(const_cast<std::remove_const_t<std::remove_pointer_t<D>>*>(v));
  else return static_cast<long long>(v.Bits());  // TSet
}

[[noreturn]] LC_CLASSES_API void WrongKind(const std::string& prop);
[[noreturn]] LC_CLASSES_API void WrongEventType(const std::string& prop);

template <class V>
V FromValue(const TValue& value, const std::string& prop) {
  using D = std::decay_t<V>;
  if constexpr (IsEvent<D>::value) {
    if (std::holds_alternative<std::monostate>(value)) return D();
    if (auto* m = std::get_if<TMethod>(&value)) {
      if (!m->Assigned()) return D();
      if (const D* e = m->template As<D>()) return *e;
      WrongEventType(prop);
    }
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<long long>(&value)) return *i != 0;
  } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
    if (auto* i = std::get_if<long long>(&value)) return static_cast<D>(*i);
    if (auto* b = std::get_if<bool>(&value)) return static_cast<D>(*b);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* d = std::get_if<double>(&value)) return static_cast<D>(*d);
    if (auto* i = std::get_if<long long>(&value)) return static_cast<D>(*i);
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
  } else if constexpr (std::is_pointer_v<D>) {
    if (std::holds_alternative<std::monostate>(value)) return nullptr;
    if (auto* o = std::get_if<TObject*>(&value)) {
      if (*o == nullptr) return nullptr;
      if (auto* t = dynamic_cast<D>(*o)) return t;
    }
  } else {
    if (auto* i = std::get_if<long long>(&value)) return D::FromBits(static_cast<std::uint32_t>(*i));
  }
  WrongKind(prop);
}

// Enumerations take only their enumerators and sets only their elements,
// whoever writes them (form files, the designer, SetPropValue).
LC_CLASSES_API void CheckRange(const TTypeInfo* type, const TValue& value, const std::string& prop);

template <class V>
const TTypeInfo* DeduceType() {
  using D = std::decay_t<V>;
  if (const TTypeInfo* t = TypeInfoFor(typeid(D))) return t;
  if constexpr (IsEvent<D>::value) return EventTypeInfo(typeid(D));
  else if constexpr (std::is_same_v<D, bool>) return FindTypeInfo("Boolean");
  else if constexpr (std::is_integral_v<D> && sizeof(D) > 4) return FindTypeInfo("Int64");
  else if constexpr (std::is_floating_point_v<D>) return FindTypeInfo("Double");
  else if constexpr (std::is_same_v<D, std::string>) return FindTypeInfo("string");
  else if constexpr (std::is_pointer_v<D>) return FindTypeInfo("TObject");
  else return FindTypeInfo("Integer");
}

}  // namespace detail

template <class T, class Parent>
/// Registers a class and its published properties from its getters and setters.
class TClassBuilder {
 public:
  /// Adds to `info`.
  explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

  // getter: V (C::*)() const; setter: void (C::*)(V) or nullptr for read-only,
  // where C is T or one of its bases (a redeclared inherited property).
  template <class C, class V, class S>
  TClassBuilder& Property(const std::string& name, V (C::*getter)() const, S setter) {
    static_assert(std::is_base_of_v<C, T>, "the getter must belong to the class or a base");
    TPropInfo p;
    p.Name = name;
    p.Type = detail::DeduceType<V>();
    p.Get = [getter](const TObject* o) { return detail::ToValue((static_cast<const T*>(o)->*getter)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      const TTypeInfo* type = p.Type;
      p.Set = [setter, name, type](TObject* o, const TValue& v) {
        using Arg = typename SetterArg<S>::type;
        detail::CheckRange(type, v, name);
        (static_cast<T*>(o)->*setter)(detail::FromValue<std::decay_t<Arg>>(v, name));
      };
    }
    if constexpr (std::is_pointer_v<std::decay_t<V>>)
      p.ClassName = ClassNameOf(typeid(std::remove_cv_t<std::remove_pointer_t<std::decay_t<V>>>));
    if constexpr (detail::IsEvent<std::decay_t<V>>::value) p.StubHandler = [] { return detail::Stub<std::decay_t<V>>(); };
    Replace(std::move(p));
    return *this;
  }
  // An event kept in a public field of the class.
  template <class C, class... A>
  TClassBuilder& Event(const std::string& name, TEvent<A...> C::*field) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
    TPropInfo p;
    p.Name = name;
    p.Type = detail::DeduceType<TEvent<A...>>();
    p.Get = [field](const TObject* o) { return detail::ToValue(static_cast<const T*>(o)->*field); };
    p.Set = [field, name](TObject* o, const TValue& v) {
      static_cast<T*>(o)->*field = detail::FromValue<TEvent<A...>>(v, name);
    };
    p.StubHandler = [] { return detail::Stub<TEvent<A...>>(); };
    Replace(std::move(p));
    return *this;
  }
  /// The stored default of the last property: a value equal to it is not written.
  TClassBuilder& Default(const TValue& value) {
    Last().Default = value;
    return *this;
  }
  // Any value a property can hold: numbers keep their kind (0.5 stays 0.5,
  // true stays a Boolean), enumerations and sets become integers.
  template <class V, class = std::enable_if_t<!std::is_same_v<std::decay_t<V>, TValue>>>
  TClassBuilder& Default(const V& value) {
    if constexpr (std::is_convertible_v<const V&, std::string> && !std::is_arithmetic_v<V>)
      return Default(TValue(std::string(value)));
    else
      return Default(detail::ToValue(value));
  }
  /// The published type of the last property, by name.
  TClassBuilder& Type(const std::string& typeName) {
    if (const TTypeInfo* t = FindTypeInfo(typeName)) Last().Type = t;
    return *this;
  }
  /// Writes the last property only when `pred` holds.
  TClassBuilder& StoredIf(std::function<bool(const T*)> pred) {
    Last().StoredIf = [pred](const TObject* o) { return pred(static_cast<const T*>(o)); };
    return *this;
  }
  // This class's own properties, redeclared ones too, follow the inherited
  // ones in the order this class declares them, instead of keeping their
  // inherited places: a class whose published list has an order of its own.
  TClassBuilder& InDeclaredOrder() {
    TClassRegistry::Instance().PropertiesChanged(*FInfo.FCppType);
    FInfo.FOwnOrder = true;
    return *this;
  }
  // The class can be created by name (the form reader, the designer palette).
  TClassBuilder& Creatable() {
    FInfo.FFactory = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return *this;
  }
  /// The class built.
  operator const TClassInfo&() const { return FInfo; }
  /// The class built.
  const TClassInfo& Info() const { return FInfo; }

 private:
  template <class S>
  struct SetterArg;
  template <class R, class C, class A>
  struct SetterArg<R (C::*)(A)> {
    using type = A;
  };
  template <class R, class C, class A>
  struct SetterArg<R (C::*)(A) noexcept> {
    using type = A;
  };
  TPropInfo& Last() {
    if (FInfo.FOwn.empty()) throw EInvalidOperation(FInfo.FName + ": no property declared yet");
    TClassRegistry::Instance().PropertiesChanged(*FInfo.FCppType);
    return FInfo.FOwn.back();
  }
  void Replace(TPropInfo p) {
    TClassRegistry::Instance().PropertiesChanged(*FInfo.FCppType);
    for (auto& q : FInfo.FOwn)
      if (SameText(q.Name, p.Name)) {
        q = std::move(p);
        return;
      }
    FInfo.FOwn.push_back(std::move(p));
  }
  TClassInfo& FInfo;
};

// Parent is the nearest declared ancestor, or void for a root.
template <class T, class Parent = void>
TClassBuilder<T, Parent> DeclareClass(const std::string& name) {
  const std::type_info* parent = nullptr;
  if constexpr (!std::is_void_v<Parent>) parent = &typeid(Parent);
  TClassInfo& info = TClassRegistry::Instance().Declare(name, typeid(T), parent);
  TClassRegistry::SetInstanceTest(info, [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; });
  return TClassBuilder<T, Parent>(info);
}

}  // namespace plat
