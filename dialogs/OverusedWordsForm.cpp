/*
 * Builds the Overused Words tool window and connects its three pages to m_model, which does the
 * searching and counting and decides what is enabled. A user action calls the model, then FillList
 * if the table may have changed, then UpdateControls, which copies the model's state back into the
 * widgets. While that runs, m_updating makes the handlers ignore changes the code itself causes.
 * The document is looked up for each action, because the window stays open while documents come
 * and go. Requests from elsewhere in the program arrive through the function that
 * InstallOverusedWordsWindow registers and end in Handle.
 */
#include "dialogs/OverusedWordsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "controls/CommandBarButton.h"
#include "controls/ToolbarImages.h"
#include "controls/ValidCmp.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "editor/DocFormHooks.h"
#include "platform/ClipboardText.h"
#include "platform/Utf.h"
#include "platform/ui/EscapePoll.h"
#include "platform/ui/ListBox.h"
#include "proofing/LanguageCodePage.h"

namespace {

constexpr int kClientWidth = 529;
constexpr int kClientHeight = 178;
constexpr int kHelpTopic = 20020;
constexpr uint32_t kUnwantedColor = 0x0000FF;  // red
constexpr int kButtonSide = 22;
constexpr int kButtonGap = 3;
// The position in this array is what counts: the same index picks the hint below, is passed to the
// model's CommandButton and reads commandDown in UpdateControls. Reordering one means reordering
// all of them.
constexpr std::array<int32_t, 6> kCommandIds = {1000000015, 1000000016, 1000000030, 1000000031, 1000000032, 1000000033};
constexpr std::array<const char*, 6> kCommandHints = {"Sort in alphabetical order", "Sort by frequency",
                                                      "Bring unwanted words to top", "Group inflected forms",
                                                      "Report numerals", "Report phrases"};

// Packs a colour with red in the low byte, the layout kUnwantedColor uses: (255, 128, 0) becomes
// 0x0080FF. Alpha is dropped.
uint32_t ColorValue(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

// Qt reports a pixel size of -1 for a font set in points, so the size is then estimated from the
// line height: 20 pixels give 16. Weight comes from the argument, not from the font.
platform::TFontFaceRequest FaceOf(const QFont& font, bool bold) {
  platform::TFontFaceRequest face;
  face.family = font.family().toStdU16String();
  face.pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height() * 0.8;
  face.bold = bold;
  return face;
}

// The parent owns the button and is also the context of the connection, so the handler is
// disconnected when the parent is destroyed.
QPushButton* AddButton(QWidget* parent, const char* caption, int left, int top, int width, std::function<void()> click) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(left, top, width, 23);
  QObject::connect(button, &QPushButton::clicked, parent, std::move(click));
  return button;
}

QLabel* AddLabel(QWidget* parent, const char* caption, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setGeometry(left, top, width, 18);
  return label;
}

TUpDownEdit* AddNumberField(QWidget* parent, int left, int top, int32_t min, int32_t max, int32_t value) {
  auto* field = new TUpDownEdit(parent);
  field->setGeometry(left, top, 50, 22);
  field->SetSepDigits(0);
  field->Increment = 1;
  field->Min = min;
  field->Max = max;
  field->SetValue(value);
  return field;
}

}  // namespace

