// The toolbar's font box as a user reads it: the caret's font name shown from its start, also
// when the name is wider than the box.

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/program/ShownProgramFixture.h"

namespace {

using ToolbarFontBox = testsupport::TShownProgramFixture;

constexpr int32_t kFontBox = 212100;

TEST_F(ToolbarFontBox, ShowsTheCaretsFontNameWholeFromItsStart) {
  TCommandBarComboBox* box = BandItem<TCommandBarComboBox>(kFontBox);
  ASSERT_NE(box, nullptr) << "the default bars show the box";
  ASSERT_NE(box->lineEdit(), nullptr) << "the font box takes typed names";
  for (const char* name : {"DejaVu Sans", "Liberation Sans", "Liberation Serif"}) {
    SCOPED_TRACE(name);
    // Chosen in the box, as a user picks a font, then shown again for the caret.
    box->setFocus();
    uitest::RunEventLoop(10);
    box->setEditText(QString::fromLatin1(name));
    Type(box->lineEdit(), Qt::Key_Return);
    Type(DocumentWindow(), Qt::Key_A);
    Refresh();
    ASSERT_EQ(box->currentText(), QString::fromLatin1(name));
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << "the name shows from its start";
  }
}

}  // namespace
