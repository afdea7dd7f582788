// The pointer goes to a default button only when the desktop's option says so.

#include "platform/ui/PointerSnap.h"

#include <QCursor>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/RegistryFile.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace platform::ui {
namespace {

TEST(PointerSnap, ThePointerGoesToTheButtonOnlyWithTheDesktopsOptionOn) {
  SetRegistryHivePath(TRegistryHive::CurrentUser, testsupport::TempDir() / "snap" / "user.reg");
  QWidget window;
  window.resize(200, 100);
  auto* button = new QPushButton(QStringLiteral("Go"), &window);
  button->setGeometry(100, 60, 80, 24);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  // Taken after the window is shown, as the global position depends on where the window ended up.
  // Within the window the centre is (139, 71).
  const QPoint centre = button->mapToGlobal(button->rect().center());
  struct TCase {
    const char* stored;  // none: the value is missing
    bool snaps;
  };
  // The missing value has to come first, since nothing in the loop removes the value once a later
  // pass has written it.
  for (const TCase& c : {TCase{nullptr, false}, TCase{"0", false}, TCase{"1", true}}) {
    {
      TRegistryFile hive(TRegistryHive::CurrentUser);
      if (c.stored) hive.WriteString("Control Panel\\Mouse", "SnapToDefaultButton", c.stored);
      ASSERT_TRUE(hive.Save());
    }
    // Each pass starts with the pointer away from the button, so finding it at the centre can only
    // come from this pass's call.
    QCursor::setPos(5, 5);
    EXPECT_EQ(SnapPointerToDefaultButton(*button), c.snaps) << (c.stored ? c.stored : "missing");
    EXPECT_EQ(QCursor::pos() == centre, c.snaps) << (c.stored ? c.stored : "missing");
  }
  button->hide();
  // The option is still "1" from the last pass, so the hidden button alone accounts for the
  // refusal.
  EXPECT_FALSE(SnapPointerToDefaultButton(*button)) << "a hidden button draws no pointer";
  SetRegistryHivePath(TRegistryHive::CurrentUser, {});
}

}  // namespace
}  // namespace platform::ui
