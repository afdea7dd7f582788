#include "commands/ToolbarDropDowns.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

#include "base/FileList.h"
#include "base/ResourceMenus.h"
#include "base/TextFormat.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FileCommandHooks.h"
#include "commands/FontCommands.h"
#include "controls/InterfaceColors.h"
#include "document/model/Document.h"
#include "document/ops/Paste.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/GalleryPopup.h"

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

// The underline style drawn under a short sample line.
constexpr int kUnderlineSampleWidth = 64;
constexpr int kUnderlineSampleHeight = 16;

QPixmap UnderlineSample(int32_t style) {
  QPixmap sample(kUnderlineSampleWidth, kUnderlineSampleHeight);
  sample.fill(Qt::white);
  if (style == 0) return sample;
  QPainter painter(&sample);
  // Styles 16 and up (and 6) are the thick forms of the low four bits' pattern.
  const int pattern = style & 15;
  const bool thick = style == 6 || (style & 16) != 0;
  QPen pen(Qt::black, thick ? 3 : 1);
  switch (pattern) {
    case 4: pen.setStyle(Qt::DotLine); break;
    case 7: pen.setStyle((style & 32) != 0 ? Qt::CustomDashLine : Qt::DashLine); break;
    case 9: pen.setStyle(Qt::DashDotLine); break;
    case 10: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  if (pen.style() == Qt::CustomDashLine) pen.setDashPattern({6, 3});
  painter.setPen(pen);
  const int y = kUnderlineSampleHeight / 2;
  const bool wave = pattern == 11;
  const bool twice = pattern == 3 || style == 43;
  for (int line = 0; line < (twice ? 2 : 1); ++line) {
    const int at = y + line * 4 - (twice ? 2 : 0);
    if (!wave) {
      if (style == 2) {
        // Words only: the spaces stay bare.
        painter.drawLine(2, at, 26, at);
        painter.drawLine(36, at, kUnderlineSampleWidth - 2, at);
      } else {
        painter.drawLine(2, at, kUnderlineSampleWidth - 2, at);
      }
      continue;
    }
    for (int x = 2; x < kUnderlineSampleWidth - 4; x += 4)
      painter.drawLine(x, at + ((x / 4) % 2 == 0 ? -1 : 1), x + 4, at + ((x / 4) % 2 == 0 ? 1 : -1));
  }
  return sample;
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
    items[i]->setProperty(platform::ui::kGalleryColumnBreak, i > 0 && i % columns.perColumn == 0);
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
  m_general = new QMenu(owner);
  m_underline = new QMenu(owner);
  m_quickTablesMenu = new QMenu(owner);
  m_gallery = new platform::ui::TGalleryPopup(owner);
}

platform::ui::TGalleryPopup* TToolbarDropDowns::Gallery() const { return m_gallery.data(); }

QMenu* TToolbarDropDowns::MenuFor(int32_t command) const {
  if (command == kCommandUnderline) return m_underline;
  if (command == kCommandQuickTables) return m_quickTablesMenu;
  return DropDownMenuResource(command).empty() ? nullptr : m_general.data();
}

bool TToolbarDropDowns::AnyShown() const {
  for (const QMenu* menu : {m_general.data(), m_underline.data(), m_quickTablesMenu.data()})
    if (menu != nullptr && menu->isVisible()) return true;
  return m_gallery != nullptr && m_gallery->isVisible();
}

bool TToolbarDropDowns::ShowDropDownMenu(int32_t command, const platform::TScreenRect& button) {
  CurrentCommand = command;
  QMenu* gallery = nullptr;
  if (command == kCommandUnderline) {
    FillUnderlineMenu(button);
    gallery = m_underline;
  } else if (command == kCommandQuickTables) {
    FillQuickTablesMenu(button);
    gallery = m_quickTablesMenu;
  } else {
    FillGeneralMenu(command);
  }
  if (gallery == nullptr || m_gallery == nullptr) return false;
  m_gallery->ShowFor(*gallery, {button.left, button.top, button.left + button.width, button.top + button.height});
  return true;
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
    item->setIcon(QIcon(UnderlineSample(style)));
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
    if (i < m_quickTables.Previews().size() && !m_quickTables.Previews()[i].IsEmpty())
      item->setIcon(QIcon(QPixmap::fromImage(platform::BitmapImageView(m_quickTables.Previews()[i]).copy())));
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
