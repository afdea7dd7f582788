/*
 * Fills and shows what drops down from the toolbar buttons: menus from resources, picture
 * galleries and the colour palette. ShowDropDownMenu records the command, then fills the matching
 * menu anew; galleries are shown here, while for the language and general menus it returns false
 * and MenuFor tells which menu was filled. Items mostly carry their own click, which runs a
 * command or hands a choice to one through shared state such as GalleryListChoice. The palette is
 * shown modally by a local event loop, and its pick goes through ColorPalettePicked to the brush,
 * the button or the selection.
 */
#include "commands/ToolbarDropDowns.h"

#include <QAction>
#include <QEventLoop>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

#include "base/ColorManager.h"
#include "base/ColorPalette.h"
#include "base/DateTimeFormats.h"
#include "base/FileList.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "base/ResourceMenus.h"
#include "base/ScreenMeasures.h"
#include "base/TextFormat.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FieldInsertion.h"
#include "commands/FileCommandHooks.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/FormatPaletteItems.h"
#include "commands/ListCommands.h"
#include "commands/MouseModes.h"
#include "commands/TableCommands.h"
#include "commands/ViewCommands.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "document/layout/ListPreview.h"
#include "document/layout/PageThumbnails.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocView.h"
#include "document/model/AutoList.h"
#include "document/model/ListQueries.h"
#include "document/model/Document.h"
#include "document/model/SectionQueries.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/ListGallery.h"
#include "document/ops/Paste.h"
#include "document/ops/SectionOperations.h"
#include "formats/ClipboardHistory.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/GalleryPopup.h"

