#pragma once
// Bound events: a callable bound to a receiving object, empty until assigned,
// fired only when assigned, synchronously.
//
//   TNotifyEvent OnClick;
//   OnClick = TNotifyEvent(this, &TForm1::ButtonClick);   // member of a receiver
//   OnClick = [](TObject* sender) { ... };                 // or a lambda
//   if (OnClick.Assigned()) OnClick(this);
//
// Two events compare equal when they are bound to the same member function of
// the same receiver, or are copies of the same lambda assignment; that lets code
// ask whether a handler is the one it attached.
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace plat {

class TObject;

template <class... Args>
/// An event: empty until assigned (Assigned()), fired synchronously with a sender.
/// A handler is a member function of a receiving object or any callable.
class TEvent {
 public:
  TEvent() = default;
  /// An empty event.
  TEvent(std::nullptr_t) {}

  // A member function of a receiver. Virtual members dispatch virtually, so a
  // descendant's override is the one reached.
  template <class Receiver, class Method>
  TEvent(Receiver* receiver, Method method)
      : FCall([receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); }),
        FData(receiver) {
    static_assert(sizeof(Method) <= sizeof(FCode));
    std::memcpy(FCode, &method, sizeof(Method));
    FCodeSize = sizeof(Method);
  }

  // Any callable; each assignment gets its own identity.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, TEvent>>>
  TEvent(F f) : FCall(std::move(f)), FIdentity(std::make_shared<char>(0)) {}

  /// True when a handler is set.
  bool Assigned() const { return static_cast<bool>(FCall); }
  /// Assigned().
  explicit operator bool() const { return Assigned(); }
  /// Removes the handler.
  void Clear() { *this = TEvent(); }

  // Fires the handler when one is assigned. The handler is copied first, so a
  // handler that reassigns or clears this event (or frees its owner) is safe.
  void operator()(Args... args) const {
    if (!FCall) return;
    auto call = FCall;
    call(std::forward<Args>(args)...);
  }

  /// The receiving object of a member-function handler, or nullptr.
  const void* Data() const { return FData; }

  friend bool operator==(const TEvent& a, const TEvent& b) {
    if (!a.Assigned() || !b.Assigned()) return a.Assigned() == b.Assigned();
    if (a.FIdentity || b.FIdentity) return a.FIdentity == b.FIdentity;
    return a.FData == b.FData && a.FCodeSize == b.FCodeSize &&
           std::memcmp(a.FCode, b.FCode, a.FCodeSize) == 0;
  }

 private:
  std::function<void(Args...)> FCall;
  const void* FData = nullptr;
  unsigned char FCode[2 * sizeof(void*)] = {};
  std::size_t FCodeSize = 0;
  std::shared_ptr<char> FIdentity;
};

/// The plain event: only the sender.
using TNotifyEvent = TEvent<TObject*>;

}  // namespace plat
