/*
 * Drives TSoundManager with generated scheme files, a recording audio device and scripted answers.
 * Each generated wave has its own sample rate, so the rate of the newest buffer tells which sound
 * was played, and the number of buffers tells whether one was played at all. Time stands still
 * until a test moves the fixture's clock; it then waits for the playing count to reach 0, because
 * sounds end through queued calls. Some tests go through FireEvent or the global manager instead
 * of a local one, and those have to put the global state back.
 */
#include "shell/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "shell/VendorSite.h"
#include "tests/shell/SoundFixture.h"
#include "tests/support/HttpTestServer.h"

namespace {

using testsupport::TaggedWave;
using testsupport::TSchemeSound;

class SoundManagerTest : public testsupport::TSoundFixture {
 protected:
  // A manager on a null store with the scheme at the path.
  std::unique_ptr<TSoundManager> Manager(const std::filesystem::path& scheme = {}) {
    // Only the path is set here. The scheme is read by LoadScheme or, when a test does not call
    // that, by the first PlayEvent.
    auto manager = std::make_unique<TSoundManager>(m_store);
    manager->Settings().schemePath = scheme;
    return manager;
  }
  TSettingsStorage m_store;
};

// Typewriter sets: set 1 of 40 keys (key k at 8000 + k Hz) with space, return and bell; set 2
// of 2 keys (at 9001 and 9002 Hz).
std::vector<TSchemeSound> TypewriterSounds() {
  // What is left out matters as much as what is there: set 2 has neither return nor bell, which
  // the tests use for the case without a sound. SAVEDOC adds one ordinary event, 2060, beside the
  // typewriter keys.
  std::vector<TSchemeSound> sounds;
  for (int key = 1; key <= 40; ++key) sounds.push_back({TypewriterKeyKeyword(1, key), TaggedWave(8000 + key)});
  sounds.push_back({"TW_1_SPACE", TaggedWave(7001)});
  sounds.push_back({"TW_1_RET", TaggedWave(7002)});
  sounds.push_back({"TW_1_BELL", TaggedWave(7003)});
  sounds.push_back({"TW_2_KEY_01", TaggedWave(9001)});
  sounds.push_back({"TW_2_KEY_02", TaggedWave(9002)});
  sounds.push_back({"TW_2_SPACE", TaggedWave(9100)});
  sounds.push_back({"SAVEDOC", TaggedWave(6000)});
  return sounds;
}

TEST_F(SoundManagerTest, SchemeFromTheWriterLoadsWithItsTypewriterSets) {
  const auto manager = Manager(WriteScheme("typing.csn", TypewriterSounds()));
  manager->LoadScheme();
  ASSERT_TRUE(manager->Loaded());
  EXPECT_EQ(manager->Scheme().TypewriterSets(), 2);
  EXPECT_EQ(manager->Scheme().KeysOfSet(1), 40);
  EXPECT_EQ(manager->Scheme().KeysOfSet(2), 2);
  EXPECT_TRUE(manager->SchemeHasEvent(2060));
  EXPECT_FALSE(manager->SchemeHasEvent(2040));
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(SoundManagerTest, TypewriterSoundsFollowTheSetAndTheCharacter) {
  struct TCase {
    int32_t set;
    char16_t ch;
    int32_t event;
    uint32_t rate;
  };
  const TCase cases[] = {
      {1, u'A', 12000, 8026},  // 65 modulo 40 is 25, plus 1
      {0, u'A', 12000, 8026},  // set 0 reads as 1
      {1, u'(', 12000, 8001},  // 40 modulo 40
      {1, u' ', 12000, 7001},  // the set's space
      {1, u'x', 12400, 7002},  {1, u'x', 12500, 7003},
      {3, u'A', 12000, 9002},  // set 3 of a scheme of two is set 2: 65 modulo 2 is 1, plus 1
      {2, u' ', 12000, 9100},
      {2, u'x', 12400, 0},     // set 2 has no return sound and the scheme none for the event
  };
  const auto manager = Manager(WriteScheme("typing.csn", TypewriterSounds()));
  for (const TCase& c : cases) {
    // Set and character are looked up when the event is played, so one manager can serve every
    // case.
    manager->Settings().typewriterSet = c.set;
    manager->SetLastTypedChar(c.ch);
    const size_t before = BufferCount();
    EXPECT_EQ(manager->PlayEvent(c.event), c.rate != 0) << c.set << " " << static_cast<int>(c.ch);
    // The rate is read only if a buffer was added. Otherwise LastRate would still give the sound
    // of the case before, and a silent event would look as if it had played.
    EXPECT_EQ(BufferCount() > before ? LastRate() : 0u, c.rate) << c.set << " " << static_cast<int>(c.ch);
    // A wave of 800 bytes at about 8000 bytes a second lasts a tenth of a second, so moving the
    // clock by 1000 is ample. The wait that follows lets the event loop deliver the end of the
    // sound.
    now += 1000;  // each sound ends before the next
    EXPECT_TRUE(testsupport::WaitUntil([&] { return manager->PlayingCount() == 0; }));
  }
}

TEST_F(SoundManagerTest, SixSoundsAtOnceButTheExemptEventsStillStart) {
  std::vector<TSchemeSound> sounds;
  for (const char* keyword : {"SAVEDOC", "AUTOSAVE", "MISSPELLEDWORD", "WORDCOMPLETION", "AUTOCORRECT", "TYPE_ENDOFLINE_WARNING"})
    sounds.push_back({keyword, TaggedWave(8000, 16000)});
  const auto manager = Manager(WriteScheme("many.csn", sounds));
  // Each wave holds 16000 bytes at 8000 a second, two seconds of sound, and the clock does not
  // move. All six are therefore still playing when the seventh is refused.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(manager->PlayEvent(2060)) << i;
  EXPECT_FALSE(manager->PlayEvent(2060)) << "a seventh sound";
  for (const int32_t exempt : {2065, 2180, 2190, 2200, 12500}) EXPECT_TRUE(manager->PlayEvent(exempt)) << exempt;
  // The six ordinary sounds plus the five exempt ones, which start although the limit is already
  // reached.
  EXPECT_EQ(manager->PlayingCount(), 11u);
  EXPECT_FALSE(manager->PlayEvent(2060)) << "exempt sounds do not free a place";
  // Once they have played, places are free again.
  now += 3000;
  EXPECT_TRUE(testsupport::WaitUntil([&] { return manager->PlayingCount() == 0; }));
  EXPECT_TRUE(manager->PlayEvent(2060));
}

TEST_F(SoundManagerTest, CustomSoundOfTheKeystrokeServesEveryKeyAndTheClickTheDoubleClick) {
  const std::filesystem::path key = folder / "key.wav";
  const std::filesystem::path click = folder / "click.wav";
  testsupport::WriteBytes(key, TaggedWave(11111));
  testsupport::WriteBytes(click, TaggedWave(12121));
  // There is no scheme here, so whatever is heard comes from the two custom files.
  const auto manager = Manager();
  manager->Settings().SetCustomSound(12000, key);
  manager->Settings().SetCustomSound(13000, click);
  struct TCase {
    int32_t event;
    uint32_t rate;
  };
  for (const TCase& c : {TCase{12000, 11111}, TCase{12100, 11111}, TCase{12125, 11111}, TCase{12209, 11111}, TCase{12300, 11111},
                         TCase{12400, 11111}, TCase{13100, 12121}, TCase{12500, 0}, TCase{2060, 0}}) {
    const size_t before = BufferCount();
    // The answer is false even when the custom file is played, so only the buffer count and the
    // rate show that there was a sound.
    EXPECT_FALSE(manager->PlayEvent(c.event)) << "a custom sound answers false: " << c.event;
    EXPECT_EQ(BufferCount() > before ? LastRate() : 0u, c.rate) << c.event;
    EXPECT_EQ(manager->HasEventSound(c.event), c.rate != 0) << c.event;
    now += 1000;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return manager->PlayingCount() == 0; }));
  }
  // A file that has gone plays nothing.
  std::filesystem::remove(key);
  // The settings still name key.wav. The missing file must lead to no new buffer, not to an error.
  const size_t before = BufferCount();
  EXPECT_FALSE(manager->PlayEvent(12100));
  EXPECT_EQ(BufferCount(), before);
}