TOverusedWordsForm::TOverusedWordsForm(QWidget* owner) : TFloatingNonModalForm(owner) {
  setObjectName(QStringLiteral("OverusedWordsForm"));
  setWindowTitle(QStringLiteral("Overused Words"));
  setWindowFlag(Qt::Tool);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetHelpContext(kHelpTopic);
  resize(kClientWidth, kClientHeight);
  m_pages = new QTabWidget(this);
  m_pages->setGeometry(7, 7, 516, 164);
  // Created without a parent because addTab hands them to the tab widget, which then owns them.
  auto* repetitions = new QWidget;
  auto* frequencies = new QWidget;
  auto* sentences = new QWidget;
  // The tabs must be added in the order of TOverusedPage, since tab indexes are cast to that enum
  // and back.
  m_pages->addTab(repetitions, QStringLiteral(" Repetitions "));
  m_pages->addTab(frequencies, QStringLiteral(" Frequencies "));
  m_pages->addTab(sentences, QStringLiteral("Overlong Sentences"));
  BuildRepetitionsPage(repetitions);
  BuildFrequenciesPage(frequencies);
  BuildSentencesPage(sentences);
  // Closing only hides the window. The one instance is kept, so the model's state is still there
  // when it is shown again.
  auto* close = AddButton(this, "Close", kClientWidth - 82, kClientHeight - 30, 75, [this] { hide(); });
  // The button lies inside the tab widget's area (x 447 to 522 within 7 to 523, y 148 to 171
  // within 7 to 171), so it has to be on top to be seen and clicked.
  close->raise();
  // Connected after the pages are built: adding the first tab already changes the current index,
  // and the handler needs widgets that would not exist yet.
  connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
    m_model.page = static_cast<TOverusedPage>(index);
    RefreshFrequencies(false);
  });
  // Touches widgets of all the pages, so it can run only once all three are built.
  UpdateControls();
}

void TOverusedWordsForm::BuildRepetitionsPage(QWidget* page) {
  m_inflected = new QCheckBox(QStringLiteral("Report in&flected forms"), page);
  m_inflected->setGeometry(10, 10, 200, 20);
  // ActiveDoc() is evaluated at the click, not when the page is built, and the model is given null
  // if no document is open.
  m_customInflections = AddButton(page, "&Custom...", 215, 8, 80, [this] { m_model.EditList(TOverusedList::Inflections, ActiveDoc()); });
  m_homophones = new QCheckBox(QStringLiteral("Report &homophones"), page);
  m_homophones->setGeometry(10, 36, 200, 20);
  m_customHomophones = AddButton(page, "C&ustom...", 215, 34, 80, [this] { m_model.EditList(TOverusedList::Homophones, ActiveDoc()); });
  for (QCheckBox* box : {m_inflected, m_homophones}) {
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
      // UpdateControls calls setChecked, which emits toggled. Without this test the change would
      // be written back to the model and UpdateControls would call itself again.
      if (m_updating) return;
      m_model.SetFlag(box == m_inflected ? kReportInflectedForms : kReportHomophones, on);
      UpdateControls();
    });
  }
  // Creates the field inside the setBuddy call, so m_distance is set here before the label further
  // down is placed beside it. The stored option supplies the starting value.
  AddLabel(page, "Ign&ore repetitions", 10, 66, 200)->setBuddy(m_distance = AddNumberField(page, 150, 86, 1, 500, OverusedWordsOptions().minDistance));
  AddLabel(page, "separated by at least", 10, 88, 140);
  AddLabel(page, "words", BesideUpDown(*m_distance) - 4, 88, 60);
  AddButton(page, "&Previous", 320, 8, 90, [this] { FindWord(TSearchDirection::Previous, false); });
  m_wordNext = AddButton(page, "&Next", 415, 8, 90, [this] { FindWord(TSearchDirection::Next, false); });
  m_wordNext->setDefault(true);
  m_ignore = AddButton(page, "Always &Ignore", 320, 40, 185, [this] {
    // IgnoreFound needs a real document, so nothing is ignored when none is open; the controls are
    // refreshed either way.
    if (TDoc* doc = ActiveDoc()) m_model.IgnoreFound(*doc);
    UpdateControls();
  });
  AddButton(page, "Words to I&gnore...", 320, 70, 185, [this] { m_model.EditList(TOverusedList::Ignore, ActiveDoc()); });
}

