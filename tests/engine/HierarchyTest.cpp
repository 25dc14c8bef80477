// The sibling list of a parent as children leave it: destroyed in one frame,
// moved to another parent, or reordered. The list keeps the order of those
// that stay, and every index read agrees with it. And the world pose of a
// transform after a write above it or to it, against a walk to the root.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Compares what Transform reports with an expectation worked out separately. For sibling lists
// that is a written list of names, checked against the count, the children in order and the index
// of each. For world poses it is WalkToRoot, which uses only local values and so cannot share a
// stale result with the transform under test. Most situations are rows of a table, run through one
// test body per table.
struct LeaveCase {
  const char* name;
  std::vector<int> destroyed;  ///< of the eight children c0..c7, destroyed in one frame
  std::vector<int> movedOut;   ///< then moved to the scene root before the frame ends
  std::vector<std::string> left;
};

class HierarchyTest : public TestWorld, public ::testing::WithParamInterface<LeaveCase> {};
using HierarchyMovesTest = TestWorld;

// Reads through children(), so the names come in the order that any caller walking the list would
// see.
std::vector<std::string> Names(const Transform& parent) {
  std::vector<std::string> names;
  for (const Transform* child : parent.children()) names.push_back(child->name());
  return names;
}

}  // namespace

TEST_P(HierarchyTest, ChildrenThatStayKeepTheirOrderAndIndices) {
  const LeaveCase& c = GetParam();
  GameObject& parent = CreateObject("p");
  std::vector<GameObject*> kids;
  // The numbers in a case index this list without a check, so they must lie in 0 to 7.
  for (int i = 0; i < 8; ++i) kids.push_back(&CreateObject("c" + std::to_string(i), &parent.transform()));
  Step(1);
  for (int i : c.destroyed) Destroy(*kids[static_cast<std::size_t>(i)]);
  // Destroy is deferred, so for the moment the marked children still exist beside those moved
  // here. In destroyed_and_moved, 2 and 4 are marked and 0 and 5 leave, which keeps c1, c3, c6 and
  // c7.
  for (int i : c.movedOut) kids[static_cast<std::size_t>(i)]->transform().SetParent(nullptr);
  Step(1);

  Transform& p = parent.transform();
  EXPECT_EQ(p.childCount(), static_cast<int>(c.left.size())) << "counted before the list is read";
  EXPECT_EQ(Names(p), c.left);
  // Checks both directions: the child at place i has the expected name and itself reports i. A
  // list that closed its gaps without renumbering would fail the second check.
  for (int i = 0; i < p.childCount(); ++i) {
    EXPECT_EQ(p.GetChild(i)->name(), c.left[static_cast<std::size_t>(i)]);
    EXPECT_EQ(p.GetChild(i)->GetSiblingIndex(), i);
  }
  // A newcomer goes last; moved first, everyone after it moves up by one.
  GameObject& late = CreateObject("late", &p);
  // The new index equals the number of children left: 4 after destroyed_and_moved, 0 when all are
  // gone.
  EXPECT_EQ(late.transform().GetSiblingIndex(), static_cast<int>(c.left.size()));
  late.transform().SetAsFirstSibling();
  std::vector<std::string> expected = {"late"};
  expected.insert(expected.end(), c.left.begin(), c.left.end());
  EXPECT_EQ(Names(p), expected);
  for (int i = 0; i < p.childCount(); ++i) EXPECT_EQ(p.GetChild(i)->GetSiblingIndex(), i);
  EXPECT_EQ(p.Find("late"), &late.transform());
}

