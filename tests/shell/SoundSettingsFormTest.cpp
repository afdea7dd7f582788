// The Sounds dialog: its model driven headlessly (playing disabled events, a custom sound that has
// gone, the typewriter box, Cancel, the status glyphs) and its form on the offscreen platform.
#include "shell/SoundSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "base/SettingsStorage.h"
#include "shell/SoundManager.h"
#include "tests/shell/SoundFixture.h"

namespace {

using testsupport::TaggedWave;
using testsupport::TSchemeSound;

// Drives the sound settings model, and in the last test its form, against a TSoundManager whose
// settings the tests also write and read directly. Scheme files and waves are written into the
// fixture's folder, and playback goes to its recording device. The sample rate of the newest
// buffer therefore tells which sound played: 6000 for SAVEDOC, 7000 plus the set number for
// typewriter keys, 9000 or 9999 for custom waves. Putting a path into schemePath does not by
// itself load the scheme, so tests that look at the loaded scheme call Refresh first.
class SoundSettingsFormTest : public testsupport::TSoundFixture {
 protected:
  void SetUp() override {
    TSoundFixture::SetUp();
    // Created after the base set-up, so the recording device, the test's clock and the user folder
    // are in place before the manager exists.
    manager = std::make_unique<TSoundManager>(m_store);
  }
  void TearDown() override {
    // The manager goes while the test's device and clock are still installed; the base then puts
    // the former ones back.
    manager.reset();
    TSoundFixture::TearDown();
  }
  // A scheme of the given typewriter sets (two keys each) with a sound for saving.
  std::filesystem::path Scheme(const std::string& name, int sets) {
    std::vector<TSchemeSound> sounds = {{"SAVEDOC", TaggedWave(6000)}};
    // The rate marks the set but not the key: both keys of set 3 carry 7003. With no sets only
    // SAVEDOC is written.
    for (int set = 1; set <= sets; ++set)
      for (int key = 1; key <= 2; ++key) sounds.push_back({TypewriterKeyKeyword(set, key), TaggedWave(7000 + set)});
    return WriteScheme(name, sounds);
  }
  // The row of an event id, or -1 when the list lacks it. Callers pass the result on unchecked, so
  // use ids the list holds.
  static int IndexOf(const TSoundSettingsModel& model, int32_t id) {
    for (size_t i = 0; i < model.Events().size(); ++i)
      if (model.Events()[i].eventId == id) return static_cast<int>(i);
    return -1;
  }

  // Declared before the manager that is built on it, so it is destroyed after it.
  TSettingsStorage m_store;
  std::unique_ptr<TSoundManager> manager;
};

TEST_F(SoundSettingsFormTest, ListsTheNamedEventsWithTheKeystrokeFirst) {
  TSoundSettingsModel model(*manager);
  // The same count is expected after DisableAll and in the form's list; adding a named event
  // changes all three.
  ASSERT_EQ(model.Events().size(), 67u);
  EXPECT_EQ(model.Events()[0].eventId, 12000);
  EXPECT_EQ(model.Events()[0].name, "Keystroke");
  EXPECT_EQ(model.Events()[1].name, "Program start");
  EXPECT_EQ(model.Events().back().name, "Writing target reached");
}

TEST_F(SoundSettingsFormTest, PlayHearsADisabledEventAndKeepsItDisabled) {
  manager->Settings().schemePath = Scheme("one.csn", 1);
  manager->Settings().SetDisabled(2060, true);
  TSoundSettingsModel model(*manager);
  model.Select(IndexOf(model, 2060));
  EXPECT_FALSE(model.eventEnabled);
  // Whether Play is offered depends on there being a sound, not on the event being enabled: 2060
  // is disabled but has the scheme's SAVEDOC sound.
  ASSERT_TRUE(model.playEnabled);
  model.Play();
  EXPECT_EQ(LastRate(), 6000u);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_TRUE(manager->Settings().IsDisabled(2060));
  // The keystroke plays as the letter "A" would.
  model.Select(0);
  model.Play();
  // 7000 plus set 1, the only set in this scheme.
  EXPECT_EQ(LastRate(), 7001u);
  // An event without a sound cannot be played.
  model.Select(IndexOf(model, 2040));
  EXPECT_FALSE(model.playEnabled);
}

TEST_F(SoundSettingsFormTest, CustomSoundThatHasGoneIsReportedOnPlay) {
  const std::filesystem::path wave = folder / "close.wav";
  testsupport::WriteBytes(wave, TaggedWave(9999));
  TSoundSettingsModel model(*manager);
  model.Select(IndexOf(model, 2040));
  model.SetCustomSound(wave);
  EXPECT_TRUE(model.customSoundEnabled);
  EXPECT_EQ(model.customSoundText, wave.u16string());
  model.Play();
  EXPECT_EQ(LastRate(), 9999u);
  std::filesystem::remove(wave);
  // The answer must be queued before Play, which asks during the call.
  prompts.PushChoice("OK");
  model.Play();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + wave.string() + "\".");
  model.ClearCustomSound();
  EXPECT_FALSE(model.customSoundEnabled);
  // No scheme is set here, so the custom wave was the only sound 2040 had.
  EXPECT_FALSE(model.playEnabled);
}

