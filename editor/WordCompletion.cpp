/*
 * Offers completions for the word being typed in a list at the caret, and swaps the typed part for
 * the row the user accepts. OfferTypingCompletions gathers the candidates after a character and
 * ShowWordCompletionPopup sizes, fills and places the windows; InPlacePopupKey then receives the
 * document window's keys and moves the highlight, accepts or hides. These steps share the one
 * TPopupState behind State(), so a single pop-up serves whichever form showed it last. The
 * clip-name list takes precedence: while it is shown, navigation, Enter and Esc go to it.
 */
#include "editor/WordCompletion.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/ReplaceClipFileNameFrm.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Popups.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

namespace {

// The margin, spacing, gap and button sizes are design pixels for 96 dpi and go through Scaled
// before use; kMinimumPoints is in points and does not.
constexpr int kTextMargin = 4;
constexpr int kSpacingUnit = 2;
constexpr int kPopupGap = 5;
constexpr int kOptionsButtonSide = 18;
constexpr int kMinimumPoints = 8;
constexpr int32_t kSoundAutoCorrect = 2200;

// The values are the Windows virtual-key codes, so keys from the document window can be compared
// with them directly.
enum TVirtualKey : int {
  vkReturn = 13,
  vkEscape = 27,
  vkPrior = 33,
  vkNext = 34,
  vkEnd = 35,
  vkHome = 36,
  vkUp = 38,
  vkDown = 40,
};

// Design pixels at the screen's resolution.
int Scaled(const QWidget* widget, int pixels) {
  // Without a widget or a screen the size stays as designed. The added 0.5 rounds to the nearest
  // pixel: 18 at 120 dpi gives 22.5, which becomes 23.
  const QScreen* screen = widget ? widget->screen() : nullptr;
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(pixels * dpi / 96.0 + 0.5);
}

// Hiding keeps the windows, rows and typed span as they were, so only `shown` tells whether they
// are current.
struct TPopupState {
  // A QPointer turns null when Qt destroys the window, and the next show then builds a new one.
  QPointer<platform::ui::TNonActivatingPopup> window;
  platform::ui::TListBox* list = nullptr;
  QPointer<platform::ui::TNonActivatingPopup> options;
  platform::TCanvasFont font;
  // The rows in display order. Painting and accepting read them by list index, so the list must
  // hold the same items in the same order.
  std::vector<std::u16string> rows;
  // Set when a navigation key moves the highlight and cleared on hiding; empty means the user has
  // not chosen, and an update highlights the best suggestion.
  std::u16string rememberedChoice;
  TTextSpan typed;  // the typed part of the word the suggestions complete
  // The document window whose key handling the list's double click goes to, while it lives.
  QPointer<QWidget> docWindow;
  // A plain pointer that does not notice the form's end, so it is used only after docWindow has
  // been found alive.
  TDocForm* form = nullptr;
  bool shown = false;
};

TPopupState& State() {
  static TPopupState state;
  return state;
}

// Takes the same path as a key typed in the document, with no shift state, because InPlacePopupKey
// declines shifted keys.
void SendKeyToDocument(int virtualKey) {
  TPopupState& state = State();
  if (state.docWindow && state.form) (void)InPlacePopupKey(*state.form, virtualKey, 0);
}

void CreatePopup(QWidget* owner) {
  TPopupState& state = State();
  state.window = new platform::ui::TNonActivatingPopup(owner);
  state.window->setObjectName(QStringLiteral("WordCompletionForm"));
  state.list = new platform::ui::TListBox(state.window, platform::ui::TListBoxStyle::OwnerDrawFixed);
  state.list->setObjectName(QStringLiteral("LstBx"));
  state.list->setFrameShape(QFrame::NoFrame);
  state.list->OnDrawItem = [](platform::ui::TListBox& list, int index, platform::TCanvas& canvas,
                              const platform::TRect& rect, platform::ui::TOwnerDrawState drawState) {
    const TPopupState& s = State();
    // ShowWordCompletionPopup replaces the rows before it refills the list, so the two can differ
    // for a moment and the index is checked first.
    if (index < 0 || static_cast<size_t>(index) >= s.rows.size()) return;
    const QPalette& palette = list.palette();
    // QColor::rgb() carries alpha in its top byte, and the mask leaves the colour alone:
    // 0xFF3399CC becomes 0x3399CC.
    const uint32_t background = (drawState.selected ? palette.highlight() : palette.base()).color().rgb() & 0xFFFFFF;
    canvas.FillRect(rect, background);
    platform::TCanvasFont font = s.font;
    font.color = (drawState.selected ? palette.highlightedText() : palette.text()).color().rgb() & 0xFFFFFF;
    canvas.SetFont(font);
    canvas.TextOut(rect.left + Scaled(&list, kTextMargin), rect.top, s.rows[static_cast<size_t>(index)]);
  };
  // Enter and double clicks accept, Esc hides: the document window decides, as for its own keys.
  state.list->OnDblClick = [](platform::ui::TListBox&) { SendKeyToDocument(vkReturn); };

  state.options = new platform::ui::TNonActivatingPopup(state.window);
  state.options->setObjectName(QStringLiteral("CustomizeWordCompletionForm"));
  auto* button = new QToolButton(state.options);
  button->setObjectName(QStringLiteral("OptionsBtn"));
  button->setText(QStringLiteral("\u2026"));
  button->setToolTip(QStringLiteral("Davaz Uvez options"));
  button->setAutoRaise(false);
  const int side = Scaled(owner, kOptionsButtonSide);
  button->setGeometry(0, 0, side, side);
  state.options->resize(side, side);
  QObject::connect(button, &QToolButton::clicked, [] {
    // Hiding comes first and does not depend on the hook; with no hook set, the click only hides
    // the pop-up.
    HideWordCompletionPopup();
    if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(kCommandWordCompletionOptions);
  });
}

// The caret's font at the current zoom, at least 8 points.
platform::TCanvasFont CaretFont(TDoc& doc) {
  TCharProps props{};
  CharAttrsAt(doc, doc.caret, props);
  platform::TCanvasFont font;
  if (const TRegFont* face = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]))) font.face.family = face->Name;
  // Sizes are in half points, hence the doubled minimum: 7 point text has 14 and is raised to 16,
  // while 12 point text keeps its 24.
  const int32_t halfPoints = std::max(props[cpSize], kMinimumPoints * 2);
  // The document's heights are negative (character heights, the layout's convention); the
  // list's font wants pixels.
  font.face.pixelSize = std::max(1, std::abs(doc.View().FontHeightFromSize(halfPoints)));
  font.face.bold = props[cpBold] > 0;
  font.face.italic = props[cpItalic] > 0;
  return font;
}

