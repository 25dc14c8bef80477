// The resource cache: one entry per path as given, store paths cut at the
// first ".", missing paths cached as nothing, kinds kept apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Effects.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "shell/EffLanguage.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// A kind plugged in the way the sprite kind will be: its loader records what it is asked.
struct ProbeAsset {
  std::string storePath;
};

}  // namespace

template <>
struct ResLoader<ProbeAsset> {
  using Handle = std::shared_ptr<const ProbeAsset>;
  static inline std::vector<std::string> asked;  ///< store paths, in order
  static inline std::set<std::string> present;   ///< store paths that load
  static Handle Load(const std::string& storePath) {
    asked.push_back(storePath);
    if (!present.contains(storePath)) return nullptr;
    return std::make_shared<const ProbeAsset>(ProbeAsset{storePath});
  }
};

namespace {

class ResMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/shell/fixtures");
    res = &LauncherOwned::Add<ResMgr>(CreateObject("GameLanch"));
    Probe::asked.clear();
    Probe::present.clear();
  }

  using Probe = ResLoader<ProbeAsset>;
  ResMgr* res = nullptr;
};

}  // namespace

TEST_F(ResMgrTest, EachPathIsLoadedOnceFromTheStorePathBeforeItsFirstDot) {
  struct Case {
    const char* name;
    const char* storePath;
  };
  const Case cases[] = {
      {"Excels/floor.txt", "AssetsPackage/Excels/floor"},
      {"Excels/floor.csv", "AssetsPackage/Excels/floor"},  // differs only after the dot: a second entry
      {"Excels.old/floor.txt", "AssetsPackage/Excels"},    // a folder's dot cuts there
      {"Effect/effects_2", "AssetsPackage/Effect/effects_2"},
      {"Sounds/BGM.mp3.bak", "AssetsPackage/Sounds/BGM"},
  };
  for (const Case& c : cases) Probe::present.insert(c.storePath);

  for (const Case& c : cases) {
    const std::size_t before = Probe::asked.size();
    const auto first = res->GetAssetCache<ProbeAsset>(c.name);
    const auto again = res->GetAssetCache<ProbeAsset>(c.name);
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(first->storePath, c.storePath) << c.name << ": the store path is wrongly cut";
    EXPECT_EQ(again, first) << c.name << ": a second request must come from the cache";
    EXPECT_EQ(Probe::asked.size(), before + 1) << c.name << ": each new path is one load, never more";
  }
  EXPECT_NE(res->GetAssetCache<ProbeAsset>("Excels/floor.txt"), res->GetAssetCache<ProbeAsset>("Excels/floor.csv"))
      << "two spellings of one store resource are two entries, loaded each on its own";
}

TEST_F(ResMgrTest, MissingPathIsCachedAsNothingAndNeverTriedAgain) {
  EXPECT_EQ(res->GetAssetCache<ProbeAsset>("Late/thing.png"), nullptr);
  Probe::present.insert("AssetsPackage/Late/thing");  // appears later in the run
  EXPECT_EQ(res->GetAssetCache<ProbeAsset>("Late/thing.png"), nullptr) << "once missing, missing for the run";
  EXPECT_EQ(Probe::asked.size(), 1u);
  EXPECT_NE(res->GetAssetCache<ProbeAsset>("Late/thing.jpg"), nullptr) << "another spelling is a new entry";

  // The engine reports a missing template; the cache asks only once, so it is reported once.
  ExpectError("Effect/nothing");
  EXPECT_EQ(res->GetAssetCache<Template>("Effect/nothing.json"), nullptr);
  EXPECT_EQ(res->GetAssetCache<Template>("Effect/nothing.json"), nullptr);
  EXPECT_EQ(CountLogs(LogType::Error, "Effect/nothing"), 1);
}

TEST_F(ResMgrTest, CachedPathAskedAsAnotherKindGivesNothing) {
  // "Sounds/Notes" is both a text file and an audio clip of the store.
  const auto notes = res->GetAssetCache<TextAsset>("Sounds/Notes.txt");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text, "notes kept as text\n");
  EXPECT_EQ(res->GetAssetCache<AudioClip>("Sounds/Notes.txt"), nullptr) << "the cache is keyed by path only";
  const auto clip = res->GetAssetCache<AudioClip>("Sounds/Notes.mp3");
  ASSERT_NE(clip, nullptr) << "under its own path the clip loads";
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(res->GetAssetCache<TextAsset>("Sounds/Notes.mp3"), nullptr);

  // Nothing cached is nothing of every kind, without a new load.
  EXPECT_EQ(res->GetAssetCache<ProbeAsset>("Missing/a.txt"), nullptr);
  EXPECT_EQ(res->GetAssetCache<TextAsset>("Missing/a.txt"), nullptr);
  EXPECT_EQ(Probe::asked.size(), 1u);
}

TEST_F(ResMgrTest, EveryShippedKindLoadsThroughTheStore) {
  const auto tmpl = res->GetAssetCache<Template>("Effect/effects_1.json");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->root.name, "effects_1");

  const auto material = res->GetAssetCache<Material>("Materials/Glow.mat");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->path, "AssetsPackage/Materials/Glow");

  const auto cut = res->GetAssetCache<TextAsset>("Excels.old/floor.txt");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->text, "cut at the folder's dot\n");
  const auto table = res->GetAssetCache<TextAsset>("Excels/floor.txt");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text, "the floor table\n");

  const auto clip = res->GetAssetCache<AudioClip>("Sounds/Click.mp3");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);

  const auto sprite = res->GetAssetCache<Sprite>("GUI/UIRes/TreasureBox/gold.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path, "AssetsPackage/GUI/UIRes/TreasureBox/gold");
  EXPECT_FLOAT_EQ(sprite->width, 64);
}

TEST_F(ResMgrTest, LoadingLogoShowsTheEnglishLogo) {
  auto& logo = engine::CreateObject("Img_Logo");
  auto& renderer = logo.AddComponent<engine::SpriteRenderer>();
  logo.AddComponent<EffLanguage>().spriteRenderer = &renderer;
  Step(1);
  EXPECT_EQ(renderer.sprite, "Loading/logo_EN");
}
