/*
 * Checks the text a ResourceGoalPanel builds from a list of objectives, and when its label is
 * visible. Initialize places the panel and hides the text, and each RefreshUI then replaces the
 * whole text, showing it or, for an empty list, hiding it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/ResourceGoalPanel.h"

using pellora::CurrencyObjective;
using pellora::ResourceGoalPanel;

namespace {

// Taken and arrived amounts are set alike, as if nothing were still in flight.
CurrencyObjective Objective(pellora::CurrencySOImpl* currency, float amount, float arrived) {
  CurrencyObjective objective;
  objective.currency = currency;
  objective.amount = amount;
  objective.currentAmount = arrived;
  objective.delayedAmount = arrived;
  return objective;
}

}  // namespace

TEST(ResourceGoalPanel, ShowsArrivedAndTargetPerObjectiveAbbreviated) {
  engine::Runtime runtime;
  engine::GameObject* object = runtime.CreateScene("s").CreateGameObject("Label");
  auto* text = object->AddComponent<engine::Text>();
  auto* panel = object->AddComponent<ResourceGoalPanel>();
  pellora::CurrencySOImpl wood;
  wood.currencyName = "Wood";
  pellora::CurrencySOImpl stone;
  stone.currencyName = "Stone";

  panel->Initialize(nullptr, {1, 2, 3});
  EXPECT_FALSE(text->enabled()) << "hidden until refreshed";
  EXPECT_EQ(panel->transform().position(), glm::vec3(1, 2, 3));

  // Each objective gets its own line. The target 1550 is shortened to 1.5K while 20 stays as it
  // is, and the completed stone objective is still listed.
  panel->RefreshUI({Objective(&wood, 1550, 3), Objective(&stone, 20, 20)});
  EXPECT_TRUE(text->enabled());
  EXPECT_EQ(text->text(),
            "<size=125%>3</size>/1.5K<sprite name=Wood_Curved>\n<size=125%>20</size>/20<sprite name=Stone_Curved>\n");

  // The type is spelled out because bare braces would fit the string overload as well.
  panel->RefreshUI(std::vector<CurrencyObjective>{});
  EXPECT_FALSE(text->enabled());

  engine::LogCapture log;
  // The entry without a currency is logged and left out, and the one after it is still shown.
  panel->RefreshUI({Objective(nullptr, 5, 0), Objective(&wood, 5, 1)});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Null currency on tile ["));
  EXPECT_EQ(text->text(), "<size=125%>1</size>/5<sprite name=Wood_Curved>\n");

  panel->RefreshUI(std::string("Done"));
  EXPECT_EQ(text->text(), "Done");
  EXPECT_TRUE(text->enabled());
}