// Serves measuring only, since the rows are painted with the TCanvasFont. Both must agree in
// family, size and style, or the width and the alignment with the typed text would be off.
QFont QtFont(const platform::TCanvasFont& font) {
  QFont qt(QString::fromStdU16String(font.face.family));
  qt.setPixelSize(static_cast<int>(font.face.pixelSize));
  qt.setBold(font.face.bold);
  qt.setItalic(font.face.italic);
  return qt;
}

void SelectRow(int row) {
  TPopupState& state = State();
  if (state.rows.empty()) return;
  // PgDn can ask for a row past the end: in a list of 10, row 8 plus a page of 6 gives 14, which
  // becomes 9.
  row = std::clamp(row, 0, static_cast<int>(state.rows.size()) - 1);
  state.list->SetItemIndex(row);
}

// The clip pop-up or the Davaz Uvez one moves its selection.
bool MoveListSelection(int virtualKey) {
  // A true result keeps the key from the document even if the highlight stayed where it was, so
  // the caret does not move while a list is shown.
  if (ClipNameCompletionShown()) {
    MoveClipNameSelection(virtualKey);
    return true;
  }
  if (!WordCompletionPopupShown()) return false;
  MoveWordCompletionSelection(virtualKey);
  return true;
}

// The partly typed word gives way to the highlighted suggestion as one undoable step.
void AcceptWordCompletion(TDocForm& form) {
  TDoc& doc = *form.Doc;
  // The choice has to be read before the lists hide, because HighlightedWordCompletion returns
  // nothing for a hidden pop-up.
  const std::u16string choice = HighlightedWordCompletion();
  const TTextSpan typed = State().typed;
  HideInPlacePopupLists();
  // The caret may have moved since the pop-up was shown. The replacement runs from the start of
  // the typed part to the present caret, so both must lie in one paragraph and in that order.
  if (choice.empty() || typed.paragraph != doc.caret.paragraph || typed.first > doc.caret.character) return;
  doc.nameOverride = unTextInput;
  (void)PerformOperation(doc, TOperationKind::TypeText,
                         TTypeTextArgs{.start = TextPosAt(typed.paragraph, typed.first), .end = doc.caret, .text = choice});
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kSoundAutoCorrect);
}

}  // namespace

bool WordCompletionPopupShown() { return State().shown; }