TEST_F(SoundSettingsFormTest, TypewriterBoxHasOneItemPerSetAndIsEnabledFromTwo) {
  struct TCase {
    int sets;  // -1: no scheme
    int chosen;
    std::vector<std::string> items;
    int index;
    bool enabled;
  };
  // Sets are chosen from 1 but the box counts from 0, so set 2 of 3 gives index 1. A choice past
  // the end falls back to the last set: 9 of 3 gives index 2, and 3 of 1 gives 0. Without a scheme
  // the box still shows one item.
  const TCase cases[] = {
      {-1, 0, {"Typewriter 1"}, 0, false},
      {1, 3, {"Typewriter 1"}, 0, false},
      {3, 2, {"Typewriter 1", "Typewriter 2", "Typewriter 3"}, 1, true},
      {3, 9, {"Typewriter 1", "Typewriter 2", "Typewriter 3"}, 2, true},
  };
  for (const TCase& c : cases) {
    manager->Settings().schemePath = c.sets < 0 ? std::filesystem::path() : Scheme("sets.csn", c.sets);
    manager->Settings().typewriterSet = c.chosen;
    TSoundSettingsModel model(*manager);
    model.Refresh();
    EXPECT_EQ(model.typewriterItems, c.items) << c.sets;
    EXPECT_EQ(model.typewriterIndex, c.index) << c.sets;
    EXPECT_EQ(model.typewriterEnabled, c.enabled) << c.sets;
    // The rounds with a scheme reuse the name sets.csn, so each round ends with nothing loaded and
    // the next cannot pass on the former scheme.
    manager->Unload();
  }
  // Choosing a set plays the selected event with it.
  manager->Settings().schemePath = Scheme("sets.csn", 3);
  TSoundSettingsModel model(*manager);
  model.Select(0);
  // Takes the box's index: 2 stores set 3, whose keys carry 7003.
  model.ChooseTypewriter(2);
  EXPECT_EQ(manager->Settings().typewriterSet, 3);
  EXPECT_EQ(LastRate(), 7003u);
}

TEST_F(SoundSettingsFormTest, CancelBringsTheFormerSchemeAndSettingsBack) {
  const std::filesystem::path former = Scheme("former.csn", 2);
  const std::filesystem::path other = Scheme("other.csn", 1);
  manager->Settings().schemePath = former;
  TSoundSettingsModel model(*manager);
  model.Refresh();
  EXPECT_EQ(model.schemeText, u"former.csn");
  model.SetScheme(other);
  EXPECT_EQ(model.schemeText, u"other.csn");
  // The two schemes differ in their number of sets, 2 and 1, which shows that the file itself was
  // loaded and not just its name taken over.
  EXPECT_EQ(manager->Scheme().TypewriterSets(), 1);
  model.DisableAll();
  EXPECT_EQ(manager->Settings().disabledEvents.size(), 67u);
  model.Cancel();
  EXPECT_EQ(manager->Settings().schemePath, former);
  EXPECT_TRUE(manager->Settings().disabledEvents.empty());
  // Cancel has to reload the former scheme as well as restore its path in the settings.
  EXPECT_EQ(manager->LoadedPath(), former);
  EXPECT_EQ(manager->Scheme().TypewriterSets(), 2);
}

