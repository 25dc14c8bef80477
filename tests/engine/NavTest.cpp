// Navigation: agents walking their paths at their speed, pathPending, stopping
// distance, walls and gaps, two levels and a ramp, carving obstacles, ray casts,
// bodies kept on the mesh, failed builds and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Stands for a coordinate that is no number: it compares false with everything, so range checks
// written the wrong way round would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Sets the destination in its first frame and watches the agent from then on.
class Walker : public Component {
 public:
  // Sets the destination before it reads pathPending, so the frame of the request counts as
  // pending itself. A path planned in that frame's navigation step therefore leaves pendingFrames
  // at 1.
  void OnFrame() override {
    auto* agent = GetComponent<NavMeshAgent>();
    ++frame;
    if (frame == 1) agent->SetDestination(target);
    if (agent->pathPending()) ++pendingFrames;
  }
  // Looks at the agent after the navigation step of the same frame. Only the first arrival is
  // kept, and a pending path is not taken for one, whatever distance it reports.
  void OnLateFrame() override {
    const auto* agent = GetComponent<NavMeshAgent>();
    pendingLate = pendingLate || agent->pathPending();
    if (arrivedAt < 0 && !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance + 1e-3f)
      arrivedAt = frame;
  }

  // Must be set before the first frame runs, as it is read once, in that frame.
  Vector3 target;
  int frame = 0;
  int pendingFrames = 0;  ///< frames whose OnFrame saw the path pending
  bool pendingLate = false;
  int arrivedAt = -1;  ///< frame (from 1, the frame of SetDestination) whose step 6 arrived
};

// Gives each test a fresh world with the ground in it, and helpers that place agents, obstacles
// and solid boxes. The mesh ends an agent's radius of 0.5 inside its borders, so the walkable
// ground runs from -9.5 to 9.5, and a carved box grows by 0.5 on each side.
class NavTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Ground();
  }

  /// The ground: x and z from -10 to 10, surface at y = 0.
  void Ground() {
    // Keeps the source's default size, unlike Solid, so the walking surface lies at the object's
    // own height.
    auto& ground = CreateObject("Ground");
    ground.transform().SetLocalScale({20, 1, 20});
    ground.AddComponent<NavMeshSource>();
  }

  NavMeshAgent& Agent(Vector3 at, float speed = 6.0f) {
    auto& o = CreateObject("Agent");
    o.transform().SetPosition(at);
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.speed = speed;
    return agent;
  }

  // The scale is the box's full size in units, centred on `at`: a height of 2 needs y = 1 to stand
  // on the ground. Carving has to be switched on here for the box to cut the mesh.
  NavMeshObstacle& Obstacle(Vector3 at, Vector3 scale) {
    auto& o = CreateObject("Obstacle");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& obstacle = o.AddComponent<NavMeshObstacle>();
    obstacle.carving = true;
    return obstacle;
  }

  // Sets the size to a unit cube, so `scale` is the box's size in the world. At (-2, 1.5, 0) with
  // scale (16, 3, 0.5) it fills x from -10 to 6 and y from 0 to 3.
  NavMeshSource& Solid(const char* name, Vector3 at, Vector3 scale, Vector3 euler = {}) {
    auto& o = CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    o.transform().SetEulerAngles(euler);
    auto& source = o.AddComponent<NavMeshSource>();
    source.size = Vector3::one();
    return source;
  }

  // Floor 1's shape in small: an upper level (y = 3, z from 4 to 10) over the
  // ground, and a ramp along z from (0, 0, -3) up to its edge at (0, 3, 4).
  static constexpr float kUpper = 3.0f;
  // Rises 3 over a run of 7 and holds for z from -3 to 4 only: at z = -1 it gives 2 * 3 / 7, about
  // 0.86.
  static float RampHeight(float z) { return (z + 3.0f) * kUpper / 7.0f; }

  // The upper box is 0.5 thick and centred at 2.75, which puts its top at kUpper. A failed
  // assertion in here ends only this helper, and the calling test goes on.
  void Levels(bool withRamp) {
    Solid("Upper", {0, 2.75f, 7}, {20, 0.5f, 6});
    if (!withRamp) return;
    const float length = std::sqrt(7.0f * 7.0f + kUpper * kUpper);
    // About 23.2 degrees. It is passed negated because a positive pitch turns forward down, and
    // the ramp has to rise towards +z.
    const float tilt = std::atan2(kUpper, 7.0f) * 180.0f / 3.14159265f;
    auto& ramp = Solid("Ramp", {0, 1.5f, 0.5f}, {4, 1, length}, {-tilt, 0, 0});
    ramp.size = Vector3(1, 0, 1);  // a plane: its surface runs through its centre
    ASSERT_NEAR(ramp.transform().TransformPoint({0, 0, 0.5f}).y, kUpper, 1e-4f) << "the ramp's top end";
  }

  /// Steps until the agent has arrived (or `limit` frames), calling `watch` after each frame.
  template <class Watch>
  int WalkUntilArrived(NavMeshAgent& agent, int limit, Watch watch) {
    // Steps before it looks, so a destination set just before the call has been through a
    // navigation step by the first check. The result is the number of frames walked, counted from
    // 1.
    for (int frame = 1; frame <= limit; ++frame) {
      Step(1);
      watch(agent.transform().position());
      if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance + 1e-4f) return frame;
    }
    // Negative on a timeout, so that callers can demand a result above 0.
    return -1;
  }
};

