// Audio sources: play time by manifest clip length, in real time.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Sources are started, stepped through frames of 1/60 s and asked for their play time, with clip
// lengths taken from a fixture store. SetUp points Resources at that store after the base set-up,
// which has to happen before a clip is loaded by path. A source carries one main clip and any
// number of overlapping one-shots, and the tests follow the two separately. Changing the time
// scale must leave the play time alone, while the listener's pause must halt it.
class AudioTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/engine/fixtures/Media");
  }

  // Automatic play is switched off so that the tests decide when a sound starts; the new source
  // has no clip until SetClip is called.
  AudioSource& MakeSource() {
    auto& source = CreateObject("Sound").AddComponent<AudioSource>();
    source.playOnAwake = false;
    return source;
  }
};

}  // namespace

TEST_F(AudioTest, OneShotEndsAfterItsManifestLengthWithoutTouchingTheMainClip) {
  AudioSource& source = MakeSource();
  const AudioClipPtr click = AudioClip::Load("Sounds/Click");
  ASSERT_NE(click, nullptr);
  EXPECT_FLOAT_EQ(click->length(), 0.5f);
  EXPECT_EQ(AudioClip::Load("Sounds/Click"), click) << "clips are cached";

  source.PlayOneShot(click);
  // Both one-shots start in the same frame and so end together: 29 frames are about 0.483 s, and
  // the 30th reaches the clip's 0.5 s.
  source.PlayOneShot(click);  // the same clip twice overlaps
  EXPECT_EQ(source.activeOneShots(), 2);
  EXPECT_FALSE(source.isPlaying()) << "isPlaying speaks of the main clip only";
  Step(29);
  EXPECT_EQ(source.activeOneShots(), 2) << "just before 0.5 s";
  Step();
  EXPECT_EQ(source.activeOneShots(), 0) << "at 0.5 s";

  source.SetClip(AudioClip::Load("Sounds/Music"));
  source.Play();
  source.PlayOneShot(click);
  // No frame passes between starting the one-shot and this change, so the count of 1 can only fall
  // through the change of clip itself.
  source.SetClip(click);
  EXPECT_FALSE(source.isPlaying()) << "another clip stops the main clip";
  EXPECT_EQ(source.activeOneShots(), 1) << "but not the one-shots over it";
  source.Stop();
  EXPECT_EQ(source.activeOneShots(), 0) << "Stop ends them too";
}

TEST_F(AudioTest, PlayTimeIsRealTimeWhateverTheTimeScale) {
  AudioSource& source = MakeSource();
  source.SetClip(AudioClip::Load("Sounds/Music"));  // 2 s
  source.Play();
  Time::SetTimeScale(0);  // the game is paused; sound is not
  // 60 frames are 1 s of real time, although scaled time stands still.
  Step(60);
  EXPECT_FLOAT_EQ(source.time(), 1.0f);
  Time::SetTimeScale(3);
  // At scale 3 the remaining 1 s would be over after 20 frames if scaled time counted. It takes
  // the full 60: 59 leave the clip running, one more ends it.
  Step(59);
  EXPECT_TRUE(source.isPlaying());
  Step();
  EXPECT_FALSE(source.isPlaying()) << "a clip that does not loop stops after its length";

  source.loop = true;
  source.Play();
  // 150 frames are 2.5 s; less one pass of the 2 s clip, that leaves 0.5 s.
  Step(150);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.5f) << "a looping clip wraps";

  AudioListener::SetPause(true);
  Step(30);
  EXPECT_FLOAT_EQ(source.time(), 0.5f) << "the listener's pause halts every source";
  AudioListener::SetPause(false);
  // The listener's pause is lifted first, so that it is the source's own pause which holds the
  // time during the next 30 frames.
  source.Pause();
  Step(30);
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_FLOAT_EQ(source.time(), 0.5f) << "a paused source resumes where it was";
}

TEST_F(AudioTest, SilentSourcesAndMissingClipsPlayNothing) {
  // Loaded twice on purpose: both calls give null, but the missing path is logged once.
  EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/Notes"), nullptr) << "an entry of another kind is no clip";
  EXPECT_EQ(CountLogs(LogType::Warning, "\"Sounds/Nope\""), 1) << "one warning per missing path";

  AudioSource& source = MakeSource();
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "no clip, no sound";

  source.SetClip(AudioClip::Load("Sounds/Music"));
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying()) << "disabling stops it";
  // The source is still disabled here, so neither the main clip nor a one-shot may start.
  source.Play();
  source.PlayOneShot(AudioClip::Load("Sounds/Click"));
  EXPECT_FALSE(source.isPlaying()) << "a disabled source cannot start";
  EXPECT_EQ(source.activeOneShots(), 0);

  // The template sets no playOnAwake, so the source follows its default and starts when the object
  // is created.
  auto tmpl = Template::Parse(
      R"({ "name": "Music", "components": [ { "type": "AudioSource", "fields": { "clip": "Sounds/Music", "loop": true } } ] })",
      "Music.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* music = Instantiate(*tmpl);
  ASSERT_NE(music, nullptr);
  auto* fromTemplate = music->GetComponent<AudioSource>();
  EXPECT_TRUE(fromTemplate->isPlaying()) << "plays on awake with the clip named by its store path";
  music->SetActive(false);
  music->SetActive(true);
  EXPECT_TRUE(fromTemplate->isPlaying());
  EXPECT_FLOAT_EQ(fromTemplate->time(), 0.0f) << "reactivation starts it afresh";
}