namespace {

constexpr int32_t kCommandInsertFile = 3620;
constexpr int32_t kCommandQuickTables = 15900;
constexpr int32_t kCommandEditQuickTables = 5260;
constexpr int32_t kCommandInsertQuickTable = 5200;
constexpr int32_t kCommandPasteItem = 3360;
constexpr int32_t kCommandColumnsGallery = 15600;
// The gap between the columns of the gallery's layouts (twips).
constexpr int32_t kColumnLayoutGap = 720;
// A column layout's page preview in the page's longer direction, at 96 dpi.
constexpr int kColumnPreviewSize = 72;
constexpr int kColumnGalleryBreak = 4;
// Every scope the section dialogs offer.
constexpr uint32_t kAnyApplyTo = 0x1F;
constexpr int32_t kDetectFormat = 7;
constexpr int kMaxMenuRows = 12;
// The menu's own frame inside the room the rows take.
constexpr int kMenuFrameRoom = 6;
constexpr int kQuickTableCaptionHeight = 30;
constexpr int kQuickTableBorder = 4;

// Ties a button's command to the menu resource its arrow opens. A command that has no row here and
// no menu of its own gets no drop-down from MenuFor.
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

constexpr int32_t kCommandFormatBrush = 702;
// Format Brush drop-down items: the palette's item height, as wide as their samples within these.
constexpr int kPaletteItemHeight = 28;
constexpr int kPaletteItemMinWidth = 50;
constexpr int kPaletteItemMaxWidth = 300;
constexpr int kPaletteSampleRightMargin = 10;

bool IsDateTimeCommand(int32_t command) {
  return command == kCommandInsertCurrentDate || command == kCommandInsertCurrentTime;
}

QString MenuCaption(const std::u16string& text) {
  return QString::fromStdString(EscapeMenuCaption(platform::Utf16ToUtf8(text)));
}

// Hidden items and separators do not count, so a menu whose commands are all hidden is treated as
// empty.
bool HasVisibleItems(const QMenu& menu) {
  const QList<QAction*> items = menu.actions();
  return std::any_of(items.begin(), items.end(), [](const QAction* a) { return a->isVisible() && !a->isSeparator(); });
}

// An item that runs its own click instead of a command.
QAction* AddOwnItem(QMenu& menu, const QString& caption, std::function<void()> click) {
  QAction* item = menu.addAction(caption);
  // The mark sets the item apart from those that run a command, for the code that binds menus.
  item->setProperty(kOwnClickProperty, true);
  // The item is also the receiver, so the connection and the captured values go away with it.
  QObject::connect(item, &QAction::triggered, item, std::move(click));
  return item;
}

void MakeBold(QAction& item) {
  QFont font = item.font();
  font.setBold(true);
  item.setFont(font);
}

void AddBoldCommandItem(QMenu& menu, const QString& caption, int32_t command) {
  MakeBold(*AddOwnItem(menu, caption, [command] { ExecuteCommand(command); }));
}


void ClearMenu(QMenu& menu) {
  // Walks of the old items may still be queued: they go later.
  for (QAction* old : menu.actions()) {
    // actions() returns a list of its own, so taking items out of the menu does not upset the
    // walk.
    menu.removeAction(old);
    old->deleteLater();
  }
}


// The date or time pictures of the caret's language, each showing the current moment, the
// language's default in bold.
void AddDateTimeItems(QMenu& menu, int32_t command) {
  TDoc* doc = CommandTargetDoc();
  // Without a document the formats are those of language 0.
  const int language = doc != nullptr ? GetCaretLanguage(*doc) : 0;
  const bool dates = command == kCommandInsertCurrentDate;
  const int defaultIndex = dates ? DefaultDateFormatIndex(language) : DefaultTimeFormatIndex(language);
  const platform::TCalendarTime now = CalendarOf(Now());
  for (const TDateTimeFormatEntry& entry : DateTimeFormatInfo().GetLangInfo(language).ListFormats(dates ? 1 : 2, true)) {
    const int32_t tag = kCommandFirstDateFormat + entry.index;
    // The command numbers set aside for formats are limited, so the listing ends at the first
    // entry beyond the last of them.
    if (tag > kCommandLastDateFormat) break;
    // The caption is the present moment in that picture, while the click carries just the number;
    // the time is not taken from the caption.
    QAction* item = AddOwnItem(menu, MenuCaption(platform::FormatDateTimePicture(entry.picture, now, language)),
                               [tag] { ExecuteCommand(tag); });
    if (entry.index == defaultIndex) MakeBold(*item);
  }
}

// The clipboard history under the paste options: pasting an entry brings it to the front.
void AddClipboardHistory(QMenu& menu) {
  const std::vector<std::u16string> captions = ClipHistory().Captions();
  if (captions.empty()) return;
  menu.addSeparator();
  for (size_t i = 0; i < captions.size(); ++i) {
    // The click holds the entry's position, not its text, so it fits the history as it stood when
    // the menu was filled; FillGeneralMenu fills it anew for each opening.
    AddOwnItem(menu, MenuCaption(captions[i]), [i] {
      (void)ClipHistory().PasteHistoryItem(i, [] {
        ExecuteCommand(kCommandPasteItem);
        return true;
      });
    });
  }
  menu.addSeparator();
  AddOwnItem(menu, QStringLiteral("Cl&ear Clipboard History"), [] { ExecuteCommand(kCommandClearClipboardHistory); });
}

// The page with the layout's columns, 72 pixels (scaled) in its longer direction.
QPixmap ColumnLayoutPreview(const TPageSettings& page, const TSectionFormat& format) {
  const int longer = ScaleToScreen(kColumnPreviewSize);
  // Sizes below 1 are raised to 1, which keeps the divisions below from dividing by zero.
  const int32_t pageWidth = std::max(page.pageWidth, 1);
  const int32_t pageHeight = std::max(page.pageHeight, 1);
  // The longer side gets the full size and the other one follows the page's proportions: at 72
  // pixels, a page of 12240 by 15840 twips becomes 55 by 72. A very narrow page keeps at least one
  // pixel.
  const int width = pageWidth >= pageHeight ? longer : std::max(1, longer * pageWidth / pageHeight);
  const int height = pageHeight > pageWidth ? longer : std::max(1, longer * pageHeight / pageWidth);
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return {};
  const uint32_t window = InterfaceColors().window;
  bitmap.Fill(window);
  {
    // The canvas has a block of its own, so it is gone, and its painting finished, before the
    // bitmap is read below.
    platform::TPainterCanvas canvas(bitmap);
    TPagePreview preview;
    preview.page = page;
    preview.columns = &format;
    preview.background = window;
    PaintPagePreview(canvas, {0, 0, width, height}, preview);
  }
  // The copy owns its pixels; the bitmap behind the view ends with this function.
  return QPixmap::fromImage(platform::BitmapImageView(bitmap).copy());
}

// List gallery items by kind (bullets, numbering, multilevel), before scaling.
constexpr std::array<platform::TPoint, 3> kListItemSizes = {{{70, 50}, {90, 120}, {120, 200}}};
constexpr uint32_t kListItemFrame = 0xC0C0C0;
constexpr uint32_t kListItemCurrentFrame = 0xFFFF00;

// A list gallery item: the list's preview inset by 3 pixels and framed, with two more frames in
// the current colour when the item is the paragraph's list format.
QPixmap ListGalleryItemPicture(TDoc& doc, const TAutoList* list, int32_t level, bool current, int width, int height) {
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return {};
  const uint32_t window = InterfaceColors().window;
  bitmap.Fill(window);
  {
    platform::TPainterCanvas canvas(bitmap);
    const platform::TRect preview{3, 3, width - 3, height - 3};
    DrawListPreview({list}, level, doc, window, nullptr, {}, 0, kPreviewAutoRows, preview, canvas);
    canvas.FrameRect(preview, kListItemFrame);
    // An item that is not current gets the same two frames in the background colour, so both kinds
    // have the same size and inset.
    const uint32_t outer = current ? kListItemCurrentFrame : window;
    canvas.FrameRect({1, 1, width - 1, height - 1}, outer);
    canvas.FrameRect({2, 2, width - 2, height - 2}, outer);
  }
  return QPixmap::fromImage(platform::BitmapImageView(bitmap).copy());
}

// The layout's columns for the columns dialog's default scope, in Print Layout, as one step.
void ApplyColumnLayout(const TSectionFormat& format) {
  TDoc* doc = CommandTargetDoc();
  if (doc == nullptr) return;
  // The view changes before the scope is worked out and the columns are applied, so the result is
  // seen in the layout that shows columns.
  if (doc->View().ViewMode() != TViewMode::PrintLayout) ExecuteCommand(kCommandPrintLayoutView);
  const TApplyTo scope = FillApplyToList(*doc, nullptr, kAnyApplyTo);
  (void)ApplySectionFormatting(*doc, scope, nullptr, nullptr, &format, nullptr, TSectionSettingsKind::SectionFormat);
}

void InsertRecentFiles(QMenu& menu, const std::vector<std::filesystem::path>& files) {
  // The first item is taken before anything is inserted. As each file goes in front of that same
  // item, the files keep the order of their list; with an empty menu they are simply appended.
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  for (const std::filesystem::path& file : files) {
    auto* item = new QAction(QString::fromStdString(EscapeMenuCaption(platform::Utf16ToUtf8(file.u16string()))), &menu);
    item->setProperty(kOwnClickProperty, true);
    QObject::connect(item, &QAction::triggered, item, [file] {
      if (TDoc* doc = CommandTargetDoc()) (void)InsertFile(*doc, file, kDetectFormat);
    });
    menu.insertAction(first, item);
  }
  // The separator divides the files from the items that were there before, so it is needed only
  // when both exist.
  if (!files.empty() && first != nullptr) menu.insertSeparator(first);
}

// The underline style drawn under a short sample line.
constexpr int kUnderlineSampleWidth = 64;
constexpr int kUnderlineSampleHeight = 16;

// Draws the style from its number: the low four bits choose the pattern, 16 makes the line thick,
// and 32 lengthens the dashes of pattern 7. Style 55 is 32 + 16 + 7, thick long dashes; style 20
// is 16 + 4, thick dots. Style 0 leaves the sample bare.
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
  // The pattern counts in pen widths, so the thick form has dashes and gaps three times as long as
  // the thin one.
  if (pen.style() == Qt::CustomDashLine) pen.setDashPattern({6, 3});
  painter.setPen(pen);
  const int y = kUnderlineSampleHeight / 2;
  const bool wave = pattern == 11;
  // Style 43 is 32 + 11, so its pattern is already the wave; the number itself is tested to make
  // it double.
  const bool twice = pattern == 3 || style == 43;
  for (int line = 0; line < (twice ? 2 : 1); ++line) {
    // A single line lies on the middle, 8; two lines lie 2 pixels to either side of it, at 6 and
    // 10.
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
    // Steps of 4 pixels alternate between falling and rising by 2, each starting where the last
    // one ended: from x 2 the line goes from -1 to 1 around its height, from x 6 back from 1 to
    // -1.
    for (int x = 2; x < kUnderlineSampleWidth - 4; x += 4)
      painter.drawLine(x, at + ((x / 4) % 2 == 0 ? -1 : 1), x + 4, at + ((x / 4) % 2 == 0 ? 1 : -1));
  }
  return sample;
}