// Leaves out height, so a target above or below the surface, or a climb on the way, adds nothing.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct WalkCase {
  const char* name;
  float speed;
  Vector3 target;
  float stoppingDistance;
  int frames;  ///< (distance - stoppingDistance) / (speed / 60), rounded up
};

TEST_F(NavTest, AgentArrivesInTheFramesItsSpeedTakesAndStopsAtItsStoppingDistance) {
  // A frame is 1/60 s. At speed 6 an agent covers 0.1 a frame, and the 5 - 1 = 4 units left before
  // its stopping distance take 40 frames; at 4.5 it covers 0.075, and 4.5 units take 60.
  const WalkCase cases[] = {
      {"5 units at 3", 3.0f, {5, 0, 0}, 0.0f, 100},
      {"5 units at 6, stopping 1 short", 6.0f, {0, 0, -5}, 1.0f, 40},
      {"diagonal 5 units at 4.5, stopping 0.5 short", 4.5f, {3, 0, 4}, 0.5f, 60},
      {"diagonal back and left, 5 units at 2", 2.0f, {-3, 0, -4}, 0.0f, 150},
      {"target above the ground walks on the ground", 3.0f, {5, 1.5f, 0}, 0.0f, 100},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& agent = Agent({0, 0, 0}, c.speed);
    agent.stoppingDistance = c.stoppingDistance;
    auto& walker = agent.gameObject().AddComponent<Walker>();
    // Set before any frame has run, because the walker reads it in its first OnFrame.
    walker.target = c.target;

    // Stops one frame short, so that arriving too early fails here and arriving too late fails
    // after the next step.
    Step(c.frames - 1);
    EXPECT_EQ(walker.arrivedAt, -1) << "remaining " << agent.remainingDistance();
    // The short walks are left out: the target behind the agent needs a half turn, 90 frames at
    // that rate, but is reached in 40.
    if (c.frames > 60) {  // long enough to have turned at 120 degrees a second
      const Vector3 way = Vector3(c.target.x, 0, c.target.z).normalized();
      EXPECT_NEAR(Vector3::Distance(agent.transform().forward(), way), 0.0f, 1e-4f) << "facing where it walks";
    }
    Step(1);
    EXPECT_EQ(walker.arrivedAt, c.frames);
    EXPECT_EQ(walker.pendingFrames, 1) << "pending from SetDestination to the navigation step";
    EXPECT_FALSE(walker.pendingLate);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    const Vector3 p = agent.transform().position();
    // The target's height is dropped, since the case with y = 1.5 has to end on the ground below
    // it.
    const Vector3 flat(c.target.x, 0, c.target.z);
    EXPECT_NEAR(Vector3::Distance(p, flat), c.stoppingDistance, 1e-3f);
    EXPECT_EQ(p.y, 0.0f) << "the agent walks on the ground's surface";

    // Two more frames show that the agent neither drifts nor creeps on to the target once it is
    // within its stopping distance.
    Step(2);
    EXPECT_EQ(agent.velocity(), Vector3::zero()) << "standing once arrived";
    EXPECT_NEAR(Vector3::Distance(agent.transform().position(), p), 0.0f, 1e-6f);
    // Removed at once, so the next case starts with a single agent at the origin.
    Scene::Get().DestroyImmediate(agent.gameObject());
  }
}

struct PlaceCase {
  const char* name;
  Vector3 at;
  bool onMesh;
};

TEST_F(NavTest, AgentWarpedOffTheMeshReadsOffTheMeshAndDoesNotMove) {
  // The point at x = 10 lies half a unit outside the mesh proper and is still accepted, as is one
  // 1.5 above it, so being on the mesh allows some reach both sideways and in height.
  const PlaceCase cases[] = {
      {"outside on x-z", {15, 0, 0}, false},
      {"above the ground beyond reach", {0, 6, 0}, false},
      {"on the ground's edge", {10, 0, 0}, true},
      {"a little above the ground", {3, 1.5f, 0}, true},
  };
  auto& agent = Agent({0, 0, 0});
  Step(1);
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(agent.Warp(c.at), c.onMesh);
    EXPECT_EQ(agent.isOnNavMesh(), c.onMesh);
    // The destination takes the case's height. For the agent at x = 15 it is a good point on the
    // ground, so the refusal there comes from where the agent stands.
    EXPECT_EQ(agent.SetDestination({0, c.at.y, 5}), c.onMesh);
    Step(10);
    // Ten frames are enough for an accepted destination to move the agent, while a refused one
    // must leave it exactly where Warp put it.
    const bool moved = !(agent.transform().position() == c.at);
    EXPECT_EQ(moved, c.onMesh);
  }

  // Placed off the mesh by code, and switched off: the position tells.
  agent.transform().SetPosition({-12, 0, 0});
  // Read with no step in between, so the answer has to follow the new position and not the one
  // from the last step.
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.transform().SetPosition({-8, 0, 0});
  // Switching the agent off stops it from taking destinations, but the question of whether it is
  // on the mesh still gets its answer from the position.
  agent.SetEnabled(false);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0})) << "a switched-off agent takes no destination";
}

