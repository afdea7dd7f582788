#include "commands/ToolbarDropDowns.h"

#include <QAction>
#include <QEventLoop>
#include <QFont>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "base/ColorManager.h"
#include "base/ColorPalette.h"
#include "base/FileList.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "base/ResourceMenus.h"
#include "base/TextFormat.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FileCommandHooks.h"
#include "commands/FontCommands.h"
#include "commands/MouseModes.h"
#include "commands/TableCommands.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "controls/CommandBarHooks.h"
#include "controls/InterfaceColors.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/ops/Paste.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kCommandInsertFile = 3620;
constexpr int32_t kCommandQuickTables = 15900;
constexpr int32_t kCommandEditQuickTables = 5260;
constexpr int32_t kCommandInsertQuickTable = 5200;
constexpr int32_t kDetectFormat = 7;
constexpr int kMaxMenuRows = 12;
// The menu's own frame inside the room the rows take.
constexpr int kMenuFrameRoom = 6;
constexpr int kQuickTableCaptionHeight = 30;
constexpr int kQuickTableBorder = 4;

struct TResourceMenu {
  int32_t command;
  std::string_view resource;
};
constexpr TResourceMenu kResourceMenus[] = {
    {100, "NEW"},           {120, "OPEN"},
    {200, "SAVEDOCAS"},     {300, "EMAIL"},
    {640, "SETTINGS"},      {850, "AUTOCORRECT"},
    {1260, "FAVORITES"},    {3360, "PASTEOPTIONS"},
    {3485, "ZORIDAVUROCOLLECTSDATA"},
    {3580, "SYMBOL"},       {3600, "INSPIC"},
    {3620, "INSFILE"},      {3740, "SELECT"},
    {4040, "CASE"},         {8127, "SPLITSETTINGS"},
    {9235, "SPACEBEFOREAFTER"},
    {15001, "PICLAYOUT"},   {15049, "REDUCEPICTUREQUALITY"},
    {15640, "SECTBREAK"},   {15670, "INSSECTBREAK"},
    {15810, "FMTPALEDIT"},  {15940, "INSERTTABLEITEM"},
    {15950, "TABLESELECT"}, {16170, "CELLALIGN"},
    {100000, "HELP"},       {101120, "WEB"},
};

bool HasVisibleItems(const QMenu& menu) {
  const QList<QAction*> items = menu.actions();
  return std::any_of(items.begin(), items.end(), [](const QAction* a) { return a->isVisible() && !a->isSeparator(); });
}

// An item that runs its own click instead of a command.
QAction* AddOwnItem(QMenu& menu, const QString& caption, std::function<void()> click) {
  QAction* item = menu.addAction(caption);
  item->setProperty(kOwnClickProperty, true);
  QObject::connect(item, &QAction::triggered, item, std::move(click));
  return item;
}

void AddBoldCommandItem(QMenu& menu, const QString& caption, int32_t command) {
  QAction* item = AddOwnItem(menu, caption, [command] { ExecuteCommand(command); });
  QFont font = item->font();
  font.setBold(true);
  item->setFont(font);
}

void InsertRecentFiles(QMenu& menu, const std::vector<std::filesystem::path>& files) {
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  for (const std::filesystem::path& file : files) {
    auto* item = new QAction(QString::fromStdString(EscapeMenuCaption(platform::Utf16ToUtf8(file.u16string()))), &menu);
    item->setProperty(kOwnClickProperty, true);
    QObject::connect(item, &QAction::triggered, item, [file] {
      if (TDoc* doc = CommandTargetDoc()) (void)InsertFile(*doc, file, kDetectFormat);
    });
    menu.insertAction(first, item);
  }
  if (!files.empty() && first != nullptr) menu.insertSeparator(first);
}

}  // namespace

TMenuColumns LayoutMenuColumns(int itemCount, const platform::TScreenRect& button, int itemHeight) {
  const platform::TScreenRect work = platform::WorkArea();
  const int room = std::max(work.top + work.height - (button.top + button.height), button.top);
  TMenuColumns layout;
  layout.rows = std::clamp((room - kMenuFrameRoom) / std::max(1, itemHeight), 1, kMaxMenuRows);
  const int items = std::max(1, itemCount);
  layout.columns = (items + layout.rows - 1) / layout.rows;
  layout.perColumn = (items + layout.columns - 1) / layout.columns;
  return layout;
}

void MarkColumnBreaks(QMenu& menu, const TMenuColumns& columns) {
  const QList<QAction*> items = menu.actions();
  for (qsizetype i = 0; i < items.size(); ++i)
    items[i]->setProperty(kColumnBreakProperty, i > 0 && i % columns.perColumn == 0);
}

bool OpensColorPalette(int32_t command) {
  return command == kCommandHighlightMode || command == kCommandFontColorMode ||
         command == kCommandUnderlineColorButton || command == kCommandCellShadingButton;
}