// A palette item's sample as the Format Brush's drop-down shows it: with its hot key, framed in
// red while the brush carries it.
QPixmap PaletteItemSample(int item, int width, int height) {
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return {};
  bitmap.Fill(InterfaceColors().window);
  {
    platform::TPainterCanvas canvas(bitmap);
    const TFormatPalette& palette = FormatPalette();
    // The red frame needs the brush to be on: an item remembered by the palette is not framed
    // while the mouse is in another mode.
    const bool onBrush = MouseTool().mode == TMouseMode::FormatBrush && palette.IsOnFormatBrush(item);
    DrawPaletteItem(canvas, palette, item, {0, 0, width, height}, 0, true, onBrush, false);
  }
  return QPixmap::fromImage(platform::BitmapImageView(bitmap).copy());
}

// The width of a palette item's sample.
int PaletteItemSampleWidth(int item) {
  // Measuring needs a canvas but draws nothing that is kept, so one pixel is enough. If even that
  // fails, the least width is used.
  platform::TBitmap scratch;
  if (!scratch.SetSize(1, 1, platform::TPixelFormat::Bits32)) return ScaleToScreen(kPaletteItemMinWidth);
  platform::TPainterCanvas canvas(scratch);
  // The sample has no menu margin around it: the text gets as much room at its right as at its left.
  const int width = MeasurePaletteItem(canvas, FormatPalette(), item, true) + kPaletteSampleRightMargin;
  return std::clamp(width, ScaleToScreen(kPaletteItemMinWidth), ScaleToScreen(kPaletteItemMaxWidth));
}

}  // namespace

