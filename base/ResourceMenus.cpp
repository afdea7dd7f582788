/*
 * Builds Qt menus from a compact byte format, copies menu items, and assembles popup menus from
 * existing menus. LoadMenuData lets BuildLevel read the bytes, one recursive call for each
 * submenu, and then trims the shared submenus. Each item built from the bytes carries its command
 * number as the action's data, which the search and the popup's result rely on. One static slot
 * owns the list popup, so building the next one destroys the one before.
 */
#include "base/ResourceMenus.h"

#include <QAction>
#include <QMenu>
#include <QWidgetAction>
#include <memory>

#include "platform/ByteOrder.h"
#include "platform/HookSlot.h"
#include "resources/Resources.h"

namespace {

// Any lower lead byte is a caption's length, so a caption has at most 253 bytes.
constexpr uint8_t kOpenSubmenu = 254;
constexpr uint8_t kEndLevel = 255;

// Marks where a shared submenu ends, so that LoadMenuData can cut off what the data appended
// behind it.
struct TSharedItem {
  QAction* item;
  qsizetype keep;  // the sub-items it had after receiving the shared submenu
};

QMenu* SubmenuOf(QAction* item) {
  // The submenu belongs to the menu that holds the item.
  if (!item->menu()) item->setMenu(new QMenu(qobject_cast<QWidget*>(item->parent())));
  return item->menu();
}

QAction* NewItem(QMenu* menu, const QString& caption, int command) {
  auto* item = new QAction(caption, menu);
  item->setData(command);
  if (caption == QLatin1String("-")) {
    // A separator with a text is drawn as a titled section: the "-" would show beside the line.
    item->setText({});
    item->setSeparator(true);
  }
  menu->addAction(item);
  return item;
}

// Reads the entries of one level; `pos` ends after the level's 255 or at the end of the data.
void BuildLevel(QMenu* menu, std::span<const uint8_t> data, size_t& pos, std::vector<TSharedItem>& shared) {
  QAction* last = nullptr;
  while (pos < data.size()) {
    const uint8_t lead = data[pos++];
    if (lead == kEndLevel) return;
    if (lead == kOpenSubmenu) {
      if (!last) {
        // Sub-items without an item to hang on: they are read and dropped.
        QMenu scratch;
        BuildLevel(&scratch, data, pos, shared);
        continue;
      }
      BuildLevel(SubmenuOf(last), data, pos, shared);
      continue;
    }
    // Caption and command are checked together: a lead of 5 needs 9 more bytes. Moving pos to the
    // end also stops the outer levels, which test the same pos.
    if (data.size() - pos < static_cast<size_t>(lead) + 4) {
      pos = data.size();  // damaged: the building stops here
      return;
    }
    const QString caption = QString::fromUtf8(reinterpret_cast<const char*>(data.data() + pos), lead);
    pos += lead;
    const int command = platform::ReadI32LE(data.data() + pos);
    pos += 4;
    last = NewItem(menu, caption, command);
    if (command == kCmdPasteOptions || command == kCmdCellAlignment) {
      last->setText(QString::fromUtf8(command == kCmdPasteOptions ? "Pa&ste Options" : "Cell Alignment"));
      // Loaded before reading on, so that sub-items from a following 254 land behind the shared
      // ones and the count below separates the two.
      LoadMenuResourceInto(last, command == kCmdPasteOptions ? "PASTEOPTIONS" : "CELLALIGN");
      shared.push_back({last, last->menu()->actions().size()});
    }
  }
}

TRequiredHook<void(QMenu*)>& StateUpdater() {
  static TRequiredHook<void(QMenu*)> updater{"MenuStateUpdater"};
  return updater;
}
CORVANTA_REGISTER_HOOK_SLOT(StateUpdater);

std::unique_ptr<QMenu>& ListPopup() {
  static std::unique_ptr<QMenu> popup;
  return popup;
}

}  // namespace

// 0 stands for no item as well as for an item without a number.
int MenuItemCommand(const QAction* item) { return item ? item->data().toInt() : 0; }

bool LoadMenuData(QMenu* menu, std::span<const uint8_t> data) {
  std::vector<TSharedItem> shared;
  size_t pos = 0;
  BuildLevel(menu, data, pos, shared);
  bool dropped = false;
  for (const TSharedItem& entry : shared) {
    QMenu* submenu = entry.item->menu();
    QList<QAction*> items = submenu->actions();
    // The list is a copy, so removals do not shift the indexes: with keep 6 and 8 items, 6 and 7
    // go.
    for (qsizetype i = entry.keep; i < items.size(); ++i) {
      submenu->removeAction(items[i]);
      delete items[i];
      dropped = true;
    }
  }
  return dropped;
}

