// The keyboard goes back to the document when the user confirms a toolbar box with Enter or a
// choice from its list, leaves it with Esc or closes a toolbar colour palette, so that typing
// goes on where it was.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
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
constexpr int32_t kSizeBox = 212200;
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

// The document's text without paragraph marks.
std::string TextOf(const TDoc& doc) {
  std::string text;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    std::u16string par;
    doc.Par(p).BuildText(par);
    if (!par.empty()) par.pop_back();
    text += std::string(par.begin(), par.end());
  }
  return text;
}

TEST_F(ToolbarFocusReturn, EnterInAToolbarBoxGivesTheKeyboardBackToTheDocument) {
  struct TCase {
    int32_t command;
    const char* typed;
  };
  for (const TCase c : {TCase{kStyleBox, "Heading 2"}, TCase{kFontBox, "Liberation Mono"}, TCase{kSizeBox, "20"}}) {
    SCOPED_TRACE(c.typed);
    TCommandBarComboBox* box = BandItem<TCommandBarComboBox>(c.command);
    ASSERT_NE(box, nullptr) << "the default bars show the box";
    box->setFocus();
    uitest::RunEventLoop(10);
    box->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    int confirmed = 0;
    box->OnConfirm = [&confirmed, confirm = box->OnConfirm](platform::ui::TComboBox& b) { ++confirmed; confirm(b); };
    Type(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(QApplication::focusWidget(), DocumentWindow());
    const std::string before = TextOf(*doc);
    QTest::keyClicks(QApplication::focusWidget(), "next");
    uitest::RunEventLoop(10);
    EXPECT_EQ(TextOf(*doc), before + "next") << "the typed word went to the document";
    EXPECT_NE(box->Text(), c.typed + std::string("next"));
  }
}

TEST_F(ToolbarFocusReturn, AChoiceFromAToolbarBoxsListGivesTheKeyboardBackToTheDocument) {
  TCommandBarComboBox* box = BandItem<TCommandBarComboBox>(kSizeBox);
  ASSERT_NE(box, nullptr) << "the default bars show the box";
  box->setFocus();
  uitest::RunEventLoop(10);
  box->DropDown();
  uitest::RunEventLoop(20);
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible());
  int confirmed = 0;
  box->OnConfirm = [&confirmed, confirm = box->OnConfirm](platform::ui::TComboBox& b) { ++confirmed; confirm(b); };
  Type(list, Qt::Key_Down);
  Type(list, Qt::Key_Return);
  uitest::RunEventLoop(20);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(QApplication::focusWidget(), DocumentWindow());
}

TEST_F(ToolbarFocusReturn, ClosingAToolbarColourPaletteGivesTheKeyboardBackToTheDocument) {
  for (const int32_t command : {kHighlightButton, kFontColorButton}) {
    SCOPED_TRACE(command);
    TCommandBarButton* arrow = BandItem<TCommandBarButton>(command, true);
    ASSERT_NE(arrow, nullptr) << "the default bars show the button's arrow";
    BandItem<TCommandBarComboBox>(kFontBox)->setFocus();
    uitest::RunEventLoop(10);
    // The palette runs until it closes: Esc closes it once it shows, which may take long on a
    // loaded machine.
    QPointer<TColorPalForm> shown;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&shown, &watch] {
      shown = ShownPalette();
      if (!shown) return;
      watch.stop();
      // A user's key comes after the window system's events of the showing (the test platform
      // activates every window it shows), which a loaded machine may still hold.
      QCoreApplication::processEvents();
      QTest::keyClick(shown, Qt::Key_Escape);
    });
    watch.start();
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    watch.stop();
    uitest::RunEventLoop(20);
    ASSERT_NE(shown, nullptr) << "the arrow opened the colour palette";
    EXPECT_FALSE(shown->isVisible());
    // The activation comes back through the window system's events, late on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == DocumentWindow(); }, 10000))
        << "the keyboard is with " << QApplication::focusWidget();
  }
}

}  // namespace
