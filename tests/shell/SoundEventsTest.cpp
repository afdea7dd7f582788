/*
 * Checks the lookup from event keywords to ids and the free functions that pass sound events on to
 * an installed player. A recording player stands in for the real one and notes which events were
 * played and which were guarded against repeats. The player, the suspension and the key-repeat
 * query are shared by the whole process, so each test has to undo what it sets.
 */
#include "shell/SoundEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TRecordingPlayer final : TEventPlayer {
  std::vector<int32_t> played, guarded;
  bool PlayEvent(int32_t eventId) override {
    played.push_back(eventId);
    return true;
  }
  void SetRepeatGuard(int32_t eventId) override { guarded.push_back(eventId); }
  bool HasEventSound(int32_t eventId) const override { return eventId == 12000; }
  bool IsTypingSoundEnabled() const override { return true; }
};

struct TInstalledPlayer {
  TRecordingPlayer player;
  // Members are initialised in order, so the player exists before its address is installed; the
  // destructor puts the former one back.
  TEventPlayer* previous = SetEventPlayer(&player);
  ~TInstalledPlayer() { SetEventPlayer(previous); }
};

TEST(SoundEventsTest, FindsEveryKeywordByBinarySearch) {
  struct TCase {
    const char* keyword;
    int32_t id;
  };
  // The rows written out of byte order (Zorida Vuro, word completion) are found like the others.
  const TCase cases[] = {
      {"TYPE_KEY_0", 12200}, {"TYPE_KEY_9", 12209}, {"TYPE_KEY_A", 12100}, {"WRITINGTARGET", 15000},
      {"ABOUT", 9000}, {"ZORIDAVURO_APPEND", 2380}, {"ZORIDAVURO_PASTE", 2420}, {"WORDCOMPLETION", 2190},
      {"TYPE_CAPSLOCK", 12420}, {"TYPE_CAPS_NUM_LOCK_WARNING", 12470}, {"START", 200}, {"EXIT", 220},
      {"type_key_0", -1}, {"", -1}, {"TYPE_KEY_", -1}, {"ZZZ", -1}, {"TYPE_KEY_0 ", -1},
  };
  // The match is exact: lower case, a bare prefix or a trailing blank gives -1.
  for (const TCase& c : cases) EXPECT_EQ(FindEventByKeyword(c.keyword), c.id) << c.keyword;
  EXPECT_EQ(EventKeywordCount(), 107);
}

TEST(SoundEventsTest, FireEventWithoutPlayerDoesNothingAndSuspensionSilences) {
  FireEvent(kEventStart);  // no player yet: nothing happens, nothing fails
  TInstalledPlayer installed;
  SuspendSounds();
  FireEvent(kEventStart);
  ResumeSounds();
  FireEvent(kEventExit);
  EXPECT_EQ(installed.player.played, std::vector<int32_t>{kEventExit});
}

TEST(SoundEventsTest, WithoutPlayerNothingSoundsAndTypingIsSilent) {
  EXPECT_FALSE(IsTypingSoundEnabled());
  EXPECT_FALSE(HasEventSound(12000));
  SetRepeatGuard(12100);  // nothing to guard, nothing fails
  TInstalledPlayer installed;
  EXPECT_TRUE(IsTypingSoundEnabled());
  EXPECT_TRUE(HasEventSound(12000));
  EXPECT_FALSE(HasEventSound(12100));
  SetRepeatGuard(12100);
  EXPECT_EQ(installed.player.guarded, std::vector<int32_t>{12100});
}

TEST(SoundEventsTest, HeldKeysAndAutosavesGuardTheirOwnSound) {
  TInstalledPlayer installed;
  // Static, so that the lambda can read it without a capture.
  static bool repeating = false;
  SetKeyRepeatingQuery([] { return repeating; });
  FireEvent(2300);
  repeating = true;
  FireEvent(2300);
  FireEvent(2000);  // not a repeatable key
  FireEvent(2065);
  SetKeyRepeatingQuery(nullptr);
  // The first 2300 came before the key repeated and 2000 is not repeatable, so four events play
  // but only two are guarded.
  EXPECT_EQ(installed.player.guarded, (std::vector<int32_t>{2300, 2065}));
  EXPECT_EQ(installed.player.played.size(), 4u);
}

}  // namespace
