#include "commands/CommandMenus.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "base/Folders.h"
#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHints.h"
#include "commands/EditCommands.h"
#include "base/FileList.h"
#include "commands/FileCommandHooks.h"
#include "commands/MenuAccelerators.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/SavingCommands.h"

namespace {

// Dynamic properties of bound items.
constexpr const char* kBoundProperty = "commandBound";
constexpr const char* kPlaceProperty = "menuPlace";

constexpr int32_t kCmdPaste = 3360;
constexpr int32_t kCmdPasteAsNewRows = 3381;
constexpr int32_t kCmdPasteAsNewColumns = 3382;
constexpr int32_t kCmdPasteCells = 3383;
constexpr int32_t kCmdUndo = 3840;
constexpr int32_t kCmdRedo = 3860;
constexpr int32_t kCmdSideBySide = 90400;
// The window list's document items carry no hot-key text.
constexpr int32_t kCmdFirstDocumentItem = 90105;
constexpr int32_t kCmdLastDocumentItem = 90113;

// Commands whose item shows checked while the command's check state is 1.
constexpr std::pair<int32_t, int32_t> kCheckedRanges[] = {
    {290, 291},   {700, 706},   {825, 825},   {828, 828},     {875, 875},     {1500, 1506},  {3485, 3486},
    {3670, 3672}, {3675, 3675}, {4534, 4535}, {5315, 5316},   {5800, 5803},   {6000, 6000},  {6020, 6020},
    {6060, 6060}, {6065, 6065}, {6070, 6072}, {6075, 6081},   {6100, 6100},   {6120, 6125},  {6131, 6135},
    {6140, 6141}, {6170, 6190}, {6420, 6479}, {6500, 6500},   {6505, 6507},   {6510, 6510},  {6520, 6528},
    {7000, 7000}, {7200, 7200}, {7300, 7300}, {7340, 7340},   {8100, 8102},   {8110, 8110},  {8120, 8120},
    {8125, 8125}, {8129, 8132}, {8139, 8142}, {9320, 9322},   {15088, 15088}, {15095, 15096}, {16100, 16100},
};

bool HasCheckState(int32_t id) {
  return std::any_of(std::begin(kCheckedRanges), std::end(kCheckedRanges),
                     [id](const auto& range) { return id >= range.first && id <= range.second; });
}

// The items that read "&Hide ..." outside the main menu never show checked there.
bool IsHideItem(int32_t id) { return id == 6060 || id == 6065 || id == 6080 || id == 6081 || id == 6100 || id == 6140; }

TMenuPlace PlaceOf(const QAction* item) {
  const QVariant place = item->property(kPlaceProperty);
  return place.isValid() ? static_cast<TMenuPlace>(place.toInt()) : TMenuPlace::Popup;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString DoubleAmpersands(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

QString WithHotKey(const QString& caption, int32_t id) {
  const std::string key = GetCommandHotKeyText(id);
  return key.empty() ? caption : caption + u'\t' + FromUtf8(key);
}

void SetDefault(QAction* item, bool isDefault) {
  QFont font = item->font();
  if (font.bold() == isDefault) return;
  font.setBold(isDefault);
  item->setFont(font);
}

// "&Undo" or "&Redo", followed by the operation's name while the command can run.
QString UndoRedoCaption(int32_t id, bool enabled) {
  QString caption = id == kCmdUndo ? QStringLiteral("&Undo") : QStringLiteral("&Redo");
  TDoc* doc = CommandTargetDoc();
  if (enabled && doc) {
    const TUndoHistory& history = doc->History();
    const int32_t index = id == kCmdUndo ? history.Cursor() : history.Cursor() + 1;
    if (index >= 0 && index < history.Count()) {
      const std::string_view name = UndoName(history.At(index).nameIndex);
      caption += u' ' + DoubleAmpersands(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
  }
  return WithHotKey(caption, id);
}

QString SideBySideCaption() {
  const TMenuUpdateHooks& hooks = MenuUpdateHooks();
  if (hooks.sideBySide && hooks.sideBySide()) return WithHotKey(QStringLiteral("Close Side by Side"), kCmdSideBySide);
  const std::vector<TDoc*> open = FileCommandHooks().OpenDocuments();
  TDoc* target = CommandTargetDoc();
  if (open.size() != 2 || !target) return WithHotKey(QStringLiteral("View Side by Side With ..."), kCmdSideBySide);
  const TDoc& other = *(open[0] == target ? open[1] : open[0]);
  const std::u16string name =
      hooks.documentCaption ? hooks.documentCaption(other) : other.fileName.filename().u16string();
  const QString caption = QStringLiteral("View Side by Side With \"%1\"")
                              .arg(DoubleAmpersands(QString::fromStdU16String(name)));
  return WithHotKey(caption, kCmdSideBySide);
}

// "Pic&ture" for one, "Pic&tures (%d)" for more.
QString CountedCaption(const char* one, const char* many, int32_t count) {
  return count > 1 ? QString::fromUtf8(many).arg(count) : QString::fromUtf8(one);
}

int32_t SelectedPictureCount(uint8_t kindBits) {
  TDoc* doc = CommandTargetDoc();
  return doc ? CountSelectedPictures(*doc, nullptr, nullptr, kindBits) : 0;
}

void UpdateOwnState(QAction* item, int32_t id) {
  TCommandManager& manager = CommandManager();
  const bool enabled = manager.IsEnabled(id);
  item->setEnabled(enabled);
  const bool mainMenu = PlaceOf(item) == TMenuPlace::MainMenu;
  bool visible = item->isVisible();
  QString caption = item->text();

  if (HasCheckState(id)) {
    const bool checked = manager.GetCheckState(id) == 1 && (mainMenu || !IsHideItem(id));
    item->setCheckable(true);
    item->setChecked(checked);
  }
  if (id >= 6133 && id <= 6135) visible = enabled;
  if (id == 5800 || id == 5200) SetDefault(item, true);

  if (IsMenuMarker(id)) visible = false;
  const bool pruning = (ShellServices().FlagsDOff() & kFlagsDOffDropMissingRecent) != 0;
  switch (id) {
    case kCmdToggleOverwrite:
      item->setCheckable(true);
      item->setChecked(!EditCommandState().overwrite);
      break;
    case 340:
    case 345:
    case 351: visible = !pruning; break;
    case 349:
    case 350:
    case 150315:
    case 150320: {
      const TFileList* pictures = FileCommandHooks().RecentList(TRecentList::InsertedPictures);
      visible = pictures && !pictures->Entries().empty() && (id != 349 || !pruning);
      break;
    }
    case 660:
      caption = PortableMode ? QStringLiteral("Install as Non-Portable...") : QStringLiteral("Install as Portable...");
      break;
    case kCmdPaste: caption = WithHotKey(FromUtf8(PasteCommandCaption(DefaultPasteCommand())), kCmdPaste); break;
    case kCmdUndo:
    case kCmdRedo: caption = UndoRedoCaption(id, enabled); break;
    case 6400: caption = manager.GetCheckState(id) == 1 ? QStringLiteral("&Hide") : QStringLiteral("&Show"); break;
    case 15000: SetDefault(item, enabled && !mainMenu); break;
    case kCmdSideBySide: caption = SideBySideCaption(); break;
    case 150200: caption = CountedCaption("Pic&ture", "Pic&tures (%1)", SelectedPictureCount(pkInline)); break;
    case 150201:
      caption = CountedCaption("Horizon&tal Line", "Horizon&tal Lines (%1)", SelectedPictureCount(pkHorizontalRule));
      break;
    case 150205: visible = manager.IsEnabled(15050); break;
    case 150310:
    case 150311: visible = manager.IsEnabled(15650); break;
    default: break;
  }
  if (id >= 1000 && id <= 1099) {
    SetDefault(item, !mainMenu && id == 1000 + static_cast<int32_t>(SavingOptions().defaultFormat));
  }
  if (id >= kCmdPasteAsNewRows && id <= kCmdPasteAsNewRows + 3) {
    visible = enabled;
    SetDefault(item, id == DefaultPasteCommand());
  }
  if ((id >= 15050 && id <= 15057) || id == 15089) visible = enabled;

  item->setVisible(visible);
  if (caption != item->text()) item->setText(caption);
}

void BindItem(QAction* item, TMenuPlace place) {
  if (QMenu* submenu = item->menu()) {
    const QList<QAction*> children = submenu->actions();
    for (auto child = children.rbegin(); child != children.rend(); ++child) BindItem(*child, place);
  }
  const int32_t id = MenuItemCommand(item);
  if (id == 0) return;
  item->setProperty(kPlaceProperty, static_cast<int>(place));
  if (!item->property(kOwnClickProperty).toBool() && !item->property(kBoundProperty).toBool()) {
    QObject::connect(item, &QAction::triggered, item, [item] { MenuItemClick(item); });
    item->setProperty(kBoundProperty, true);
  }
  QString caption = item->text();
  if (const qsizetype tab = caption.indexOf(u'\t'); tab >= 0) caption.truncate(tab);
  if (id < kCmdFirstDocumentItem || id > kCmdLastDocumentItem) caption = WithHotKey(caption, id);
  if (caption != item->text()) item->setText(caption);
}

QList<QAction*> TopLevelItems(QWidget* menu) { return menu ? menu->actions() : QList<QAction*>(); }

}  // namespace

bool IsMenuMarker(int32_t id) {
  return id == 1250 || id == 1251 || id == 1300 || id == 1301 || id == 90300 || id == 90301;
}

TMenuUpdateHooks& MenuUpdateHooks() {
  static TMenuUpdateHooks hooks;
  return hooks;
}

void BindMenu(QWidget* menu, TMenuPlace place) {
  const QList<QAction*> items = TopLevelItems(menu);
  for (auto item = items.rbegin(); item != items.rend(); ++item) BindItem(*item, place);
}

void BindPopupMenu(QMenu* menu) {
  BindMenu(menu, TMenuPlace::Popup);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateMenu(menu); });
}

void UpdateCommandMenuItem(QAction* item) {
  if (QMenu* submenu = item->menu()) {
    for (QAction* child : submenu->actions()) UpdateCommandMenuItem(child);
  }
  if (const int32_t id = MenuItemCommand(item); id != 0) UpdateOwnState(item, id);
}

void UpdateMenu(QWidget* menu) {
  const QList<QAction*> items = TopLevelItems(menu);
  for (QAction* item : items) UpdateCommandMenuItem(item);
  // The first top-level item always keeps its letter.
  for (qsizetype i = items.size() - 1; i >= 1; --i) RepairMenuAccelerator(items[i], items);
}

void MenuItemClick(QAction* sender) {
  const bool fromPopup = PlaceOf(sender) == TMenuPlace::Popup;
  if (fromPopup) ProgramStateFlags |= kStateCommandFromPopupMenu;
  ExecuteCommand(MenuItemCommand(sender));
  if (fromPopup) ProgramStateFlags &= ~kStateCommandFromPopupMenu;
}

void RemoveSpareSeparators(QMenu* submenu) {
  const auto isHiddenMarker = [](const QAction* item) { return IsMenuMarker(MenuItemCommand(item)) && !item->isVisible(); };
  for (qsizetype i = submenu->actions().size() - 1; i >= 0; --i) {
    const QList<QAction*> items = submenu->actions();
    if (i >= items.size() || !items[i]->isSeparator()) continue;
    const bool onlyMarkersBefore = std::all_of(items.begin(), items.begin() + i, isHiddenMarker);
    const bool onlyMarkersAfter = std::all_of(items.begin() + i + 1, items.end(), isHiddenMarker);
    bool afterSeparator = false;
    for (qsizetype j = i - 1; j >= 0; --j) {
      if (IsMenuMarker(MenuItemCommand(items[j]))) continue;
      afterSeparator = items[j]->isSeparator();
      break;
    }
    if (onlyMarkersBefore || onlyMarkersAfter || afterSeparator) {
      submenu->removeAction(items[i]);
      delete items[i];
    }
  }
}

int32_t DefaultPasteCommand() {
  TCommandManager& manager = CommandManager();
  if (!manager.IsEnabled(kCmdPasteCells)) return kCmdPaste;
  const uint8_t shape = manager.clipboardTableShape;
  if (shape == 1 && manager.IsEnabled(kCmdPasteAsNewColumns)) return kCmdPasteAsNewColumns;
  TDoc* doc = CommandTargetDoc();
  const bool caretInTable = doc && !HasSelection(*doc) && IsTablePar(*doc, doc->caret.paragraph);
  if ((shape != 2 && shape != 3) || caretInTable) return kCmdPasteCells;
  return kCmdPasteAsNewRows;
}

std::string PasteCommandCaption(int32_t id) {
  switch (id) {
    case 3200: return "&Delete";
    case 3340: return "&Copy";
    case kCmdPasteAsNewRows: return "Paste As New Rows";
    case kCmdPasteAsNewColumns: return "Paste As New Columns";
    case kCmdPasteCells: return "Paste Cells";
    case 3420: return "C&ut";
    default: return "&Paste";
  }
}

void InstallCommandMenus() { SetMenuStateUpdater([](QMenu* popup) { UpdateMenu(popup); }); }
