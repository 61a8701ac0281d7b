/*
 * Pins down how an event behaves when its handler list changes during a raise, when the same
 * handler is added twice, and when a handler removes itself. The tests keep the tokens that Add
 * returns, pass them to Remove, and judge the result by what the handlers recorded.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Event;
using engine::EventToken;

TEST(Event, HandlersAddedOrRemovedWhileRaisingApplyFromTheNextRaise) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken second = 0;
  EventToken first = event.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // second is captured by reference: it is still 0 when this lambda is built and gets its token
    // from the Add below.
    event.Remove(second);                                                    // removes a later handler
    event.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });  // adds one
  });
  second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });

  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));  // the snapshot ran whole
  calls.clear();
  event.Remove(first);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(Event, RemovingByTokenIsExact) {
  Event<> event;
  int a = 0, b = 0;
  auto handler = [&] { ++a; };
  EventToken t1 = event.Add(handler);
  // Adding the same callable again makes a separate registration, so removing t1 leaves one and a
  // ends at 1.
  event.Add(handler);
  event.Add([&] { ++b; });
  EXPECT_TRUE(event.Remove(t1));
  EXPECT_FALSE(event.Remove(t1));
  event.Invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST(Event, AHandlerMayRemoveItselfAndTheEventEmpties) {
  Event<> event;
  int calls = 0;
  EventToken self = 0;
  self = event.Add([&] {
    ++calls;
    event.Remove(self);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(event.Empty());
}
