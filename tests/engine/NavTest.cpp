// Navigation: agents walking at their speed, pathPending, stopping distance,
// the edge of the area, off-area agents and carving obstacles.
#include <gtest/gtest.h>


#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// Sets the destination in its first frame and watches the agent from then on.
class Walker : public Component {
 public:
  void OnFrame() override {
    auto* agent = GetComponent<NavMeshAgent>();
    ++frame;
    if (frame == 1) agent->SetDestination(target);
    if (agent->pathPending()) ++pendingFrames;
  }
  void OnLateFrame() override {
    const auto* agent = GetComponent<NavMeshAgent>();
    pendingLate = pendingLate || agent->pathPending();
    if (arrivedAt < 0 && !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance + 1e-3f)
      arrivedAt = frame;
  }

  Vector3 target;
  int frame = 0;
  int pendingFrames = 0;   ///< frames whose OnFrame saw the path pending
  bool pendingLate = false;
  int arrivedAt = -1;      ///< frame (from 1, the frame of SetDestination) whose step 6 arrived
};

class NavTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The ground: x and z from -10 to 10, surface at y = 0.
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

  NavMeshObstacle& Obstacle(Vector3 at, Vector3 scale) {
    auto& o = CreateObject("Obstacle");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& obstacle = o.AddComponent<NavMeshObstacle>();
    obstacle.carving = true;
    return obstacle;
  }
};

struct WalkCase {
  const char* name;
  float speed;
  Vector3 target;
  float stoppingDistance;
  int frames;  ///< (distance - stoppingDistance) / (speed / 60), rounded up
};

TEST_F(NavTest, AgentArrivesInTheFramesItsSpeedTakesAndStopsAtItsStoppingDistance) {
  const WalkCase cases[] = {
      {"5 units at 3", 3.0f, {5, 0, 0}, 0.0f, 100},
      {"5 units at 6, stopping 1 short", 6.0f, {0, 0, -5}, 1.0f, 40},
      {"diagonal 5 units at 4.5, stopping 0.5 short", 4.5f, {3, 0, 4}, 0.5f, 60},
      {"target above the ground walks on the ground", 3.0f, {5, 1.5f, 0}, 0.0f, 100},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& agent = Agent({0, 0, 0}, c.speed);
    agent.stoppingDistance = c.stoppingDistance;
    auto& walker = agent.gameObject().AddComponent<Walker>();
    walker.target = c.target;

    Step(c.frames - 1);
    EXPECT_EQ(walker.arrivedAt, -1) << "remaining " << agent.remainingDistance();
    Step(1);
    EXPECT_EQ(walker.arrivedAt, c.frames);
    EXPECT_EQ(walker.pendingFrames, 1) << "pending from SetDestination to the navigation step";
    EXPECT_FALSE(walker.pendingLate);
    EXPECT_TRUE(agent.hasPath());
    const Vector3 p = agent.transform().position();
    const Vector3 flat(c.target.x, 0, c.target.z);
    EXPECT_NEAR(Vector3::Distance(p, flat), c.stoppingDistance, 1e-3f);
    EXPECT_EQ(p.y, 0.0f) << "the agent keeps its height";

    Step(2);
    EXPECT_EQ(agent.velocity(), Vector3::zero()) << "standing once arrived";
    EXPECT_NEAR(Vector3::Distance(agent.transform().position(), p), 0.0f, 1e-6f);
    Scene::Get().DestroyImmediate(agent.gameObject());
  }
}

struct PlaceCase {
  const char* name;
  Vector3 at;
  bool onArea;
};

TEST_F(NavTest, AgentWarpedOffTheAreaReadsOffTheMeshAndDoesNotMove) {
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
    EXPECT_EQ(agent.Warp(c.at), c.onArea);
    EXPECT_EQ(agent.isOnNavMesh(), c.onArea);
    EXPECT_EQ(agent.SetDestination({0, c.at.y, 5}), c.onArea);
    Step(10);
    const bool moved = !(agent.transform().position() == c.at);
    EXPECT_EQ(moved, c.onArea);
  }

  // Placed off the area by code, and switched off: the position tells.
  agent.transform().SetPosition({-12, 0, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.transform().SetPosition({-8, 0, 0});
  agent.SetEnabled(false);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0})) << "a switched-off agent takes no destination";
}

TEST_F(NavTest, CarvingObstacleCutsTheAreaUntilItGoes) {
  auto& obstacle = Obstacle({0, 0, 0}, {2, 2, 2});  // the hole: x and z inside -1..1
  auto& agent = Agent({-5, 0, 0});
  agent.SetDestination({5, 0, 0});

  // The straight line stops at the hole's edge: as far as the agent gets.
  Step(60);
  EXPECT_EQ(agent.transform().position(), Vector3(-1, 0, 0));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);

  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_EQ(hit.position, Vector3(-1, 0, 0));
  EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  EXPECT_FALSE(NavMesh::Raycast({-5, 0, 3}, {5, 0, 3}, hit)) << "a line past the hole gets through";
  EXPECT_EQ(hit.position, Vector3(5, 0, 3));

  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.2f}, 2.0f, hit));
  EXPECT_EQ(hit.position, Vector3(0, 0, 1)) << "the nearest edge of the hole";
  EXPECT_NEAR(hit.distance, 0.8f, 1e-5f);
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0.2f}, 0.5f, hit));
  ASSERT_TRUE(NavMesh::SamplePosition({4, 3, 12}, 5.0f, hit));
  EXPECT_EQ(hit.position, Vector3(4, 0, 10));

  // An obstacle on a level far above carves nothing down here.
  Obstacle({5, 10, 5}, {2, 2, 2});
  EXPECT_TRUE(NavMesh::IsWalkable({5, 0, 5}));
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0}));

  // Rebuilt at run time: once the obstacle stops carving the agent walks on.
  obstacle.carving = false;
  Step(60);
  EXPECT_EQ(agent.transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

struct EdgeCase {
  const char* name;
  bool byBody;       ///< pushed by a rigid body, else walking to a destination beyond the edge
  bool agentOn;
  float expectedX;
};

TEST_F(NavTest, EdgeOfTheAreaHoldsAgentsAndTheBodiesTheyRideOn) {
  const EdgeCase cases[] = {
      {"agent walking past the edge", false, true, 10.0f},
      {"body pushing its agent past the edge", true, true, 10.0f},
      {"body with its agent switched off", true, false, 8.0f + 5.0f * 50 * 0.02f},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& agent = Agent({8, 0, 0});
    if (c.byBody) {
      agent.gameObject().AddComponent<Rigidbody>().velocity = {5, 0, 0};
      agent.SetEnabled(c.agentOn);
    } else {
      agent.SetDestination({15, 0, 0});
    }
    Step(60);  // 50 fixed steps
    EXPECT_NEAR(agent.transform().position().x, c.expectedX, 1e-3f);
    if (!c.byBody) {
      EXPECT_EQ(agent.remainingDistance(), 0.0f) << "the path ends at the edge";
    }
    Scene::Get().DestroyImmediate(agent.gameObject());
  }
}

}  // namespace
