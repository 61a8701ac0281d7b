/*
 * Exercises argument checks that throw std::invalid_argument with a given text, or return quietly
 * when the argument is fine. Compile-time assertions first settle which types count as objects
 * that may be null, since this sorting underlies the overloads of CheckNotNull. The tests then go
 * through its three forms, which are an object alone, an object with a message, and an origin with
 * several objects, and end with the checks for empty text and for a true condition.
 */
#include "game/kits/base/Precondition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace pellora {
namespace {

// Runs the call and returns the text of its exception, or a fixed marker if nothing was thrown, so
// that a check which wrongly passes shows up as a text mismatch. Exceptions of other types are not
// caught.
template <typename F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "<no failure>";
}

// What counts as an object, and what is a text.
static_assert(NullableObject<int*>);
static_assert(NullableObject<const char*>);
static_assert(NullableObject<std::nullptr_t>);
static_assert(NullableObject<std::unique_ptr<int>>);
static_assert(NullableObject<std::shared_ptr<int>>);
static_assert(NullableObject<std::function<void()>>);
static_assert(NullableObject<char[5]>);  // a literal: never null
static_assert(!NullableObject<int>);
// A string object may be empty but is never null, which is why the text types stand apart from
// const char*.
static_assert(!NullableObject<std::string>);
static_assert(!NullableObject<std::string_view>);
// An optional or a weak pointer can hold nothing, yet neither counts as a nullable object here.
static_assert(!NullableObject<std::optional<int>>);
static_assert(!NullableObject<std::weak_ptr<int>>);

TEST(Precondition, CheckNotNullOfEachKindOfObject) {
  int value = 1;
  EXPECT_NO_THROW(Precondition::CheckNotNull(&value));
  EXPECT_NO_THROW(Precondition::CheckNotNull(std::make_unique<int>(1)));
  EXPECT_NO_THROW(Precondition::CheckNotNull(std::make_shared<int>(1)));
  // The wrapper is built explicitly because the check concerns a std::function, which is null when
  // it holds no target.
  EXPECT_NO_THROW(Precondition::CheckNotNull(std::function<void()>([] {})));
  EXPECT_NO_THROW(Precondition::CheckNotNull("text"));

  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(static_cast<int*>(nullptr)); }), "Object is null");
  // A bare nullptr has a type of its own, so it is tried apart from the typed null pointer above.
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(nullptr); }), "Object is null");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(std::unique_ptr<int>()); }), "Object is null");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(std::shared_ptr<int>()); }), "Object is null");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(std::function<void()>()); }), "Object is null");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(static_cast<const char*>(nullptr)); }), "Object is null");
}

TEST(Precondition, CheckNotNullWithAMessage) {
  int value = 1;
  EXPECT_NO_THROW(Precondition::CheckNotNull(&value, "unused"));
  // The object comes first and the text second; the text then replaces the default message
  // entirely.
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(std::shared_ptr<int>(), "host is null"); }), "host is null");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(static_cast<int*>(nullptr), std::string("from a string")); }),
            "from a string");
  // A char pointer and a text: the (object, message) form, as the kits have always read it.
  EXPECT_EQ(FailureOf([] { Precondition::CheckNotNull(static_cast<const char*>(nullptr), "message"); }), "message");
}

TEST(Precondition, CheckNotNullOfSeveralObjectsNamesTheFirstNullIndexAndTheOrigin) {
  int value = 1;
  auto shared = std::make_shared<int>(2);
  std::function<void()> callback = [] {};
  // With the text first and objects after it, the text names the origin and is not itself the
  // thing being checked.
  EXPECT_NO_THROW(Precondition::CheckNotNull("Event.Builder", &value, shared, callback));
  EXPECT_NO_THROW(Precondition::CheckNotNull(std::string("single"), &value));

  EXPECT_EQ(FailureOf([&] { Precondition::CheckNotNull("AsyncJob", static_cast<int*>(nullptr), shared); }),
            "object is null, index = 0, origin = AsyncJob");
  // Two objects are null here, at positions 1 and 2, and only the first is reported. Positions
  // count from the first object after the origin, starting at zero.
  EXPECT_EQ(FailureOf([&] { Precondition::CheckNotNull("AsyncJob", &value, std::shared_ptr<int>(), nullptr); }),
            "object is null, index = 1, origin = AsyncJob");
  EXPECT_EQ(FailureOf([&] {
              Precondition::CheckNotNull(std::string("Sender"), &value, shared, std::function<void()>());
            }),
            "object is null, index = 2, origin = Sender");
  // The indexed form of the message is used even when there is just one object.
  EXPECT_EQ(FailureOf([&] { Precondition::CheckNotNull(std::string_view("one"), std::unique_ptr<int>()); }),
            "object is null, index = 0, origin = one");
}

TEST(Precondition, CheckNeitherNullOrEmpty) {
  EXPECT_NO_THROW(Precondition::CheckNeitherNullOrEmpty("x", "unused"));
  EXPECT_NO_THROW(Precondition::CheckNeitherNullOrEmpty(std::string("x"), "unused"));
  EXPECT_NO_THROW(Precondition::CheckNeitherNullOrEmpty(std::string_view("x"), "unused"));
  // A default string_view has a null data pointer and zero length, and is refused like any empty
  // text.
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty(std::string_view(), "empty view"); }), "empty view");
  EXPECT_NO_THROW(Precondition::CheckNeitherNullOrEmpty(std::optional<std::string>("x"), "unused"));
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty("", "key is empty"); }), "key is empty");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty(std::string(), "empty string"); }), "empty string");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty(static_cast<const char*>(nullptr), "null"); }),
            "null");
  // An optional can fail in two ways: by holding no text at all, as here, or by holding an empty
  // one, as in the next check.
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty(std::optional<std::string>(), "no text"); }),
            "no text");
  EXPECT_EQ(FailureOf([] { Precondition::CheckNeitherNullOrEmpty(std::optional<std::string>(""), "blank"); }),
            "blank");
  // Only the length matters: the text is not trimmed, so a single space passes.
  EXPECT_NO_THROW(Precondition::CheckNeitherNullOrEmpty(" ", "a space is not empty"));
}

TEST(Precondition, CheckIsTrue) {
  EXPECT_NO_THROW(Precondition::CheckIsTrue(true));
  EXPECT_NO_THROW(Precondition::CheckIsTrue(true, "unused"));
  // Without a message of its own, the check falls back to this fixed text.
  EXPECT_EQ(FailureOf([] { Precondition::CheckIsTrue(false); }), "operation should be true");
  EXPECT_EQ(FailureOf([] { Precondition::CheckIsTrue(false, "AsyncJob : Must be at least one Task"); }),
            "AsyncJob : Must be at least one Task");
}

}  // namespace
}  // namespace pellora
