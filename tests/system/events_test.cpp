/*
 * Checks the event type that holds a callable or an object with a member function, using
 * TNotifyEvent and two small receivers. The receivers count base and derived calls separately,
 * which shows where a call ended up. The tests cover the empty state, virtual dispatch, equality
 * and an event changed by its own handler.
 */
#include <gtest/gtest.h>

#include "platform/system/events.h"
#include "platform/system/object.h"

using namespace plat;

namespace {

class TReceiver : public TObject {
 public:
  virtual void Handle(TObject* sender) {
    last = sender;
    ++baseCalls;
  }
  // Has the same signature as Handle, so a binding can differ in the method alone.
  void Other(TObject*) {}
  TObject* last = nullptr;
  int baseCalls = 0;
};

class TDerivedReceiver : public TReceiver {
 public:
  void Handle(TObject* sender) override {
    last = sender;
    ++derivedCalls;
  }
  int derivedCalls = 0;
};

TEST(TEvent, EmptyUntilAssigned) {
  TNotifyEvent event;
  EXPECT_FALSE(event.Assigned());
  EXPECT_FALSE(event);
  event(nullptr);  // firing an empty event does nothing
  int calls = 0;
  event = [&](TObject*) { ++calls; };
  EXPECT_TRUE(event.Assigned());
  event(nullptr);
  EXPECT_EQ(calls, 1);
  event.Clear();
  EXPECT_FALSE(event.Assigned());
  event = nullptr;
  EXPECT_FALSE(event.Assigned());
}

TEST(TEvent, MemberBindingDispatchesVirtually) {
  TDerivedReceiver receiver;
  TObject sender;
  // Both the pointer and the method are named through the base class, so reaching the override
  // depends on virtual dispatch.
  TNotifyEvent event(static_cast<TReceiver*>(&receiver), &TReceiver::Handle);
  event(&sender);
  EXPECT_EQ(receiver.derivedCalls, 1);
  EXPECT_EQ(receiver.baseCalls, 0);
  EXPECT_EQ(receiver.last, &sender);
  EXPECT_EQ(event.Data(), &receiver);
}

TEST(TEvent, EqualityOfBindings) {
  TReceiver a, b;
  TNotifyEvent aHandle(&a, &TReceiver::Handle);
  EXPECT_TRUE(aHandle == TNotifyEvent(&a, &TReceiver::Handle));
  EXPECT_FALSE(aHandle == TNotifyEvent(&b, &TReceiver::Handle));
  EXPECT_FALSE(aHandle == TNotifyEvent(&a, &TReceiver::Other));
  EXPECT_FALSE(aHandle == TNotifyEvent());
  EXPECT_TRUE(TNotifyEvent() == TNotifyEvent());
  TNotifyEvent lambda = [](TObject*) {};
  TNotifyEvent copy = lambda;
  EXPECT_TRUE(copy == lambda);
  // Equality follows the origin by copying, not the behaviour: two lambdas with the same text are
  // different bindings.
  EXPECT_FALSE(lambda == TNotifyEvent([](TObject*) {}));
  EXPECT_FALSE(lambda == aHandle);
}

TEST(TEvent, HandlerMayClearItsOwnEvent) {
  TNotifyEvent event;
  int calls = 0;
  event = [&](TObject*) {
    // The handler still uses its captures after this, so the event must keep the callable alive
    // until the call returns.
    event.Clear();
    ++calls;
  };
  event(nullptr);
  event(nullptr);
  EXPECT_EQ(calls, 1);
}

}  // namespace
