/*
 * Turns the quest statements of a world description into goal objects on its tiles, in three
 * stages that must run in order. ParseQuestStatement stores each statement as it is read, rewards
 * and end-world marks included, without looking at other statements. CheckQuests then merges those
 * marks into their quests, works out the cells that follow from the world, and replaces the list.
 * QuestSpots and AddQuests read that finished list, comparing each quest's cell with the one they
 * are asked for. Objects refer to each other by path strings, so a node's name and the links to it
 * have to change together.
 */
#include "Quests.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

constexpr double kPi = 3.141592653589793;
constexpr double kQuestDistance = 0.5;  // out from the tile's centre, as a part of its radius

// Reads the words from `from` up to, not including, `to`, splitting each at its first colon:
// "Wood:5" gives currency Wood and amount 5. A colon in first place is refused because the
// currency would be empty. A currency named twice stays as two entries. On failure `out` may
// already hold the earlier words, so callers drop the quest they were filling.
bool ReadCosts(const std::vector<std::string>& w, std::size_t from, std::size_t to, std::vector<QuestCost>& out,
               std::string& error) {
  for (std::size_t i = from; i < to; ++i) {
    const auto colon = w[i].find(':');
    QuestCost cost;
    if (colon == std::string::npos || colon == 0 || !ToInt(w[i].substr(colon + 1), cost.amount) || cost.amount <= 0) {
      error = "an amount is Currency:amount with an amount above 0, not '" + w[i] + "'";
      return false;
    }
    cost.currency = w[i].substr(0, colon);
    out.push_back(cost);
  }
  return true;
}

// Corners lie 60 degrees apart, starting 30 degrees from the x axis. With distance 5, corner 0
// gives about (4.33, 2.5) and corner 1, at 90 degrees, gives (0, 5). The pair is x and z local to
// the tile.
std::pair<double, double> CornerSpot(int corner, double distance) {
  const double a = (30.0 + 60.0 * corner) * kPi / 180.0;
  return {std::cos(a) * distance, std::sin(a) * distance};
}

// A brace list made only of pairs that start with a string becomes a JSON object in
// nlohmann::json. Where a list must stay an array whatever it holds, the code here calls
// Json::array.
Json Link(const std::string& path, const char* type) { return Json{{"component", path}, {"type", type}}; }

// The curve runs from 0 to 1 over a time of 0 to 1. Only the first key's tangents can be chosen;
// those of the last are 0, so the curve arrives flat.
Json Curve(double inStart, double outStart) {
  return Json::array({Json{{"time", 0}, {"value", 0}, {"inTangent", inStart}, {"outTangent", outStart}},
                      Json{{"time", 1}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}}});
}

Json Objectives(const std::vector<QuestCost>& costs) {
  Json list = Json::array();
  for (const QuestCost& c : costs) list.push_back(Json{{"currency", {{"asset", c.currency}}}, {"amount", c.amount}});
  return list;
}

// Returns the first entry of that name, which before CheckQuests may be a reward or end-world
// marker instead of a quest. The pointer goes into the vector, so a later push_back can invalidate
// it.
const Quest* Find(const QuestStatements& statements, const std::string& name) {
  for (const Quest& q : statements.quests)
    if (q.name == name) return &q;
  return nullptr;
}

std::string Where(Cell cell) { return std::to_string(cell.first) + " " + std::to_string(cell.second); }

}  // namespace