struct WallCase {
  const char* name;
  bool carved;  ///< a carving obstacle, else a tall source box standing on the ground
};

TEST_F(NavTest, AgentGoesThroughTheGapOfAWallAndNeverIntoIt) {
  // The wall: x from -10 to 6, z from -0.25 to 0.25; the gap: x from 6 to 10.
  const WallCase cases[] = {{"a carved wall", true}, {"a wall of the floor's own boxes", false}};
  // Both walls cover the same ground in x and z, so one set of distances checks the carved hole
  // and the mesh built round a solid box alike.
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* wall = nullptr;
    if (c.carved) {
      wall = &Obstacle({-2, 1, 0}, {16, 2, 0.5f}).gameObject();
    } else {
      wall = &Solid("Wall", {-2, 1.5f, 0}, {16, 3, 0.5f}).gameObject();
    }
    auto& agent = Agent({-4, 0, -5}, 4.0f);
    const Vector3 goal(-4, 0, 5);
    ASSERT_TRUE(agent.SetDestination(goal));

    float walked = 0, closest = 1e9f;
    Vector3 last = agent.transform().position();
    const int frames = WalkUntilArrived(agent, 1200, [&](Vector3 p) {
      walked += FlatDistance(last, p);
      last = p;
      // Distance on the ground from the agent to the wall's rectangle: each part is 0 while the
      // agent is within the wall's span on that axis. At the start, (-4, -5), dx is 0 and dz is
      // 4.75; in the gap at (7, 0), dx is 1 and dz is 0.
      const float dx = std::max({-10.0f - p.x, p.x - 6.0f, 0.0f}), dz = std::max(std::fabs(p.z) - 0.25f, 0.0f);
      closest = std::min(closest, std::hypot(dx, dz));
    });
    ASSERT_GT(frames, 0) << "it arrives";
    EXPECT_NEAR(FlatDistance(agent.transform().position(), goal), 0.0f, 1e-3f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    // The way has to pass x = 6.5, the wall's end plus the radius. From (-4, -5) to (6.5, 0) is
    // about 11.6, and twice that is 23.3, where a line straight through the wall would measure 10.
    EXPECT_GT(walked, 2.0f * std::hypot(10.5f, 5.0f) - 0.1f) << "round the wall's end, not through it";
    EXPECT_GE(closest, NavMesh::kAgentRadius - 1e-3f) << "never closer to the wall than its radius";
    Scene::Get().DestroyImmediate(agent.gameObject());
    // The wall goes too, or the next case would run with both walls standing and prove nothing
    // about its own.
    Scene::Get().DestroyImmediate(*wall);
  }
}

TEST_F(NavTest, RampJoinsTwoLevelsAndSamplingFindsTheLevelAbove) {
  Levels(true);
  auto& agent = Agent({0, 0, -8}, 4.0f);
  const Vector3 above(0, kUpper, 7);
  ASSERT_TRUE(agent.SetDestination(above));
  int onRamp = 0;
  const int frames = WalkUntilArrived(agent, 600, [&](Vector3 p) {
    // The levels before and after the ramp are flat, so the formula for its height does not hold
    // there.
    if (p.z <= -3 || p.z >= 4) return;
    ++onRamp;
    EXPECT_NEAR(p.y, RampHeight(p.z), 1e-3f) << "its height follows the ramp at z " << p.z;
  });
  ASSERT_GT(frames, 0);
  // Guards against a loop that checked nothing. At 4 units a second a frame covers at most 1/15 of
  // a unit, so the 7 units of ramp take over 100 frames.
  EXPECT_GT(onRamp, 60);
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_NEAR(Vector3::Distance(agent.transform().position(), above), 0.0f, 1e-3f);

  // Sampling: the nearest level, above or beneath.
  NavMeshHit hit;
  // From y = 3.5 the upper level is 0.5 away and the ground 3.5, and both are within the reach of
  // 5, so this tests the choice of the nearest.
  ASSERT_TRUE(NavMesh::SamplePosition({0, kUpper + 0.5f, 7}, 5.0f, hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, above), 0.0f, 1e-4f) << "the level above, not the ground beneath";
  EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
  // From y = 1 the ground is 1 beneath and the upper surface 2 above.
  ASSERT_TRUE(NavMesh::SamplePosition({0, 1, 7}, 5.0f, hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, {0, 0, 7}), 0.0f, 1e-4f) << "the ground under the upper level";
  // At z = 0.2 the ramp's surface is 3.2 * 3 / 7, about 1.37 above the point. The ground is
  // directly there but has too little room over it to be walkable.
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.2f}, 2.0f, hit));
  EXPECT_GT(hit.position.y, 1.0f) << "the ground is covered by the ramp there";
  EXPECT_NEAR(hit.position.y, RampHeight(hit.position.z), 1e-4f) << "a point of the ramp";
}

struct StepWalkCase {
  const char* name;
  float fromX, toX;
};

