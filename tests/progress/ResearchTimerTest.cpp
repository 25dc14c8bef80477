// The research timer: one running timed project, counted a second at a time by
// the quest manager's frame, paused while the speed-up offer is open, finished
// by time or by the speed-up with the same effects, restored after a load.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "QuestEventsFixture.h"
#include "app/StartUp.h"
#include "data/DProjectPay.h"
#include "data/projectPay.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "progress/ResearchData.h"
#include "shell/ClassMgr.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"

namespace {

// The part of a second left over is dropped at each count, so n seconds take n * 61 frames, not n
// * 60.
constexpr int kFramesPerSecond = 61;  ///< 1/60 s frames summed in single precision reach 1 s at the 61st
constexpr int kPayId = 7;
constexpr int kNameIndex = 500;

// Runs the quest manager's timer against project records made by Project. Making a record does not
// start the timer: a test must still pass it to AddProjectItem, or call ResumeDoingProject to pick
// it up.
class ResearchTimerTest : public QuestEventsFixture {
 protected:
  void SetUp() override {
    QuestEventsFixture::SetUp();
    // The first finish is expected to give level 1 and AddValue 0.1f, which matches the 10 of this
    // first row.
    rows_[0].increaseFactor = 10;
    rows_[1].increaseFactor = 20;
    // The dictionary holds pointers into rows_, so the rows are a member and live as long as the
    // test; local rows would leave them dangling.
    ConfigMgr::Instance().ResearchPayDic[kPayId] = {&rows_[0], &rows_[1]};
    // Tests compare the heard keys as exact lists, so listening to one more key here can change
    // what they must expect.
    for (const char* key : {UIEventConst::UIEvent_CheckResearchTime, UIEventConst::UIEvent_ShowResearchTipsUI,
                            UIEventConst::UIEvent_CloseResearchTime, UIEventConst::UIEvent_CheckDoingPro,
                            UIEventConst::UIEvent_ShowResearchTime})
      Listen(key);
  }

  /// A timed project of the whole school at level 0, running as a start leaves it.
  DProjectPay& Project(int type, int targetTime, int done = 0) {
    // Calling this again for the same type rewrites the fields set below and leaves others, such
    // as Level, as they were.
    DProjectPay& p = Record().CommonResearchDic[type];
    p.TypeIndex = type;
    p.payID = kPayId;
    p.NameIndex = kNameIndex;
    p.targetTime = targetTime;
    p.currTime = done;
    p.isDoing = true;
    return p;
  }

  /// One frame of `seconds`, as an uneven real-time frame gives it.
  void Frame(double seconds) {
    // The test clock and the engine move by the same amount, so code reading either sees the same
    // time.
    clock().Advance(seconds);
    engine::Engine::Frame(seconds);
    engine::Prefs::WaitForWriter();
  }

  /// Seconds left of each timer tick heard so far.
  std::vector<int> TicksLeft() const {
    std::vector<int> left;
    for (const Heard& h : heard())
      if (h.key == UIEventConst::UIEvent_CheckResearchTime)
        if (const auto* tick = std::any_cast<Pooled<ResearchData>>(&h.payload)) left.push_back((*tick)->SurTime);
    return left;
  }

  /// The saved record of a type, as the next load would read it.
  DProjectPay Saved(int type) {
    std::map<int, DProjectPay> saved;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(PrefsMgr::GetString("GameData_CommonResearchDic"), saved, &error)) << error;
    // A type absent from the saved text comes back as a default record, because the index operator
    // inserts one. Check a field with a non-default value, such as Level 1, to prove that the
    // record was stored.
    return saved[type];
  }

 private:
  projectPay rows_[2];
};