// True means the keyword was recognised, even when the statement is faulty, so the caller has to
// look at `error` as well. A faulty statement returns before the push_back and leaves `statements`
// as it was. Names of other quests, carry numbers and cells are not compared with the world here,
// as that needs everything to be read first.
bool ParseQuestStatement(const std::vector<std::string>& w, int line, QuestStatements& statements, std::string& error) {
  if (w.empty()) return false;
  const std::string& keyword = w[0];
  if (keyword == "reward" || keyword == "end-world") {
    // Checked against the quests once all are read, so that they may come in any order.
    Quest marker;
    marker.name = w.size() > 1 ? w[1] : std::string();
    if (keyword == "reward") {
      // At least one amount is required, so an accepted reward is never empty. CheckQuests relies
      // on this when it takes a non-empty reward list as a sign that the quest already has its
      // reward.
      if (w.size() < 3) {
        error = "reward NAME Currency:amount ... needs a quest and what it gives";
        return true;
      }
      marker.rewardLine = line;
      if (!ReadCosts(w, 2, w.size(), marker.rewards, error)) return true;
    } else {
      // `end` is the number of words left once a trailing celebrate option is taken off.
      // "end-world Last 3 4 celebrate=Burst" has 5 words, so `end` becomes 4 and words 2 and 3 are
      // the selector's cell. Starting only above 2 words keeps the quest's name from being read as
      // the option.
      std::size_t end = w.size();
      if (end > 2 && w[end - 1].rfind("celebrate=", 0) == 0) {
        marker.celebrate = w[end - 1].substr(10);
        --end;
      }
      const bool withSelector = end == 4;
      // With the option removed, 2 words mean no selector and 4 mean one with a cell. The middle
      // test catches "celebrate=" with nothing after it: the word was taken off, yet no template
      // was stored.
      if ((end != 2 && !withSelector) || (w.size() != end && marker.celebrate.empty()) ||
          (withSelector && (!ToInt(w[2], marker.selectorCell.first) || !ToInt(w[3], marker.selectorCell.second)))) {
        error = "end-world NAME [X Y] [celebrate=TEMPLATE] needs a quest (and the cell of the world selector it "
                "opens, the congratulations it shows)";
        return true;
      }
      marker.hasSelector = withSelector;
      marker.endsWorld = true;
      marker.endLine = line;
    }
    // CheckQuests tells markers from quests by this negative value, so real quests need a line
    // number of 0 or more.
    marker.line = -1;  // not a quest of its own
    statements.quests.push_back(marker);
    return true;
  }
  if (keyword != "quest") return false;
  Quest quest;
  quest.line = line;
  if (w.size() < 3) {
    error = "quest NAME KIND ... needs a name and a kind (fell, deliver, carry, visit, all, travel)";
    return true;
  }
  quest.name = w[1];
  // An entry with a negative line is a marker that came before its quest and shares its name by
  // design, so it does not count as a second quest.
  if (Find(statements, quest.name) != nullptr && Find(statements, quest.name)->line >= 0) {
    error = "a second quest named " + quest.name;
    return true;
  }
  const std::string& kind = w[2];
  std::size_t end = w.size();
  // The corner is accepted as the last word of any kind of quest and removed before the kinds
  // count their words. "quest A visit 3 4 corner=2" has 6 words, but the visit branch sees `end`
  // as 5. Without the option the corner stays 0.
  if (end > 3 && w[end - 1].rfind("corner=", 0) == 0) {
    if (!ToInt(w[end - 1].substr(7), quest.corner) || quest.corner < 0 || quest.corner > 5) {
      error = "a corner is corner=K with K from 0 to 5, not '" + w[end - 1] + "'";
      return true;
    }
    --end;
  }
  // Reads two words as a cell, bounded by `end` so that a corner option is not taken for a
  // coordinate. It writes straight into `quest`, which is discarded if the statement turns out
  // faulty.
  auto readCell = [&](std::size_t at) {
    return at + 1 < end && ToInt(w[at], quest.cell.first) && ToInt(w[at + 1], quest.cell.second);
  };
  if (kind == "fell") {
    quest.kind = Quest::Kind::Fell;
    if (end != 6 || !readCell(3)) {
      error = "quest NAME fell X Y TEMPLATE [corner=K] needs a cell and the resource to fell";
      return true;
    }
    quest.templateName = w[5];
  } else if (kind == "deliver") {
    quest.kind = Quest::Kind::Deliver;
    if (end < 6 || !readCell(3)) {
      error = "quest NAME deliver X Y Currency:amount ... [corner=K] needs a cell and what to deliver";
      return true;
    }
    if (!ReadCosts(w, 5, end, quest.costs, error)) return true;
  } else if (kind == "carry") {
    quest.kind = Quest::Kind::Carry;
    // Only the lower bound can be tested here. CheckQuests compares the number with the carry
    // statements of the whole world.
    if (end != 4 || !ToInt(w[3], quest.carry) || quest.carry < 1) {
      error = "quest NAME carry N needs the number of a carry statement, from 1";
      return true;
    }
  } else if (kind == "visit") {
    quest.kind = Quest::Kind::Visit;
    if (end != 5 || !readCell(3)) {
      error = "quest NAME visit X Y [corner=K] needs a cell";
      return true;
    }
  } else if (kind == "all") {
    quest.kind = Quest::Kind::All;
    if (end < 4) {
      error = "quest NAME all NAME ... needs the quests it waits for";
      return true;
    }
    // The names are kept as written, because a quest may wait for one that is defined further
    // down. CheckQuests looks them up.
    quest.parts.assign(w.begin() + 3, w.begin() + static_cast<std::ptrdiff_t>(end));
  } else if (kind == "travel") {
    quest.kind = Quest::Kind::Travel;
    if (end != 4) {
      error = "quest NAME travel TRAVELLER [corner=K] needs the traveller whose journey it waits for";
      return true;
    }
    quest.traveller = w[3];
  } else {
    error = "a quest is fell, deliver, carry, visit, all or travel, not '" + kind + "'";
    return true;
  }
  statements.quests.push_back(quest);
  return true;
}

