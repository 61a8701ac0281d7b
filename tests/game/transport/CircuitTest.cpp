/*
 * Checks how a train circuit is assembled from track pieces that sit on separate tiles. A fixture
 * loads a world from JSON rows, opening a tile adds its piece to the circuit, and the tests then
 * read the spline, the hub segments and the rails. Most figures rest on one measure: each piece
 * adds 10 units, so the four pieces on tiles 0, 2, 4 and 6 make 40.
 */
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/transport/CircuitRails.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Train.h"
#include "TransportFixture.h"

using transport_test::TrainRow;
using transport_test::TransportFixture;

namespace {

// Returns copies of the positions, so the result can outlive the fixture; the first test keeps one
// as its reference across several worlds.
std::vector<glm::vec3> Points(const pellora::Circuit& circuit) {
  std::vector<glm::vec3> out;
  for (const auto& p : circuit.SplineComputer()->GetPoints()) out.push_back(p.position);
  return out;
}

}  // namespace

TEST(Circuit, GrowsAsItsTilesOpenInAnyOrderToTheSameSpline) {
  std::vector<glm::vec3> reference;
  // The order must begin sorted, because next_permutation stops once it wraps back to the sorted
  // order. From 2, 4, 6 the loop visits all six orders.
  std::array<int, 3> order{2, 4, 6};
  do {
    TransportFixture f({TrainRow()});
    ASSERT_EQ(f.loadError, "");
    f.Load();
    pellora::Circuit* circuit = f.Circuit();
    ASSERT_NE(circuit, nullptr);
    EXPECT_TRUE(circuit->DidInit());
    EXPECT_FALSE(circuit->IsFull());
    EXPECT_NEAR(circuit->SplineLength(), 10.0f, 1e-3f);
    std::vector<bool> updates;
    // Subscribed after Load, so the updates of the initial build are not collected and each
    // recorded flag must be false.
    circuit->OnPathUpdated.Add([&](bool init) { updates.push_back(init); });
    // With the order 6, 4, 2 the first two tiles open without a link to the start, and opening
    // tile 2 lets the circuit reach all of them.
    for (int x : order) f.Tile(x)->Activate(false);
    EXPECT_TRUE(circuit->IsFull());
    EXPECT_NEAR(circuit->SplineLength(), 40.0f, 1e-3f);
    // The circuit grows only when the next waiting tile opens: one update per growth, flagged as play.
    EXPECT_FALSE(updates.empty());
    EXPECT_TRUE(std::none_of(updates.begin(), updates.end(), [](bool b) { return b; }));
    const std::vector<glm::vec3> points = Points(*circuit);
    if (reference.empty()) reference = points;
    EXPECT_EQ(points.size(), reference.size());
    // The size check above does not end the test, so the loop stops at the shorter list to stay in
    // bounds.
    for (std::size_t i = 0; i < std::min(points.size(), reference.size()); ++i)
      EXPECT_NEAR(glm::length(points[i] - reference[i]), 0.0f, 1e-4f);
  } while (std::next_permutation(order.begin(), order.end()));
  // The joints are not doubled: 3 points on the first piece, 2 more on each later one.
  EXPECT_EQ(reference.size(), 9u);
}

TEST(Circuit, StartTileOpenedInPlayTellsAnalyticsAndEnablesAdsRestoringDoesNot) {
  {
    TransportFixture f({TrainRow("PingPong", "\"m_CanUnlock\": true")});
    f.Load();
    EXPECT_EQ(f.Circuit()->DidInit(), false);
    f.Tile(0)->Activate(false);
    EXPECT_TRUE(f.Circuit()->DidInit());
    EXPECT_EQ(f.Events("unlock_station"), 1);
    EXPECT_EQ(f.ads.unlocks, 1);
    f.gameDataManager->Save();
  }
  // This tile is open from the load on, so no analytics event is sent, while the ads still count
  // one unlock, as they do for a tile opened in play.
  TransportFixture f({TrainRow("PingPong", "\"m_UnlockAtStart\": true")});
  f.Load();
  EXPECT_TRUE(f.Circuit()->DidInit());
  EXPECT_EQ(f.Events("unlock_station"), 0);
  EXPECT_EQ(f.ads.unlocks, 1);
}