TEST_F(ResearchTimerTest, AProjectLeftAloneCountsEachSecondAndFinishesOnItsLast) {
  DProjectPay& p = Project(11, 90);
  Quests().AddProjectItem(p);
  Step(kFramesPerSecond - 1);
  EXPECT_EQ(p.currTime, 0) << "a second counts once the frames sum to a whole one";
  Step(1);
  EXPECT_EQ(p.currTime, 1);
  EXPECT_EQ(TicksLeft(), std::vector<int>{89});
  EXPECT_EQ(Saved(11).currTime, 1) << "each counted second is stored";

  // After the first second, 88 * 61 frames bring the count to 89 and 60 more stop one frame short
  // of the 90th.
  Step(kFramesPerSecond * 89 - 1);
  EXPECT_EQ(p.currTime, 89);
  EXPECT_TRUE(p.isDoing);
  // Clears the 89 ticks so that the list below holds the finishing frame alone; that frame raises
  // no further tick.
  ForgetHeard();
  Step(1);
  EXPECT_EQ(HeardKeys(), (std::vector<std::string>{"UIEvent_ShowResearchTipsUI", "UIEvent_CloseResearchTime",
                                                   "UIEvent_CheckDoingPro"}));
  const auto* tips = std::any_cast<std::vector<std::any>>(&heard()[0].payload);
  ASSERT_TRUE(tips != nullptr && tips->size() == 4u);
  EXPECT_EQ(std::any_cast<bool>((*tips)[0]), false) << "the done popup, not the offer";
  EXPECT_FALSE((*tips)[1].has_value());
  EXPECT_EQ(std::any_cast<int>((*tips)[2]), kNameIndex);
  EXPECT_EQ(std::any_cast<int>((*tips)[3]), 0);
  EXPECT_FALSE(heard()[2].payload.has_value()) << "no project runs any more";
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.AddValue, 0.1f);
  EXPECT_FALSE(p.isDoing);
  EXPECT_EQ(p.currTime, 0);
  EXPECT_EQ(Quests().GetCurrDoingProject(), nullptr);
  EXPECT_FALSE(Quests().isStart);
  // The log covers all 90 seconds, so this also shows that the quest update ran just once, with
  // the project's type as its name.
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest"), std::vector<std::string>{"11, none, 1"});
  const DProjectPay saved = Saved(11);
  EXPECT_EQ(saved.Level, 1);
  EXPECT_FALSE(saved.isDoing);

  ForgetHeard();
  Step(kFramesPerSecond * 3);
  EXPECT_TRUE(heard().empty()) << "a finished project is not counted on";
}

struct FramesCase {
  const char* name;
  std::vector<double> frames;  ///< seconds of each frame
  int counted;
};

