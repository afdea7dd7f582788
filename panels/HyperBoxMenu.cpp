/*
 * Hangs a popup menu on a box; the box is its Qt parent and so deletes it.
 */
#include "panels/HyperBoxMenu.h"

#include <QMenu>

#include "base/ResourceMenus.h"
#include "commands/CommandMenus.h"
#include "controls/HyperBox.h"

void AttachHyperBoxMenu(THyperBox& box) {
  auto* menu = new QMenu(&box);
  LoadMenuResource(menu, "HYPERBOX");
  BindPopupMenu(menu);
  box.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&box, &QWidget::customContextMenuRequested, menu, [&box, menu](const QPoint& point) {
    // Set before the popup opens, so the owner stands when a command is chosen.
    SetHyperBoxMenuOwner(&box);
    menu->popup(box.mapToGlobal(point));
  });
}