// Works out rows from the larger of the spaces above and below the button, then spreads the items
// evenly. With 206 pixels of room and items 20 high, (206 - 6) / 20 gives 10 rows; 18 items then
// need 2 columns and take 9 in each. At least one row is kept, however small the room, and at most
// 12.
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
  // The mark is written on the other items too, as false, so marks from an earlier layout of the
  // same items do not remain. With 9 per column, item 9 opens the second column.
  for (qsizetype i = 0; i < items.size(); ++i)
    items[i]->setProperty(platform::ui::kGalleryColumnBreak, i > 0 && i % columns.perColumn == 0);
}

bool OpensColorPalette(int32_t command) {
  return command == kCommandHighlightMode || command == kCommandFontColorMode ||
         command == kCommandUnderlineColorButton || command == kCommandCellShadingButton;
}

// Carries out a picked colour. Cell shading goes straight to its command, even with the Format
// Brush on. For the other buttons the brush comes first: it takes the colour into its format and
// the document is left alone. Otherwise an underline colour goes to its command, and a highlight
// or font colour becomes the button's current colour before it is applied.
void ColorPalettePicked(int32_t command, uint32_t color) {
  TMouseTool& tool = MouseTool();
  const bool brush = tool.mode == TMouseMode::FormatBrush;
  const int32_t value = static_cast<int32_t>(color);
  if (command == kCommandCellShadingButton) return ExecuteVarCommand(kCommandCellShading, &value);
  if (brush) {
    // A brush without a format starts from one where nothing is set, so just the picked colour,
    // and perhaps an underline, is added.
    TCharProps chars = tool.brushFormat.value_or(AllUnsetCharProps());
    if (command == kCommandUnderlineColorButton) {
      chars[cpUnderlineColor] = value;
      // A colour on text without an underline would show nothing, so a single underline is
      // switched on; picking Auto does not do this, and an existing underline style is kept.
      if (color != kColorAuto && (chars[cpUnderline] == kUnsetProp || chars[cpUnderline] == 0)) chars[cpUnderline] = 1;
    } else {
      chars[command == kCommandHighlightMode ? cpHighlight : cpColor] = value;
    }
    // The characters are stored first, since the style and the display that follow are settled
    // from the brush's stored format.
    StoreFormatBrushChars(chars);
    SettleFormatBrushStyle();
    RefreshFormatBrushDisplay();
    return;
  }
  if (command == kCommandUnderlineColorButton) {
    ExecuteVarCommand(kCommandUnderlineColor, &value);
    TDoc* doc = CommandTargetDoc();
    // The same help as for the brush, but only at a bare caret: with a selection, the underline
    // style of the text is not touched. The format is read after the colour command has run.
    if (doc != nullptr && doc->Selection().IsEmpty() && FormatsToCheck(kCommandUnderline).chars[cpUnderline] == 0) {
      const int32_t single = 1;
      ExecuteVarCommand(kCommandUnderlineStyle, &single);
    }
    return;
  }
  const bool highlight = command == kCommandHighlightMode;
  // The colour must be stored first, because the commands run below are given none.
  SetCurrentButtonColor(command, value);
  if (tool.mode != (highlight ? TMouseMode::Highlighter : TMouseMode::FontColor)) return ExecuteCommand(command);
  TDoc* doc = CommandTargetDoc();
  // The mouse mode is already on, so the button's command is not run again; the new colour goes to
  // the selection if there is one, and the mode goes on with it.
  if (doc != nullptr && !doc->Selection().IsEmpty()) ExecuteCommand(highlight ? kCommandApplyHighlight : kCommandApplyFontColor);
}

void SetCurrentButtonColor(int32_t command, int32_t color) {
  TGeneralOptions& options = GeneralOptions();
  (command == kCommandHighlightMode ? options.highlightColor : options.fontColor) = color;
  ShellServices().InvalidateUserInterface();
}

// The order is that of the menu, and the numbers are those UnderlineSample draws and the underline
// style command takes; 0 is no underline.
const std::vector<int32_t>& UnderlineMenuStyles() {
  static const std::vector<int32_t> styles = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};
  return styles;
}

void FinishDropDownMenu(QMenu& menu, int32_t command) {
  // One visible command is enough to leave the menu as it is; otherwise a disabled line is added,
  // so that the drop-down still shows something.
  if (HasVisibleItems(menu)) return;
  QAction* empty = menu.addAction(QString::fromUtf8(command == kCommandInsertFile ? "(No history)" : "(Empty)"));
  empty->setEnabled(false);
}