// The rows take children from the front, the end and between others, and empty the list
// altogether. The numbers are also the order of the calls, so the_last_two destroys c7 before c6.
INSTANTIATE_TEST_SUITE_P(Leaves, HierarchyTest,
                         ::testing::Values(LeaveCase{"first", {0}, {}, {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
                                           LeaveCase{"last", {7}, {}, {"c0", "c1", "c2", "c3", "c4", "c5", "c6"}},
                                           LeaveCase{"every_other", {1, 3, 5}, {}, {"c0", "c2", "c4", "c6", "c7"}},
                                           LeaveCase{"all_but_the_last", {0, 1, 2, 3, 4, 5, 6}, {}, {"c7"}},
                                           LeaveCase{"the_last_two", {7, 6}, {}, {"c0", "c1", "c2", "c3", "c4", "c5"}},
                                           LeaveCase{"all", {0, 1, 2, 3, 4, 5, 6, 7}, {}, {}},
                                           LeaveCase{"destroyed_and_moved", {2, 4}, {0, 5}, {"c1", "c3", "c6", "c7"}},
                                           LeaveCase{"moved_only", {}, {3, 7, 0}, {"c1", "c2", "c4", "c5", "c6"}}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(HierarchyMovesTest, ChildrenLeavingAndComingBackInOneFrameReadInOrder) {
  // Holes left by leavers must not shadow newcomers, nor the other way round.
  GameObject& parent = CreateObject("p");
  GameObject& home = CreateObject("home");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(&CreateObject("c" + std::to_string(i), &parent.transform()));
  Transform& p = parent.transform();
  // There is no step in this test, so the list has to be right straight after each move. Without
  // c1 and c3 it is c0, c2, c4; c1 comes back at the end, and once c0 leaves, c2, c4, c1 remain.
  kids[1]->transform().SetParent(&home.transform());
  kids[3]->transform().SetParent(&home.transform());
  kids[1]->transform().SetParent(&p);
  kids[0]->transform().SetParent(&home.transform());
  EXPECT_EQ(p.childCount(), 3);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"c2", "c4", "c1"}));
  // home went through the same: it held c1 and c3, lost c1 and then gained c0 at the end.
  EXPECT_EQ(Names(home.transform()), (std::vector<std::string>{"c3", "c0"}));
  EXPECT_EQ(kids[1]->transform().GetSiblingIndex(), 2);
  // Moving c1 from the last place to the first pushes the others back by one, so c4 goes from 1 to
  // 2.
  kids[1]->transform().SetSiblingIndex(0);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"c1", "c2", "c4"}));
  EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 2);
}

namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

/// The world pose by a walk to the root, from the local poses alone.
Pose WalkToRoot(const Transform& t) {
  // A root has nothing above it, so its local pose is its world pose and the walk ends here.
  if (t.parent() == nullptr) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Pose p = WalkToRoot(*t.parent());
  // The local position is scaled first, then turned, then moved. Under a parent with scale 2 and a
  // turn of 90 degrees about y, local (1, 0, 0) becomes (2, 0, 0) and then (0, 0, -2) from the
  // parent's position. Scales are multiplied axis by axis, without regard to rotation.
  return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
          Vector3::Scale(p.scale, t.localScale())};
}

// Each write gets all four transforms, so that every row fits one signature, though it uses only
// one or two of them.
struct WriteCase {
  const char* name;
  std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> write;
};

class WorldPoseTest : public TestWorld, public ::testing::WithParamInterface<WriteCase> {};

}  // namespace