void ShowWordCompletionPopup(TDocForm& form, const std::vector<std::u16string>& suggestions, int32_t typedFirst) {
  if (suggestions.empty() || !form.Doc) {
    HideWordCompletionPopup();
    return;
  }
  TPopupState& state = State();
  QWidget* docWindow = form.Widget();
  // The windows are built on first use and reused afterwards; only their contents, size and place
  // change.
  if (!state.window) CreatePopup(docWindow->window());
  state.docWindow = docWindow;
  state.form = &form;
  TDoc& doc = *form.Doc;

  // Keeps the span's length from going negative. With the caret at 12 and the typed part starting
  // at 9, the span is 3 characters long.
  const int32_t first = std::clamp(typedFirst, 0, doc.caret.character);
  state.typed = {doc.caret.paragraph, first, doc.caret.character - first};
  state.font = CaretFont(doc);
  const QFontMetrics metrics(QtFont(state.font));
  int widest = 0;
  for (const std::u16string& text : suggestions) widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdU16String(text)));
  const int itemHeight = std::max(1, metrics.height());

  const QScreen* screen = docWindow->screen();
  const QRect monitor = screen->geometry();
  const QRect workArea = screen->availableGeometry();
  // The list takes at most two fifths of the monitor's height but at least one row. On 1080 pixels
  // with 20 pixel rows that is 432 / 20, so 21 rows, and further suggestions are reached by
  // scrolling.
  const int rows = std::max(1, std::min(static_cast<int>(suggestions.size()), monitor.height() * 2 / 5 / itemHeight));
  int width = widest + 2 * Scaled(docWindow, kTextMargin) + 2 * Scaled(docWindow, kSpacingUnit);
  // The scroll bar takes its room from the list's width, so the widest suggestion would be cut off
  // without this.
  if (rows < static_cast<int>(suggestions.size())) width += docWindow->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int height = rows * itemHeight;

  // The caret's lower left corner on the screen.
  const TCaretState& caret = doc.caretState;
  const platform::TPoint corner = form.DocumentToWindow({caret.x, caret.y + caret.metrics.height});
  const QPoint point = docWindow->mapToGlobal(QPoint(corner.x, corner.y));

  int top = point.y();
  // QRect::bottom() is the last row inside the rectangle, hence the 1. With a work area ending at
  // 1040, a caret bottom at 900 and a list 420 high, 1320 does not fit and the list goes above the
  // line.
  const bool above = top + height > workArea.bottom() + 1;
  state.rows = suggestions;
  if (above) {
    top = point.y() - caret.metrics.height - height;
    // Above the line the bottom row is nearest the text, so the best suggestion is moved there.
    std::ranges::reverse(state.rows);
  }
  const std::u16string typed(GetParText(doc.Par(doc.caret.paragraph))
                                 .Text()
                                 .substr(static_cast<size_t>(first), static_cast<size_t>(state.typed.length)));
  // Steps back over the typed characters, so the list lines up with the start of the word and not
  // with the caret.
  const int x0 = point.x() - metrics.horizontalAdvance(QString::fromStdU16String(typed)) - Scaled(docWindow, kPopupGap);
  const bool wasShown = state.shown;
  int left = state.window->x();
  // While the pop-up stays at the same height, its left edge moves only when the word starts
  // further left; small differences in measured width do not make it jitter during typing. The
  // monitor's right edge bounds a newly taken position.
  if (!wasShown || top != state.window->y() || x0 < left) left = std::min(x0, monitor.left() + monitor.width() - width);

  state.list->Clear();
  state.list->SetItemHeight(itemHeight);
  for (const std::u16string& text : state.rows) state.list->AddItem(platform::Utf16ToUtf8(text));
  state.list->setVerticalScrollBarPolicy(rows < static_cast<int>(state.rows.size()) ? Qt::ScrollBarAlwaysOn
                                                                                     : Qt::ScrollBarAlwaysOff);
  state.list->setGeometry(0, 0, width, height);
  state.window->resize(width, height);
  // Typing on refills the list, and the suggestion the user had highlighted stays highlighted if
  // it is still offered. Otherwise the best one is taken, at the end nearest the text.
  const auto remembered = std::ranges::find(state.rows, state.rememberedChoice);
  if (remembered != state.rows.end() && !state.rememberedChoice.empty())
    SelectRow(static_cast<int>(remembered - state.rows.begin()));
  else
    SelectRow(above ? static_cast<int>(state.rows.size()) - 1 : 0);

  // Sounds when the pop-up appears, not on each update as the user types.
  if (!wasShown && DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kSoundWordCompletion);
  state.window->ShowAt({left, top});
  const int side = state.options->width();
  int optionsLeft = left + width;
  // The options button stands to the right of the list, or to its left where the work area ends;
  // its bottom is level with the list's.
  if (optionsLeft + side > workArea.right() + 1) optionsLeft = left - side;
  state.options->ShowAt({optionsLeft, top + height - side});
  state.shown = true;
}

void HideWordCompletionPopup() {
  TPopupState& state = State();
  if (!state.shown) return;
  if (state.window) state.window->hide();
  if (state.options) state.options->hide();
  state.shown = false;
  // Updates do not pass through here, so the remembered choice lasts as long as the pop-up stays
  // up.
  state.rememberedChoice.clear();
}