std::vector<TColumnLayoutItem> ColumnLayoutItems(int32_t textWidth) {
  // The shared start of the layouts: equal columns with the common gap, and an empty list of
  // single widths.
  const auto base = [](int32_t count) {
    TSectionFormat format = DefaultSectionFormat();
    // Only the columns change: the break and the line between stay as the sections have them.
    format.breakType = static_cast<TSectionBreak>(kKeepBreak);
    format.lineBetween = kUnsetByte;
    format.columnCount = count;
    format.columnGap = kColumnLayoutGap;
    format.equalWidth = 1;
    format.columns.clear();
    return format;
  };
  const auto uneven = [&base, textWidth](bool narrowLeft) {
    TSectionFormat format = base(2);
    format.equalWidth = 0;
    // The gap is taken off before the text is divided in thirds. A text width of 9720 leaves 9000:
    // the narrow column gets 3000 and the wide one 6000, with 720 between them. A text narrower
    // than the gap gives columns of width 0, not negative ones.
    const int32_t room = std::max(0, textWidth - kColumnLayoutGap);
    const int32_t narrow = room / 3;
    format.columns = {{narrowLeft ? narrow : room - narrow, kColumnLayoutGap}, {narrowLeft ? room - narrow : narrow, 0}};
    return format;
  };
  // The items fill the gallery downwards, four to a column: 1, 3, 5 and Left stand beside 2, 4, 6
  // and Right. A change in their number or order must go with kColumnGalleryBreak.
  return {{"1 column", base(1)}, {"3 columns", base(3)}, {"5 columns", base(5)}, {"Left", uneven(true)},
          {"2 columns", base(2)}, {"4 columns", base(4)}, {"6 columns", base(6)}, {"Right", uneven(false)}};
}

std::string_view DropDownMenuResource(int32_t command) {
  for (const TResourceMenu& entry : kResourceMenus)
    if (entry.command == command) return entry.resource;
  return {};
}

// Must run before the first drop-down: until then the menus are null, and the fill methods return
// without doing anything. The owner is kept as well, because the colour palette is created later
// under it.
void TToolbarDropDowns::CreateMenus(QWidget* owner) {
  m_owner = owner;
  m_general = new QMenu(owner);
  m_underline = new QMenu(owner);
  m_quickTablesMenu = new QMenu(owner);
  m_columnsMenu = new QMenu(owner);
  m_languageMenu = new QMenu(owner);
  m_listMenu = new QMenu(owner);
  m_brushMenu = new QMenu(owner);
  m_gallery = new platform::ui::TGalleryPopup(owner);
}

platform::ui::TGalleryPopup* TToolbarDropDowns::Gallery() const { return m_gallery.data(); }

// The choice must agree with that in ShowDropDownMenu, or a menu other than the one just filled
// would be shown. Null means that the command has no menu.
QMenu* TToolbarDropDowns::MenuFor(int32_t command) const {
  if (command == kCommandUnderline) return m_underline;
  if (command == kCommandQuickTables) return m_quickTablesMenu;
  if (command == kCommandColumnsGallery) return m_columnsMenu;
  if (command == kCommandLanguage) return m_languageMenu;
  if (command == kCommandFormatBrush) return m_brushMenu;
  if (command == kCommandBullets || command == kCommandNumbering || command == kCommandOutlineList) return m_listMenu;
  if (IsDateTimeCommand(command)) return m_general;
  return DropDownMenuResource(command).empty() ? nullptr : m_general.data();
}

// The menus, the palette and the gallery may each be missing, so they are tested for null before
// they are asked whether they are visible.
bool TToolbarDropDowns::AnyShown() const {
  for (const QMenu* menu :
       {m_general.data(), m_underline.data(), m_quickTablesMenu.data(), m_columnsMenu.data(), m_languageMenu.data(),
        m_listMenu.data(), m_brushMenu.data()})
    if (menu != nullptr && menu->isVisible()) return true;
  if (m_colorPalette != nullptr && m_colorPalette->isVisible()) return true;
  return m_gallery != nullptr && m_gallery->isVisible();
}