TEST_F(NavTest, AgentWalkingOverAStepsEdgeTakesEachSurfacesHeightOnItsSide) {
  // A step up to y = 0.25 (within a climb) for x from -3 to 0.7: its edge lies inside a height cell.
  Solid("Step", {-1.15f, 0.125f, 0}, {3.7f, 0.25f, 6});
  const StepWalkCase cases[] = {{"off the step", -2.5f, 4.0f}, {"onto the step", 4.0f, -2.5f}};
  for (const StepWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at the height of the surface under that x, the step's 0.25 or the ground's 0.
    auto& agent = Agent({c.fromX, c.fromX < 0 ? 0.25f : 0.0f, 1}, 1.5f);
    ASSERT_TRUE(agent.SetDestination({c.toX, 0, 1}));
    int checked = 0;
    ASSERT_GT(WalkUntilArrived(agent, 600,
                               [&](Vector3 p) {
                                 if (std::fabs(p.x - 0.7f) < 0.05f) return;  // at the edge itself, either
                                 // Compared exactly: the height must be that of the surface
                                 // itself, with no blending across the height cell that the edge
                                 // cuts through.
                                 EXPECT_EQ(p.y, p.x < 0.7f ? 0.25f : 0.0f) << "at x " << p.x;
                                 ++checked;
                               }),
              0);
    // The 6.5 units at 1.5 a second take about 260 frames, and the band skipped at the edge costs
    // only a few of them.
    EXPECT_GT(checked, 200);
    Scene::Get().DestroyImmediate(agent.gameObject());
  }
}

struct NoWayUpCase {
  const char* name;
  bool steepRamp;  ///< a ramp of 63 degrees where the walkable one was
};

TEST_F(NavTest, WithoutAWalkableRampThePathIsPartialAndEndsBeneathTheGoal) {
  const NoWayUpCase cases[] = {{"no ramp", false}, {"a ramp too steep", true}};
  // Built once, outside the loop: both cases share the upper level and differ only in the ramp.
  Levels(false);
  for (const NoWayUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ramp = nullptr;
    if (c.steepRamp) {
      // A rise of 3 over a run of 1.5, about 63.4 degrees. The ramp spans z from 2.5 to 4 and so
      // does touch both levels; only its slope keeps agents off it.
      const float tilt = std::atan2(kUpper, 1.5f) * 180.0f / 3.14159265f;
      ramp = &Solid("Steep", {0, 1.5f, 3.25f}, {4, 1, std::hypot(1.5f, kUpper)}, {-tilt, 0, 0}).gameObject();
      ramp->GetComponent<NavMeshSource>()->size = Vector3(1, 0, 1);
    }
    auto& agent = Agent({0, 0, -8}, 4.0f);
    ASSERT_TRUE(agent.SetDestination({0, kUpper, 7}));
    // Arrival here means the end of the partial path, whose remaining distance reaches 0 without
    // the goal being reached.
    ASSERT_GT(WalkUntilArrived(agent, 600, [](Vector3) {}), 0);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_NEAR(Vector3::Distance(agent.transform().position(), {0, 0, 7}), 0.0f, 1e-3f)
        << "the nearest reachable point, on the ground";
    Scene::Get().DestroyImmediate(agent.gameObject());
    if (ramp != nullptr) Scene::Get().DestroyImmediate(*ramp);
  }
}

TEST_F(NavTest, CarvingObstacleAcrossThePathIsWalkedRoundUntilItGoes) {
  auto& agent = Agent({-8, 0, 0}, 4.0f);
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  // Half a second at 4 units a second: the agent is about 2 units along and well short of the
  // obstacle when it appears.
  Step(30);

  // Put across the way: x from -0.5 to 0.5, z from -4 to 4 (carved half a unit wider).
  auto& obstacle = Obstacle({0, 1, 0}, {1, 2, 8});
  // One step must be enough for the agent to notice the changed mesh and replan, without a new
  // SetDestination.
  Step(1);
  const Vector3 at = agent.transform().position();
  EXPECT_GT(agent.remainingDistance(), FlatDistance(at, {8, 0, 0}) + 0.5f) << "planned round the obstacle";
  float widest = 0;
  ASSERT_GT(WalkUntilArrived(agent, 600, [&](Vector3 p) { widest = std::max(widest, std::fabs(p.z)); }), 0);
  // The obstacle reaches z = 4 and the mesh stays a radius of 0.5 clear of it, so the way round
  // has to swing out to 4.5.
  EXPECT_GE(widest, 4.5f - 1e-3f);
  EXPECT_NEAR(FlatDistance(agent.transform().position(), {8, 0, 0}), 0.0f, 1e-3f);

  // Walking back round it, then it stops carving: straight from where the agent is.
  ASSERT_TRUE(agent.SetDestination({-8, 0, 0}));
  Step(30);
  obstacle.carving = false;
  Step(1);
  // The remaining way equals the straight line only if the path was planned anew; the old one
  // still led round the place where the obstacle carved.
  EXPECT_NEAR(agent.remainingDistance(), FlatDistance(agent.transform().position(), {-8, 0, 0}), 1e-3f);
  ASSERT_GT(WalkUntilArrived(agent, 600, [](Vector3) {}), 0);
  EXPECT_NEAR(FlatDistance(agent.transform().position(), {-8, 0, 0}), 0.0f, 1e-3f);

  // An obstacle on a level far above carves nothing down here.
  obstacle.carving = true;
  Obstacle({5, 10, 5}, {2, 2, 2});
  EXPECT_TRUE(NavMesh::IsWalkable({5, 0, 5}));
  // Shows that the first obstacle carves again, so the walkable point under the high one is not
  // merely a sign that carving is off.
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0}));
  NavMeshHit hit;
  // The hole runs from x = -1 to 1, the box's half width of 0.5 plus the radius. From 0.2 the
  // right edge is 0.8 away and the left one 1.2.
  ASSERT_TRUE(NavMesh::SamplePosition({0.2f, 0, 0}, 2.0f, hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, {1, 0, 0}), 0.0f, 1e-4f) << "the nearest edge of the hole";
  EXPECT_NEAR(hit.distance, 0.8f, 1e-4f);
}