TEST_F(SoundManagerTest, SuspendedOrDisabledNothingSounds) {
  const auto manager = Manager(WriteScheme("typing.csn", TypewriterSounds()));
  // PlayEvent is called on the manager directly, not through FireEvent, so this shows that the
  // manager itself respects the suspension. Event 1000 would ring a bell otherwise, which is why
  // the beeps are checked too.
  SuspendSounds();
  EXPECT_FALSE(manager->PlayEvent(2060));
  EXPECT_FALSE(manager->PlayEvent(1000));
  ResumeSounds();
  EXPECT_EQ(BufferCount(), 0u);
  EXPECT_TRUE(beeps.empty());
  // The scheme does hold a sound for 2060, so only the disabled entry can silence it.
  manager->Settings().SetDisabled(2060, true);
  EXPECT_FALSE(manager->PlayEvent(2060));
  EXPECT_FALSE(manager->HasEventSound(2060));
  manager->Settings().SetDisabled(12000, true);
  EXPECT_FALSE(manager->IsTypingSoundEnabled());
  EXPECT_EQ(BufferCount(), 0u);
}

TEST_F(SoundManagerTest, MessageEventsWithoutASoundRingTheBellOfTheirKind) {
  const auto manager = Manager();
  // The first four events ring 0x30, 0x10, 0x40 and 0x20 in this order, and 2060 rings nothing.
  // The answer is false throughout, since a bell does not count as a sound played.
  for (const int32_t event : {1000, 1001, 1002, 1003, 2060}) EXPECT_FALSE(manager->PlayEvent(event));
  EXPECT_EQ(beeps, (std::vector<int>{0x30, 0x10, 0x40, 0x20}));
}

