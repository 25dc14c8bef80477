// The mesh's path search gives the library's own search's polygons: across
// tile lines, round carved desks and a wall's gap, up a ramp, and to the
// nearest reachable polygon when the goal stands on a level nothing reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/NavTiles.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

nav::Box Upright(Vector3 center, Vector3 size) {
  nav::Box box;
  box.center = center;
  box.axis[0] = Vector3::right();
  box.axis[1] = Vector3::up();
  box.axis[2] = Vector3::forward();
  box.half = size * 0.5f;
  return box;
}

/// A box tilted about z by `degrees` (a ramp up along -x for a positive angle's top).
nav::Box Tilted(Vector3 center, Vector3 size, float degrees) {
  nav::Box box = Upright(center, size);
  const float r = degrees * 3.14159265f / 180.0f;
  box.axis[0] = Vector3(std::cos(r), std::sin(r), 0);
  box.axis[1] = Vector3(-std::sin(r), std::cos(r), 0);
  return box;
}

class NavSearchTest : public TestWorld {};

TEST_F(NavSearchTest, PathsAreTheLibrarysOwnOnesEveryWay) {
  nav::Mesh mesh;
  // Ground of 40 by 40 over four tiles in each direction, an upper level joined
  // by a ramp, and an island above everything that nothing reaches.
  const float upper = 3.0f, run = 8.0f, tilt = std::atan2(upper, run) * 180.0f / 3.14159265f;
  std::vector<nav::Source> sources = {
      {1, "Ground", Upright({0, -0.5f, 0}, {40, 1, 40})},
      {2, "Upper", Upright({-14, upper - 0.25f, 14}, {12, 0.5f, 12})},
      {3, "Ramp", Tilted({-4, upper * 0.5f - 0.35f, 14}, {std::hypot(run, upper), 0.5f, 4}, -tilt)},
      {4, "Island", Upright({14, 6, 14}, {8, 0.5f, 8})},
  };
  std::string error;
  ASSERT_TRUE(mesh.SetSources(sources, error)) << error;
  int id = 100;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      mesh.SetObstacle(id++, true, Upright({-2.0f + 3.5f * col, 0.5f, -16.0f + 4.0f * row}, {2, 1, 1}));
  mesh.SetObstacle(id++, true, Upright({-10, 1.5f, -2}, {20, 3, 0.5f}));  // a wall, open at its east end
  mesh.Commit();

  std::vector<Vector3> points;
  for (float x = -18; x <= 18; x += 4.5f)
    for (float z = -18; z <= 18; z += 4.5f)
      if (mesh.OnMesh({x, 0, z})) points.push_back({x, 0, z});
  for (const Vector3 high : {Vector3(-16, upper, 16), Vector3(-12, upper, 12), Vector3(14, 6.25f, 14)})
    if (mesh.OnMesh(high)) points.push_back(high);
  ASSERT_GT(points.size(), 40u);
  int compared = 0, partial = 0, climbed = 0;
  for (const Vector3& from : points) {
    for (const Vector3& to : points) {
      EXPECT_TRUE(mesh.SearchesAgree(from, to))
          << from.x << ", " << from.y << ", " << from.z << " to " << to.x << ", " << to.y << ", " << to.z;
      ++compared;
      nav::Path path;
      ASSERT_TRUE(mesh.FindPath(from, to, path));
      partial += path.partial ? 1 : 0;
      climbed += path.corners.back().y - path.corners.front().y > 2.0f ? 1 : 0;
    }
  }
  EXPECT_GT(compared, 1600);
  EXPECT_GT(partial, 0) << "the island is reached by nothing";
  EXPECT_GT(climbed, 0) << "the ramp leads up";
}

}  // namespace
