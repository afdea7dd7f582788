#include "platform/ui/PointerSnap.h"

#include <QCursor>
#include <QWidget>

#include "platform/RegistryFile.h"

namespace platform::ui {

bool PointerSnapsToDefaultButton() {
  const TRegistryFile registry(TRegistryHive::CurrentUser);
  const std::optional<TRegValue> value = registry.ReadValue("Control Panel\\Mouse", "SnapToDefaultButton");
  if (!value) return false;
  // The desktop writes it as text; a number written by hand counts as well.
  return value->type == TRegValueType::DWord ? value->dword != 0 : value->text == "1";
}

bool SnapPointerToDefaultButton(const QWidget& button) {
  if (!button.isVisible() || !PointerSnapsToDefaultButton()) return false;
  QCursor::setPos(button.mapToGlobal(button.rect().center()));
  return true;
}

}  // namespace platform::ui