TEST_F(NavTest, ObstaclesFreedTogetherLeaveTheMeshAtTheNextQuery) {
  // As a floor's teardown does: several freed in one frame, their tiles rebuilt once.
  std::vector<NavMeshObstacle*> desks;
  for (float x : {-4.0f, 0.0f, 4.0f}) desks.push_back(&Obstacle({x, 1, 0}, {1, 2, 1}));
  // Asked without a step after they were created, so the query itself must bring the mesh up to
  // date. It also shows that there is something to be freed.
  for (const NavMeshObstacle* desk : desks) EXPECT_FALSE(NavMesh::IsWalkable(desk->transform().position()));
  auto& agent = Agent({-8, 0, 0}, 4.0f);
  // Only marks the objects; they are still there until the frame ends.
  for (NavMeshObstacle* desk : desks) Scene::Get().Destroy(desk->gameObject());
  Step(1);  // freed at the end of the frame
  for (float x : {-4.0f, 0.0f, 4.0f}) EXPECT_TRUE(NavMesh::IsWalkable({x, 0, 0})) << x;
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  Step(1);
  EXPECT_NEAR(agent.remainingDistance(), FlatDistance(agent.transform().position(), {8, 0, 0}), 1e-3f)
      << "straight through where they stood";
}

TEST_F(NavTest, ObstacleThatMovesStopsCarvingUntilItRests) {
  auto& obstacle = Obstacle({0, 1, 0}, {2, 2, 2});
  // The point of this test is the order of moves, steps and queries: a move ends the carving for
  // the next query already, the step that first sees the new place still counts as moving, and
  // only a further step without a move starts it again. A step added or left out changes what is
  // expected.
  Step(1);
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0})) << "carving at rest";
  obstacle.transform().SetPosition({4, 1, 0});
  EXPECT_TRUE(NavMesh::IsWalkable({4, 0, 0})) << "moved since the last step: no carving, at once";
  Step(1);
  EXPECT_TRUE(NavMesh::IsWalkable({0, 0, 0}));
  EXPECT_TRUE(NavMesh::IsWalkable({4, 0, 0}));
  obstacle.transform().SetPosition({-4, 1, 0});
  Step(1);
  // The hole must not follow a moving obstacle, or its tiles would be rebuilt in each frame of the
  // movement.
  EXPECT_TRUE(NavMesh::IsWalkable({-4, 0, 0})) << "still moving";
  Step(1);
  EXPECT_FALSE(NavMesh::IsWalkable({-4, 0, 0})) << "at rest for a step: carving again";
  EXPECT_TRUE(NavMesh::IsWalkable({4, 0, 0}));
}

TEST_F(NavTest, ObstacleResizedOrCarriedByItsParentCarvesWhereItIsOnceAtRest) {
  auto& holder = CreateObject("Holder");
  auto& obstacle = Obstacle({0, 1, 0}, {2, 2, 2});
  obstacle.transform().SetParent(&holder.transform());
  // Two steps let the obstacle come to rest after it was given a parent, so that the checks below
  // start from a carved mesh.
  Step(2);
  ASSERT_FALSE(NavMesh::IsWalkable({0, 0, 0}));
  ASSERT_TRUE(NavMesh::IsWalkable({0, 0, 2.5f}));

  obstacle.size = Vector3(1, 1, 3);  // now x from -1 to 1, z from -2.5 to 2.5 after the radius
  Step(2);
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 2.5f})) << "its new size carves";
  EXPECT_TRUE(NavMesh::IsWalkable({1.6f, 0, 0})) << "and its old one no more";

  // Moves the parent only, so the obstacle's own local position stays the same. Whether it moved
  // has to be judged by where it is in the world.
  holder.transform().SetPosition({5, 0, 0});
  Step(1);
  EXPECT_TRUE(NavMesh::IsWalkable({0, 0, 0})) << "carried off: no longer carving where it was";
  EXPECT_TRUE(NavMesh::IsWalkable({5, 0, 0})) << "nor yet where it went";
  Step(1);
  EXPECT_FALSE(NavMesh::IsWalkable({5, 0, 0})) << "at rest there: carving again";
}

struct ChangeBeforeStepCase {
  const char* name;
  bool moveAgent;  ///< moved by code to the wall's other side, else the mesh changes under it
};