bool TToolbarDropDowns::ShowDropDownMenu(int32_t command, const platform::TScreenRect& button) {
  // Set before anything is shown, since the palette's select handler reads it to learn which
  // button the colour is for.
  CurrentCommand = command;
  if (OpensColorPalette(command)) {
    // This returns only after the palette has closed, so true here means shown and already done
    // with.
    ShowColorPalette(command, button);
    return true;
  }
  QMenu* gallery = nullptr;
  if (command == kCommandUnderline) {
    FillUnderlineMenu(button);
    gallery = m_underline;
  } else if (command == kCommandQuickTables) {
    FillQuickTablesMenu(button);
    gallery = m_quickTablesMenu;
  } else if (command == kCommandColumnsGallery) {
    FillColumnsMenu();
    gallery = m_columnsMenu;
  } else if (command == kCommandBullets || command == kCommandNumbering || command == kCommandOutlineList) {
    FillListGalleryMenu(command, button);
    gallery = m_listMenu;
  } else if (command == kCommandFormatBrush) {
    FillFormatBrushMenu(button);
    gallery = m_brushMenu;
  } else if (command == kCommandLanguage) {
    FillLanguageMenu();
  } else {
    FillGeneralMenu(command);
  }
  // The language and general menus leave the gallery null. False then tells the caller that
  // nothing was shown here, although the menu is filled.
  if (gallery == nullptr || m_gallery == nullptr) return false;
  // The gallery takes edges instead of a size: a button at left 100 and 24 wide is passed as 100
  // to 124.
  m_gallery->ShowFor(*gallery, {button.left, button.top, button.left + button.width, button.top + button.height});
  return true;
}

void TToolbarDropDowns::FillGeneralMenu(int32_t command) {
  if (m_general == nullptr) return;
  QMenu& menu = *m_general;
  ClearMenu(menu);
  if (IsDateTimeCommand(command)) {
    AddDateTimeItems(menu, command);
    FinishDropDownMenu(menu, command);
    return;
  }
  const TFileList* inserted = FileCommandHooks().RecentList(TRecentList::InsertedFiles);
  // With no recent files the resource is not loaded at all, so the insert-file menu ends up with
  // just the "(No history)" line.
  const bool noHistory = command == kCommandInsertFile && (inserted == nullptr || inserted->Entries().empty());
  if (!noHistory) {
    (void)LoadMenuResource(&menu, DropDownMenuResource(command));
    // The list cannot be null here: a missing one has already counted as no history.
    if (command == kCommandInsertFile) InsertRecentFiles(menu, inserted->Entries());
    BindMenu(&menu, TMenuPlace::Popup);
    UpdateMenu(&menu);
    // Separators are trimmed once the items have been updated. The clipboard history is added
    // after that and brings its own separators.
    RemoveSpareSeparators(&menu);
    if (command == kCommandPasteItem) AddClipboardHistory(menu);
  }
  FinishDropDownMenu(menu, command);
}

void TToolbarDropDowns::FillColumnsMenu() {
  if (m_columnsMenu == nullptr) return;
  QMenu& menu = *m_columnsMenu;
  ClearMenu(menu);
  TDoc* doc = CommandTargetDoc();
  if (doc == nullptr) {
    menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
    return;
  }
  const TPageSettings page = GetCaretPageParams(*doc);
  // The uneven layouts depend on the text width at the caret, so the list is worked out anew at
  // each opening.
  const std::vector<TColumnLayoutItem> layouts = ColumnLayoutItems(page.textWidth);
  for (size_t i = 0; i < layouts.size(); ++i) {
    QAction* item = AddOwnItem(menu, QString::fromUtf8(layouts[i].caption),
                               [format = layouts[i].format] { ApplyColumnLayout(format); });
    MakeBold(*item);
    item->setIcon(QIcon(ColumnLayoutPreview(page, layouts[i].format)));
    item->setProperty(platform::ui::kGalleryColumnBreak, i == kColumnGalleryBreak);
  }
}

