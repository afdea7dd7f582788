// A font or highlight colour hot key makes its colour the current one: the toolbar's colour
// button shows it under its icon, as after choosing it in the button's palette.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "commands/HotKeys.h"
#include "document/model/CaretAttributes.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

// A colour key with nothing selected switches its pen on: the program-wide mouse tool, which the
// next test's program would find still on.
class ColorHotKeyButton : public testsupport::TShownProgramFixture {
 protected:
  void TearDown() override {
    HotKeyManager().paramLists = savedKeys;
    MouseTool() = TMouseTool();
    TShownProgramFixture::TearDown();
  }
  const decltype(THotKeyManager::paramLists) savedKeys = HotKeyManager().paramLists;
};

// Windows colour values (0x00BBGGRR), as the hot keys carry them.
bool ShowsColor(QWidget& button, uint32_t color) {
  const QImage image = button.grab().toImage();
  const QColor wanted(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color >> 16 & 0xFF));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == wanted.rgb()) return true;
  return false;
}

TEST_F(ColorHotKeyButton, AColourHotKeyShowsItsColourOnTheToolbarButton) {
  struct TCase {
    const char* what;
    THotKeyParamKind kind;
    int32_t button;
    uint32_t color;
    Qt::Key key;
  };
  const TCase cases[] = {
      {"font colour", THotKeyParamKind::FontColor, 705, 0x00A05030, Qt::Key_Q},
      {"highlight", THotKeyParamKind::HighlightColor, 704, 0x0030C0A0, Qt::Key_J},
  };
  constexpr uint8_t kCtrlAltShift = 7;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    HotKeyManager().AddParamHotKey(c.kind, {.Text = {}, .Value = static_cast<int32_t>(c.color)},
                                   MakeHotKey(kCtrlAltShift, static_cast<uint8_t>(c.key)));
    TCommandBarButton* button = BandItem<TCommandBarButton>(c.button);
    ASSERT_NE(button, nullptr) << "the default bars show the button";
    ASSERT_FALSE(ShowsColor(*button, c.color));

    Type(DocumentWindow(), c.key, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    Refresh();
    EXPECT_TRUE(ShowsColor(*button, c.color));
  }
}

}  // namespace