// SetDestination only records the goal, and planning happens in the step. A path fixed at the call
// would start on the wrong side of the wall or refer to a mesh that is gone by then.
TEST_F(NavTest, PathIsPlannedFromWhereTheAgentAndTheMeshAreAtTheStep) {
  // Set a destination, then in the same frame the agent is moved across a wall
  // or the mesh under it is rebuilt: its path starts from what is there at the step.
  const ChangeBeforeStepCase cases[] = {{"moved across the wall", true}, {"the mesh rebuilt under it", false}};
  for (const ChangeBeforeStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& wall = Obstacle({-2, 1, 0}, {16, 2, 0.5f});  // x from -10 to 6: the gap is beyond x = 6
    auto& agent = Agent({-4, 0, -5}, 4.0f);
    Step(1);
    // Two units straight ahead of the agent and on its side of the wall, so the way is short
    // unless the agent is moved.
    const Vector3 goal(-4, 0, -3);
    ASSERT_TRUE(agent.SetDestination(goal));
    GameObject* step = nullptr;
    if (c.moveAgent) {
      agent.transform().SetPosition({-4, 0, 5});
    } else {
      step = &Solid("Step", {-4, 0.125f, -5}, {3, 0.25f, 3}).gameObject();  // a step up to 0.25 under the agent
    }
    Step(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    if (c.moveAgent) {
      // From (-4, 5) round x = 6.5 to (-4, -3) takes about 11.6 + 10.9 = 22.5 units. Twice the way
      // for the mean depth of 4 comes to about the same, and 0.5 is allowed for the step already
      // walked.
      EXPECT_GT(agent.remainingDistance(), 2.0f * std::hypot(10.5f, 4.0f) - 0.5f) << "round the wall's end";
    }
    ASSERT_GT(WalkUntilArrived(agent, 1200, [](Vector3) {}), 0);
    EXPECT_NEAR(FlatDistance(agent.transform().position(), goal), 0.0f, 1e-3f);
    Scene::Get().DestroyImmediate(agent.gameObject());
    Scene::Get().DestroyImmediate(wall.gameObject());
    if (step != nullptr) Scene::Get().DestroyImmediate(*step);
  }
}

TEST_F(NavTest, SourceThatAppearsOrMovesRebuildsItsTilesAndObstaclesStillCarve) {
  Obstacle({0, 1, 0}, {2, 2, 2});  // carved: x and z from -1.5 to 1.5
  Step(1);
  auto& step = Solid("Step", {0, 0.25f, 0}, {6, 0.5f, 6});  // a step up to y = 0.5 over the obstacle
  NavMeshHit hit;
  // No step since the source was added, so the query has to see it. The reach of 0.6 also takes in
  // the ground 0.5 beneath, which lets the same query find that once the step has moved away.
  ASSERT_TRUE(NavMesh::SamplePosition({2.2f, 0.5f, 0}, 0.6f, hit));
  EXPECT_NEAR(hit.position.y, 0.5f, 1e-4f) << "the new step";
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0.5f, 0})) << "carved on the new step too";

  step.transform().SetPosition({6, 0.25f, 6});
  Step(1);
  ASSERT_TRUE(NavMesh::SamplePosition({2.2f, 0.5f, 0}, 0.6f, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 1e-4f) << "the ground where the step was";
  // A reach of 0.1 cannot touch the ground 0.5 beneath, so a hit can only be the step's top in its
  // new place.
  ASSERT_TRUE(NavMesh::SamplePosition({6, 0.5f, 6}, 0.1f, hit));
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0})) << "the obstacle still carves the rebuilt tiles";
}

struct TurnCase {
  const char* name;
  float yaw;  ///< degrees about y
};

TEST_F(NavTest, TurnedObstacleCarvesItsOwnFootprint) {
  // 5 by 1, carved 0.5 wider: 3 from its centre along its length, 1 across;
  // a turned box is carved to the cells (a quarter unit) it touches.
  const TurnCase cases[] = {{"square", 0}, {"a quarter turn", 90}, {"turned by 30", 30}, {"turned by 45", -45}};
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& obstacle = Obstacle({0, 1, 0}, {5, 2, 1});
    obstacle.transform().SetEulerAngles({0, c.yaw, 0});
    // Taken from the turned box itself, so the expected distances are the same for every yaw.
    const Vector3 along = obstacle.transform().right(), across = obstacle.transform().forward();
    NavMeshHit hit;
    // Starts 7 units out and runs to the centre, leaving the mesh where the hole begins: 7 - 3 = 4
    // along the length and 7 - 1 = 6 across. The tolerance leans towards shorter distances because
    // carving whole cells widens the hole.
    ASSERT_TRUE(NavMesh::Raycast(along * 7.0f, Vector3::zero(), hit));
    EXPECT_NEAR(hit.distance, 4.0f - 0.1f, 0.4f) << "along its length";
    ASSERT_TRUE(NavMesh::Raycast(across * 7.0f, Vector3::zero(), hit));
    EXPECT_NEAR(hit.distance, 6.0f - 0.1f, 0.4f) << "across it";
    Scene::Get().DestroyImmediate(obstacle.gameObject());
  }
}

struct RayCase {
  const char* name;
  Vector3 from, to;
  bool hit;
  Vector3 position;  ///< where the line leaves the mesh (to when it gets through)
  Vector3 normal;
  float distance;
};