void TToolbarDropDowns::FillListGalleryMenu(int32_t command, const platform::TScreenRect& button) {
  if (m_listMenu == nullptr) return;
  QMenu& menu = *m_listMenu;
  ClearMenu(menu);
  TDoc* doc = CommandTargetDoc();
  if (doc == nullptr) {
    menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
    return;
  }
  // The commands for bullets, numbering and multilevel lists must follow one another in the order
  // of TListKind; the difference also picks the item size, so another command would read outside
  // that table.
  const auto kind = static_cast<TListKind>(command - kCommandBullets);
  const platform::TPoint size = kListItemSizes[static_cast<size_t>(kind)];
  const int width = ScaleToUIFont(size.x);
  const int height = ScaleToUIFont(size.y);
  // The paragraph's list and level: a multilevel preview starts at the level.
  const TParSpan caret = SelectedParSpans(*doc).back();
  // The last selected span decides which paragraph counts as current; its number is held within
  // the document before it is used.
  const TPar& par = doc->Par(std::clamp(caret.first, 0, doc->ParCount() - 1));
  const TAutoList* current = ListOfPar(par);
  const int32_t level = current != nullptr ? EffectiveListLevel(par, *current) : kNoStressedLevel;
  // Tells whether a gallery item gets the current frame. The item without a list matches only a
  // paragraph without one. For bullets and numbering the paragraph's level must be a real one, and
  // for bullets that level must hold a bullet, before the formats are compared.
  const auto isCurrent = [&](const TAutoList* list) {
    if (list == nullptr || current == nullptr) return list == current;
    if (kind != TListKind::MultiLevel && (level < 0 || level >= kListLevelCount)) return false;
    if (kind == TListKind::Bulleted && !current->IsBulletLevel(level)) return false;
    return current->SameFormat(*list);
  };
  const std::vector<TAutoList*>& view = ListGallery().View(kind);
  // Starts at -1 for the item that stands for no list; the numbers from 0 on are positions in the
  // gallery's view.
  for (int32_t index = -1; index < static_cast<int32_t>(view.size()); ++index) {
    const TAutoList* list = index < 0 ? nullptr : view[static_cast<size_t>(index)];
    QAction* item = AddOwnItem(menu, {}, [command, index] {
      // The choice is in force just while the command runs, and the former one is put back
      // afterwards; otherwise a later plain click on the button would still find this choice.
      const TGalleryListChoice previous = std::exchange(GalleryListChoice(), {true, index});
      ExecuteCommand(command);
      GalleryListChoice() = previous;
    });
    item->setData(index);
    const int32_t stressed = kind == TListKind::MultiLevel ? level : kNoStressedLevel;
    item->setIcon(QIcon(ListGalleryItemPicture(*doc, list, stressed, isCurrent(list), width, height)));
  }
  // The items are laid out by their picture height, as they have no caption.
  MarkColumnBreaks(menu, LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, height));
}

void TToolbarDropDowns::FillFormatBrushMenu(const platform::TScreenRect& button) {
  if (m_brushMenu == nullptr) return;
  QMenu& menu = *m_brushMenu;
  ClearMenu(menu);
  const TFormatPalette& palette = FormatPalette();
  const int height = ScaleToScreen(kPaletteItemHeight);
  const bool brushOn = MouseTool().mode == TMouseMode::FormatBrush;
  for (int item = 0; item < palette.Count(); ++item) {
    // With a selection and the brush off the item formats the selection, else the brush takes it.
    QAction* entry = AddOwnItem(menu, {}, [item] { UseFormatPaletteItem(item); });
    // The number is stored negated: item 3 carries -3. Code that reads it back must turn the sign
    // again.
    entry->setData(-item);
    entry->setCheckable(true);
    // An item is checked on the same terms as its red frame: the brush is on and carries it.
    entry->setChecked(brushOn && palette.IsOnFormatBrush(item));
    entry->setIcon(QIcon(PaletteItemSample(item, PaletteItemSampleWidth(item), height)));
  }
  MarkColumnBreaks(menu, LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, height));
  UpdateMenu(&menu);
}

void TToolbarDropDowns::FillLanguageMenu() {
  if (m_languageMenu == nullptr) return;
  QMenu& menu = *m_languageMenu;
  ClearMenu(menu);
  (void)LoadMenuResource(&menu, "LNGHIST");
  BindMenu(&menu, TMenuPlace::Popup);
  UpdateMenu(&menu);
  // Taken after the resource has been loaded, so the recent languages go in front of its items and
  // keep the order of their list.
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  for (const int language : LangManager().Recent()) {
    auto* item = new QAction(QString::fromStdString(EscapeMenuCaption(GetLanguageName(language))), &menu);
    // A language without a checker picture simply has no icon.
    if (const QPixmap* glyph = LangManager().CheckerGlyph(language)) item->setIcon(QIcon(*glyph));
    item->setProperty(kOwnClickProperty, true);
    QObject::connect(item, &QAction::triggered, item, [language] {
      // The document is looked up at the click, not when the menu is filled, so the language goes
      // to the document that is the target then.
      if (TDoc* target = CommandTargetDoc()) ApplyLanguageToSelection(*target, language);
    });
    menu.insertAction(first, item);
  }
  RemoveSpareSeparators(&menu);
}