TEST_F(SoundManagerTest, HeldDeletePlaysOneSoundAtATime) {
  std::vector<TSchemeSound> sounds = {{"DELETE", TaggedWave(8000, 4000)}};
  auto manager = Manager(WriteScheme("delete.csn", sounds));
  // The check for held keys sits behind FireEvent, so the manager has to be the installed player.
  TEventPlayer* previous = SetEventPlayer(manager.get());
  static bool held = false;
  SetKeyRepeatingQuery([] { return held; });
  held = true;
  // The clock stands still, so the first sound is still playing while the other four arrive, and
  // they are dropped: five events, one buffer.
  for (int repeat = 0; repeat < 5; ++repeat) FireEvent(2300);
  EXPECT_EQ(BufferCount(), 1u) << "repeats of a held key wait for the sound before";
  // The sound has played: the next repeat sounds again.
  now += 1000;
  EXPECT_TRUE(testsupport::WaitUntil([&] { return manager->PlayingCount() == 0; }));
  FireEvent(2300);
  EXPECT_EQ(BufferCount(), 2u);
  // Separate presses stack.
  held = false;
  // The sound started just before is still playing, yet a press of its own gets a new buffer. Only
  // repeats have to wait.
  FireEvent(2300);
  EXPECT_EQ(BufferCount(), 3u);
  SetKeyRepeatingQuery(nullptr);
  // The manager is destroyed when the test ends, so it must not stay behind as the installed
  // player.
  SetEventPlayer(previous);
}

