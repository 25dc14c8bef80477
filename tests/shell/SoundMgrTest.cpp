// The sound manager: the voice queue timed by manifest clip lengths in game
// time, the round robin over eight effect sources, 3D sounds and the switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/EffectMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Sets up the resource root but no managers. Each test calls Launch() itself, which leaves it room
// to store preferences or other state first.
class SoundMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/shell/fixtures");
  }

  /// The launcher's first three managers; preferences set before this are what SoundMgr reads.
  SoundMgr& Launch() {
    GameObject& launcher = CreateObject("GameLanch");
    // Placed under the launcher, so its path is GameLanch/EffectPool; the tests look for 3D sounds
    // among its children.
    CreateObject(EffectMgr::kPoolName, &launcher.transform());
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EffectMgr>(launcher);
    return LauncherOwned::Add<SoundMgr>(launcher);
  }

  /// The store path of the voice source's clip, "" for none.
  static std::string Voice(const SoundMgr& sound) {
    const AudioSource* voice = sound.dubbingSource();
    return voice != nullptr && voice->GetClip() ? voice->GetClip()->name() : std::string();
  }
};

// The tests append the line's id, so "1" gives AssetsPackage/Sounds/Dubbing/en/1. The en part
// holds while a test leaves the language alone.
constexpr const char* kLine = "AssetsPackage/Sounds/Dubbing/en/";

}  // namespace

TEST_F(SoundMgrTest, ThreeVoicesWhileOnePlaysDropTheFirstOfThemTheOthersFollowInOrder) {
  SoundMgr& sound = Launch();
  sound.PlayDubbing1("1", false);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "1");
  EXPECT_TRUE(sound.IsDubbing());
  for (const char* id : {"2", "3", "4"}) sound.PlayDubbing1(id, false);
  EXPECT_EQ(sound.waitingDubbings(), 2) << "at most two wait";

  // Each line is 1 s long in the manifest; the manager sums frame times in
  // single precision, so a line may take one frame more than its length.
  Step(59);
  // 59 frames of 1/60 s make about 0.983 s. The two frames that follow reach 61, which leaves one
  // spare frame for rounding.
  EXPECT_EQ(Voice(sound), std::string(kLine) + "1") << "just before the first line's length";
  Step(2);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "3") << "line 2 was dropped for line 4";
  Step(58);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "3");
  Step(4);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "4");
  EXPECT_EQ(sound.waitingDubbings(), 0);
  Step(62);
  EXPECT_FALSE(sound.IsDubbing()) << "idle once the last line's time has passed";
}

TEST_F(SoundMgrTest, TalkBubbleLineIsRefusedWhileAVoicePlaysAMentorLineWaits) {
  SoundMgr& sound = Launch();
  sound.PlayDubbing1("7", true);
  EXPECT_EQ(Voice(sound), "AssetsPackage/Sounds/Pao/en/7") << "idle, a bubble line plays";
  sound.PlayDubbing1("7", true);
  EXPECT_EQ(sound.waitingDubbings(), 0) << "a bubble line never waits";
  // The same moment that refused the bubble line: what decides is the second argument, not the
  // state of the voice source.
  sound.PlayDubbing1("1", false);
  EXPECT_EQ(sound.waitingDubbings(), 1);
  RunFor(1.1);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "1");

  sound.PlayDubbing1("9", false);  // no such clip
  EXPECT_EQ(sound.waitingDubbings(), 0) << "a missing clip is not queued";
}

TEST_F(SoundMgrTest, VoiceTimingCountsGameTimeNotTheSourcesRealTime) {
  SoundMgr& sound = Launch();
  Time::SetTimeScale(2);
  sound.PlayDubbing1("1", false);
  sound.PlayDubbing1("2", false);
  // At scale 2 a frame counts 1/30 s of game time, so the 1 s line takes 30 frames: 29 give about
  // 0.97 s, and 31 give about 1.03 s.
  Step(29);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "1");
  Step(2);
  EXPECT_EQ(Voice(sound), std::string(kLine) + "2") << "1 s of game time passes in half a second";
}