void TOverusedWordsForm::BuildFrequenciesPage(QWidget* page) {
  const int listRight = 350;
  QLabel* listLabel = AddLabel(page, "&Words && phrases:", 10, 6, 160);
  m_list = new platform::ui::TListBox(page, platform::ui::TListBoxStyle::OwnerDrawFixed);
  listLabel->setBuddy(m_list);
  m_list->setObjectName(QStringLiteral("WordsLstBx"));
  m_list->setGeometry(10, 28, listRight - 10, 100);
  m_list->SetItemHeight(QFontMetrics(font()).height() + 2);
  // Rows are painted from the model's entries by row number, not from the list's own strings. The
  // list must therefore be refilled whenever the entries change, or rows and entries drift apart.
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int row, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) { DrawEntry(row, canvas, rect, state.selected); };
  m_list->OnClick = [this](platform::ui::TListBox& list) {
    m_model.Select(list.ItemIndex());
    UpdateControls();
  };
  m_list->OnDblClick = [this](platform::ui::TListBox&) {
    if (TDoc* doc = ActiveDoc()) m_model.SelectAllOccurrences(*doc);
  };
  // The hint is worked out again for the row under the mouse at each move and is empty when
  // RowHint finds nothing to add.
  m_list->OnMouseMove = [this](platform::ui::TListBox& list, platform::TPoint point) {
    list.SetHint(platform::Utf16ToUtf8(RowHint(list.ItemAtPos(point))));
  };
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu can live on the stack because exec returns only after it has closed.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Send to &Clipboard"), this, [this] { SendToClipboard(); });
    menu.exec(m_list->mapToGlobal(at));
  });

  // Shares the list's parent and geometry so that it can cover the list exactly; UpdateControls
  // decides which of the two is in front.
  m_abortedPanel = new QWidget(page);
  m_abortedPanel->setObjectName(QStringLiteral("AbortedPnl"));
  m_abortedPanel->setGeometry(m_list->geometry());
  // Without a filled background the list would show through the panel.
  m_abortedPanel->setAutoFillBackground(true);
  auto* aborted = new QLabel(QStringLiteral("Operation aborted by user."), m_abortedPanel);
  QFont bold = aborted->font();
  bold.setBold(true);
  aborted->setFont(bold);
  aborted->setAlignment(Qt::AlignCenter);
  aborted->setGeometry(0, 20, m_list->width(), 20);
  m_resume = AddButton(m_abortedPanel, "Resume", (m_list->width() - 80) / 2, 50, 80, [this] {
    // Must come before the refresh, which skips the recount for as long as the model says
    // Aborted().
    m_model.Resume(nullptr, {});
    RefreshFrequencies(false);
  });

  // The six option buttons sit above the list's right end.
  const int side = kButtonSide;
  // Works back from the list's right edge: 350 - 6 * 22 - 5 * 3 = 203. With a step of 25 the last
  // button starts at 328 and ends at 350.
  int left = listRight - 6 * side - 5 * kButtonGap;
  for (size_t i = 0; i < m_commands.size(); ++i) {
    auto* button = new TCommandBarButton(page);
    button->Tag = kCommandIds[i];
    button->ImageIndex = GetCommandImageIndex(kCommandIds[i]);
    button->setToolTip(QString::fromUtf8(kCommandHints[i]));
    button->setGeometry(left, 28 - kButtonGap - side, side, side);
    button->OnClick = [this, i](TCommandBarButton&) {
      if (m_updating) return;
      // Lets Escape break off a long count. The callback holds a reference to this local, so it is
      // valid only during the CommandButton call.
      platform::ui::TEscapePoll poll;
      m_model.CommandButton(static_cast<int>(i), ActiveDoc(), [&poll] { return poll.Poll(); });
      FillList();
      UpdateControls();
    };
    m_commands[i] = button;
    left += side + kButtonGap;
  }
  m_previousOccurrence = AddButton(page, "&Previous Occurence", 360, 8, 145, [this] {
    if (TDoc* doc = ActiveDoc()) m_model.GoToOccurrence(*doc, TSearchDirection::Previous);
  });
  m_nextOccurrence = AddButton(page, "&Next Occurence", 360, 34, 145, [this] {
    if (TDoc* doc = ActiveDoc()) m_model.GoToOccurrence(*doc, TSearchDirection::Next);
  });
  m_selectAll = AddButton(page, "Select &All Occurences", 360, 60, 145, [this] {
    if (TDoc* doc = ActiveDoc()) m_model.SelectAllOccurrences(*doc);
  });
  m_unwanted = AddButton(page, "&Unwanted Words && Phrases...", 360, 86, 145, [this] {
    // The table is rebuilt only when the model returns true. All open documents are passed, not
    // just the active one.
    if (m_model.EditUnwanted(OpenDocuments())) RefreshFrequencies(false);
  });
  m_addUnwanted = AddButton(page, "+", 360, 112, 24, [this] {
    m_model.MarkUnwanted(true, OpenDocuments());
    // The rows have to be listed again because the unwanted state of an entry decides its colour
    // in DrawEntry.
    FillList();
    UpdateControls();
  });
  m_removeUnwanted = AddButton(page, "\u2013", 388, 112, 24, [this] {
    m_model.MarkUnwanted(false, OpenDocuments());
    FillList();
    UpdateControls();
  });
  m_addUnwanted->setToolTip(QStringLiteral("Add highlighted item to Unwanted Words & Phrases"));
  m_removeUnwanted->setToolTip(QStringLiteral("Remove highlighted item from Unwanted Words & Phrases"));
}