TEST_F(SoundManagerTest, DamagedSchemeAsksAndNoForgetsIt) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool readerMessage;  // the plug-in reader refused the file before the question
  };
  // This starts as a valid scheme with one sound. The byte changed below is at index 32, the last
  // of a four-byte size, and 0x7F there claims more than two billion bytes. The list of elements
  // can still be read; only the sound in it is broken, so the reader gives no message of its own.
  std::vector<uint8_t> damagedSound = testsupport::SoundSchemeBytes({{"SAVEDOC", TaggedWave(8000)}});
  // Signature, "NAME" (14 bytes), the "SOUND" header (11): the high byte of its "EVENT"'s size.
  damagedSound[4 + 14 + 11 + 3] = 0x7F;
  const TCase cases[] = {
      {"another signature", {1, 2, 3, 4, 0, 0, 0, 0}, true},
      {"a broken element list", {0x04, 0x4C, 0xE5, 0xAF, 0xFF, 0xFF, 0, 0, 0}, true},
      {"a broken sound", damagedSound, false},
  };
  for (const TCase& c : cases) {
    for (const char* answer : {"Yes", "No"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + answer);
      const std::filesystem::path path = folder / "damaged.csn";
      testsupport::WriteBytes(path, c.bytes);
      const auto manager = Manager(path);
      // Answers are used up in the order they are queued, so the OK for the reader's message must
      // come before the answer to the question.
      if (c.readerMessage) prompts.PushChoice("OK");
      prompts.PushChoice(answer);
      // The list of questions grows over all the cases, so each case counts from where it started.
      const size_t asked = prompts.Asked().size();
      EXPECT_FALSE(manager->PlayEvent(2060));
      ASSERT_EQ(prompts.Asked().size(), asked + (c.readerMessage ? 2 : 1));
      if (c.readerMessage) {
        EXPECT_EQ(prompts.Asked()[asked].text, "File \"" + path.string() + "\" is not a valid data plugin.");
      }
      EXPECT_EQ(prompts.Asked().back().text,
                "File \"" + path.string() + "\" is corrupted, or is not a valid data plugin.\nDo you wish to retain this "
                "data plugin and make another attempt later?");
      // "No" clears the path, so the file is not tried again; "Yes" keeps it for a later attempt.
      EXPECT_EQ(manager->Settings().schemePath.empty(), std::string(answer) == "No");
      EXPECT_TRUE(manager->Loaded()) << "an empty scheme stands in";
      EXPECT_EQ(manager->Scheme().TypewriterSets(), 0);
    }
  }
  // A missing scheme: the reader cannot open it.
  const auto manager = Manager(folder / "missing.csn");
  prompts.PushChoice("OK");
  prompts.PushChoice("No");
  manager->LoadScheme();
  // Two prompts were shown: the reader's message is the last but one, the question whether to keep
  // the scheme is the last.
  EXPECT_EQ(prompts.Asked().at(prompts.Asked().size() - 2).text, "Cannot open file \"" + (folder / "missing.csn").string() + "\".");
  EXPECT_TRUE(manager->Settings().schemePath.empty());
}

TEST_F(SoundManagerTest, SamplesThatInflateBeyondTheLimitOrAreDamagedPlayNothing) {
  std::vector<uint8_t> huge = testsupport::WaveBytes({1, 8, 8000, 0, false});
  // The wave starts without sound data and is filled up to exactly one byte above the limit. 0x80
  // is the middle value, silence, in 8-bit sound.
  huge.resize(kLargestSoundSample + 1, 0x80);
  std::vector<TSchemeSound> sounds = {{"SAVEDOC", huge}, {"OPENDOC", TaggedWave(8000)}, {"CLOSEDOC", {}, false}};
  std::vector<uint8_t> bytes = testsupport::SoundSchemeBytes(sounds);
  const auto manager = Manager(WriteScheme("huge.csn", sounds));
  EXPECT_FALSE(manager->PlayEvent(2060));
  EXPECT_FALSE(manager->PlayEvent(2040)) << "a sample without WAVE has no event";
  // The sound beside the oversized one still plays, so one bad sample does not spoil the scheme,
  // and no question is asked about it.
  EXPECT_TRUE(manager->PlayEvent(2020));
  EXPECT_EQ(BufferCount(), 1u);
  EXPECT_TRUE(prompts.Asked().empty());

  // A packed stream cut short.
  std::vector<TSchemeSound> cut = {{"SAVEDOC", TaggedWave(8000, 40000)}};
  std::vector<uint8_t> cutBytes = testsupport::SoundSchemeBytes(cut);
  // The wave is packed a second time only to learn its packed length; half that many bytes are
  // then overwritten at the end of the file.
  const std::vector<uint8_t> packed = testsupport::Deflate(cut[0].wave);
  // Zero the tail of the packed stream, keeping every length as it was.
  std::fill(cutBytes.end() - static_cast<std::ptrdiff_t>(packed.size() / 2), cutBytes.end(), 0);
  testsupport::WriteBytes(folder / "cut.csn", cutBytes);
  const auto cutManager = Manager(folder / "cut.csn");
  EXPECT_FALSE(cutManager->PlayEvent(2060));
  // The count is still the one from the first manager, so the cut sample never reached the device.
  EXPECT_EQ(BufferCount(), 1u);
}