// Works on copies and assigns them back at the very end, so on failure `statements` still holds
// the markers and the unresolved cells. It stops at the first problem. Markers are merged first,
// then each quest gets its cell, and only then is that cell tested.
bool CheckQuests(QuestStatements& statements, const QuestWorld& world, std::string& error) {
  auto fail = [&](int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  // Rewards and the end of the world go onto their quests.
  std::vector<Quest> markers;
  std::vector<Quest> quests;
  for (Quest& q : statements.quests) (q.line < 0 ? markers : quests).push_back(q);
  for (const Quest& m : markers) {
    // A marker's own `line` is -1, so messages about it use the line of the statement that made
    // it.
    const int line = m.endsWorld ? m.endLine : m.rewardLine;
    auto target = std::find_if(quests.begin(), quests.end(), [&](const Quest& q) { return q.name == m.name; });
    if (target == quests.end()) return fail(line, "no quest named " + m.name);
    if (m.endsWorld) {
      // The target is among the quests looked at, so a second end-world statement is refused even
      // when it names the same quest as the first.
      for (const Quest& q : quests) {
        if (q.endsWorld) return fail(line, "a world ends with one quest; " + q.name + " already ends it");
      }
      target->endsWorld = true;
      target->endLine = m.endLine;
      target->hasSelector = m.hasSelector;
      target->selectorCell = m.selectorCell;
      target->celebrate = m.celebrate;
      // Without a selector there is no placement to verify. With one, a WorldSelectorEnd must be
      // placed on that cell, since AddQuests links to it by path.
      if (!m.hasSelector) continue;
      const auto placed = world.placements.find(m.selectorCell);
      const bool selector = placed != world.placements.end() &&
                            std::find(placed->second.begin(), placed->second.end(), "WorldSelectorEnd") !=
                                placed->second.end();
      if (!selector) return fail(line, "no WorldSelectorEnd is placed on " + Where(m.selectorCell));
    } else {
      if (!target->rewards.empty()) return fail(line, "quest " + m.name + " is rewarded twice");
      target->rewards = m.rewards;
      target->rewardLine = m.rewardLine;
    }
  }
  // Maps a cell and kind to the first quest found there, so that the message can name both quests.
  std::map<std::pair<Cell, Quest::Kind>, std::string> flagged;
  for (Quest& q : quests) {
    // Carry, travel and all quests have no cell in their statement and get it here. Fell, deliver
    // and visit quests keep the one they were read with.
    if (q.kind == Quest::Kind::Carry) {
      if (q.carry > static_cast<int>(world.carryTargets.size())) {
        return fail(q.line, "quest " + q.name + " names carry " + std::to_string(q.carry) + ", and the world has " +
                                std::to_string(world.carryTargets.size()));
      }
      // Carry numbers start at 1 and the vector at 0: carry 2 takes carryTargets[1], and with two
      // targets carry 3 is refused above. The quest then stands on the plinth's cell.
      q.cell = world.carryTargets[static_cast<std::size_t>(q.carry - 1)];
    } else if (q.kind == Quest::Kind::Travel) {
      // The quest stands where the journey ends.
      const auto traveller = world.travellers.find(q.traveller);
      if (traveller == world.travellers.end()) return fail(q.line, "quest " + q.name + " names no traveller " + q.traveller);
      if (!traveller->second.setsOff) {
        return fail(q.line, "quest " + q.name + " waits for " + q.traveller + ", whom nothing sets going (start=X,Y)");
      }
      q.cell = traveller->second.home;
    } else if (q.kind == Quest::Kind::All) {
      // A quest made of others has no place of its own, so it stands on the spawn tile. Each name
      // must belong to another quest; a quest waiting for itself could not complete.
      q.cell = world.spawn;
      for (const std::string& part : q.parts) {
        const auto found = std::find_if(quests.begin(), quests.end(), [&](const Quest& o) { return o.name == part; });
        if (found == quests.end() || part == q.name) return fail(q.line, "quest " + q.name + " waits for no quest named " + part);
      }
    }
    // Testing the map before `opens` gives a cell off the map its own message instead of one about
    // a tile that stays closed.
    if (!world.cellKnown(q.cell)) return fail(q.line, "quest " + q.name + " names " + Where(q.cell) + ", which is not on the map");
    if (world.opens.count(q.cell) == 0) {
      return fail(q.line, "quest " + q.name + " stands on the tile " + Where(q.cell) + ", which never opens");
    }
    // The fell and visit goals keep one saved flag per tile: two of a kind on one tile would share it.
    if (q.kind == Quest::Kind::Fell || q.kind == Quest::Kind::Visit) {
      auto [at, fresh] = flagged.emplace(std::make_pair(q.cell, q.kind), q.name);
      if (!fresh) return fail(q.line, "quests " + at->second + " and " + q.name + " are of one kind on one tile");
    }
  }
  // From here on the list holds quests only, with rewards, world end and cells filled in, which is
  // the form QuestSpots and AddQuests expect.
  statements.quests = quests;
  return true;
}

// Gives three points per quest along the line from the centre through its corner, at 0.38, 0.5 and
// 0.62 of the radius, so that a stretch around the quest is covered. With a radius of 10 that is
// 3.8, 5 and 6.2 out. Carry quests give none, as AddQuests puts them at the centre.
std::vector<std::pair<double, double>> QuestSpots(const QuestStatements& statements, Cell cell, double tileRadius) {
  std::vector<std::pair<double, double>> spots;
  for (const Quest& q : statements.quests) {
    if (q.cell != cell || q.kind == Quest::Kind::Carry) continue;
    for (double d : {kQuestDistance - 0.12, kQuestDistance, kQuestDistance + 0.12})
      spots.push_back(CornerSpot(q.corner, tileRadius * d));
  }
  return spots;
}

// For each quest of the cell, builds one node whose CompositeGoal depends on the links collected
// in `parts`. The switch adds the children and goal of the kind; marker, reward and world end
// follow for every kind alike. Calling it twice for one cell would append its quests twice.
void AddQuests(const QuestStatements& statements, Cell cell, double tileRadius,
               const std::function<std::string(Cell)>& pathOf, const std::map<std::string, QuestTraveller>& travellers,
               Json& children) {
  for (const Quest& q : statements.quests) {
    if (q.cell != cell) continue;
    const std::string name = "Quest_" + q.name;
    const std::string path = pathOf(cell) + "/" + name;
    // A carry quest ignores its corner and sits at the tile's centre.
    const auto spot = q.kind == Quest::Kind::Carry ? std::pair<double, double>{0, 0}
                                                   : CornerSpot(q.corner, tileRadius * kQuestDistance);
    Json parts = Json::array();
    Json questChildren = Json::array();
    // Height for the kinds that set none of their own: carry, visit and travel.
    double markerHeight = 3.5;
    switch (q.kind) {
      case Quest::Kind::Fell:
        // The resource to fell is made as the quest's own child. No Resource component is declared
        // here, so the template has to bring the one that the goal links to.
        questChildren.push_back(Json{{"name", "Target"}, {"prefab", q.templateName}});
        questChildren.push_back(Json{{"name", "Goal"},
                                     {"components", Json::array({Json{{"type", "ResourceDestroyedGoal"},
                                                                      {"resource", Link(path + "/Target", "Resource")}}})}});
        parts.push_back(Link(path + "/Goal", "ResourceDestroyedGoal"));
        markerHeight = 7.5;
        break;
      case Quest::Kind::Deliver:
        // The zone's components refer to each other through the zone's own path, and to the Site
        // and Panel children listed at the end. Renaming any of the three means changing the links
        // above them.
        questChildren.push_back(Json{
            {"name", "Zone"},
            {"components",
             Json::array({Json{{"type", "ResourceGoalZone"},
                               {"currencyObjectives_", Objectives(q.costs)},
                               {"m_ObjectiveLabelTemplate", {{"template", "ObjectiveLabel"}}},
                               {"resourcePanelPosition", {{"object", path + "/Zone/Panel"}}},
                               {"endResourceAnimationPosition", {{"object", path + "/Zone/Site"}}},
                               {"resourceAnimationPlayerToTile", Link(path + "/Zone", "ResourceAnimationPlayerToTile")}},
                          Json{{"type", "InteractableArea"},
                               {"triggerRadius", 2.2},
                               {"interactableVisualTemplate", {{"template", "ZoneMarker"}}}},
                          Json{{"type", "MappedObject"}},
                          Json{{"type", "ResourceAnimationPlayerToTile"},
                               {"m_MaxHeight", 3},
                               {"m_HeightCurve", Curve(4, 4)},
                               {"m_MoveCurve", Curve(0, 1.5)}},
                          Json{{"type", "ResourceGoal"}, {"resourceGoalZone", Link(path + "/Zone", "ResourceGoalZone")}}})},
            {"children", Json::array({Json{{"name", "Site"}, {"position", {0.0, 0.0, 2.6}}, {"prefab", "DeliverySite"}},
                                      Json{{"name", "Panel"}, {"position", {0.0, 2.2, 0.0}}}})}});
        parts.push_back(Link(path + "/Zone", "ResourceGoal"));
        markerHeight = 5.5;
        break;
      case Quest::Kind::Carry:
        // The slot's node is numbered from 0 and the statement from 1, so carry 2 links to
        // CarryTo_1. The path is built on this quest's cell, which CheckQuests set to the
        // plinth's.
        questChildren.push_back(Json{
            {"name", "Goal"},
            {"components",
             Json::array({Json{{"type", "PickableObjectGoal"},
                               {"slot", Link(pathOf(cell) + "/CarryTo_" + std::to_string(q.carry - 1), "PickableObjectSlot")}}})}});
        parts.push_back(Link(path + "/Goal", "PickableObjectGoal"));
        break;
      case Quest::Kind::Visit:
        questChildren.push_back(Json{
            {"name", "Area"},
            {"components", Json::array({Json{{"type", "InteractableArea"},
                                              {"triggerRadius", 1.8},
                                              {"interactableVisualTemplate", {{"template", "ZoneMarker"}}}},
                                         Json{{"type", "MappedObject"}},
                                         Json{{"type", "ActivateInteractableAreaOnTile"},
                                              {"interactableArea", Link(path + "/Area", "InteractableArea")}},
                                         Json{{"type", "InteractableAreaGoal"},
                                              {"interactableArea", Link(path + "/Area", "InteractableArea")}}})},
            {"children", Json::array({Json{{"name", "Lookout"}, {"prefab", "QuestLookout"}}})}});
        parts.push_back(Link(path + "/Area", "InteractableAreaGoal"));
        break;
      case Quest::Kind::Travel: {
        // The goal of the journey's end stands under the traveller (its "Home").
        const auto traveller = travellers.find(q.traveller);
        if (traveller != travellers.end()) {
          // The quest stands on the cell where the journey ends, but the goal hangs under the
          // traveller's node, so the path uses the traveller's `cell` and not its `home`.
          parts.push_back(Link(pathOf(traveller->second.cell) + "/Traveller_" + q.traveller + "/Home", "TravelEndGoal"));
        }
        break;
      }
      case Quest::Kind::All:
        for (const std::string& part : q.parts) {
          // Links to the CompositeGoal on the other quest's node, which may be on another tile.
          // Its path depends on that quest's cell, so all cells must be resolved before the first
          // tile is written.
          const Quest* other = Find(statements, part);
          if (other != nullptr) parts.push_back(Link(pathOf(other->cell) + "/Quest_" + part, "CompositeGoal"));
        }
        markerHeight = 4.5;
        break;
    }
    // The CircuitPanelGoalProxy below links to this node by the name Marker, so every kind of
    // quest needs it.
    questChildren.push_back(Json{{"name", "Marker"}, {"position", {0.0, markerHeight, 0.0}}, {"prefab", "QuestMarker"}});
    // The Reward node holds both the reaction to the quest's CompositeGoal and the animation and
    // label it uses, linked through the node's own path.
    if (!q.rewards.empty()) {
      Json rewards = Json::array();
      for (const QuestCost& c : q.rewards) rewards.push_back(Json{{"currency", {{"asset", c.currency}}}, {"amount", c.amount}});
      questChildren.push_back(Json{
          {"name", "Reward"},
          {"position", {0.0, 2.0, 0.0}},
          {"components",
           Json::array({Json{{"type", "GoalReactionResources"},
                             {"m_CompositeGoal", Link(path, "CompositeGoal")},
                             {"m_CurrenciesRewards", rewards},
                             {"m_ResourceAnimation", Link(path + "/Reward", "ResourceAnimationChop")},
                             {"m_DelayBeforeGoal", 0.5}},
                        Json{{"type", "ResourceAnimationChop"},
                             {"m_CurveUp", Curve(2.5, 2.5)},
                             {"m_CurveMove", Curve(0, 0)},
                             {"m_CurveDown", Curve(0, 0)},
                             {"m_Radius", 2.5}},
                        Json{{"type", "GoalReactionResourcesVisual"},
                             {"goalReaction", Link(path + "/Reward", "GoalReactionResources")},
                             {"labelResourceReward", {{"template", "LabelResourceReward"}}}}})}});
    }
    // Gathers what happens when the quest that ends the world completes. Each reaction waits for
    // the same CompositeGoal; the selector and the celebration are added only if the statement
    // named them.
    if (q.endsWorld) {
      Json reactions = Json::array({Json{{"type", "GoalReactionEndWorld"}, {"m_CompositeGoal", Link(path, "CompositeGoal")}}});
      // The world selector at the world's end shows once the world is finished.
      if (q.hasSelector) {
        reactions.push_back(Json{{"type", "CallbackGoalReaction"},
                                 {"goal", Link(path, "CompositeGoal")},
                                 {"action", Json::array({Json{{"object", pathOf(q.selectorCell) + "/WorldSelectorEnd"},
                                                              {"operation", "Activate"}}})}});
      }
      // The congratulations of the finished world, asked for in play only.
      if (!q.celebrate.empty()) {
        reactions.push_back(Json{{"type", "CallbackGoalReaction"},
                                 {"goal", Link(path, "CompositeGoal")},
                                 {"action", Json::array({Json{{"object", path + "/EndWorld/Celebrate"},
                                                              {"operation", "Congratulate"}}})}});
      }
      Json endWorld{{"name", "EndWorld"}, {"components", reactions}};
      // The child is made under the same condition as the Congratulate reaction above, which
      // addresses it by this path.
      if (!q.celebrate.empty()) endWorld["children"] = Json::array({Json{{"name", "Celebrate"}, {"prefab", q.celebrate}}});
      questChildren.push_back(endWorld);
    }
    // The CompositeGoal sits on the quest's node itself, which is why rewards, reactions and
    // quests made of others link to the bare quest path.
    children.push_back(Json{{"name", name},
                            {"position", {Round4(spot.first), 0.0, Round4(spot.second)}},
                            {"components", Json::array({Json{{"type", "CompositeGoal"}, {"dependencyGoals", parts}},
                                                        Json{{"type", "CircuitPanelGoalProxy"},
                                                             {"m_CompositeGoal", Link(path, "CompositeGoal")},
                                                             {"m_ResourceGoalPanel", Link(path + "/Marker", "ResourceGoalPanel")},
                                                             {"m_IconTag", "Quest"}}})},
                            {"children", questChildren}});
  }
}

}  // namespace worldgen