void TOverusedWordsForm::BuildSentencesPage(QWidget* page) {
  // Created before its label, which needs it as buddy. The lowest length accepted is 2 words.
  m_sentence = AddNumberField(page, 150, 10, 2, 500, OverusedWordsOptions().sentenceSize);
  AddLabel(page, "&Sentences of at least", 10, 12, 140)->setBuddy(m_sentence);
  AddLabel(page, "words are overlong", 206, 12, 120);
  AddButton(page, "&Previous", 320, 8, 90, [this] { FindSentence(TSearchDirection::Previous, false); });
  m_sentenceNext = AddButton(page, "&Next", 415, 8, 90, [this] { FindSentence(TSearchDirection::Next, false); });
  m_sentenceNext->setDefault(true);
}

// Can be null when no document is open. Ask for it at each use instead of keeping the pointer,
// since the document may be closed while this window stays.
TDoc* TOverusedWordsForm::ActiveDoc() const { return DocShell().ActiveDocument(); }

// Takes the distance from the field, lets the model search and then shows the outcome. The quiet
// flag is only passed on to the model; the buttons pass false and Handle passes true.
void TOverusedWordsForm::FindWord(TSearchDirection direction, bool quiet) {
  // An invalid number stops the search. The window is shown first if hidden, so that the field
  // CheckNumber complains about can be seen.
  if (!m_distance->IsValid()) {
    if (isHidden()) ShowFloatingForm(this, true);
    m_distance->CheckNumber();
    return;
  }
  // Stored before the document test, so a newly typed distance is kept even when there is nothing
  // to search.
  m_distance->GetValidValue(OverusedWordsOptions().minDistance);
  TDoc* doc = ActiveDoc();
  if (!doc) return;
  const std::optional<std::string> message = m_model.FindWord(*doc, direction, quiet);
  // The document view and the buttons are brought up to date before any message appears, so the
  // user sees the result behind it. An empty optional means there is nothing to report.
  DocShell().UpdateUserInterfaceNow();
  UpdateControls();
  if (message) ShowInfo(*message);
}

// Follows the same steps as FindWord, with the sentence length in place of the distance and a
// callback for status text.
void TOverusedWordsForm::FindSentence(TSearchDirection direction, bool quiet) {
  if (!m_sentence->IsValid()) {
    if (isHidden()) ShowFloatingForm(this, true);
    m_sentence->CheckNumber();
    return;
  }
  m_sentence->GetValidValue(OverusedWordsOptions().sentenceSize);
  TDoc* doc = ActiveDoc();
  if (!doc) return;
  const std::optional<std::string> message = m_model.FindSentence(*doc, direction, quiet, [](const std::string& text) {
    // The hook may not be installed, in which case the status text is dropped.
    if (DocFormHooks().showStatusMessage) DocFormHooks().showStatusMessage(platform::Utf8ToUtf16(text));
  });
  DocShell().UpdateUserInterfaceNow();
  UpdateControls();
  if (message) ShowInfo(*message);
}