TEST_F(NavTest, RaycastReportsWhereTheLineLeavesTheMesh) {
  // A wall at x from 1.5 to 2.5, z from -5 to 5: carved from x 1 to 3, z -5.5 to 5.5.
  Obstacle({2, 1, 0}, {1, 2, 10});
  // The distance is measured from the start: from x = -5 to the hole's edge at 1 is 6. Normals
  // point back to the side the line came from. A start off the mesh counts as a hit on the spot,
  // with distance 0, no normal and its own position.
  const RayCase cases[] = {
      {"open ground", {-5, 0, -8}, {5, 0, -8}, false, {5, 0, -8}, {}, 10},
      {"into the wall", {-5, 0, 0}, {5, 0, 0}, true, {1, 0, 0}, {-1, 0, 0}, 6},
      {"into the wall from beyond", {6, 0, 1}, {-5, 0, 1}, true, {3, 0, 1}, {1, 0, 0}, 3},
      {"over the ground's edge", {-5, 0, 0}, {-5, 0, 20}, true, {-5, 0, 9.5f}, {0, 0, -1}, 9.5f},
      {"a start off the mesh", {15, 0, 0}, {0, 0, 0}, true, {15, 0, 0}, {}, 0},
      {"a start far above", {-5, 8, 0}, {-5, 8, 5}, true, {-5, 8, 0}, {}, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::Raycast(c.from, c.to, hit), c.hit);
    // The flag in the result has to agree with the returned value, also on a clear line.
    EXPECT_EQ(hit.hit, c.hit);
    EXPECT_NEAR(Vector3::Distance(hit.position, c.position), 0.0f, 1e-4f)
        << hit.position.x << " " << hit.position.y << " " << hit.position.z;
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
}

TEST_F(NavTest, PushedBodySlidesAlongAWallAndClimbsARamp) {
  // A wall at z from 3.5 to 4.5: the mesh ends at z = 3.
  Obstacle({0, 1, 4}, {20, 2, 1});
  Levels(true);
  auto& slider = Agent({-4, 0, 0});
  // Without the wall it would reach z = 4 after a second. Only the part of its velocity that runs
  // into the wall is lost, so x still goes from -4 to -2.
  slider.gameObject().AddComponent<Rigidbody>().velocity = {2, 0, 4};
  auto& climber = Agent({0, 0, -5});
  auto& body = climber.gameObject().AddComponent<Rigidbody>();
  body.velocity = {0, 0, 4};
  body.useGravity = true;

  Step(60);  // 50 fixed steps: 1 s
  const Vector3 s = slider.transform().position();
  EXPECT_NEAR(s.x, -2.0f, 1e-3f) << "slides along the wall at its own speed";
  EXPECT_NEAR(s.z, 3.0f, 1e-3f) << "held at the wall";
  EXPECT_EQ(s.y, 0.0f);
  const Vector3 c = climber.transform().position();
  // One second at 4 takes it from -5 to -1: the slope neither slows its horizontal motion nor lets
  // it slide back.
  EXPECT_NEAR(c.z, -1.0f, 1e-3f);
  EXPECT_NEAR(c.y, RampHeight(-1.0f), 1e-3f) << "up the ramp, gravity or not";
}

struct EdgeCase {
  const char* name;
  bool byBody;  ///< pushed by a rigid body, else walking to a destination beyond the edge
  bool agentOn;
  float expectedX;
};

TEST_F(NavTest, EdgeOfTheMeshHoldsAgentsAndTheBodiesTheyRideOn) {
  // The mesh ends the agent's radius inside the ground's edge at x = 10.
  const EdgeCase cases[] = {
      {"agent walking past the edge", false, true, 9.5f},
      {"body pushing its agent past the edge", true, true, 9.5f},
      {"body with its agent switched off", true, false, 8.0f + 5.0f * 50 * 0.02f},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& agent = Agent({8, 0, 0});
    if (c.byBody) {
      agent.gameObject().AddComponent<Rigidbody>().velocity = {5, 0, 0};
      agent.SetEnabled(c.agentOn);
    } else {
      // The destination lies 5 units outside the ground and is still accepted; the path goes to
      // the nearest point of the mesh instead.
      agent.SetDestination({15, 0, 0});
    }
    Step(60);  // 50 fixed steps
    EXPECT_NEAR(agent.transform().position().x, c.expectedX, 1e-3f);
    if (!c.byBody) {
      EXPECT_EQ(agent.remainingDistance(), 0.0f) << "the path ends at the edge";
      EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete) << "to the mesh point nearest the destination";
    }
    Scene::Get().DestroyImmediate(agent.gameObject());
  }
}

struct FailCase {
  const char* name;
  Vector3 at;
  float scale;
};

