// An agent's on-the-mesh answer while it walks: where its own step left it on the mesh
// it planned on it needs no query, and the answer is the same as the query's when code
// moves it or the mesh changes under it.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class NavOnMeshTest : public TestWorld {
 protected:
  NavMeshAgent* agent = nullptr;

  void SetUp() override {
    TestWorld::SetUp();
    GameObject& ground = CreateObject("Ground");
    ground.transform().SetLocalScale({20, 1, 20});
    ground.AddComponent<NavMeshSource>();
    GameObject& walker = CreateObject("Walker");
    walker.transform().SetPosition({-8, 0, 0});
    agent = &walker.AddComponent<NavMeshAgent>();
    agent->speed = 2;
    Step();
    agent->SetDestination({8, 0, 0});
    Step(30);  // half way to x = -7
  }

  bool Query() const { return NavMesh::IsWalkable(agent->transform().position()); }
};

TEST_F(NavOnMeshTest, WalkingItReadsOnTheMesh) {
  ASSERT_TRUE(agent->hasPath());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(Query());
}

TEST_F(NavOnMeshTest, MovedOffByCodeItReadsOff) {
  agent->transform().SetPosition({30, 0, 0});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(Query());
}

TEST_F(NavOnMeshTest, CarvedAwayUnderItItReadsOffAtOnce) {
  GameObject& block = CreateObject("Block");
  block.transform().SetPosition(agent->transform().position());
  NavMeshObstacle& carve = block.AddComponent<NavMeshObstacle>();
  carve.size = {4, 2, 4};
  carve.carving = true;
  EXPECT_FALSE(Query());
  EXPECT_FALSE(agent->isOnNavMesh()) << "the mesh changed since the agent's step";
}

}  // namespace
