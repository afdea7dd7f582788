// The keyboard goes back to the document when the user leaves a toolbar box with Esc or closes
// a toolbar colour palette, so that typing goes on where it was.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "controls/ColorPalForm.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

using ToolbarFocusReturn = testsupport::TShownProgramFixture;

constexpr int32_t kFontBox = 212100;
constexpr int32_t kStyleBox = 209050;
constexpr int32_t kHighlightButton = 704;
constexpr int32_t kFontColorButton = 705;

TColorPalForm* ShownPalette() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* palette = dynamic_cast<TColorPalForm*>(window); palette != nullptr && palette->isVisible()) return palette;
  return nullptr;
}

TEST_F(ToolbarFocusReturn, EscInAToolbarBoxGivesTheKeyboardBackToTheDocument) {
  for (const int32_t command : {kFontBox, kStyleBox}) {
    SCOPED_TRACE(command);
    TCommandBarComboBox* box = BandItem<TCommandBarComboBox>(command);
    ASSERT_NE(box, nullptr) << "the default bars show the box";
    box->setFocus();
    uitest::RunEventLoop(10);
    ASSERT_NE(QApplication::focusWidget(), DocumentWindow());
    Type(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), DocumentWindow());
  }
}

TEST_F(ToolbarFocusReturn, ClosingAToolbarColourPaletteGivesTheKeyboardBackToTheDocument) {
  for (const int32_t command : {kHighlightButton, kFontColorButton}) {
    SCOPED_TRACE(command);
    TCommandBarButton* arrow = BandItem<TCommandBarButton>(command, true);
    ASSERT_NE(arrow, nullptr) << "the default bars show the button's arrow";
    BandItem<TCommandBarComboBox>(kFontBox)->setFocus();
    uitest::RunEventLoop(10);
    // The palette runs until it closes: Esc closes it once it shows.
    QPointer<TColorPalForm> shown;
    QTimer::singleShot(100, [&shown] {
      shown = ShownPalette();
      if (shown) QTest::keyClick(shown, Qt::Key_Escape);
    });
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    uitest::RunEventLoop(20);
    ASSERT_NE(shown, nullptr) << "the arrow opened the colour palette";
    EXPECT_FALSE(shown->isVisible());
    // The activation comes back through the window system's events, late on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == DocumentWindow(); }, 10000))
        << "the keyboard is with " << QApplication::focusWidget();
  }
}

}  // namespace