TEST(Circuit, HubSegmentsSpanTheirPiecesAndTheStationZoneOpensWhenFull) {
  TransportFixture f({TrainRow()});
  f.Load();
  pellora::CircuitTrain* circuit = f.Train();
  ASSERT_NE(circuit, nullptr);
  // The path is looked up first and dereferenced only if found, so a missing zone ends in the
  // assertion below and not in a crash.
  engine::GameObject* zone = f.Tile(4)->gameObject().transform().Find("Station/Zone") != nullptr
                                 ? &f.Tile(4)->gameObject().transform().Find("Station/Zone")->gameObject()
                                 : nullptr;
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->activeSelf());
  for (int x : {2, 4, 6}) f.Tile(x)->Activate(false);
  ASSERT_EQ(circuit->TrackSpecialDatas().size(), 2u);
  const pellora::TrackSpecialData& reservoir = circuit->TrackSpecialDatas()[0];
  const pellora::TrackSpecialData& station = circuit->TrackSpecialDatas()[1];
  EXPECT_EQ(reservoir.m_SpecialTrackType, pellora::EHubType::RESERVOIR);
  EXPECT_NEAR(reservoir.m_PercentageLimits.x, 0.0f, 1e-4f);
  // Limits are fractions of the full length. The reservoir's piece is the first 10 of 40 units,
  // giving 0 to 0.25; the station's is the third, from 20 to 30, giving 0.5 to 0.75.
  EXPECT_NEAR(reservoir.m_PercentageLimits.y, 0.25f, 1e-3f);
  EXPECT_EQ(station.m_SpecialTrackType, pellora::EHubType::STATION);
  EXPECT_NEAR(station.m_PercentageLimits.x, 0.5f, 1e-3f);
  EXPECT_NEAR(station.m_PercentageLimits.y, 0.75f, 1e-3f);
  EXPECT_TRUE(zone->activeSelf());
}

TEST(Circuit, BrokenChainsAreLoggedAndBuiltAsFarAsTheyGo) {
  // A gap: tile 4 carries no piece, so the circuit ends on tile 2 and counts as complete.
  {
    // The capture is created before the fixture, so errors logged while the world loads are caught
    // too.
    engine::LogCapture log;
    const std::string tiles =
        transport_test::TrackTile(0, "\"m_UnlockAtStart\": true",
                                  "\"m_TrackStep\": \"START\", \"m_TrackType\": \"PATH\", \"m_FollowType\": \"Normal\"") +
        "," + transport_test::TrackTile(2, "\"m_UnlockAtStart\": true", "") + "," +
        world_test::TileJson("T4", 20, 0, 0, "\"m_UnlockAtStart\": true");
    TransportFixture f({world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles))});
    ASSERT_EQ(f.loadError, "");
    f.Load();
    EXPECT_TRUE(f.Circuit()->IsFull());
    // Only the pieces on tiles 0 and 2 are joined, 10 units each.
    EXPECT_NEAR(f.Circuit()->SplineLength(), 20.0f, 1e-3f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "CANT LINK TRACK ON TILE: T2 [Direction: RIGHT]"));
  }
  // A piece that names one already in the circuit as its successor: no endless build, the circuit ends.
  {
    engine::LogCapture log;
    const std::string tiles =
        transport_test::TrackTile(0, "\"m_UnlockAtStart\": true",
                                  "\"m_TrackStep\": \"START\", \"m_TrackType\": \"PATH\", \"m_FollowType\": \"Normal\"") +
        "," +
        transport_test::TrackTile(2, "\"m_UnlockAtStart\": true",
                                  "\"m_CustomNextTrack\": true, \"m_NextTrack\": {\"component\": \"Forest/T2/Piece\", \"type\": \"Track\"}");
    TransportFixture f({world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles))});
    ASSERT_EQ(f.loadError, "");
    f.Load();
    EXPECT_TRUE(f.Circuit()->IsFull());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is already in the circuit"));
  }
}

TEST(Circuit, RailsFollowTheSplineAndAreLaidAgainWhenItGrows) {
  std::string row = TrainRow();
  // The start piece also draws its circuit's rails.
  const std::string marker = "{\"type\": \"Track\", \"m_TrackData\": {\"m_TrackStep\": \"START\"";
  // A replace of length 0 is an insertion: the rails component goes in just before the start
  // piece's Track, on the same object. If the marker were not found, replace would throw
  // std::out_of_range.
  row.replace(row.find(marker), 0, "{\"type\": \"CircuitRails\"}, ");
  TransportFixture f({row});
  ASSERT_EQ(f.loadError, "");
  f.Load();
  f.runtime.Advance(0.05);
  auto* rails = f.Piece(0)->GetComponent<pellora::CircuitRails>();
  ASSERT_NE(rails, nullptr);
  // One rail piece per unit of spline: 10 for the start piece alone and 20 once tile 2 has joined.
  EXPECT_EQ(rails->PieceCount(), 10);
  f.Tile(2)->Activate(false);
  // No Advance comes between, so the rails must be laid again within the Activate call itself.
  EXPECT_EQ(rails->PieceCount(), 20);
}
