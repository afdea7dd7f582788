/*
 * Types strokes into a hot-key box and checks its text, its key code and how often it reports a
 * change. Which keys start a chord is decided by a test function shared by all boxes, so a scope
 * object installs one before a box is used and puts the former one back. The last test turns codes
 * into text without a box.
 */
#include "platform/ui/HotKey.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/KeyCodes.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// The modifiers take the low byte, the key bits 8 to 15 and a chord's second key bits 16 to 23.
// Code(0, 0x74) is 0x7400, and a second key of 0 means no chord.
constexpr uint32_t Code(uint8_t modifiers, uint8_t key, uint8_t second = 0) {
  return modifiers | static_cast<uint32_t>(key) << 8 | static_cast<uint32_t>(second) << 16;
}

// Ctrl+K and Shift+Alt+K start chords, as the hot-key manager's table says.
class TChordPrefixes {
 public:
  TChordPrefixes() {
    // The whole code is compared, modifiers included, so Ctrl+Shift+K starts no chord here.
    m_previous = SetChordPrefixTest([](uint32_t code) { return code == Code(kCtrlBit, 'K') || code == Code(kShiftBit | kAltBit, 'K'); });
  }
  ~TChordPrefixes() { SetChordPrefixTest(m_previous); }

 private:
  TChordPrefixTest m_previous;
};

// One step of typing: a press or a release of a key with the modifiers held at that moment.
struct TStroke {
  bool press;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// The strokes to type into a fresh box and what it must hold after the last one. The code is 0 as
// long as no key is complete, even if the text already shows modifiers or half a chord.
struct TCase {
  const char* what;
  bool allowChords;
  std::vector<TStroke> strokes;
  std::string shown;
  uint32_t code;
  // Calls of OnChange over all strokes, not just the last.
  int changes;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

TEST(HotKeyEdit, KeysBecomeTheProgramsKeyCodes) {
  TChordPrefixes prefixes;
  // A chord counts two changes, one for its first key and one for the second. Modifiers held down
  // show in the text without a change, but letting them go without a key empties the box and
  // counts one.
  const TCase cases[] = {
      {"single key", true, {{true, Qt::Key_F5, kNone}}, "F5", Code(0, 0x74), 1},
      {"with modifiers", true,
       {{true, Qt::Key_Control, kCtrl}, {true, Qt::Key_Shift, kCtrlShift}, {true, Qt::Key_B, kCtrlShift}},
       "Ctrl+Shift+B", Code(kCtrlBit | kShiftBit, 'B'), 1},
      {"modifiers only", true, {{true, Qt::Key_Control, kCtrl}, {true, Qt::Key_Shift, kCtrlShift}}, "Ctrl+Shift+", 0, 0},
      {"modifiers let go", true, {{true, Qt::Key_Control, kCtrl}, {false, Qt::Key_Control, kNone}}, "None", 0, 1},
      {"key kept after release", true,
       {{true, Qt::Key_Control, kCtrl}, {true, Qt::Key_B, kCtrl}, {false, Qt::Key_B, kCtrl}, {false, Qt::Key_Control, kNone}},
       "Ctrl+B", Code(kCtrlBit, 'B'), 1},
      {"chord", true, {{true, Qt::Key_K, kCtrl}, {true, Qt::Key_Y, kNone}}, "Ctrl+K, Y", Code(kCtrlBit, 'K', 'Y'), 2},
      {"chord waiting", true, {{true, Qt::Key_K, kCtrl}}, "Ctrl+K, ", 0, 1},
      {"second key's modifiers ignored", true,
       {{true, Qt::Key_K, kCtrl}, {true, Qt::Key_Control, kCtrl}, {true, Qt::Key_Y, kCtrl}}, "Ctrl+K, Y",
       Code(kCtrlBit, 'K', 'Y'), 2},
      {"no chords in this box", false, {{true, Qt::Key_K, kCtrl}}, "Ctrl+K", Code(kCtrlBit, 'K'), 1},
      {"Esc empties", true, {{true, Qt::Key_F5, kNone}, {true, Qt::Key_Escape, kNone}}, "None", 0, 2},
      {"Caps Lock empties", true, {{true, Qt::Key_F5, kNone}, {true, Qt::Key_CapsLock, kNone}}, "None", 0, 2},
      {"Esc ends a chord", true, {{true, Qt::Key_K, kCtrl}, {true, Qt::Key_Escape, kNone}}, "None", 0, 2},
  };
  for (const TCase& c : cases) {
    THotKey box;
    box.AllowChords = c.allowChords;
    int changes = 0;
    box.OnChange = [&](THotKey&) { ++changes; };
    for (const TStroke& stroke : c.strokes) {
      if (stroke.press) {
        QTest::keyPress(&box, stroke.key, stroke.modifiers);
      } else {
        QTest::keyRelease(&box, stroke.key, stroke.modifiers);
      }
    }
    EXPECT_EQ(box.text().toStdString(), c.shown) << c.what;
    EXPECT_EQ(box.HotKey(), c.code) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
  }
}

TEST(HotKeyEdit, LeavingBetweenTheKeysOfAChordEmptiesTheBox) {
  TChordPrefixes prefixes;
  QWidget dialog;
  auto* box = new THotKey(&dialog);
  auto* next = new QLineEdit(&dialog);
  // This replaces the "None" that an empty box shows in the cases above.
  box->SetEmptyText("");
  box->SetHotKey(Code(kCtrlBit, 'B'));
  EXPECT_EQ(box->text(), "Ctrl+B");
  ASSERT_TRUE(uitest::ShowAndWait(&dialog));
  box->setFocus();
  // Counting starts after SetHotKey, so it covers only the typing and the loss of focus.
  int changes = 0;
  box->OnChange = [&](THotKey&) { ++changes; };
  QTest::keyClick(box, Qt::Key_K, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(box->text(), "Shift+Alt+K, ");
  // Losing the focus drops the half-typed chord and does not bring back the earlier Ctrl+B. That
  // is the second change, after the one for Shift+Alt+K.
  next->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(box->HotKey(), 0u);
  EXPECT_EQ(changes, 2);
}

TEST(HotKeyEdit, KeyCodeTextNamesBothKeysOfAChord) {
  EXPECT_EQ(KeyCodeText(0), "");
  EXPECT_EQ(KeyCodeText(Code(kCtrlBit | kShiftBit | kAltBit, 0x70)), "Ctrl+Shift+Alt+F1");
  EXPECT_EQ(KeyCodeText(Code(kCtrlBit, 'K', 'Y')), "Ctrl+K, Y");
}

}  // namespace
}  // namespace platform::ui