void TToolbarDropDowns::FillUnderlineMenu(const platform::TScreenRect& button) {
  if (m_underline == nullptr) return;
  QMenu& menu = *m_underline;
  ClearMenu(menu);
  // The style of the current format, or of the brush, decides which sample is checked; where the
  // text mixes styles, no single one applies.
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
  ClearMenu(menu);
  // Files and previews are read from this refresh, so it must come first; the window colour is
  // passed along for the background of the pictures.
  m_quickTables.Refresh(QuickTablesFolder(), InterfaceColors().window, RenderQuickTable);
  const std::vector<std::filesystem::path>& files = m_quickTables.Files();
  if (files.empty()) {
    menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // The path is copied for the click, which may come after another refresh has changed the list.
    const std::filesystem::path file = files[i];
    QAction* item = AddOwnItem(menu, QString::fromStdString(platform::Utf16ToUtf8(file.stem().u16string())), [file] {
      // The file is handed over through the shared variable for the length of the command, then
      // the former value returns.
      const std::filesystem::path previous = std::exchange(QuickTableToInsert(), file);
      ExecuteCommand(kCommandInsertQuickTable);
      QuickTableToInsert() = previous;
    });
    item->setData(static_cast<int>(i));
    // There may be fewer previews than files, or an empty one for a file; such an item shows its
    // caption alone.
    if (i < m_quickTables.Previews().size() && !m_quickTables.Previews()[i].IsEmpty())
      item->setIcon(QIcon(QPixmap::fromImage(platform::BitmapImageView(m_quickTables.Previews()[i]).copy())));
  }
  AddBoldCommandItem(menu, QStringLiteral("Edit Quick Tables..."), kCommandEditQuickTables);
  // The room for one item: the picture, its caption below it and the border.
  const int itemHeight = kQuickTablePreviewHeight + kQuickTableCaptionHeight + kQuickTableBorder;
  TMenuColumns columns = LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, itemHeight);
  const int fittingColumns = std::max(1, platform::ScreenRect().width / kQuickTablePreviewWidth);
  // Columns are limited by the width of the screen, which LayoutMenuColumns does not look at.
  if (columns.columns > fittingColumns) {
    // Too many to show: the last ones give way to "More...", which opens the editing.
    while (menu.actions().size() >= fittingColumns * columns.rows) {
      // Items go from the end, so the editing item added above is the first to leave. With 4
      // fitting columns of 3 rows, removal stops at 11, and "More..." makes 12.
      QAction* last = menu.actions().back();
      menu.removeAction(last);
      last->deleteLater();
    }
    AddBoldCommandItem(menu, QStringLiteral("More..."), kCommandEditQuickTables);
    // The count has changed, so the columns are worked out again before the breaks are marked; 12
    // items in 3 rows now take 4 columns.
    columns = LayoutMenuColumns(static_cast<int>(menu.actions().size()), button, itemHeight);
  }
  MarkColumnBreaks(menu, columns);
}

TColorPalForm* TToolbarDropDowns::ColorPalette() const { return m_colorPalette; }

void TToolbarDropDowns::ShowColorPalette(int32_t command, const platform::TScreenRect& button) {
  // The palette is created at its first use and then kept, so the handler is set once and has to
  // read CurrentCommand instead of holding a command of its own.
  if (m_colorPalette == nullptr) {
    m_colorPalette = new TColorPalForm(m_owner);
    TColorPal& palette = m_colorPalette->Palette();
    palette.SpecialColor[0] = kColorAuto;
    palette.OnSelect = [this] {
      // The colour is read before hiding. Hiding also ends the wait below, once control is back in
      // its loop.
      const uint32_t color = m_colorPalette->Palette().SelColor;
      m_colorPalette->hide();
      ColorPalettePicked(CurrentCommand, color);
    };
  }
  TColorPal& palette = m_colorPalette->Palette();
  const TCheckFormats formats = FormatsToCheck(command);
  const TColorPalette& colors = ColorManager().ActivePalette();
  // Highlight and cell shading offer "(None)" with the page background as its swatch; the font and
  // underline colours offer "Auto" with the automatic text colour.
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
      // An unset underline colour is shown as Auto, so one swatch is selected even when the
      // formats differ.
      palette.SelColor = underline == kUnsetProp ? kColorAuto : static_cast<uint32_t>(underline);
      const int32_t font = formats.chars[cpColor];
      // For an underline, Auto shows the font's own colour when the text has a definite one, in
      // place of the automatic text colour set above.
      if (font != kUnsetProp && static_cast<uint32_t>(font) != kColorAuto) palette.SpecialSwatch[0] = static_cast<uint32_t>(font);
      break;
    }
    default: palette.SelColor = CommandBarHooks().ButtonColor(command);
  }
  // The buttons are built last, when the caption, the swatch and the selected colour for this
  // command are in place.
  palette.BuildButtons();
  m_colorPalette->Popup({button.left, button.top + button.height}, button.height);
  // The button waits for its palette, as for a menu.
  QEventLoop waiting;
  // This pointer turns null if the form is destroyed during the wait, for instance together with
  // its owner, and the loop then ends as it does when the form is hidden.
  const QPointer<TColorPalForm> shown = m_colorPalette;
  QObject::connect(shown, &QObject::destroyed, &waiting, &QEventLoop::quit);
  while (shown != nullptr && shown->isVisible()) waiting.processEvents(QEventLoop::WaitForMoreEvents);
  // From here on no member is used, as the object itself may have gone while events were handled.
  ShellServices().InvalidateUserInterface();
  CommandBarHooks().ReturnFocusToDocument();
}