bool LoadMenuResource(QMenu* menu, std::string_view name) {
  return LoadMenuData(menu, FindResource(kMenuResourceType, name));
}

void LoadMenuResourceInto(QAction* item, std::string_view name) {
  QMenu scratch;
  LoadMenuResource(&scratch, name);
  QMenu* submenu = SubmenuOf(item);
  const QList<QAction*> existing = submenu->actions();
  // Inserting each item before this same one keeps their order ahead of the existing items; null
  // appends them.
  QAction* before = existing.isEmpty() ? nullptr : existing.front();
  for (QAction* moved : scratch.actions()) {
    scratch.removeAction(moved);
    // The scratch menu deletes its children when it ends, so items and their submenus need the new
    // parent by then. The window flags are passed along because setParent would otherwise reset
    // them and the submenu would stop being a popup.
    moved->setParent(submenu);
    if (moved->menu()) moved->menu()->setParent(submenu, moved->menu()->windowFlags());
    submenu->insertAction(before, moved);
  }
}

QAction* FindMenuItemByCommand(QMenu* menu, int command) {
  if (!menu) return nullptr;
  const QList<QAction*> items = menu->actions();
  // Goes from last to first, and into a submenu before testing its item, so of several items with
  // one command the last is found, and a sub-item before its parent.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (QAction* found = FindMenuItemByCommand((*it)->menu(), command)) return found;
    if (MenuItemCommand(*it) == command) return *it;
  }
  return nullptr;
}

QAction* CopyMenuItem(QMenu* menu, const QAction* source) {
  // A widget shown in a menu (a grid of picture items, a heading) is made anew for the copy from
  // the items it shows.
  if (qobject_cast<const QWidgetAction*>(source) != nullptr) return nullptr;
  // The state is copied once: later changes to the source do not show in the copy.
  auto* copy = new QAction(source->text(), menu);
  copy->setData(source->data());
  copy->setSeparator(source->isSeparator());
  copy->setCheckable(source->isCheckable());
  copy->setChecked(source->isChecked());
  copy->setEnabled(source->isEnabled());
  copy->setVisible(source->isVisible());
  copy->setIcon(source->icon());
  copy->setObjectName(source->objectName());
  // Choosing the copy does what choosing the source does.
  QObject::connect(copy, &QAction::triggered, source, &QAction::triggered);
  menu->addAction(copy);
  if (source->menu()) CopyMenuItems(SubmenuOf(copy), source->menu());
  return copy;
}

void CopyMenuItems(QMenu* menu, const QMenu* source) {
  for (const QAction* item : source->actions()) CopyMenuItem(menu, item);
}

void SetMenuStateUpdater(std::function<void(QMenu*)> updater) { StateUpdater() = std::move(updater); }

QMenu* BuildPopupMenuFromList(const std::vector<TPopupMenuEntry>& entries) {
  ListPopup() = std::make_unique<QMenu>();
  QMenu* popup = ListPopup().get();
  // Separators at the end are left out: menu, separator, menu, separator gives a count of 3.
  size_t count = entries.size();
  while (count > 0 && !entries[count - 1].source) --count;
  for (size_t i = 0; i < count; ++i) {
    const TPopupMenuEntry& entry = entries[i];
    if (!entry.source) {
      popup->addSeparator();
      continue;
    }
    // Has to run before the copying, or the copies would miss the state it sets on the source.
    if (entry.prepare) entry.prepare(entry.source);
    CopyMenuItems(popup, entry.source);
  }
  // Runs last, on the finished copies, so its changes override the copied state.
  if (StateUpdater()) StateUpdater()(popup);
  return popup;
}

int PopupMenuFromList(QPoint at, const std::vector<TPopupMenuEntry>& entries) {
  // Closing the popup without a choice gives a null action and so 0.
  return MenuItemCommand(BuildPopupMenuFromList(entries)->exec(at));
}

// Must run while the QApplication still exists, since Qt widgets may not outlive it and the static
// slot would otherwise hold the menu until static destruction.
void FreeListPopupMenu() { ListPopup().reset(); }