void ColorPalettePicked(int32_t command, uint32_t color) {
  TMouseTool& tool = MouseTool();
  const bool brush = tool.mode == TMouseMode::FormatBrush;
  const int32_t value = static_cast<int32_t>(color);
  if (command == kCommandCellShadingButton) return ExecuteVarCommand(kCommandCellShading, &value);
  if (brush) {
    TCharProps chars = tool.brushFormat.value_or(AllUnsetCharProps());
    if (command == kCommandUnderlineColorButton) {
      chars[cpUnderlineColor] = value;
      if (color != kColorAuto && (chars[cpUnderline] == kUnsetProp || chars[cpUnderline] == 0)) chars[cpUnderline] = 1;
    } else {
      chars[command == kCommandHighlightMode ? cpHighlight : cpColor] = value;
    }
    StoreFormatBrushChars(chars);
    SettleFormatBrushStyle();
    RefreshFormatBrushDisplay();
    return;
  }
  if (command == kCommandUnderlineColorButton) {
    ExecuteVarCommand(kCommandUnderlineColor, &value);
    TDoc* doc = CommandTargetDoc();
    if (doc != nullptr && doc->Selection().IsEmpty() && FormatsToCheck(kCommandUnderline).chars[cpUnderline] == 0) {
      const int32_t single = 1;
      ExecuteVarCommand(kCommandUnderlineStyle, &single);
    }
    return;
  }
  const bool highlight = command == kCommandHighlightMode;
  TGeneralOptions& options = GeneralOptions();
  (highlight ? options.highlightColor : options.fontColor) = value;
  ShellServices().InvalidateUserInterface();
  if (tool.mode != (highlight ? TMouseMode::Highlighter : TMouseMode::FontColor)) return ExecuteCommand(command);
  TDoc* doc = CommandTargetDoc();
  if (doc != nullptr && !doc->Selection().IsEmpty()) ExecuteCommand(highlight ? kCommandApplyHighlight : kCommandApplyFontColor);
}

const std::vector<int32_t>& UnderlineMenuStyles() {
  static const std::vector<int32_t> styles = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};
  return styles;
}

void FinishDropDownMenu(QMenu& menu, int32_t command) {
  if (HasVisibleItems(menu)) return;
  QAction* empty = menu.addAction(QString::fromUtf8(command == kCommandInsertFile ? "(No history)" : "(Empty)"));
  empty->setEnabled(false);
}

std::string_view DropDownMenuResource(int32_t command) {
  for (const TResourceMenu& entry : kResourceMenus)
    if (entry.command == command) return entry.resource;
  return {};
}

void TToolbarDropDowns::CreateMenus(QWidget* owner) {
  m_owner = owner;
  m_general = new QMenu(owner);
  m_underline = new QMenu(owner);
  m_quickTablesMenu = new QMenu(owner);
}

QMenu* TToolbarDropDowns::MenuFor(int32_t command) const {
  if (command == kCommandUnderline) return m_underline;
  if (command == kCommandQuickTables) return m_quickTablesMenu;
  return DropDownMenuResource(command).empty() ? nullptr : m_general.data();
}

bool TToolbarDropDowns::AnyShown() const {
  for (const QMenu* menu : {m_general.data(), m_underline.data(), m_quickTablesMenu.data()})
    if (menu != nullptr && menu->isVisible()) return true;
  return m_colorPalette != nullptr && m_colorPalette->isVisible();
}

void TToolbarDropDowns::ShowDropDownMenu(int32_t command, const platform::TScreenRect& button) {
  CurrentCommand = command;
  if (OpensColorPalette(command)) return ShowColorPalette(command, button);
  if (command == kCommandUnderline) return FillUnderlineMenu(button);
  if (command == kCommandQuickTables) return FillQuickTablesMenu(button);
  FillGeneralMenu(command);
}

void TToolbarDropDowns::FillGeneralMenu(int32_t command) {
  if (m_general == nullptr) return;
  QMenu& menu = *m_general;
  // Walks of the old items may still be queued: they go later.
  for (QAction* old : menu.actions()) {
    menu.removeAction(old);
    old->deleteLater();
  }
  const TFileList* inserted = FileCommandHooks().RecentList(TRecentList::InsertedFiles);
  const bool noHistory = command == kCommandInsertFile && (inserted == nullptr || inserted->Entries().empty());
  if (!noHistory) {
    (void)LoadMenuResource(&menu, DropDownMenuResource(command));
    if (command == kCommandInsertFile) InsertRecentFiles(menu, inserted->Entries());
    BindMenu(&menu, TMenuPlace::Popup);
    UpdateMenu(&menu);
    RemoveSpareSeparators(&menu);
  }
  FinishDropDownMenu(menu, command);
}