// The fractions 0.25, 0.5 and 0.125 are exact in binary, so four quarters make exactly 1.0 and
// show that reaching a second is enough. In {5.0, 0.5, 0.5} the stall counts one and drops 4.0,
// then the two halves count the second.
TEST_F(ResearchTimerTest, AtMostOneSecondCountsPerFrameAndTheRestIsDropped) {
  const std::vector<FramesCase> cases = {
      {"quarter-second frames", {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, 2},
      {"one long frame counts one second", {2.5}, 1},
      {"the rest of a frame is dropped", {0.6, 0.6, 0.6}, 1},
      {"a stall, then half-second frames", {5.0, 0.5, 0.5}, 2},
      {"whole seconds", {1.0, 1.0, 1.0}, 3},
      {"just short of a second", {0.5, 0.25, 0.125}, 0},
  };
  for (const FramesCase& c : cases) {
    // Reuses the same record in each case; Project puts its currTime back to 0.
    DProjectPay& p = Project(12, 100);
    // This is the manager's part of a second, not the project's count. Without the reset, the 0.6
    // left by the third case could run into the next one.
    Quests().currTime = 0;
    Quests().AddProjectItem(p);
    for (double seconds : c.frames) Frame(seconds);
    EXPECT_EQ(p.currTime, c.counted) << c.name;
  }
}

TEST_F(ResearchTimerTest, NothingCountsWhileTheSpeedUpOfferIsOpen) {
  DProjectPay& p = Project(11, 90);
  Quests().AddProjectItem(p);
  Quests().isUp = true;
  Step(kFramesPerSecond * 5);
  // One long frame must not slip a second past the pause either.
  Frame(3.0);
  EXPECT_EQ(p.currTime, 0);
  EXPECT_TRUE(heard().empty());
  // Only asks for the finish; the effects come with a counted second, and none is counted while
  // isUp is set.
  Quests().AddProjectItemTime();  // the speed-up taken while the offer is still open
  Step(kFramesPerSecond * 2);
  EXPECT_TRUE(p.isDoing) << "the speed-up waits for the offer to close as well";

  Quests().isUp = false;  // closed
  Step(kFramesPerSecond);
  EXPECT_FALSE(p.isDoing);
  EXPECT_EQ(p.Level, 1);
}

/// What a finish leaves: the keys raised in its frame, the quest update and the record.
struct Finish {
  std::vector<std::string> keys;
  std::vector<std::string> questCalls;
  int level = 0;
  int currTime = 0;
  bool running = false;
};

TEST_F(ResearchTimerTest, TheSpeedUpFinishesAtTheNextCountedSecondAsTimeWould) {
  const auto finishFrame = [this](DProjectPay& p) {
    Finish f;
    // Runs until the project ends, for at most 100 counted seconds, so a timer that never finishes
    // fails the checks instead of hanging. Both logs are emptied before each frame, which leaves
    // only what the finishing frame raised.
    for (int frame = 0; frame < kFramesPerSecond * 100 && p.isDoing; ++frame) {
      ForgetHeard();
      Calls::Clear();
      Step();
    }
    f.keys = HeardKeys();
    f.questCalls = Calls::Args("QuestMgr::UpdateInteractionQuest");
    f.level = p.Level;
    f.currTime = p.currTime;
    f.running = Quests().GetCurrDoingProject() != nullptr;
    return f;
  };

  DProjectPay& timed = Project(11, 2);
  Quests().AddProjectItem(timed);
  const Finish byTime = finishFrame(timed);
  EXPECT_EQ(Record().CommonResearchDic[11].Level, 1);

  // A fresh type starts at level 0 like the timed one, so the levels can be compared. Its 3600
  // seconds lie far beyond the loop's limit of 100, so only the speed-up can end it in time.
  DProjectPay& sped = Project(13, 3600);
  Quests().AddProjectItem(sped);
  Step(kFramesPerSecond);
  EXPECT_EQ(sped.currTime, 1);
  Quests().AddProjectItemTime();
  // Stops one frame short of the next count, so the first frame in finishFrame is the finishing
  // one.
  Step(kFramesPerSecond - 1);
  EXPECT_TRUE(sped.isDoing) << "finished only at the next counted second";
  const Finish byVideo = finishFrame(sped);
  EXPECT_EQ(byVideo.keys, byTime.keys);
  EXPECT_EQ(byVideo.questCalls, std::vector<std::string>{"13, none, 1"});
  EXPECT_EQ(byTime.questCalls, std::vector<std::string>{"11, none, 1"});
  EXPECT_EQ(byVideo.level, byTime.level);
  EXPECT_EQ(byVideo.currTime, 0);
  EXPECT_FALSE(byVideo.running);
  EXPECT_FALSE(byTime.running);
}

TEST_F(ResearchTimerTest, StoppingTheRunningProjectFreesTheTimerForTheNext) {
  DProjectPay& running = Project(11, 90);
  DProjectPay& other = Project(12, 90);
  // Project marks each record as running; this one must wait so that only one is.
  other.isDoing = false;
  Quests().AddProjectItem(running);
  Quests().SubProjectItem(other);
  EXPECT_EQ(Quests().GetCurrDoingProject(), &running) << "another project stops nothing";

  Quests().SubProjectItem(running);  // finished by video
  EXPECT_EQ(Quests().GetCurrDoingProject(), nullptr) << "a stopped project must not block the next start";
  EXPECT_FALSE(Quests().isStart);
  Step(kFramesPerSecond * 2);
  EXPECT_EQ(running.currTime, 0);

  Quests().AddProjectItem(other);
  Step(kFramesPerSecond);
  EXPECT_EQ(other.currTime, 1);
}

TEST_F(ResearchTimerTest, TheRestoreResumesTheSavedRunningProject) {
  // With no record marked as running, the restore still sets isStart but picks no project.
  Quests().ResumeDoingProject();
  EXPECT_TRUE(Quests().isStart);
  EXPECT_EQ(Quests().GetCurrDoingProject(), nullptr);
  Step(kFramesPerSecond * 2);
  EXPECT_TRUE(heard().empty()) << "nothing saved as running: nothing counts";

  Project(11, 30);
  Project(12, 90, 89);  // the later one runs: one project at a time
  Project(13, 600).isDoing = false;
  Quests().ResumeDoingProject();
  std::vector<bool> shown;
  // This cast throws on a payload that is not a bool. It works because no frame has run since the
  // restore, so no tick has been heard yet.
  for (const Heard& h : heard()) shown.push_back(std::any_cast<bool>(h.payload));
  // Type 11 lasts 30 s and gives false, type 12 lasts 90 s and gives true. Type 12 has only 1 s
  // left, so the full length decides, not the remainder.
  EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the timer offers a video from 60 s on";
  ASSERT_NE(Quests().GetCurrDoingProject(), nullptr);
  EXPECT_EQ(Quests().GetCurrDoingProject()->TypeIndex, 12);
  // The number is the time left, 90 - 89 = 1.
  EXPECT_TRUE(app::StatusLine().ends_with("| research 1")) << app::StatusLine();
  Step(kFramesPerSecond);
  EXPECT_EQ(Record().CommonResearchDic[12].Level, 1) << "the saved 89 of 90 s went on from where it was";
  EXPECT_TRUE(app::StatusLine().ends_with("| research -")) << app::StatusLine();
}

}  // namespace