TEST_P(WorldPoseTest, AWriteAnywhereAboveShowsInTheWorldPoseBelow) {
  Transform& root = CreateObject("root").transform();
  Transform& middle = CreateObject("middle", &root).transform();
  Transform& leaf = CreateObject("leaf", &middle).transform();
  // A second root outside the chain, there for the rows that give middle a new parent.
  Transform& other = CreateObject("other").transform();
  // The levels get different kinds of values, a move, a turn with a scale, and a move again, so
  // leaving one of them out would show in the leaf.
  root.SetLocalPosition({1, 2, 3});
  middle.SetLocalEulerAngles({0, 90, 0});
  middle.SetLocalScale({2, 2, 2});
  leaf.SetLocalPosition({1, 0, 0});
  other.SetLocalPosition({-5, 0, 0});
  // Read once, so that what follows must see through a kept pose.
  (void)leaf.position();
  (void)leaf.rotation();
  (void)leaf.lossyScale();
  GetParam().write(root, middle, leaf, other);
  // Worked out after the write, from the local values as they stand now, and before the leaf's
  // world pose is read again.
  const Pose want = WalkToRoot(leaf);
  const Vector3 p = leaf.position();
  const Vector3 s = leaf.lossyScale();
  const Quaternion q = leaf.rotation();
  // Compared number by number with exact float equality. The engine must therefore do the same
  // operations in the same order as WalkToRoot, since another grouping may round differently.
  EXPECT_EQ(p.x, want.position.x);
  EXPECT_EQ(p.y, want.position.y);
  EXPECT_EQ(p.z, want.position.z);
  EXPECT_EQ(s.x, want.scale.x);
  EXPECT_EQ(s.y, want.scale.y);
  EXPECT_EQ(s.z, want.scale.z);
  EXPECT_EQ(q.x, want.rotation.x);
  EXPECT_EQ(q.y, want.rotation.y);
  EXPECT_EQ(q.z, want.rotation.z);
  EXPECT_EQ(q.w, want.rotation.w);
  // A point away from the leaf's origin also brings the leaf's own rotation and scale into play,
  // which its position alone does not.
  const Vector3 point = leaf.TransformPoint({0, 1, 0});
  const Vector3 wantPoint = want.position + want.rotation * Vector3::Scale(want.scale, Vector3(0, 1, 0));
  EXPECT_EQ(point.x, wantPoint.x);
  EXPECT_EQ(point.y, wantPoint.y);
  EXPECT_EQ(point.z, wantPoint.z);
}

// The row without a write is the baseline: it shows that a kept pose agrees with the walk before
// anything has changed.
INSTANTIATE_TEST_SUITE_P(Writes, WorldPoseTest,
                         ::testing::Values(WriteCase{"nothing", [](Transform&, Transform&, Transform&, Transform&) {}},
                                           WriteCase{"root_moves",
                                                     [](Transform& r, Transform&, Transform&, Transform&) {
                                                       // Written two levels above the leaf, with middle
                                                       // left alone, so the change has to pass through a
                                                       // transform that was not touched.
                                                       r.SetLocalPosition({4, 0, 0});
                                                     }},
                                           WriteCase{"middle_turns",
                                                     [](Transform&, Transform& m, Transform&, Transform&) {
                                                       m.SetLocalEulerAngles({30, 0, 10});
                                                     }},
                                           WriteCase{"root_scales",
                                                     [](Transform& r, Transform&, Transform&, Transform&) {
                                                       // A different factor for each axis: together with
                                                       // middle's scale of 2 this gives (2, 6, 1), so
                                                       // mixed-up axes would be noticed.
                                                       r.SetLocalScale({1, 3, 0.5f});
                                                     }},
                                           WriteCase{"leaf_moves",
                                                     [](Transform&, Transform&, Transform& l, Transform&) {
                                                       l.Translate({0, 0, 2});
                                                     }},
                                           WriteCase{"middle_moves_under_another",
                                                     [](Transform&, Transform& m, Transform&, Transform& o) {
                                                       // Nothing is written to the leaf, but the ancestors
                                                       // its pose depends on are now middle and other
                                                       // instead of middle and root.
                                                       m.SetParent(&o, false);
                                                     }},
                                           WriteCase{"the_new_parent_moves_after",
                                                     [](Transform&, Transform& m, Transform&, Transform& o) {
                                                       m.SetParent(&o, true);
                                                       (void)m.position();
                                                       // middle was read just before, so its pose under the
                                                       // new parent is already worked out. Turning other
                                                       // must outdate that pose as well as the leaf's.
                                                       o.SetLocalEulerAngles({0, 0, 45});
                                                     }},
                                           WriteCase{"middle_becomes_a_root",
                                                     [](Transform&, Transform& m, Transform&, Transform&) {
                                                       // The chain gets shorter, and the walk from the leaf
                                                       // now ends at middle.
                                                       m.SetParent(nullptr, false);
                                                     }},
                                           WriteCase{"leaf_set_in_world",
                                                     [](Transform&, Transform&, Transform& l, Transform&) {
                                                       // The write is in world coordinates while the walk
                                                       // reads local ones, so it has to leave behind a
                                                       // local position that leads back to the same place.
                                                       l.SetPosition({7, 8, 9});
                                                     }}),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });
