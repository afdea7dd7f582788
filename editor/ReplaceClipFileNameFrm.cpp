/*
 * Drives the pop-up that offers clips or folders for a name typed after asterisks.
 * ShowClipNameCompletion parses the text before the caret, asks the hooks for matches and hands
 * them to ShowRows, which creates or refills the window and places it at the caret. One static
 * TClipPopupState holds the window, the rows and the typed range, so all documents share a single
 * pop-up. AcceptClipName and DeleteTypedClipName work on that typed range, so it has to survive
 * the hiding of the window.
 */
#include "editor/ReplaceClipFileNameFrm.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/WordCompletion.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Popups.h"

namespace fs = std::filesystem;

namespace {

// Only this many characters before the caret are parsed; an asterisk further back is not found.
constexpr int32_t kTextBeforeCaret = 260;
constexpr int kMinimumName = 3;
constexpr int kSpacingUnit = 2;
constexpr int kPopupGap = 5;
constexpr int kInlinePreviewSize = 40;
constexpr int kRowHeight = 16;
constexpr int kPreviewButtonSide = 26;
constexpr int kFolderGlyph = 16;
constexpr const char* kMsgFolderEmpty = "This folder is empty.";
constexpr const char* kFolderLabel = "Press Enter to open highlighted folder:";
constexpr const char* kClipLabel = "Press Enter to insert highlighted clip:";

enum TVirtualKey : int { vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36, vkUp = 38, vkDown = 40 };

// Rounds to the nearest pixel: 5 at 120 dpi is 6.25 and gives 6, at 144 dpi it is 7.5 and gives 8.
// Without a widget or screen it assumes 96 dpi, which leaves the size unchanged.
int Scaled(const QWidget* widget, int pixels) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(pixels * dpi / 96.0 + 0.5);
}

// A path that ends with a separator has no filename part: "Clips/Old/" is a folder row,
// "Clips/Old" is not. The empty path has none either and is excluded by the first test.
bool IsFolderRow(const fs::path& row) { return !row.empty() && !row.has_filename(); }

// Entry i of rows belongs to item i of the list. Drawing, preview and accepting read rows rather
// than the item text, so both have to be refilled together.
struct TClipPopupState {
  QPointer<platform::ui::TNonActivatingPopup> window;
  QLabel* label = nullptr;
  QToolButton* preview = nullptr;
  platform::ui::TListBox* list = nullptr;
  std::vector<fs::path> rows;
  bool pictureMode = false;
  // Set only for a search by typed text. Opening a folder leaves it alone, so a clip picked inside
  // the folder still replaces the asterisks and name that led there.
  TTextRange typed;
  bool shown = false;
  // While the Preview button's preview runs the pop-up stays.
  bool previewOpen = false;
};

TClipPopupState& State() {
  static TClipPopupState state;
  return state;
}

void DrawRow(platform::ui::TListBox& list, int index, platform::TCanvas& canvas, const platform::TRect& rect,
             platform::ui::TOwnerDrawState drawState) {
  const TClipPopupState& state = State();
  if (index < 0 || static_cast<size_t>(index) >= state.rows.size()) return;
  const fs::path& row = state.rows[static_cast<size_t>(index)];
  const QPalette& palette = list.palette();
  const uint32_t window = palette.base().color().rgb() & 0xFFFFFF;
  const uint32_t text = palette.text().color().rgb() & 0xFFFFFF;
  const uint32_t highlight = palette.highlight().color().rgb() & 0xFFFFFF;
  platform::TCanvasFont font;
  font.face.family = list.font().family().toStdU16String();
  // The factors cancel out: a height of 16 pixels becomes 12 points and then 16 pixels again.
  font.face.pixelSize = QFontMetrics(list.font()).height() * 3.0 / 4.0 * 96.0 / 72.0;
  const int rowHeight = rect.bottom - rect.top;
  if (state.pictureMode) {
    canvas.FillRect(rect, window);
    // Two pixels less than the row, which leaves a one-pixel border around the picture: a 40-pixel
    // row at 96 dpi gives 38.
    const int side = std::min(rowHeight - 2, Scaled(&list, kInlinePreviewSize) - 2);
    const QImage image(QString::fromStdString(row.string()));
    platform::TBitmap bitmap;
    // An image that cannot be loaded or converted is left out; the name is still drawn.
    if (!image.isNull() &&
        platform::BitmapFromImage(image.scaled(side, side, Qt::KeepAspectRatio).convertToFormat(QImage::Format_RGB32), bitmap))
      canvas.DrawBitmap({rect.left + 1, rect.top + 1, rect.left + 1 + bitmap.Width(), rect.top + 1 + bitmap.Height()},
                        bitmap, platform::TStretchMode::Fast);
    font.color = text;
    canvas.SetFont(font);
    const platform::TTextExtent extent = canvas.TextExtent(row.stem().u16string());
    // The offset uses the full square and not the bitmap's own width, so names line up even beside
    // narrow, upright pictures.
    canvas.TextOut(rect.left + side + 5, rect.top + (rowHeight - extent.height) / 2, row.stem().u16string());
    // In picture mode the highlight is a frame, since the background is filled with the normal
    // window colour above.
    if (drawState.selected) canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, 0);
    return;
  }
  canvas.FillRect(rect, drawState.selected ? highlight : window);
  font.color = drawState.selected ? (palette.highlightedText().color().rgb() & 0xFFFFFF) : text;
  canvas.SetFont(font);
  if (IsFolderRow(row)) {
    const int glyph = Scaled(&list, kFolderGlyph);
    const int gap = Scaled(&list, 3);
    canvas.FrameRect({rect.left + gap, rect.top + (rowHeight - glyph) / 2, rect.left + gap + glyph,
                      rect.top + (rowHeight + glyph) / 2},
                     font.color);
    // parent_path() first strips the trailing separator, then filename() yields the last folder:
    // "Clips/Old/" becomes "Clips/Old" and then "Old".
    const std::u16string name = row.parent_path().filename().u16string();
    const platform::TTextExtent extent = canvas.TextExtent(name);
    canvas.TextOut(rect.left + glyph + 2 * gap, rect.top + (rowHeight - extent.height) / 2, name);
    return;
  }
  canvas.TextOut(rect.left + Scaled(&list, 3), rect.top, row.stem().u16string());
}

// The highlighted clip shown enlarged; the pop-up stays meanwhile.
void PreviewSelectedClip() {
  TClipPopupState& state = State();
  const int row = state.list ? state.list->ItemIndex() : -1;
  const auto& preview = DocFormHooks().previewClip;
  if (!preview || row < 0 || static_cast<size_t>(row) >= state.rows.size()) return;
  // A copy, so the path stays valid even if rows is refilled while the preview runs.
  const fs::path clip = state.rows[static_cast<size_t>(row)];
  if (IsFolderRow(clip)) return;
  // HideClipNameCompletion does nothing while this is set, so it must be cleared again once the
  // hook returns.
  state.previewOpen = true;
  preview(clip, state.window ? state.window->parentWidget() : nullptr);
  state.previewOpen = false;
}

void CreatePopup(QWidget* owner) {
  TClipPopupState& state = State();
  state.window = new platform::ui::TNonActivatingPopup(owner);
  state.window->setObjectName(QStringLiteral("ReplaceClipFileNameForm"));
  state.window->setAutoFillBackground(true);
  QPalette palette = state.window->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  state.window->setPalette(palette);
  state.label = new QLabel(state.window);
  state.label->setObjectName(QStringLiteral("MainLbl"));
  state.preview = new QToolButton(state.window);
  state.preview->setObjectName(QStringLiteral("PreviewBtn"));
  state.preview->setText(QStringLiteral("Preview"));
  state.preview->setToolTip(QStringLiteral("Preview"));
  // With the window as context object, the connection ends when the window is destroyed.
  QObject::connect(state.preview, &QToolButton::clicked, state.window, [] { PreviewSelectedClip(); });
  state.list = new platform::ui::TListBox(state.window, platform::ui::TListBoxStyle::OwnerDrawFixed);
  state.list->setObjectName(QStringLiteral("LstBx"));
  state.list->OnDrawItem = DrawRow;
}

// Brings any row number into the valid range. The empty case has to leave first, because
// std::clamp needs its upper bound, here size minus one, not to be below the lower one.
void SelectRow(int row) {
  TClipPopupState& state = State();
  if (state.rows.empty()) return;
  state.list->SetItemIndex(std::clamp(row, 0, static_cast<int>(state.rows.size()) - 1));
}

// Needs at least one row, since rows.front() is read unchecked; both calls in
// ShowClipNameCompletion rule out an empty list first.
void ShowRows(TDocForm& form, std::vector<TClipNameRow> found) {
  std::ranges::sort(found, {}, &TClipNameRow::path);
  std::vector<fs::path> rows;
  for (const TClipNameRow& row : found) rows.push_back(row.path);
  TClipPopupState& state = State();
  QWidget* docWindow = form.Widget();
  if (!state.window) CreatePopup(docWindow->window());
  // The first row decides for the whole list whether it is treated as folders or as clips.
  const bool folders = IsFolderRow(rows.front());
  state.label->setText(QString::fromUtf8(folders ? kFolderLabel : kClipLabel));
  state.label->adjustSize();
  const int gap = Scaled(docWindow, kPopupGap);
  const int spacing = Scaled(docWindow, kSpacingUnit);
  const int side = Scaled(docWindow, kPreviewButtonSide);
  state.label->move(gap, spacing + (side - state.label->height()) / 2);
  const int buttonLeft = state.label->width() + 2 * gap;
  state.preview->setGeometry(buttonLeft, spacing, side * 3, side);
  state.preview->setVisible(!folders);
  state.preview->setEnabled(static_cast<bool>(DocFormHooks().previewClip));
  // The label sets the width. A 200-pixel label at 96 dpi puts the button at 210; with the
  // button's 78 pixels and a gap the window is 293 wide and the list 285. For folders the button
  // is hidden and the width stays 210.
  const int width = buttonLeft + (folders ? 0 : state.preview->width() + gap);
  const int listWidth = width - Scaled(docWindow, 8);

  // The highlighted path must be read here, before rows is replaced and the list cleared, so that
  // it can be highlighted again in the new result.
  const std::u16string remembered = state.list->ItemIndex() >= 0 && static_cast<size_t>(state.list->ItemIndex()) < state.rows.size()
                                        ? state.rows[static_cast<size_t>(state.list->ItemIndex())].u16string()
                                        : std::u16string();
  // A single picture among the clips switches all rows to the tall layout, because the list has
  // one fixed item height.
  state.pictureMode = !folders && std::ranges::any_of(found, &TClipNameRow::picture);
  state.rows = std::move(rows);
  const int itemHeight = Scaled(docWindow, state.pictureMode ? kInlinePreviewSize : kRowHeight);
  state.list->Clear();
  state.list->SetItemHeight(itemHeight);
  for (const fs::path& row : state.rows) state.list->AddItem(row.string());
  const QScreen* screen = docWindow->screen();
  // At most two fifths of the screen height: 432 pixels of 1080, which is 27 rows of 16.
  const int listHeight = std::min(screen->geometry().height() * 2 / 5, itemHeight * static_cast<int>(state.rows.size()));
  const int listTop = spacing + side + spacing;
  state.list->setGeometry((width - listWidth) / 2, listTop, listWidth, listHeight);
  const auto again = std::ranges::find_if(state.rows, [&](const fs::path& row) { return row.u16string() == remembered; });
  SelectRow(again != state.rows.end() ? static_cast<int>(again - state.rows.begin()) : 0);
  const int height = listTop + listHeight + 2 * spacing;
  state.window->resize(width, height);

  TDoc& doc = *form.Doc;
  const TCaretState& caret = doc.caretState;
  const platform::TPoint corner = form.DocumentToWindow({caret.x, caret.y + caret.metrics.height});
  const QPoint point = docWindow->mapToGlobal(QPoint(corner.x, corner.y));
  const QRect workArea = screen->availableGeometry();
  // While the pop-up is visible its left edge stays put, so it doesn't wander along with the caret
  // as the user types. On first showing it is pushed left to fit; the +1 is there because
  // QRect::right() is the last pixel inside.
  const int left = state.shown ? state.window->x() : std::min(point.x(), workArea.right() + 1 - width);
  int top = point.y();
  // No room below, so it goes above the caret's line. With the caret's bottom at 1000, a caret
  // height of 20 and a window height of 200, the top becomes 780 and the window ends at 980, the
  // caret's top.
  if (top + height > workArea.bottom() + 1) top = point.y() - caret.metrics.height - height;
  state.window->ShowAt({left, top});
  state.shown = true;
}

}  // namespace

// Counts back from the last asterisk. "see **Mon" gives 2 stars, the name "Mon" and a typed length
// of 5; "*ab" is too short and gives nothing, while "***" is accepted without a name.
std::optional<TClipNameQuery> ParseClipNameQuery(std::u16string_view text) {
  const size_t star = text.rfind(u'*');
  if (star == std::u16string_view::npos) return std::nullopt;
  // The size check keeps the unsigned subtraction from wrapping when the text begins with the
  // asterisks.
  const auto starAt = [&](size_t back) { return star >= back && text[star - back] == u'*'; };
  if (starAt(1) && starAt(2) && starAt(3)) return std::nullopt;
  TClipNameQuery query;
  query.stars = starAt(1) && starAt(2) ? 3 : starAt(1) ? 2 : 1;
  query.name = std::u16string(text.substr(star + 1));
  if (query.stars < 3 && query.name.size() < static_cast<size_t>(kMinimumName)) return std::nullopt;
  query.typedLength = static_cast<int32_t>(query.stars + query.name.size());
  return query;
}

bool ClipNameCompletionShown() { return State().shown; }

void ShowClipNameCompletion(TDocForm& form, const std::optional<fs::path>& folder) {
  if (!form.Doc) return;
  const TDocFormHooks& hooks = DocFormHooks();
  if (folder) {
    // A hook that isn't set counts as an empty folder.
    std::vector<TClipNameRow> clips = hooks.clipsOfFolder ? hooks.clipsOfFolder(*folder) : std::vector<TClipNameRow>{};
    if (clips.empty()) {
      HideClipNameCompletion();
      ShowInfo(kMsgFolderEmpty);
      return;
    }
    ShowRows(form, std::move(clips));
    return;
  }
  TDoc& doc = *form.Doc;
  const int32_t caret = doc.caret.character;
  const int32_t from = std::max(0, caret - kTextBeforeCaret);
  const std::u16string_view paragraph = GetParText(doc.Par(doc.caret.paragraph)).Text();
  const std::u16string before(paragraph.substr(static_cast<size_t>(from), static_cast<size_t>(caret - from)));
  const std::optional<TClipNameQuery> query = ParseClipNameQuery(before);
  std::vector<TClipNameRow> rows;
  if (query && hooks.searchClips) rows = hooks.searchClips(query->name, query->stars);
  if (rows.empty()) {
    HideClipNameCompletion();
    return;
  }
  ShowRows(form, std::move(rows));
  // The typed text ends at the caret: with the caret at 12 and a typed length of 5 the range is 7
  // to 12.
  SetRangeInPar(State().typed, doc.caret.paragraph, caret - query->typedLength, caret);
}

// Only the window goes away; rows and typed keep their contents, which accepting, deleting and the
// next ShowRows still use.
void HideClipNameCompletion() {
  TClipPopupState& state = State();
  if (!state.shown || state.previewOpen) return;
  if (state.window) state.window->hide();
  state.shown = false;
}

const std::vector<fs::path>& ClipNameRows() { return State().rows; }

int ClipNameSelectedRow() { return State().list ? State().list->ItemIndex() : -1; }

void MoveClipNameSelection(int virtualKey) {
  TClipPopupState& state = State();
  if (!state.shown || state.rows.empty()) return;
  const int row = InPlaceListRowAfterKey(*state.list, static_cast<int>(state.rows.size()), virtualKey);
  // A negative result leaves the highlight where it is.
  if (row >= 0) SelectRow(row);
}

bool AcceptClipName(TDocForm& form) {
  TClipPopupState& state = State();
  const int row = state.list ? state.list->ItemIndex() : -1;
  if (row < 0 || static_cast<size_t>(row) >= state.rows.size()) return true;
  // Must be a copy: opening a folder replaces rows, which would destroy the path while it is in
  // use.
  const fs::path chosen = state.rows[static_cast<size_t>(row)];
  if (IsFolderRow(chosen)) {
    ShowClipNameCompletion(form, chosen.parent_path());
    return true;
  }
  HideClipNameCompletion();
  TDoc& doc = *form.Doc;
  // The typed text is selected first, so that the hook inserts the clip over that selection.
  SelectRange(doc, state.typed.start, state.typed.end, sfReplace);
  if (DocFormHooks().insertClip) DocFormHooks().insertClip(doc, chosen);
  return true;
}

void DeleteTypedClipName(TDocForm& form) {
  TClipPopupState& state = State();
  HideClipNameCompletion();
  TDoc& doc = *form.Doc;
  // If the caret has left the paragraph or stands before the end of the typed text, the stored
  // range no longer fits and nothing is deleted.
  if (state.typed.start.paragraph != doc.caret.paragraph || state.typed.end.character > doc.caret.character) return;
  // Has to be set before the operation runs, as the deletion is carried out as TypeText with empty
  // text and would otherwise go by that operation's name.
  doc.nameOverride = unDeleteText;
  (void)PerformOperation(doc, TOperationKind::TypeText,
                         TTypeTextArgs{.start = state.typed.start, .end = state.typed.end, .text = {}});
}

QWidget* ClipNameWindow() { return State().window; }