// Recounts only while the Frequencies page is current and no abort is pending, so callers may call
// it freely. Elsewhere it comes down to UpdateControls.
void TOverusedWordsForm::RefreshFrequencies(bool keep) {
  if (m_model.page == TOverusedPage::Frequencies && !m_model.Aborted()) {
    m_abortedPanel->lower();
    platform::ui::TEscapePoll poll;
    // Override cursors stack up in Qt, so each set needs its restore; a return added between the
    // two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.RefreshFrequencies(ActiveDoc(), keep, [&poll] { return poll.Poll(); });
    QApplication::restoreOverrideCursor();
    FillList();
  }
  // Also runs after the user has broken off the count, which is how the aborted panel comes to the
  // front.
  UpdateControls();
}

void TOverusedWordsForm::FillList() {
  // Whole rows only: a height of 100 with rows of 17 gives 5. The lower limit of 1 avoids a
  // division by zero. The model is told before TopRow is read below.
  m_model.SetVisibleRows(m_list->viewport()->height() / std::max(m_list->ItemHeight(), 1));
  m_list->Clear();
  for (const TOverusedEntry& entry : m_model.Entries()) m_list->AddItem(entry.text);
  // A negative selection means none, and the freshly filled list is then left without one.
  if (m_model.Selected() >= 0) {
    m_list->SetItemIndex(m_model.Selected());
    m_list->SetTopIndex(m_model.TopRow());
  }
}

void TOverusedWordsForm::DrawEntry(int row, platform::TCanvas& canvas, const platform::TRect& rect, bool selected) {
  // The list can ask for a row while the table is being built or after it has shrunk; such rows
  // are left unpainted instead of reading a missing entry.
  if (m_model.Building() || m_model.Aborted() || row < 0 || row >= m_model.Count()) return;
  const TOverusedEntry& entry = m_model.Entries()[static_cast<size_t>(row)];
  const QPalette& colors = palette();
  const uint32_t background = ColorValue(selected ? colors.highlight().color() : colors.base().color());
  // Unwanted entries stay red even when selected; only the background shows the selection then.
  const uint32_t textColor = entry.Unwanted() ? kUnwantedColor
                                               : ColorValue(selected ? colors.highlightedText().color() : colors.text().color());
  canvas.FillRect(rect, background);
  canvas.SetTextBackground(false, background);
  const std::u16string count = platform::Utf8ToUtf16(FormatIntGrouped(entry.Count()));
  canvas.SetFont({FaceOf(m_list->font(), true), textColor});
  // The bold count is measured first because its width decides how much room is left for the text.
  const platform::TTextExtent countSize = canvas.TextExtent(count);
  const int rowHeight = rect.bottom - rect.top;
  canvas.TextOut(rect.right - 4 - countSize.width, rect.top + (rowHeight - countSize.height) / 2, count);
  canvas.SetFont({FaceOf(m_list->font(), false), textColor});
  // Entries are stored as bytes in the code page of the table's language and must be decoded with
  // that language.
  std::u16string text = TLanguageCodePage::ForLanguage(m_model.TableLanguage()).Decode(entry.text);
  // The 15 pixels are a margin of 4 on each side and a gap of 7 before the count. A row 320 wide
  // with a count of 25 leaves 280.
  const int room = rect.right - rect.left - countSize.width - 15;
  // Text that is too wide loses one UTF-16 unit at a time until it fits together with the
  // ellipsis. In a very narrow row only the ellipsis remains.
  if (canvas.TextExtent(text).width > room) {
    while (!text.empty() && canvas.TextExtent(text + u"\u2026").width > room) text.pop_back();
    text += u"\u2026";
  }
  const platform::TTextExtent textSize = canvas.TextExtent(text);
  canvas.TextOut(rect.left + 4, rect.top + (rowHeight - textSize.height) / 2, text);
}