void TToolbarDropDowns::FillUnderlineMenu(const platform::TScreenRect& button) {
  if (m_underline == nullptr) return;
  QMenu& menu = *m_underline;
  for (QAction* old : menu.actions()) {
    menu.removeAction(old);
    old->deleteLater();
  }
  const int32_t current = FormatsToCheck(kCommandUnderline).chars[static_cast<size_t>(cpUnderline)];
  for (const int32_t style : UnderlineMenuStyles()) {
    QAction* item = AddOwnItem(menu, QString(), [style] { ExecuteVarCommand(kCommandUnderlineStyle, &style); });
    item->setData(style);
    item->setCheckable(true);
    item->setChecked(style == current);
  }
  MarkColumnBreaks(menu, LayoutMenuColumns(static_cast<int>(UnderlineMenuStyles().size()), button,
                                           menu.fontMetrics().height() + 6));
}

void TToolbarDropDowns::FillQuickTablesMenu(const platform::TScreenRect& button) {
  if (m_quickTablesMenu == nullptr) return;
  QMenu& menu = *m_quickTablesMenu;
  for (QAction* old : menu.actions()) {
    menu.removeAction(old);
    old->deleteLater();
  }
  m_quickTables.Refresh(QuickTablesFolder(), InterfaceColors().window, RenderQuickTable);
  const std::vector<std::filesystem::path>& files = m_quickTables.Files();
  if (files.empty()) {
    menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path file = files[i];
    QAction* item = AddOwnItem(menu, QString::fromStdString(platform::Utf16ToUtf8(file.stem().u16string())), [file] {
      const std::filesystem::path previous = std::exchange(QuickTableToInsert(), file);
      ExecuteCommand(kCommandInsertQuickTable);
      QuickTableToInsert() = previous;
    });
    item->setData(static_cast<int>(i));
  }
  AddBoldCommandItem(menu, QStringLiteral("Edit Quick Tables..."), kCommandEditQuickTables);
  const int itemHeight = kQuickTablePreviewHeight + kQuickTableCaptionHeight + kQuickTableBorder;
  TMenuColumns columns = LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, itemHeight);
  const int fittingColumns = std::max(1, platform::ScreenRect().width / kQuickTablePreviewWidth);
  if (columns.columns > fittingColumns) {
    // Too many to show: the last ones give way to "More...", which opens the editing.
    while (menu.actions().size() >= fittingColumns * columns.rows) {
      QAction* last = menu.actions().back();
      menu.removeAction(last);
      last->deleteLater();
    }
    AddBoldCommandItem(menu, QStringLiteral("More..."), kCommandEditQuickTables);
    columns = LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, itemHeight);
  }
  MarkColumnBreaks(menu, columns);
}

TColorPalForm* TToolbarDropDowns::ColorPalette() const { return m_colorPalette; }

void TToolbarDropDowns::ShowColorPalette(int32_t command, const platform::TScreenRect& button) {
  if (m_colorPalette == nullptr) {
    m_colorPalette = new TColorPalForm(m_owner);
    TColorPal& palette = m_colorPalette->Palette();
    palette.SpecialColor[0] = kColorAuto;
    palette.OnSelect = [this] {
      const uint32_t color = m_colorPalette->Palette().SelColor;
      m_colorPalette->hide();
      ColorPalettePicked(CurrentCommand, color);
    };
  }
  TColorPal& palette = m_colorPalette->Palette();
  const TCheckFormats formats = FormatsToCheck(command);
  const TColorPalette& colors = ColorManager().ActivePalette();
  const bool none = command == kCommandHighlightMode || command == kCommandCellShadingButton;
  palette.SpecialCaption[0] = none ? "(None)" : "Auto";
  palette.SpecialSwatch[0] = colors.PaintColor(none ? crPageBackground : crAutoText);
  palette.CommandId = command;
  TDoc* doc = CommandTargetDoc();
  switch (command) {
    case kCommandCellShadingButton:
      palette.SelColor = doc != nullptr ? SelectedCellsShading(*doc) : kPaletteNoColor;
      break;
    case kCommandUnderlineColorButton: {
      const int32_t underline = formats.chars[cpUnderlineColor];
      palette.SelColor = underline == kUnsetProp ? kColorAuto : static_cast<uint32_t>(underline);
      const int32_t font = formats.chars[cpColor];
      if (font != kUnsetProp && static_cast<uint32_t>(font) != kColorAuto) palette.SpecialSwatch[0] = static_cast<uint32_t>(font);
      break;
    }
    default: palette.SelColor = CommandBarHooks().ButtonColor(command);
  }
  palette.BuildButtons();
  m_colorPalette->Popup({button.left, button.top + button.height}, button.height);
  // The button waits for its palette, as for a menu.
  QEventLoop waiting;
  const QPointer<TColorPalForm> shown = m_colorPalette;
  QObject::connect(shown, &QObject::destroyed, &waiting, &QEventLoop::quit);
  while (shown != nullptr && shown->isVisible()) waiting.processEvents(QEventLoop::WaitForMoreEvents);
  ShellServices().InvalidateUserInterface();
  CommandBarHooks().ReturnFocusToDocument();
}