TEST_F(SoundManagerTest, SettingsKeysRoundTrip) {
  const std::filesystem::path ini = folder / "Corvanta.ini";
  TSoundSettings settings;
  settings.schemePath = UserFolder / "Standard.csn";
  settings.typewriterSet = 3;
  settings.disabledEvents = {2060, 12000, 200};
  settings.customSounds = {{folder / "a.wav", 12000}, {UserFolder / "Sounds" / "b.wav", 2040}};
  {
    TIniFile file(ini, TIniFileMode::Write);
    settings.Save(file);
    const std::string& text = file.OutputText();
    // Paths inside the user folder are written with a leading % in its place, and list entries are
    // numbered from 0, with a sound's file under Wav and the same number.
    for (const char* line : {"[Sounds\\General Settings]", "SoundScheme=%Standard.csn", "TW=3", "[Sounds\\Disabled Events]",
                             "0=2060", "2=200", "[Sounds\\Overrides]", "0=12000", "1=2040", "Wav1=%Sounds/b.wav"})
      EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ASSERT_TRUE(file.Save());
  }
  TIniFile read(ini, TIniFileMode::Read);
  TSoundSettings loaded;
  loaded.Load(read);
  EXPECT_EQ(loaded, settings);

  // Set 1 is not written; reading stops at the first gap; a pair without a file is dropped.
  TSoundSettings one;
  // Leaving out set 1 loses nothing: a missing TW loads as 0, and set 0 plays as set 1.
  one.typewriterSet = 1;
  TIniFile writer(folder / "one.ini", TIniFileMode::Write);
  one.Save(writer);
  EXPECT_EQ(writer.OutputText().find("TW="), std::string::npos);
  std::ofstream(folder / "gaps.ini") << (
                             "[Sounds\\Disabled Events]\n0=5\n1=-1\n2=7\n[Sounds\\Overrides]\n0=12000\nWav0=\n1=2060\nWav1=/x.wav\n");
  TIniFile gaps(folder / "gaps.ini", TIniFileMode::Read);
  TSoundSettings partial;
  partial.Load(gaps);
  // Entry 1 holds -1, which ends the list, so the 7 after it is never read.
  EXPECT_EQ(partial.disabledEvents, std::vector<int32_t>{5});
  // The empty Wav0 drops only its own pair; reading goes on to the next one.
  EXPECT_EQ(partial.customSounds, (std::vector<TCustomSound>{{"/x.wav", 2060}}));
  EXPECT_EQ(partial.typewriterSet, 0);
}

TEST_F(SoundManagerTest, StandardSchemeIsOfferedFromTheVendorSiteOnly) {
  // The offer works on the global manager, so this test creates that one and must free it at the
  // end.
  CreateSoundManager(m_store);
  // No vendor site in the build: no question, nothing fetched.
  const TVendorSite previous = SetVendorSite({});
  OfferStandardSoundScheme();
  EXPECT_TRUE(prompts.Asked().empty());

  testsupport::THttpTestServer server;
  const std::vector<uint8_t> scheme = testsupport::SoundSchemeBytes(TypewriterSounds());
  server.SetResource(std::string(scheme.begin(), scheme.end()), "\"v1\"");
  SetVendorSite({"http", server.Host()});
  // An event is disabled beforehand to show that installing the scheme clears the list, while the
  // answer "No" fetches nothing.
  SoundManager()->Settings().disabledEvents = {2060};
  prompts.PushChoice("No");
  OfferStandardSoundScheme();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Would you like to download and install the \"Standard\" sound scheme with sounds of multiple typewriters?");
  EXPECT_TRUE(server.Requests().empty());

  prompts.PushChoice("Yes");
  OfferStandardSoundScheme();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET /download/sounds/Standard.csn ", 0), 0u) << server.Requests()[0];
  EXPECT_TRUE(std::filesystem::exists(UserFolder / "Standard.csn"));
  // The setting holds the bare file name, although the file itself lies in the user folder.
  EXPECT_EQ(SoundManager()->Settings().schemePath, "Standard.csn");
  EXPECT_TRUE(SoundManager()->Settings().disabledEvents.empty());
  EXPECT_EQ(SoundManager()->Scheme().TypewriterSets(), 2);

  // Once there, it is not offered again.
  OfferStandardSoundScheme();
  // Two in all, one for "No" and one for "Yes": the third offer asked nothing.
  EXPECT_EQ(prompts.Asked().size(), 2u);
  SetVendorSite(previous);
  FreeSoundManager();
}

}  // namespace
