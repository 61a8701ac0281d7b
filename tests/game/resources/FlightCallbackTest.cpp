// The flights' callback: a std::function<void()> kept inline when it fits.
#include "game/resources/FlightCallback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

using pellora::FlightCallback;

namespace {

// Counts its live copies, so that a copy, a move or a destruction too many or too few shows.
template <std::size_t Padding>
struct Counted {
  std::shared_ptr<int> calls;
  std::shared_ptr<int> alive;
  std::array<char, Padding> padding{};
  Counted(std::shared_ptr<int> c, std::shared_ptr<int> a) : calls(std::move(c)), alive(std::move(a)) { ++*alive; }
  Counted(const Counted& other) : calls(other.calls), alive(other.alive), padding(other.padding) { ++*alive; }
  Counted(Counted&& other) noexcept : calls(other.calls), alive(other.alive), padding(other.padding) { ++*alive; }
  ~Counted() { --*alive; }
  void operator()() const { ++*calls; }
};

template <class T>
class FlightCallbackKinds : public ::testing::Test {};
// One that fits the room and one that does not (kept on the heap).
using Kinds = ::testing::Types<Counted<8>, Counted<200>>;
TYPED_TEST_SUITE(FlightCallbackKinds, Kinds);

}  // namespace

TYPED_TEST(FlightCallbackKinds, CallsCopiesMovesAndDestroysItsCallable) {
  auto calls = std::make_shared<int>(0);
  auto alive = std::make_shared<int>(0);
  {
    FlightCallback callback = TypeParam(calls, alive);
    EXPECT_EQ(*alive, 1);
    ASSERT_TRUE(callback);
    callback();
    FlightCallback copy = callback;
    EXPECT_EQ(*alive, 2);
    copy();
    FlightCallback moved = std::move(callback);
    EXPECT_FALSE(callback);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
    EXPECT_EQ(*alive, 2);
    moved();
    copy = std::move(moved);  // the old copy goes
    EXPECT_EQ(*alive, 1);
    copy = nullptr;
    EXPECT_EQ(*alive, 0);
    EXPECT_FALSE(copy);
  }
  EXPECT_EQ(*calls, 3);
  EXPECT_EQ(*alive, 0);
}

TEST(FlightCallback, EmptyFunctionsAreNoCallback) {
  EXPECT_FALSE(FlightCallback());
  EXPECT_FALSE(FlightCallback(nullptr));
  EXPECT_FALSE(FlightCallback(std::function<void()>()));
  EXPECT_THROW(FlightCallback()(), std::bad_function_call);
  int calls = 0;
  FlightCallback wrapped = std::function<void()>([&calls] { ++calls; });
  ASSERT_TRUE(wrapped);
  wrapped();
  EXPECT_EQ(calls, 1);
}
