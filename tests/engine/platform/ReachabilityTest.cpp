/*
 * Checks that a forced reachability answer replaces the default one while it is in force, with
 * nested scopes unwinding in reverse order.
 */
#include "engine/platform/Reachability.h"

#include <gtest/gtest.h>

using engine::platform::NetworkReachability;
using engine::platform::Reachability;

TEST(Reachability, ReachableUnlessOverriddenAndScopesRestore) {
  EXPECT_TRUE(Reachability::IsInternetReachable());
  {
    Reachability::ScopedOverride offline(false);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
    {
      Reachability::ScopedOverride online(true);
      EXPECT_TRUE(Reachability::IsInternetReachable());
    }
    EXPECT_FALSE(Reachability::IsInternetReachable());
  }
  EXPECT_TRUE(Reachability::IsInternetReachable());
  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(Reachability::IsInternetReachable());
  // The override is set on the class, not on an object of this test, so without this call it would
  // outlast the test.
  Reachability::ClearOverride();
}