TEST_F(SoundMgrTest, VoiceFolderFollowsTheCurrentLanguage) {
  struct Case {
    ZelLanguage language;
    const char* folder;
  };
  const Case cases[] = {
      {ZelLanguage::Chinese, "cn"}, {ZelLanguage::TraditionalChinese, "cn"},
      {ZelLanguage::English, "en"}, {ZelLanguage::Japanese, "en"},
      {ZelLanguage::Korean, "en"},
  };
  SoundMgr& sound = Launch();
  for (const Case& c : cases) {
    // Set after the launch, so the folder has to be worked out at each play and not once at
    // creation.
    LanguageMgr::Instance().SetLanguageForTest(c.language);
    sound.PlayDubbing1("5", false);
    EXPECT_EQ(Voice(sound), std::string("AssetsPackage/Sounds/Dubbing/") + c.folder + "/5")
        << "language " << static_cast<int>(c.language);
    // Waits out the 1 s line. Otherwise the next row's line would be queued and Voice() would
    // still show the previous folder.
    RunFor(1.1);
    ASSERT_FALSE(sound.IsDubbing());
  }
}

TEST_F(SoundMgrTest, OneShotsTakeTheEightEffectSourcesInTurn) {
  SoundMgr& sound = Launch();
  for (int i = 0; i < SoundMgr::MAX_SOUNDS; ++i) EXPECT_EQ(sound.play_one_shot("Sounds/Click.mp3", false), i);
  EXPECT_EQ(sound.play_one_shot("Sounds/Click.mp3", false), 0) << "7 is followed by 0";
  // No frame has run since the first click, so both are still sounding on source 0.
  EXPECT_EQ(sound.soundSource(0)->activeOneShots(), 2) << "a ninth one-shot overlaps the first on its source";
  EXPECT_EQ(sound.soundSource(1)->activeOneShots(), 1);

  EXPECT_EQ(sound.play_one_shot("Sounds/Missing.mp3", false), 1) << "a missing clip still takes its turn";
  // Takes its turn from the same counter as the one-shots: the missing clip used 1, so this gets
  // 2. Unlike a one-shot it becomes the source's clip.
  EXPECT_EQ(sound.play_sound("Sounds/BGM.mp3", false), 2);
  AudioSource* replaced = sound.soundSource(2);
  EXPECT_TRUE(replaced->isPlaying());
  EXPECT_EQ(replaced->GetClip()->name(), "AssetsPackage/Sounds/BGM");

  sound.stop_sound(SoundMgr::MAX_SOUNDS);  // out of range: nothing
  sound.stop_sound(-1);
  EXPECT_TRUE(replaced->isPlaying());
  sound.stop_sound(2);
  EXPECT_FALSE(replaced->isPlaying());
  EXPECT_EQ(replaced->GetClip(), nullptr);
  RunFor(0.5);
  EXPECT_EQ(sound.soundSource(0)->activeOneShots(), 0) << "one-shots end after the clip's length";
}

TEST_F(SoundMgrTest, SwitchOffSilencesEverySourceAndSkipsTheSwitchedCalls) {
  SoundMgr& sound = Launch();
  sound.play_music("Sounds/BGM.mp3", true);
  AudioSource* music = sound.musicSource();
  ASSERT_TRUE(music->isPlaying());

  sound.PlayOrStopAudio(false);
  EXPECT_FALSE(sound.GetIsPlay());
  EXPECT_FALSE(music->isPlaying());
  // Must be refused before the clip is changed, or the music that comes back at the end would be
  // the click.
  sound.play_music("Sounds/Click.mp3", false);
  EXPECT_EQ(music->GetClip()->name(), "AssetsPackage/Sounds/BGM") << "switched off, the music clip stays";
  EXPECT_EQ(sound.play_one_shot("Sounds/Click.mp3", false), 0);
  EXPECT_EQ(sound.play_one_shot("Sounds/Click.mp3", false), 0) << "and the turn does not move";
  for (int i = 0; i < SoundMgr::MAX_SOUNDS; ++i) EXPECT_EQ(sound.soundSource(i)->activeOneShots(), 0);
  EXPECT_EQ(sound.play_sound("Sounds/Click.mp3", false), 0) << "play_sound ignores the switch ...";
  EXPECT_FALSE(sound.soundSource(0)->isPlaying()) << "... but a disabled source stays silent";
  sound.Play_3D_Sound("Sounds/Boom.mp3", 20, {1, 0, 1});
  EXPECT_EQ(Scene::Get().Find("GameLanch/EffectPool")->transform().childCount(), 0) << "no 3D sound either";

  sound.PlayOrStopAudio(true);
  EXPECT_TRUE(music->isPlaying()) << "the music comes back on";
  // While switched off, the skipped one-shots left the turn at 0 and play_sound then used it, so
  // the next source is 1.
  EXPECT_EQ(sound.play_one_shot("Sounds/Click.mp3", false), 1);
}