TEST_F(SoundSettingsFormTest, GlyphsShowSoundAndStateOnlyWithASchemeLoaded) {
  const std::filesystem::path wave = folder / "open.wav";
  testsupport::WriteBytes(wave, TaggedWave(9000));
  manager->Settings().schemePath = Scheme("glyphs.csn", 1);
  manager->Settings().SetCustomSound(2020, wave);
  manager->Settings().SetCustomSound(2060, wave);  // over the scheme's sound
  TSoundSettingsModel model(*manager);
  EXPECT_EQ(model.GlyphOf(static_cast<size_t>(IndexOf(model, 2060))), TSoundEventGlyph::None) << "no scheme loaded yet";
  model.Refresh();
  struct TCase {
    int32_t event;
    bool disabled;
    TSoundEventGlyph glyph;
  };
  // An event with no sound shows a glyph only when disabled. For 2060, which has both kinds of
  // sound, the custom one decides the glyph.
  const TCase cases[] = {
      {2040, false, TSoundEventGlyph::None},          {2040, true, TSoundEventGlyph::NoSoundDisabled},
      {2020, false, TSoundEventGlyph::CustomEnabled}, {2020, true, TSoundEventGlyph::CustomDisabled},
      {2060, false, TSoundEventGlyph::CustomEnabled}, {2060, true, TSoundEventGlyph::CustomDisabled},
  };
  for (const TCase& c : cases) {
    manager->Settings().SetDisabled(c.event, c.disabled);
    EXPECT_EQ(model.GlyphOf(static_cast<size_t>(IndexOf(model, c.event))), c.glyph) << c.event << " " << c.disabled;
  }
  manager->Settings().RemoveCustomSound(2060);
  // The last case left 2060 disabled; with its custom sound gone too, the scheme's own sound shows
  // through.
  manager->Settings().SetDisabled(2060, false);
  EXPECT_EQ(model.GlyphOf(static_cast<size_t>(IndexOf(model, 2060))), TSoundEventGlyph::SchemeEnabled);
  manager->Settings().SetDisabled(2060, true);
  EXPECT_EQ(model.GlyphOf(static_cast<size_t>(IndexOf(model, 2060))), TSoundEventGlyph::SchemeDisabled);
  // Without the scheme only the custom sounds play.
  model.RemoveScheme();
  EXPECT_EQ(model.schemeText, u"(None)");
  EXPECT_FALSE(model.removeEnabled);
  // 2060 lost its custom sound above and now the scheme's, while 2020 still has open.wav.
  model.Select(IndexOf(model, 2060));
  EXPECT_FALSE(model.playEnabled);
  model.Select(IndexOf(model, 2020));
  EXPECT_TRUE(model.playEnabled);
}

TEST_F(SoundSettingsFormTest, EnabledBoxAndEnableAllEditTheDisabledList) {
  TSoundSettingsModel model(*manager);
  model.Select(IndexOf(model, 2000));
  EXPECT_TRUE(model.eventEnabled);
  model.SetEventEnabled(false);
  EXPECT_EQ(manager->Settings().disabledEvents, std::vector<int32_t>{2000});
  EXPECT_FALSE(model.eventEnabled);
  model.DisableAll();
  // 2000 was disabled first, yet the keystroke now leads, so DisableAll does not merely append the
  // remaining events.
  EXPECT_EQ(manager->Settings().disabledEvents.front(), 12000);
  model.EnableAll();
  EXPECT_TRUE(manager->Settings().disabledEvents.empty());
  EXPECT_TRUE(model.eventEnabled);
}

TEST_F(SoundSettingsFormTest, FormShowsTheModelAndPlaysOnDoubleClick) {
  manager->Settings().schemePath = Scheme("form.csn", 2);
  manager->Settings().SetDisabled(2060, true);
  TSoundSettingsForm form(*manager, nullptr);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QListWidget* list = form.EventLstBx();
  ASSERT_EQ(list->count(), 67);
  EXPECT_EQ(list->item(0)->text(), "Keystroke");
  // The typewriter box sits on the keystroke's row, inside the list.
  EXPECT_EQ(form.TWBox()->parentWidget(), list->viewport());
  EXPECT_TRUE(form.TWBox()->isVisible());
  // Both rectangles are in viewport coordinates because the box is a child of the viewport.
  EXPECT_TRUE(list->visualItemRect(list->item(0)).contains(form.TWBox()->geometry().center()));
  EXPECT_EQ(form.TWBox()->count(), 2);
  EXPECT_TRUE(form.TWBox()->isEnabled());
  // Scrolled away from the first row, the box hides.
  list->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.TWBox()->isVisible());
  list->scrollToTop();

  int row = 0;
  while (row < list->count() && list->item(row)->text() != "Saving a document") ++row;
  list->setCurrentRow(row);
  // The row must be in view, since the clicks below are sent to its place in the viewport.
  list->scrollToItem(list->item(row));
  QCoreApplication::processEvents();
  // As in the model, a disabled event is unchecked but can still be played.
  EXPECT_FALSE(form.EnableChkBx()->isChecked());
  EXPECT_TRUE(form.PlayBtn()->isEnabled());
  const QRect rect = list->visualItemRect(list->item(row));
  // A double click follows a click, as the list expects.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(LastRate(), 6000u);
  EXPECT_TRUE(prompts.Asked().empty());
}

}  // namespace
