// Sounds of the program's own events through its wiring: saving a selection and a safe copy
// sound, and a held Delete key sounds once at a time instead of piling its sound up.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "formats/SavingCommands.h"
#include "platform/ClockAudioDevice.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "shell/IdleWork.h"
#include "shell/SoundManager.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/SoundSchemeBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaveBytes.h"

namespace fs = std::filesystem;

namespace {

// The three rates must stay distinct, because Played tells the sounds apart by rate alone.
constexpr uint32_t kSelectionSavedRate = 6001;
constexpr uint32_t kSafeCopyRate = 6002;
constexpr uint32_t kDeleteRate = 6003;

// The program with a scheme whose sounds tell by their sample rate which one played, on a
// recording device whose sounds last until the test's clock moves.
class ProgramSoundsTest : public testsupport::TProgramFixture {
 protected:
  // The base set-up comes first, as it installs the wiring. The recording device and the test's
  // clock are in place before the scheme is loaded, so whatever plays afterwards goes to the
  // recording device and is timed by now.
  void SetUp() override {
    TProgramFixture::SetUp();
    // The test's name in the path keeps the folders of this fixture's tests apart.
    folder = testsupport::TempDir() / ("program-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto wave = [](uint32_t rate) { return testsupport::WaveBytes({1, 8, rate, 8000, false}); };
    const std::vector<testsupport::TSchemeSound> sounds = {
        {"SAVEDOC", wave(kSelectionSavedRate)}, {"AUTOSAVE", wave(kSafeCopyRate)}, {"DELETE", wave(kDeleteRate)}};
    const fs::path scheme = folder / "events.csn";
    const std::vector<uint8_t> bytes = testsupport::SoundSchemeBytes(sounds);
    // The stream is a temporary that closes at the end of this statement, so the whole scheme is
    // on disk before LoadScheme reads it.
    std::ofstream(scheme, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto recording = std::make_unique<platform::TClockAudioDevice>(platform::TClockDeviceKind::Recording);
    // The platform takes ownership of the device below; this plain pointer is kept for Played and
    // is valid only until TearDown puts the previous device back.
    device = recording.get();
    previousDevice = platform::SetAudioDevice(std::move(recording));
    // Starting from the current tick count, and not from zero, keeps time stamps noted during the
    // base set-up from lying in the future.
    now = platform::TickCount();
    previousTicks = platform::SetTickSource([this] { return now; });
    ASSERT_NE(SoundManager(), nullptr);
    SoundManager()->Settings().schemePath = scheme;
    SoundManager()->LoadScheme();
  }
  // Undoes SetUp in reverse: the sounds are unloaded while the recording device is still
  // installed, and the tick source goes back before the fixture dies, because its lambda reads now
  // through this. The scheme path is cleared since its folder is about to be removed.
  void TearDown() override {
    SoundManager()->Unload();
    SoundManager()->Settings().schemePath.clear();
    platform::SetTickSource(previousTicks);
    platform::SetAudioDevice(std::move(previousDevice));
    TProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  // Counts the buffers recorded since SetUp, finished ones included, so a test that expects a
  // second sound checks for 2 and not for 1 more.
  size_t Played(uint32_t rate) const {
    return static_cast<size_t>(std::count_if(device->Buffers().begin(), device->Buffers().end(),
                                             [rate](const auto& buffer) { return buffer->Format().samplesPerSecond == rate; }));
  }

  // Writes the text as a one-paragraph RTF file and opens it through the dispatcher. The file name
  // is fixed, so a second call in one test would overwrite the first document's file.
  TDoc& OpenDocument(const char* text) {
    const fs::path path = folder / "sounds.rtf";
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << text << "\\par}";
    EXPECT_TRUE(dispatcher->OpenPath(path));
    return *ActiveDocument();
  }

  fs::path folder;
  platform::TClockAudioDevice* device = nullptr;
  std::unique_ptr<platform::TAudioDevice> previousDevice;
  uint32_t now = 0;
  std::function<uint32_t()> previousTicks;
};

TEST_F(ProgramSoundsTest, SavingASelectionSoundsItsEvent) {
  TDoc& doc = OpenDocument("Hello world.");
  doc.Selection().SetRange(0, 0, 0, 5);
  platform::TScriptedPrompts prompts;
  platform::TPromptAnswer answer;
  // Stands for the Save dialog's answer: the choice and the path to write to.
  answer.choice = 0;
  answer.value = (folder / "Selection.rtf").string();
  prompts.Push(answer);
  ASSERT_EQ(SaveSelectionAs(doc), TSaveResult::Saved);
  EXPECT_EQ(Played(kSelectionSavedRate), 1u);
}

TEST_F(ProgramSoundsTest, SafeCopySoundsItsEvent) {
  TDoc& doc = OpenDocument("Hello world.");
  // A typed character marks the document as modified, giving the safe-copy round something to
  // save.
  QTest::keyClick(DocFormOf(doc)->Widget(), Qt::Key_X);
  ASSERT_TRUE(doc.IsModified());
  LoadSaveOptions().autoSaveMinutes = 1;
  // Ten minutes on the clock is well past the one-minute interval set above, so the round is due
  // at the next housekeeping.
  now += 10 * 60000;
  mainWindow->IdleWork()->RunHousekeeping();
  EXPECT_EQ(Played(kSafeCopyRate), 1u);
  LoadSaveOptions().autoSaveMinutes = 0;
}

TEST_F(ProgramSoundsTest, HeldDeleteSoundsOnceAtATime) {
  TDoc& doc = OpenDocument("Several characters to delete.");
  QWidget* window = DocFormOf(doc)->Widget();
  window->setFocus();
  // A key held down: key-downs without a release.
  for (int repeat = 0; repeat < 5; ++repeat) QTest::keyPress(window, Qt::Key_Delete);
  QTest::keyRelease(window, Qt::Key_Delete);
  // The text has 29 characters and five are deleted, which leaves 24; the expected 25 shows that
  // CharCount takes in one position beyond the text.
  ASSERT_EQ(doc.Par(0).CharCount(), 25) << "each key-down deleted a character";
  EXPECT_EQ(Played(kDeleteRate), 1u) << "the repeats wait for the sound before";
  // Once the sound has ended, the key sounds again.
  now += 5000;
  // Moving the clock is not enough by itself: events must run until the manager counts no playing
  // sound. The 200 rounds bound the wait, so a sound that does not end fails the check below
  // instead of hanging the test.
  for (int wait = 0; wait < 200 && SoundManager()->PlayingCount() > 0; ++wait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  QTest::keyClick(window, Qt::Key_Delete);
  EXPECT_EQ(Played(kDeleteRate), 2u);
}

}  // namespace