int InPlaceListRowAfterKey(const platform::ui::TListBox& list, int count, int virtualKey) {
  // A page is one row less than fits, so a row of the old view remains visible: 420 pixels of 20
  // pixel rows give 20. The inner max avoids dividing by zero.
  const int page = std::max(1, list.height() / std::max(1, list.ItemHeight()) - 1);
  const int row = list.ItemIndex();
  switch (virtualKey) {
    // With nothing highlighted the row is -1, so Up goes to the last row and Down to the first.
    case vkUp: return row <= 0 ? count - 1 : row - 1;
    case vkDown: return row >= count - 1 ? 0 : row + 1;
    case vkPrior: return row - page;
    // May pass the last row; the caller has to limit it, as SelectRow does.
    case vkNext: return row + page;
    case vkHome: return 0;
    case vkEnd: return count - 1;
    default: return -1;
  }
}

const std::vector<std::u16string>& WordCompletionRows() { return State().rows; }

int WordCompletionSelectedRow() { return State().list ? State().list->ItemIndex() : -1; }

void MoveWordCompletionSelection(int virtualKey) {
  TPopupState& state = State();
  if (!state.shown || state.rows.empty()) return;
  const int row = InPlaceListRowAfterKey(*state.list, static_cast<int>(state.rows.size()), virtualKey);
  if (row < 0) return;
  SelectRow(row);
  state.rememberedChoice = HighlightedWordCompletion();
}

std::u16string HighlightedWordCompletion() {
  const TPopupState& state = State();
  const int row = state.list ? state.list->ItemIndex() : -1;
  // The list keeps its highlight while hidden, so `shown` is tested as well as the row.
  if (!state.shown || row < 0 || static_cast<size_t>(row) >= state.rows.size()) return {};
  return state.rows[static_cast<size_t>(row)];
}

QWidget* WordCompletionWindow() { return State().window; }
QWidget* WordCompletionOptionsWindow() { return State().options; }

void OfferTypingCompletions(TDocForm& form, bool autoCorrected) {
  if (ClipLibraryOptions().flags & kClipLibFlagReplaceNames) ShowClipNameCompletion(form, std::nullopt);
  if (ClipNameCompletionShown()) return;
  if (!(EditOptions().flags & kEditFlagWordCompletion)) {
    // Also takes down a pop-up left from before the option was switched off.
    HideWordCompletionPopup();
    return;
  }
  TSpellcheckManager& manager = SpellcheckManager();
  // Must run before the candidates are read, since it searches afresh for the present caret.
  manager.FindWordCompletionSuggestions(*form.Doc);
  const TWordCompletion& completion = manager.WordCompletion();
  if (autoCorrected || completion.Candidates().empty()) {
    HideWordCompletionPopup();
    return;
  }
  std::vector<std::u16string> suggestions;
  for (size_t i = 0; i < completion.Candidates().size(); ++i) suggestions.push_back(completion.CandidateText(i));
  ShowWordCompletionPopup(form, suggestions, completion.Replaced().first);
}

bool InPlacePopupKey(TDocForm& form, int virtualKey, uint8_t shift) {
  if (!WordCompletionPopupShown() && !ClipNameCompletionShown()) return false;
  // A key with any shift state goes on to the document, and the pop-up stays as it is.
  if (shift != 0) return false;
  switch (virtualKey) {
    case vkUp:
    case vkDown:
    case vkPrior:
    case vkNext:
    case vkHome:
    case vkEnd: return MoveListSelection(virtualKey);
    case vkReturn:
      if (ClipNameCompletionShown()) return AcceptClipName(form);
      // Enter counts as used even if the caret had moved and nothing was replaced, so it does not
      // also break the paragraph.
      AcceptWordCompletion(form);
      return true;
    case vkEscape:
      if (ClipNameCompletionShown()) {
        // Esc removes the typed clip name here, whereas for word completion it leaves the text
        // alone.
        DeleteTypedClipName(form);
        return true;
      }
      HideWordCompletionPopup();
      return true;
    default: return false;
  }
}

void HideInPlacePopupLists() {
  HideWordCompletionPopup();
  HideClipNameCompletion();
}

void HideInPlacePopupsOnFocusLoss() {
  // Null when no window of the program is active, in which case both pop-ups hide.
  const QWidget* gaining = QApplication::activeWindow();
  const auto owns = [&](const QWidget* popup) { return popup && gaining && (popup == gaining || popup->isAncestorOf(gaining)); };
  if (!owns(WordCompletionWindow())) HideWordCompletionPopup();
  if (!owns(ClipNameWindow())) HideClipNameCompletion();
}