// Measures the text in the normal font and the count in bold, just as DrawEntry paints them, so
// the model can tell whether the row was cut short. A row outside the table gives no hint.
std::u16string TOverusedWordsForm::RowHint(int row) const {
  if (row < 0 || row >= m_model.Count()) return {};
  const TOverusedEntry& entry = m_model.Entries()[static_cast<size_t>(row)];
  const std::u16string text = TLanguageCodePage::ForLanguage(m_model.TableLanguage()).Decode(entry.text);
  const std::u16string count = platform::Utf8ToUtf16(FormatIntGrouped(entry.Count()));
  QFont bold = m_list->font();
  bold.setBold(true);
  const int textWidth = QFontMetrics(m_list->font()).horizontalAdvance(QString::fromStdU16String(text));
  const int countWidth = QFontMetrics(bold).horizontalAdvance(QString::fromStdU16String(count));
  if (!TOverusedWordsWindowModel::NeedsHint(textWidth, countWidth, m_list->viewport()->width())) return {};
  return text + u"    " + count;
}

void TOverusedWordsForm::SendToClipboard() { platform::SetClipboardText(platform::Utf16ToUtf8(m_model.ClipboardText())); }

// Takes one snapshot of the model's state and sets every dependent widget from it. Call it after
// anything that may change the model or the active document.
void TOverusedWordsForm::UpdateControls() {
  m_updating = true;
  const TOverusedControls c = m_model.Controls(ActiveDoc());
  m_inflected->setChecked(c.reportInflected);
  m_homophones->setChecked(c.reportHomophones);
  m_customInflections->setEnabled(c.customInflections);
  m_customHomophones->setEnabled(c.customHomophones);
  m_ignore->setEnabled(c.ignoreEnabled);
  for (size_t i = 0; i < m_commands.size(); ++i) m_commands[i]->SetDown(c.commandDown[i]);
  // Copied each time so that the panel still covers the list if the list has been moved or
  // resized.
  m_abortedPanel->setGeometry(m_list->geometry());
  if (c.abortedPanel) m_abortedPanel->raise();
  else m_abortedPanel->lower();
  m_abortedPanel->setVisible(c.abortedPanel);
  for (QPushButton* button : {m_previousOccurrence, m_nextOccurrence, m_selectAll})
    button->setEnabled(c.occurrenceButtons);
  m_unwanted->setEnabled(c.unwantedButton);
  m_addUnwanted->setEnabled(c.addUnwanted);
  m_removeUnwanted->setEnabled(c.removeUnwanted);
  // Must be reached on every path: with the flag left on, the check boxes and option buttons would
  // ignore the user.
  m_updating = false;
}

void TOverusedWordsForm::Handle(const TOverusedWordsRequest& request) {
  // The page is switched first because the current tab decides below which search a press starts.
  if (request.page) m_pages->setCurrentIndex(static_cast<int>(*request.page));
  if (!request.press) return;
  // Only the sentences page has its own search; a press on either of the other two looks for
  // repeated words.
  if (m_pages->currentIndex() == static_cast<int>(TOverusedPage::Sentences)) FindSentence(*request.press, true);
  else FindWord(*request.press, true);
}

bool TOverusedWordsForm::event(QEvent* event) {
  // The text may have been edited while another window was active, so the frequencies are counted
  // again on return.
  if (event->type() == QEvent::WindowActivate) RefreshFrequencies(false);
  // Removes the status text that a sentence search may have left behind.
  if (event->type() == QEvent::WindowDeactivate) DocShell().ClearStatusMessage();
  return TFloatingNonModalForm::event(event);
}

// The window is created by the first call, which therefore has to come after the QApplication
// exists.
TOverusedWordsForm& OverusedWordsForm() {
  // Lives until the program ends, as the other tool windows.
  static TOverusedWordsForm* form = new TOverusedWordsForm;
  return *form;
}

// Registers the handler only; the window itself is not built until the first request arrives.
void InstallOverusedWordsWindow() {
  SetOverusedWordsWindow([](const TOverusedWordsRequest& request) {
    TOverusedWordsForm& form = OverusedWordsForm();
    // Shown before the request is handled, so that a search started by it finds the window already
    // visible.
    ShowFloatingForm(&form, true);
    form.raise();
    form.Handle(request);
  });
}
