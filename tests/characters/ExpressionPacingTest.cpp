// The talk-bubble pacing: one game-wide slot for ambient lines, opening 10 s after
// start-up and after each line granted; fixed lines never paced.

#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/ExpressionMgr.h"
#include "data/talkNote.h"

namespace {

class ExpressionPacingTest : public CharactersFixture {
 protected:
  void SetUp() override {
    CharactersFixture::SetUp();
    lines[0].id = 1;
    lines[1].id = 2;
    ConfigMgr::Instance().TalkDic["1_4_6"] = {&lines[0]};
    ConfigMgr::Instance().TalkDic["2_2_16"] = {&lines[1]};
  }

  /// Until the slot has opened: 10 s after the launcher's start-up or after the last grant.
  void OpenSlot() {
    RunFor(ExpressionMgr::kSlotSeconds + 0.05);
    ASSERT_TRUE(ExpressionMgr::Instance().IsCanShow());
  }

  talkNote lines[2];
};

}  // namespace

TEST_F(ExpressionPacingTest, AmbientLinesShareOneSlotEveryTenSeconds) {
  ExpressionMgr& mgr = ExpressionMgr::Instance();
  struct Ask {
    const char* what;
    int who;               ///< which asker's flag
    int cond, obj, state;  ///< the code asked for
    double after;          ///< seconds run before asking
    bool granted;          ///< a row comes back
    bool openAfter;        ///< the slot is open after the ask
  };
  const Ask asks[] = {
      {"before the first 10 s", 0, 1, 4, 6, 5, false, false},
      {"the slot opens at 10 s: the first asker gets it", 0, 1, 4, 6, 5.05, true, false},
      {"a second asker in the same frame gets nothing", 1, 1, 4, 6, 0, false, false},
      {"10 s later the granted asker is skipped", 0, 1, 4, 6, 10.05, false, true},
      {"a code with no rows leaves the slot open", 1, 1, 4, 99, 0, false, true},
      {"the next asker takes the slot", 1, 1, 4, 6, 0, true, false},
      {"the skipped asker's flag was cleared: it may ask again", 0, 1, 4, 6, 10.05, true, false},
  };
  bool isTalk[2] = {false, false};
  for (const Ask& a : asks) {
    SCOPED_TRACE(a.what);
    if (a.after > 0) RunFor(a.after);
    const talkNote* row = mgr.ShowRandomExpression(a.cond, a.obj, a.state, isTalk[a.who]);
    EXPECT_EQ(row != nullptr, a.granted);
    if (row != nullptr) {
      EXPECT_EQ(row, &lines[0]);
    }
    EXPECT_EQ(mgr.IsCanShow(), a.openAfter);
  }
}

TEST_F(ExpressionPacingTest, FixedLinesIgnoreTheSlotAndLeaveItAsItWas) {
  ExpressionMgr& mgr = ExpressionMgr::Instance();
  EXPECT_FALSE(mgr.IsCanShow());
  EXPECT_EQ(mgr.ShowMustExpression(2, 2, 16), &lines[1]) << "shown while the slot is closed";
  EXPECT_EQ(mgr.ShowMustExpression(2, 3, 16), nullptr) << "a code with no rows";
  EXPECT_FALSE(mgr.IsCanShow());
  OpenSlot();
  EXPECT_EQ(mgr.ShowMustExpression(2, 2, 16), &lines[1]);
  EXPECT_TRUE(mgr.IsCanShow()) << "a fixed line does not take the slot";
}