TEST_F(SoundMgrTest, ThreeDimensionalSoundPlaysOnThePooledEffectForTheClipsLength) {
  SoundMgr& sound = Launch();
  sound.Play_3D_Sound("Sounds/Boom.mp3", 20, {4, 0, 2});
  Transform& pool = Scene::Get().Find("GameLanch/EffectPool")->transform();
  ASSERT_EQ(pool.childCount(), 1);
  // The reference stays usable to the end of the test because the finished effect is hidden and
  // not destroyed.
  GameObject& eff = pool.GetChild(0)->gameObject();
  EXPECT_EQ(eff.name(), "effects_3dAudio");
  EXPECT_EQ(eff.transform().position(), Vector3(4, 0, 2));
  EXPECT_EQ(eff.GetComponent<AudioSource>()->activeOneShots(), 1);
  Step(59);
  EXPECT_TRUE(eff.activeSelf());
  Step(1);
  EXPECT_FALSE(eff.activeSelf()) << "hidden after the clip's 1 s";

  // The effect lies hidden at this point, so a sound that took it from the pool in spite of the
  // missing clip would make it active again.
  sound.Play_3D_Sound("Sounds/Missing.mp3", 20, {4, 0, 2});
  EXPECT_FALSE(eff.activeSelf()) << "a missing clip shows nothing";
}

TEST_F(SoundMgrTest, MuteAndVolumeAreSavedAndReadAtCreation) {
  // Written before Launch(), because the manager reads its saved settings when it is created.
  Prefs::SetInt(SoundMgr::kSoundMutedKey, 1);
  Prefs::SetFloat(SoundMgr::kSoundVolumeKey, 0.4f);
  Prefs::SetFloat(SoundMgr::kMusicVolumeKey, 0.8f);
  SoundMgr& sound = Launch();
  EXPECT_TRUE(sound.soundMuted());
  EXPECT_TRUE(sound.soundSource(7)->mute);
  EXPECT_FLOAT_EQ(sound.soundSource(7)->volume, 0.4f);
  EXPECT_FALSE(sound.musicSource()->mute);
  // The saved 0.8 is known to the manager but not yet applied to the source, which keeps the
  // built-in volume until set_music_volume is called.
  EXPECT_FLOAT_EQ(sound.musicSource()->volume, SoundMgr::kMusicVolume) << "the saved music volume waits";
  EXPECT_FLOAT_EQ(sound.musicVolume(), 0.8f);

  sound.set_sound_mute(false);
  sound.set_music_mute(true);
  sound.set_music_volume(0.5f);
  EXPECT_FALSE(sound.soundSource(0)->mute);
  EXPECT_TRUE(sound.musicSource()->mute);
  EXPECT_FLOAT_EQ(sound.musicSource()->volume, 0.5f);
  // The fallback -1 is neither 0 nor 1, so a key that was never saved cannot pass for a stored
  // switch.
  EXPECT_EQ(Prefs::GetInt(SoundMgr::kSoundMutedKey, -1), 0);
  EXPECT_EQ(Prefs::GetInt(SoundMgr::kMusicMutedKey, -1), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(SoundMgr::kMusicVolumeKey), 0.5f);

  // Values on either side of the range 0 to 1 are refused and not clamped: manager, source and
  // saved preference all keep 0.4, where clamping would give 1 or 0.
  for (float outside : {1.5f, -0.1f}) {
    sound.set_sound_volume(outside);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 0.4f) << outside;
    EXPECT_FLOAT_EQ(sound.soundSource(0)->volume, 0.4f) << outside;
    EXPECT_FLOAT_EQ(Prefs::GetFloat(SoundMgr::kSoundVolumeKey), 0.4f) << outside << " must save nothing";
  }
}