TEST_F(NavTest, FailedBuildNamesItsSourcesAndLeavesTheMeshEmpty) {
  const FailCase cases[] = {
      {"far too big for the tile grid", {0, 0, 0}, 1e5f},
      {"at no number", {kNaN, 0, 0}, 1.0f},
  };
  // Announced before the first failing build, as the queries in the loop are what set it off.
  ExpectError("\"Huge\"");
  auto& agent = Agent({0, 0, 0});
  Step(1);
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& huge = CreateObject("Huge");
    huge.transform().SetPosition(c.at);
    huge.transform().SetLocalScale({c.scale, 1, c.scale});
    huge.AddComponent<NavMeshSource>();
    // The origin lies on ground that is fine by itself. It still reads as off, because one bad
    // source leaves no mesh at all rather than a mesh without it.
    EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    Step(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::None);

    Scene::Get().DestroyImmediate(huge);
    // Read without a step: taking the source away is enough for the next question to build the
    // mesh again.
    EXPECT_TRUE(agent.isOnNavMesh()) << "built again once the sources change";
  }
  // Two cases, two failures. Each case asks twice and runs a frame while the build is broken, so
  // an attempt repeated for each question would log more.
  EXPECT_EQ(CountLogs(LogType::Error, "\"Huge\""), 2) << "once a failure, not every frame";
}

TEST_F(NavTest, QueriesWithPointsOutOfReachFindNothingAndHugeDistancesStillAnswer) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({kNaN, 0, 0}, 5.0f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({1e30f, 0, 0}, 5.0f, hit));
  EXPECT_FALSE(NavMesh::IsWalkable({0, kNaN, 0}));
  // A start that is no number is treated like one off the mesh: a hit at once, at distance 0.
  EXPECT_TRUE(NavMesh::Raycast({kNaN, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.distance, 0.0f);
  // The square of this reach overflows a float to infinity, and the search still has to come back
  // with the nearest point.
  ASSERT_TRUE(NavMesh::SamplePosition({0, 50, 0}, std::numeric_limits<float>::max(), hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, {0, 0, 0}), 0.0f, 1e-4f);
  // Far outside to the side, the nearest point is the mesh's border at 9.5 and not the ground's at
  // 10.
  ASSERT_TRUE(NavMesh::SamplePosition({300, 0, 0}, 1e9f, hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, {9.5f, 0, 0}), 0.0f, 1e-4f);

  auto& agent = Agent({0, 0, 0});
  // Accepted because the agent itself is on the mesh; the bad goal only shows at the step, as a
  // path status of None and an agent that stays put.
  ASSERT_TRUE(agent.SetDestination({kNaN, 0, 0}));
  Step(5);
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::None);
  EXPECT_EQ(agent.transform().position(), Vector3(0, 0, 0));
}

/// Sends its agent round a fixed tour, a new stop every 40 frames.
class Tourist : public Component {
 public:
  void OnFrame() override {
    // Counts after the comparison, so the first stop is set in the very first frame and the next
    // ones in frames 41, 81 and so on.
    if (frame++ % 40 != 0) return;
    // Wraps round at the end of the tour. The list must not be empty by the first frame, as the
    // index is taken modulo its size.
    GetComponent<NavMeshAgent>()->SetDestination(stops[next++ % stops.size()]);
  }
  std::vector<Vector3> stops;
  int frame = 0;
  // May start beyond the list's size, since it is reduced only where it is used.
  std::size_t next = 0;
};

TEST_F(NavTest, SameWalkingSceneGivesTheSamePositionsBitForBit) {
  // Builds the whole scene itself apart from the ground, so both runs create the same objects in
  // the same order.
  auto run = [this] {
    Levels(true);
    Obstacle({-4, 1, -4}, {2, 2, 1});
    Obstacle({4, 1, -2}, {1, 2, 3});
    Obstacle({-5, 1, 1}, {3, 2, 0.5f});
    const std::vector<Vector3> stops = {{8, 0, -8}, {0, kUpper, 8}, {-8, 0, 2}, {6, 0, 6}, {-7, kUpper, 6}};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
      auto& agent = Agent({-8.0f + 2.0f * static_cast<float>(i), 0, -6}, 3.0f + 0.5f * static_cast<float>(i));
      auto& tourist = agent.gameObject().AddComponent<Tourist>();
      tourist.stops = stops;
      // Eight agents share five stops, so they set out for different places and cross each other's
      // ways; agents 5 to 7 begin at stops 0 to 2.
      tourist.next = static_cast<std::size_t>(i);
      agents.push_back(&agent);
    }
    // Grows to 300 frames of 8 agents with 3 coordinates, 7200 floats, ordered by frame and then
    // by agent.
    std::vector<float> trace;
    for (int frame = 0; frame < 300; ++frame) {
      Step(1);
      for (const NavMeshAgent* a : agents) {
        const Vector3 p = a->transform().position();
        trace.insert(trace.end(), {p.x, p.y, p.z});
      }
    }
    return trace;
  };
  const std::vector<float> first = run();
  // A fresh start, as a new run of the game.
  Scene::Get().Clear();
  // Clearing the scene removes the ground as well, and SetUp does not run again within a test, so
  // the navigation state is reset and the ground made anew before the second run.
  NavMesh::Reset();
  Ground();
  const std::vector<float> second = run();
  // Has to hold before the comparison below, which reads as many bytes from the second trace as
  // the first one has.
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, not values, so even a 0 that became -0 would count as a difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Compares the first agent's x in the first frame with its x in the last, 8 * 3 floats from the
  // end. Two runs in which nobody moved would match as well.
  EXPECT_NE(first.front(), first[first.size() - 8 * 3]) << "they did walk";
}

}  // namespace
