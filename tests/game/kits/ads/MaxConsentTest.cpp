/*
 * Checks when the player is asked for consent and what becomes of the answer, which must reach the
 * kit's status, the network and the stored preferences. A second Build after Preferences::Reload
 * plays the next launch, where the fresh kit has to work from the stored value.
 */
#include "game/kits/ads/MaxConsent.h"

#include "AdsKitFixture.h"

using namespace pellora;
using ads_test::AdsKitFixture;

namespace {
class MaxConsentTest : public AdsKitFixture {};
}  // namespace

TEST_F(MaxConsentTest, AFirstLaunchAsksAndTheAnswerIsKeptForTheNextLaunch) {
  Build();
  Launch(/*accept=*/true);
  EXPECT_EQ(render.shown, 1);
  EXPECT_EQ(facade->GetGdprStatus(), GdprStatus::GRANTED);
  EXPECT_EQ(network->HasUserConsent(), true);
  EXPECT_NE(dir.Read("preferences.json").find("\"ads-kit.gdpr_status\":1"), std::string::npos);

  // The next launch reads the answer back and does not ask.
  engine::platform::Preferences::Reload();
  Build();
  Launch();
  EXPECT_EQ(render.shown, 1);
  EXPECT_EQ(facade->GetGdprStatus(), GdprStatus::GRANTED);
}

TEST_F(MaxConsentTest, ADeclineIsStoredAndToldToTheSdk) {
  Build();
  Launch(/*accept=*/false);
  EXPECT_EQ(facade->GetGdprStatus(), GdprStatus::REVOKED);
  EXPECT_EQ(network->HasUserConsent(), false);
  // Stored as 0 for a refusal, beside 1 for consent and -2 where it does not apply. The default of
  // 99 makes a missing entry fail.
  EXPECT_EQ(engine::platform::Preferences::GetInt(MaxConsent::kGdprStatusKey, 99), 0);
}

TEST_F(MaxConsentTest, WhereConsentDoesNotApplyNothingIsAskedAndAnswersAreIgnored) {
  settings.consentApplies = false;
  Build();
  Launch();
  EXPECT_EQ(render.shown, 0);
  EXPECT_EQ(facade->GetGdprStatus(), GdprStatus::NOTCONCERNED);
  EXPECT_EQ(engine::platform::Preferences::GetInt(MaxConsent::kGdprStatusKey, 99), -2);
  // The call must leave the status as it is and only log a line.
  facade->GrantConsentGdpr();
  EXPECT_EQ(facade->GetGdprStatus(), GdprStatus::NOTCONCERNED);
  EXPECT_TRUE(Logged("Granting consent for a user that is not concerned by it"));

  // Consent applies again (the player travelled): asked again.
  settings.consentApplies = true;
  engine::platform::Preferences::Reload();
  Build();
  network->Configure(settings);
  Launch();
  EXPECT_EQ(render.shown, 1);
}

TEST_F(MaxConsentTest, AnUnknownStoredStatusIsLoggedAndAskedAgain) {
  // Set before Build, so that the kit finds it when it starts.
  engine::platform::Preferences::SetInt(MaxConsent::kGdprStatusKey, 7);
  Build();
  Launch();
  EXPECT_TRUE(Logged("The stored consent status 7 is unknown"));
  EXPECT_EQ(render.shown, 1);
}
