/*
 * Drives a level text field with simulated keys and clipboard pastes, and checks its text, caret,
 * scrolling and beeps. The fixture holds the field and counts beeps and change calls, so a test
 * can tell a refused key from one that edited. Placeholders are low character codes within the
 * text, code 0 standing for the first level.
 */
#include "dialogs/LevelTextEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>

#include "platform/SystemBeep.h"
#include "platform/ui/Caret.h"
#include "tests/support/TestClipboard.h"

namespace {

class LevelTextEditTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetBeepListener([this](int) { ++beeps; });
    // Code 0 is shown as "1", code 1 as "2" and so on, so placeholders get a look without a list
    // behind the field.
    field.SetDescribe([](char16_t code) { return TLevelTextEdit::TPlaceholderLook{0xC0C0C0, std::u16string(1, u'1' + code)}; });
    field.SetOnChange([this] { ++changes; });
    field.resize(150, field.height());
  }
  // The listener captures the fixture, so it is removed before the fixture is destroyed.
  void TearDown() override { platform::SetBeepListener(nullptr); }

  // The test clipboard keeps one byte per character.
  void Paste(const std::string& text) {
    testsupport::TInstalledTestClipboard installed;
    installed.clipboard.items = {{platform::kMimeUnicodeText, std::vector<uint8_t>(text.begin(), text.end())}};
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
  }

  TLevelTextEdit field;
  int beeps = 0;
  int changes = 0;
};

}  // namespace

TEST_F(LevelTextEditTest, AFullTextRefusesTypingWithABeepAndPastingAddsNothing) {
  const std::u16string full(TLevelTextEdit::kMaxLength, u'x');
  field.SetText(full, 10);
  QTest::keyClicks(&field, "a");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(field.Text(), full);
  Paste("yz");
  EXPECT_EQ(field.Text(), full);
  // A text one short of full takes one pasted character.
  field.SetText(full.substr(1), 0);
  Paste("yz");
  EXPECT_EQ(field.Text(), u"y" + full.substr(1));
}

TEST_F(LevelTextEditTest, PastingStopsAtTheFirstControlCharacter) {
  // The explicit length keeps the leading zero character, which would otherwise end the literal at
  // once.
  field.SetText(std::u16string(u"\0.", 2), 0);
  Paste("ab\tcd");
  EXPECT_EQ(field.Text(), std::u16string(u"ab\0.", 4));
  EXPECT_EQ(field.Caret(), 2u);
  // The whole paste counts as one change, and SetText reports none.
  EXPECT_EQ(changes, 1);
}

TEST_F(LevelTextEditTest, KeysEditAroundTheCaretAndRefuseAtTheEnds) {
  field.SetText(std::u16string(u"(\0)", 3), 1);
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.Text(), std::u16string(u"\0)", 2));
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(beeps, 1) << "nothing before the caret";
  QTest::keyClick(&field, Qt::Key_End);
  QTest::keyClick(&field, Qt::Key_Delete);
  EXPECT_EQ(beeps, 2) << "nothing after the caret";
  // Left from the end puts the caret before the ")", so the "]" lands between the placeholder and
  // it.
  QTest::keyClick(&field, Qt::Key_Left);
  QTest::keyClicks(&field, "]");
  EXPECT_EQ(field.Text(), std::u16string(u"\0])", 3));
  // Only the first Backspace and the typed "]" changed the text.
  EXPECT_EQ(changes, 2);
}

TEST_F(LevelTextEditTest, EndAndHomeScrollANarrowFieldToTheCaret) {
  field.resize(40, field.height());
  field.show();
  field.setFocus();
  QApplication::setActiveWindow(&field);
  QApplication::processEvents();
  field.SetText(u"Section one of the list", 0);
  EXPECT_EQ(field.FirstShown(), 0u);
  QTest::keyClick(&field, Qt::Key_End);
  EXPECT_EQ(field.Caret(), field.Text().size());
  EXPECT_GT(field.FirstShown(), 0u) << "scrolled to show the last character";
  ASSERT_EQ(platform::ui::CaretOwner(), &field) << "the focused field holds the caret";
  const platform::TRect caret = platform::ui::CaretRect();
  EXPECT_LE(caret.right, field.width()) << "the caret is within the field";
  EXPECT_GT(caret.left, 3);
  QTest::keyClick(&field, Qt::Key_Home);
  EXPECT_EQ(field.FirstShown(), 0u);
  EXPECT_EQ(field.Caret(), 0u);
  EXPECT_EQ(platform::ui::CaretRect().left, 3);
}
