// Type look-ups of components: by the class itself, by a base class, by an
// interface, and across objects, in the order the components were added.
#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Each look-up here is compared by address, so finding some object of the right type is not
// enough. Cat and Dog share the base Animal, Plain shares only Component with them, and Feeder is
// also reachable through an interface. The first test puts all four kinds on one object and
// repeats its questions, then asks about a second object and the whole scene. The second test
// steps the scene and reads the counters that Hooked raises in its own overrides.
class Animal : public Component {};
class Cat final : public Animal {};
class Dog final : public Animal {};
class Plain final : public Component {};

class IFeeds {
 public:
  virtual ~IFeeds() = default;
  virtual int Portions() const = 0;
};
// IFeeds is the second base, so its part of the object normally lies at another address than the
// Component part, and a look-up has to return the adjusted pointer.
class Feeder final : public Component, public IFeeds {
 public:
  int Portions() const override { return 3; }
};

/// Counts its frame hooks; the overrides sit where subclasses often put them.
class Hooked : public Component {
 public:
  void OnFrame() override { ++frames; }
  int frames = 0, lates = 0, fixed = 0, guis = 0;

 protected:
  void OnLateFrame() override { ++lates; }

 private:
  void OnFixedStep() override { ++fixed; }
  void OnImmediateGui() override { ++guis; }
};
class InheritsHooks final : public Hooked {};

class ComponentTypeTest : public TestWorld {};

}  // namespace

TEST_F(ComponentTypeTest, FoundByItsClassByABaseClassAndByAnInterface) {
  GameObject& o = CreateObject("pets");
  Plain& plain = o.AddComponent<Plain>();
  Dog& dog = o.AddComponent<Dog>();
  Cat& cat = o.AddComponent<Cat>();
  Feeder& feeder = o.AddComponent<Feeder>();
  // asked twice: the second answer comes from what the first learnt
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(o.GetComponent<Cat>(), &cat) << "pass " << pass;
    EXPECT_EQ(o.GetComponent<Animal>(), &dog) << "pass " << pass << ": a base class finds the first that is one";
    EXPECT_EQ(o.GetComponents<Animal>(), (std::vector<Animal*>{&dog, &cat})) << "pass " << pass;
    EXPECT_EQ(o.GetComponent<Plain>(), &plain) << "pass " << pass;
    // Four added components and the object's own Transform make 5.
    EXPECT_EQ(o.GetComponents<Component>().size(), 5u) << "pass " << pass << ": the Transform too";
    EXPECT_EQ(o.GetComponent<Transform>(), &o.transform()) << "pass " << pass;
    EXPECT_EQ(o.GetComponent<RectTransform>(), nullptr) << "pass " << pass;
    ASSERT_NE(o.GetComponent<IFeeds>(), nullptr) << "pass " << pass;
    EXPECT_EQ(o.GetComponent<IFeeds>()->Portions(), 3);
    EXPECT_EQ(o.GetComponent<IFeeds>(), static_cast<IFeeds*>(&feeder)) << "an interface at an offset";
  }
  GameObject& ui = Scene::Get().CreateObjectWith<RectTransform>("ui");
  EXPECT_EQ(ui.GetComponent<Transform>(), &ui.transform()) << "a RectTransform is a Transform";
  EXPECT_NE(ui.GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(ui.GetComponent<Animal>(), nullptr);
  EXPECT_EQ(dog.As<Cat>(), nullptr);
  EXPECT_EQ(cat.As<Animal>(), &cat);

  GameObject& other = CreateObject("other");
  Cat& second = other.AddComponent<Cat>();
  EXPECT_EQ(Scene::Get().FindObjectOfType<Animal>(), &dog);
  EXPECT_EQ(Scene::Get().FindObjectsOfType<Cat>(), (std::vector<Cat*>{&cat, &second}));
  // The Dog sits on pets, which is no ancestor of other, so the walk upwards ends with null.
  EXPECT_EQ(other.GetComponentInParent<Dog>(), nullptr);
}

TEST_F(ComponentTypeTest, FrameHooksReachEveryOverrideHoweverDeclared) {
  GameObject& o = CreateObject("hooked");
  Hooked& own = o.AddComponent<Hooked>();
  InheritsHooks& inherited = o.AddComponent<InheritsHooks>();
  Step(3);
  // Both casts are needed: a braced list must have one element type, and Hooked* beside
  // InheritsHooks* would not give one.
  for (const Hooked* h : {static_cast<const Hooked*>(&own), static_cast<const Hooked*>(&inherited)}) {
    EXPECT_GT(h->frames, 0);
    EXPECT_EQ(h->lates, h->frames) << "a protected override";
    EXPECT_EQ(h->guis, h->frames) << "a private override";
    EXPECT_GT(h->fixed, 0) << "a private override";
  }
}
