/*
 * Builds and lays out the page's controls and connects them to a TFindPageModel, which holds the
 * scope, the search and the results text. An edit goes through BoxEdited to the window's model and
 * starts a pause timer; when that ends, Refresh and ScheduleWork start a second timer that
 * searches one slice per tick. Refresh brings the model's state back to the controls after edits,
 * slices, button clicks and link clicks. Two flags, m_ready and m_mirroring, keep changes Refresh
 * makes itself from being taken for the user's. Link clicks in the results list are decoded from
 * their ids and act on the document they name.
 */
#include "panels/FindPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/CommandMenus.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/HyperBox.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "panels/BatchFindReplace.h"
#include "panels/FindNext.h"
#include "panels/FindReplaceForm.h"
#include "panels/FindReplaceModel.h"
#include "panels/FindScope.h"
#include "panels/ReplaceMatch.h"
#include "panels/SavedSearchForms.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"

using namespace findpage;

namespace {

// Sizes are in pixels. ArrangeControls puts 5 * kGap, so 10 pixels, above the check boxes, the
// status text and the results label.
constexpr int kGap = 2;
constexpr int kRowHeight = 22;
constexpr int kButtonRowHeight = 22;
constexpr int kOptionsButtonWidth = 24;
// The menu's separators: saved searches go above the first, batches above the second.
constexpr int kSavedSearchesSeparator = 3677;
constexpr int kBatchesSeparator = 3681;
// Expands the collapsed parts of the document.
constexpr int32_t kCommandExpandAllCollapsed = 5813;

// Set by the constructor and cleared by the destructor, so FindPanel() gives null while no panel
// exists.
TFindPanel* g_panel = nullptr;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The position of a box's entries in m_symbolButtons, m_formatButtons and kFindFormatCommands.
// ArrangeControls uses the plain numbers 0 and 1 in the same sense.
size_t Index(TFindBox box) { return box == TFindBox::Find ? 0 : 1; }

// Each function asks the program again when called, so documents opened, closed or activated later
// are seen without rebuilding the services. The window color and high contrast keep their defaults
// here.
TFindPageServices ProgramServices() {
  TFindPageServices services;
  services.documents = [] { return OpenDocuments(); };
  services.selectedDocuments = [] { return CommandHooks().SelectedBarDocuments(); };
  services.activeDocument = [] { return DocShell().ActiveDocument(); };
  services.activate = [](TDoc& doc) {
    // Activation is skipped for the document that is already active, so a click on one of its own
    // results does not activate it again.
    if (DocShell().ActiveDocument() != &doc) DocShell().ActivateDocument(doc);
  };
  services.fileName = [](TDoc& doc) {
    const std::string name = doc.fileName.filename().string();
    return name.empty() ? std::string("Untitled") : name;
  };
  return services;
}

// Removes the menu's items above the separator with the command.
void ClearAbove(QMenu& menu, int separator) {
  // actions() returns a copy of the list, so removing items inside the loop does not disturb it.
  // With no such separator the menu would be emptied; FillOptionsMenu rules that out by finding
  // each submenu through its separator.
  for (QAction* item : menu.actions()) {
    if (MenuItemCommand(item) == separator) break;
    menu.removeAction(item);
    // removeAction only detaches the item. Deleting it later, from the event loop, keeps an item
    // alive that may still be delivering its signal.
    item->deleteLater();
  }
}

// Finds a submenu by a command it contains, not by caption or position, so those may change in the
// menu resource. Only direct children of each submenu are looked at; null when none has the
// command.
QMenu* SubmenuWith(QMenu& menu, int command) {
  for (QAction* item : menu.actions())
    if (QMenu* sub = item->menu())
      for (QAction* child : sub->actions())
        if (MenuItemCommand(child) == command) return sub;
  return nullptr;
}

void FocusDocumentWindow() { ViewCommandHooks().FocusActiveDocumentWindow(); }

}  // namespace

TFindPanel* FindPanel() { return g_panel; }

// The order matters: ArrangeControls uses the controls BuildControls creates, and m_arranged lets
// resizeEvent call it too, so it is set only once they exist.
TFindPanel::TFindPanel(QWidget* container)
    : TBoardPage(container), m_model(std::make_unique<TFindPageModel>(FindReplaceModel(), ProgramServices())) {
  BuildControls();
  g_panel = this;
  m_ready = true;
  m_arranged = true;
  ArrangeControls();
}

TFindPanel::~TFindPanel() {
  // A newer panel may have taken the pointer already, and destroying the older one must not clear
  // it.
  if (g_panel == this) g_panel = nullptr;
}

void TFindPanel::BuildControls() {
  m_scopeBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_scopeBox->setObjectName(Text("ScopeCmbBx"));
  connect(m_scopeBox, &QComboBox::activated, this, [this](int index) {
    if (!m_ready) return;
    // Refresh stores the scope's value as the item's data, so an item's position in the box need
    // not match the enum.
    m_model->SetScope(static_cast<TFindPageScope>(m_scopeBox->itemData(index).toLongLong()));
    Refresh(DocShell().ActiveDocument());
  });
  m_optionsBtn = new QToolButton(this);
  m_optionsBtn->setObjectName(Text("OptionsBtn"));
  m_optionsBtn->setText(Text("\u2261"));
  m_optionsBtn->setToolTip(Text("Search options"));
  m_menu = new QMenu(this);
  LoadMenuResource(m_menu, "FINDPANEL");
  BindPopupMenu(m_menu);
  connect(m_optionsBtn, &QToolButton::clicked, this, [this] {
    // The menu is filled at each opening, so searches and batches saved since the last one appear.
    FillOptionsMenu();
    m_menu->popup(m_optionsBtn->mapToGlobal(QPoint(0, m_optionsBtn->height())));
  });

  m_findLbl = new QLabel(Text("Find what:"), this);
  m_findBox = new platform::ui::TComboBox(this);
  m_findBox->setObjectName(Text("FindCmbBx"));
  m_findLbl->setBuddy(m_findBox);
  m_moreLessBtn = new QToolButton(this);
  m_moreLessBtn->setObjectName(Text("MoreLessBtn"));
  connect(m_moreLessBtn, &QToolButton::clicked, this, [this] {
    if (!m_ready) return;
    m_model->Window().SetMore(!m_model->Window().State().moreShown);
    // Counts as an edit, so the list is rebuilt after the pause, while the controls move at once.
    m_model->NoteEdit(platform::TickCount());
    ArrangeControls();
    ScheduleWork();
  });
  m_findFormatBox = new QCheckBox(Text("Format"), this);
  m_findFormatBox->setObjectName(Text("FindFmtChkBx"));
  m_replaceLbl = new QLabel(Text("Replace with:"), this);
  m_replaceBox = new platform::ui::TComboBox(this);
  m_replaceBox->setObjectName(Text("ReplaceCmbBx"));
  m_replaceFormatBox = new QCheckBox(Text("Format"), this);
  m_replaceFormatBox->setObjectName(Text("RplcFmtChkBx"));
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
    connect(combo, &QComboBox::editTextChanged, this, [this, box] { BoxEdited(box); });
    QCheckBox* format = box == TFindBox::Find ? m_findFormatBox : m_replaceFormatBox;
    connect(format, &QCheckBox::toggled, this, [this, box](bool on) {
      // Refresh sets these check boxes too, and setChecked emits toggled. Without this test a
      // mirrored value would count as an edit and start the pause again.
      if (!m_ready || m_mirroring) return;
      m_model->Window().SetFormatOn(box, on);
      m_model->NoteEdit(platform::TickCount());
      ArrangeControls();
      ScheduleWork();
    });
    auto* symbol = new QToolButton(this);
    symbol->setObjectName(Text(box == TFindBox::Find ? "FindSymbolBtn" : "ReplaceSymbolBtn"));
    symbol->setText(Text("^"));
    symbol->setToolTip(Text("Add special symbol"));
    connect(symbol, &QToolButton::clicked, this, [this, box, combo, symbol] {
      // The menu can live on the stack because exec returns only after it closes.
      QMenu menu;
      for (const TFindCaretCode& code : TFindReplaceModel::SpecialSymbolMenu(box)) {
        const std::u16string inserted = code.code;
        menu.addAction(Text(code.caption), this, [combo, inserted] {
          combo->setFocus();
          // insert puts the code at the cursor, in place of any selected text. The change reaches
          // the model through editTextChanged and BoxEdited, like typing.
          combo->lineEdit()->insert(Text(inserted));
        });
      }
      menu.exec(symbol->mapToGlobal(QPoint(0, symbol->height())));
    });
    m_symbolButtons[Index(box)] = symbol;
    for (size_t i = 0; i < kFindFormatCaptions.size(); ++i) {
      auto* button = new QToolButton(this);
      button->setText(Text(kFindFormatCaptions[i]));
      // The format buttons run program commands instead of changing the model here; the Find and
      // the Replace row have the same captions but take their commands from separate rows of the
      // table.
      const int32_t command = kFindFormatCommands[Index(box)][i];
      connect(button, &QToolButton::clicked, this, [command] { ExecuteCommand(command); });
      m_formatButtons[Index(box)][i] = button;
    }
  }
  m_status = new QLabel(this);
  m_status->setObjectName(Text("StatusLbl"));
  m_status->setWordWrap(true);
  m_resultsLabel = new QLabel(Text("Results:"), this);
  m_resultsLabel->setObjectName(Text("ResultsLbl"));
  m_results = new THyperBox(this);
  m_results->setObjectName(Text("ResultsBox"));
  m_results->OnLinkClick = [this](const THyperBoxHLink& link, platform::TPoint, bool) { LinkClicked(link.id, link.secondId); };
  m_results->OnHotLinkChange = [this] {
    // No hot link is passed on as id 0, which the model takes as leaving the links.
    const THyperBoxHLink* hot = m_results->HotLink();
    LinkHovered(hot ? hot->id : 0, hot ? hot->secondId : 0);
  };
  m_results->OnLinkHint = [this](platform::ui::THintInfo& info, uint32_t id, uint32_t secondId) {
    // The id ranges must be tested with both ends, since they follow each other: 1003 is a result
    // of document 3, 10003 its "Replace", and 12000 already the collapsed parts. Other ids get no
    // hint.
    if (id >= kReplaceLink && id < kCollapsedPartsLink) {
      info.text = u"Replace";
    } else if (id >= kResultLink && id < kReplaceLink) {
      info.text = platform::Utf8ToUtf16(m_model->ResultHint(id - kResultLink, secondId));
    } else if (id == kCollapsedPartsLink) {
      info.text = u"Click to select the collapsed parts";
    }
  };
  m_selectAllBtn = new QPushButton(Text("Select All"), this);
  m_selectAllBtn->setObjectName(Text("SelectAllBtn"));
  m_replaceAllBtn = new QPushButton(Text("Replace All"), this);
  m_replaceAllBtn->setObjectName(Text("ReplaceAllBtn"));
  connect(m_selectAllBtn, &QPushButton::clicked, this, [this] {
    m_model->SelectAll();
    AfterButton();
  });
  connect(m_replaceAllBtn, &QPushButton::clicked, this, [this] {
    (void)m_model->ReplaceAll();
    AfterButton();
  });

  for (QComboBox* combo : {m_findBox, m_replaceBox}) {
    combo->installEventFilter(this);
    if (combo->lineEdit()) {
      // Enter in the Replace box only records the text in its history. In the Find box it finds
      // the next match in the active document.
      connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] {
        TFindReplaceState& state = m_model->Window().State();
        if (combo == m_replaceBox) {
          AddToHistory(state.replaceHistory, state.replaceText, state.options.exactMatch);
          return;
        }
        if (TDoc* doc = DocShell().ActiveDocument()) {
          const bool backward = state.options.backward;
          // Enter searches forward whatever the direction option says. The option belongs to the
          // state shared with the window, so it is put back right after the search.
          state.options.backward = false;
          (void)FindNext(state, *doc);
          state.options.backward = backward;
        }
      });
    }
  }

  m_work = new QTimer(this);
  // With interval 0 the timer fires whenever the event loop has nothing else waiting, so a long
  // search leaves room for typing and painting between slices.
  m_work->setInterval(0);
  connect(m_work, &QTimer::timeout, this, [this] {
    if (!isVisible() || !m_model->SearchSlice()) m_work->stop();
    Refresh(DocShell().ActiveDocument());
  });
  m_pause = new QTimer(this);
  m_pause->setSingleShot(true);
  // Qt's default coarse timers may be off by 5 percent, about 50 ms for a pause of 1001 ms.
  m_pause->setTimerType(Qt::PreciseTimer);
  connect(m_pause, &QTimer::timeout, this, [this] {
    Refresh(DocShell().ActiveDocument());
    ScheduleWork();
  });
}

// Passes a box's text to the window's model, with tabs turned into caret codes. Where that changes
// the text, the next Refresh writes the model's form back into the box.
void TFindPanel::BoxEdited(TFindBox box) {
  if (!m_ready || m_mirroring) return;
  platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
  const std::u16string text = TabsToCaretCodes(combo->currentText().toStdU16String());
  m_model->Window().SetText(box, text);
  m_model->NoteEdit(platform::TickCount());
  // Starting a running timer restarts it, so the pause counts from the last edit: with keys at 0
  // and 400 ms it ends at 1401 ms.
  m_pause->start(static_cast<int>(kEditPauseMs));
}

void TFindPanel::ScheduleWork() {
  // A pending edit comes before the search, as the text may still change. If the timer fires after
  // 995 of 1001 ms, it is started again for the remaining 6 ms; the minimum of 1 covers a pause
  // with nothing left.
  if (m_model->EditPending()) {
    // Only what is left of the pause: a timer that fired a little early must not start it again.
    m_pause->start(static_cast<int>(std::max<uint32_t>(1, m_model->PauseLeft(platform::TickCount()))));
    return;
  }
  // The work timer has no interval, so it is started only when there is a valid pattern and
  // something left to search; otherwise it would fire for nothing.
  if (m_model->PatternValid() && !m_model->ResultsComplete()) m_work->start();
}

void TFindPanel::AfterButton() {
  // Tick 0 is the value EditPending reads as no edit, so the list need not wait for a pause after
  // a button.
  m_model->NoteEdit(0);
  Refresh(DocShell().ActiveDocument());
  FocusDocumentWindow();
}

// Brings the controls in line with the model and schedules what is left to do. A call that arrives
// while the boxes are being mirrored returns at once, as the outer call finishes the job.
void TFindPanel::Refresh(TDoc* /*active*/) {
  if (m_mirroring) return;
  m_ready = false;
  ArrangeControls();
  // The resize flag is handed over and cleared in one step, so one resize forces only one
  // immediate rebuild.
  const TFindPageView view = m_model->Refresh(platform::TickCount(), std::exchange(m_resized, false));
  // The scope box's items only change with the number of open documents.
  if (m_scopeBox->count() != static_cast<int>(view.scopeItems.size())) {
    m_scopeBox->Clear();
    for (const TFindScopeItem& item : view.scopeItems) m_scopeBox->AddItem(item.text, static_cast<int64_t>(item.scope));
  }
  const int current = m_scopeBox->findData(static_cast<qlonglong>(m_model->Scope()));
  // findData gives -1 when the scope has no item; the box then keeps its current one.
  if (current >= 0) m_scopeBox->SetItemIndexSilently(current);

  // The page mirrors the floating window's boxes and switches.
  TFindReplaceModel& window = m_model->Window();
  // From here to the reset below, changing the boxes emits the same signals as the user's edits,
  // and BoxEdited and the Format handlers ignore them.
  m_mirroring = true;
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
    if (combo->count() != static_cast<int>(window.History(box).size())) {
      // clear() also empties the edit field, so the text is saved and put back around refilling
      // the history. The refill is done only when the number of entries differs.
      const QString text = combo->currentText();
      combo->clear();
      for (const std::u16string& entry : window.History(box)) combo->addItem(Text(entry));
      combo->setEditText(text);
    }
    // Writing the text moves the cursor to its end, so it is written only when it differs.
    // Otherwise typing in the middle of a word would throw the cursor out at each refresh.
    if (combo->currentText().toStdU16String() != window.Text(box)) combo->setEditText(Text(window.Text(box)));
  }
  m_findFormatBox->setChecked(window.State().findFormatOn);
  m_replaceFormatBox->setChecked(window.ReplaceFormatOn());
  m_mirroring = false;
  for (QWidget* control : std::initializer_list<QWidget*>{m_scopeBox, m_findBox, m_replaceBox, m_findFormatBox,
                                                          m_replaceFormatBox, m_symbolButtons[0], m_symbolButtons[1]})
    control->setEnabled(view.controlsEnabled);
  for (const auto& bar : m_formatButtons)
    for (QToolButton* button : bar) button->setEnabled(view.controlsEnabled);

  m_status->setText(Text(view.status));
  m_status->setVisible(!view.status.empty());
  m_resultsLabel->setText(Text(view.resultsLabel));
  // While an edit is pending, an unfinished list does not replace the one on show; an empty text
  // or a ready list does. Equal text is skipped, which saves a reflow at each slice.
  if (m_results->Text != view.resultsText && (view.listReady || view.resultsText.empty() || !m_model->EditPending())) {
    m_results->Text = view.resultsText;
    m_results->Reflow();
    m_results->update();
  }
  m_selectAllBtn->setEnabled(view.selectAllEnabled);
  m_replaceAllBtn->setEnabled(view.replaceAllEnabled);
  m_ready = true;
  // A running work timer calls Refresh on its next tick, so there is nothing to schedule until it
  // stops.
  if (!m_work->isActive()) ScheduleWork();
}

void TFindPanel::ApplyInterfaceStyle() { ArrangeControls(); }

// Stops both timers, so neither a slice nor a delayed refresh follows. A later Refresh schedules
// them again if needed.
void TFindPanel::Forget() {
  m_work->stop();
  m_pause->stop();
}

void TFindPanel::TakeFocus(bool replace) {
  // The Replace controls are hidden without the More part, so it is opened first and the Refresh
  // below lays them out. The focus goes to "Find what" in both cases, with its text selected so
  // that typing replaces it.
  if (replace && !m_model->Window().State().moreShown) m_model->Window().SetMore(true);
  Refresh(DocShell().ActiveDocument());
  m_findBox->setFocus();
  if (m_findBox->lineEdit()) m_findBox->lineEdit()->selectAll();
}

void TFindPanel::resizeEvent(QResizeEvent* event) {
  TBoardPage::resizeEvent(event);
  if (!m_arranged) return;
  // Only remembered here; the next Refresh passes it to the model.
  m_resized = true;
  ArrangeControls();
}

// Lays out the controls from the top down, with top as the running position. The button row is
// fixed at the bottom and the results list gets the height between.
void TFindPanel::ArrangeControls() {
  const int width = this->width();
  const bool more = m_model->Window().State().moreShown;
  int top = kGap;
  // At a width of 200 the box takes 200 - 24 - 6 = 170 pixels and the options button starts at
  // 174. Here and below, max keeps a very narrow page from giving negative sizes.
  m_scopeBox->setGeometry(0, top, std::max(0, width - kOptionsButtonWidth - 3 * kGap), kRowHeight);
  m_optionsBtn->setGeometry(width - kOptionsButtonWidth - kGap, top, kOptionsButtonWidth, kRowHeight);
  top += kRowHeight + kGap;
  m_findLbl->setGeometry(kGap, top, width - 2 * kGap, 18);
  top += 18;
  const int symbolWidth = std::max(20, kRowHeight);
  // At a width of 200 this leaves 200 - 22 - 18 - 4 = 156 pixels; the symbol button then starts at
  // 158 and the More button at 182, ending at the right edge.
  const int boxWidth = std::max(0, width - symbolWidth - 18 - 2 * kGap);
  m_findBox->setGeometry(0, top, boxWidth, kRowHeight);
  m_symbolButtons[0]->setGeometry(boxWidth + kGap, top, symbolWidth, kRowHeight);
  m_moreLessBtn->setGeometry(boxWidth + symbolWidth + 2 * kGap, top, 18, kRowHeight);
  m_moreLessBtn->setText(Text(more ? "\u25B2" : "\u25BC"));
  m_moreLessBtn->setToolTip(Text(more ? "Less" : "More"));
  top += kRowHeight;
  // Places a control over the full width and moves top past it. A hidden control takes no room, so
  // what follows moves up.
  const auto place = [&](QWidget* control, int height, bool shown) {
    control->setVisible(shown);
    if (!shown) return;
    top += 5 * kGap;
    control->setGeometry(0, top, width, height);
    top += height;
  };
  // Puts the four format buttons in one row, each a quarter of the width less the gap: 48 of 50
  // pixels at a width of 200.
  const auto placeBar = [&](size_t box, bool shown) {
    const int buttonWidth = std::max(1, width / 4);
    for (size_t i = 0; i < 4; ++i) {
      QToolButton* button = m_formatButtons[box][i];
      button->setVisible(shown);
      if (shown) button->setGeometry(static_cast<int>(i) * buttonWidth, top + kGap, buttonWidth - kGap, kRowHeight);
    }
    if (shown) top += kRowHeight + kGap;
  };
  place(m_findFormatBox, 20, more);
  placeBar(0, more && m_findFormatBox->isChecked());
  place(m_replaceLbl, 18, more);
  m_replaceBox->setVisible(more);
  m_symbolButtons[1]->setVisible(more);
  if (more) {
    m_replaceBox->setGeometry(0, top, boxWidth, kRowHeight);
    m_symbolButtons[1]->setGeometry(boxWidth + kGap, top, symbolWidth, kRowHeight);
    top += kRowHeight;
  }
  place(m_replaceFormatBox, 20, more);
  placeBar(1, more && m_replaceFormatBox->isChecked());
  m_replaceAllBtn->setVisible(more);
  // An empty status takes no room. Otherwise its height follows from wrapping at this width, with
  // 18 pixels as the least.
  if (!m_status->text().isEmpty()) {
    top += 5 * kGap;
    const int statusHeight = m_status->heightForWidth(width - 2 * kGap);
    m_status->setGeometry(kGap, top, width - 2 * kGap, std::max(statusHeight, 18));
    top += m_status->height();
  }
  top += 5 * kGap;
  m_resultsLabel->setGeometry(kGap, top, width - 2 * kGap, 18);
  top += 18;
  const int bottom = height() - kButtonRowHeight - kGap;
  int listHeight = std::max(0, bottom - top - kGap);
  const int line = std::max(1, m_results->GetLineHeight());
  // Cuts the list to whole lines, so the last one is not shown in part: with lines of 16 pixels,
  // 205 becomes 192. The line height is at least 1 above, which rules out a division by zero.
  listHeight -= listHeight % line;
  m_results->setGeometry(0, top, width, listHeight);
  const int half = width / 2;
  // Without the More part "Replace All" is hidden and "Select All" takes the whole row. With it,
  // the right button gets the odd pixel: a width of 201 gives it 101.
  m_selectAllBtn->setGeometry(0, bottom, more ? half - kGap : width, kButtonRowHeight);
  m_replaceAllBtn->setGeometry(half, bottom, width - half, kButtonRowHeight);
}

void TFindPanel::FillOptionsMenu() {
  QMenu* saved = SubmenuWith(*m_menu, kSavedSearchesSeparator);
  QMenu* batches = SubmenuWith(*m_menu, kBatchesSeparator);
  if (!saved || !batches) return;
  ClearAbove(*saved, kSavedSearchesSeparator);
  ClearAbove(*batches, kBatchesSeparator);
  const TSavedSearchList& searches = SavedSearches();
  // After clearing, the first item left is the separator. Inserting each new item before it keeps
  // the list's order.
  QAction* firstSaved = saved->actions().isEmpty() ? nullptr : saved->actions().front();
  for (size_t i = 0; i < searches.size(); ++i) {
    auto* item = new QAction(Text(searches[i]->name), saved);
    // The name is captured, not a pointer to the search, and looked up again on the click, since
    // the search may be gone by then.
    connect(item, &QAction::triggered, this, [this, name = searches[i]->name] {
      if (const TSavedSearch* search = FindSavedSearch(name)) ApplySavedSearch(m_model->Window(), *search);
      m_model->InvalidateResults();
      Refresh(DocShell().ActiveDocument());
    });
    saved->insertAction(firstSaved, item);
  }
  const std::vector<std::u16string> lines = BatchLines();
  QAction* firstBatch = batches->actions().isEmpty() ? nullptr : batches->actions().front();
  for (const std::u16string& line : lines) {
    auto* item = new QAction(Text(BatchName(line)), batches);
    // The line is copied into the handler, because the list it comes from ends with this method.
    connect(item, &QAction::triggered, this, [this, line] {
      (void)RunBatch(*m_model, line, [](std::u16string_view batch, int32_t included) { EditBatchDialog(batch, included); });
      Refresh(DocShell().ActiveDocument());
      FocusDocumentWindow();
    });
    batches->insertAction(firstBatch, item);
  }
}

// Turns a result into the document's selection and records it as the last match, as the starting
// point for further finding.
void TFindPanel::ShowResult(TDoc& doc, uint32_t result) {
  TTextRange match, full;
  // A document that is no longer open has index -1, which becomes 4294967295 here. When Result is
  // false, nothing is changed.
  if (!m_model->Result(static_cast<uint32_t>(m_model->DocumentIndex(doc)), result, match, full)) return;
  // What pointing showed becomes the selection; another document's show puts its selection back.
  TDoc* active = DocShell().ActiveDocument();
  if (active == &doc) {
    if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::Selection);
  } else if (active != nullptr) {
    EndTemporaryShow(*active);
  }
  // Calling an empty std::function throws, so a service that was not given is passed over. The
  // previous document's show has ended by now, before the active document changes.
  if (m_model->Services().activate) m_model->Services().activate(doc);
  TFindReplaceState& state = m_model->Window().State();
  // Clicking a result counts as using the search, so its text joins the history as it does after a
  // search.
  AddToHistory(state.findHistory, state.findText, state.options.exactMatch);
  if (EditedHeaderFooter(doc)) LeaveHeaderFooterEditing(doc);
  ShowMatch(state, doc, match);
  doc.Navigation().findState.matchShown = true;
  doc.Navigation().findState.lastMatch = full;
  doc.Layout().Paint(doc, nullptr);
}

void TFindPanel::LinkHovered(uint32_t id, uint32_t secondId) {
  // A preview needs both the setting and an active application, so moving the pointer over the
  // page from another program does not change the documents.
  m_model->HoverLink(id, secondId, HoverPreviewsOn() && platform::ui::IsApplicationActive());
}

void TFindPanel::LinkClicked(uint32_t id, uint32_t secondId) {
  // Links hold positions, not documents or ranges, so with a list out of date they could name
  // another document or match. Clicks wait until the list is current.
  if (!m_model->ListReady() || m_model->EditPending()) return;
  if (id == kGroupLink) {
    if (TDoc* doc = m_model->DocumentAt(secondId)) {
      doc->Navigation().find.groupCollapsed = !doc->Navigation().find.groupCollapsed;
      m_model->NoteEdit(0);
      Refresh(DocShell().ActiveDocument());
    }
    return;
  }
  if (id == kCollapsedPartsLink || id == kExpandPartsLink) {
    TDoc* doc = m_model->DocumentAt(secondId);
    // An empty list of parts ends here, so there is a first range for the caret below.
    if (!doc || doc->Navigation().find.collapsedParts->GetCount() == 0) return;
    if (m_model->Services().activate) m_model->Services().activate(*doc);
    doc->Selection().Assign(*doc->Navigation().find.collapsedParts);
    doc->caret = doc->Selection().GetRange(0).start;
    SelectionChanged(*doc);
    doc->Layout().SelectionChanged(*doc);
    // Both links select the parts; this one then runs the command that expands them and places the
    // caret again, as the layout may have changed around it.
    if (id == kExpandPartsLink) {
      ExecuteCommand(kCommandExpandAllCollapsed);
      MoveCaretTo(*doc, doc->caret);
    }
    FocusDocumentWindow();
    return;
  }
  const bool replace = id >= kReplaceLink && id < kCollapsedPartsLink;
  // The second id is the result's index and the rest of the id the document's: 1002 and 10002 both
  // give document 2, the latter with a replacement.
  const uint32_t docIndex = id - (replace ? kReplaceLink : kResultLink);
  TDoc* doc = m_model->DocumentAt(docIndex);
  // For ids below 1000 the subtraction wraps to a huge index, so they are refused here whatever
  // DocumentAt returned.
  if (!doc || id < kResultLink) return;
  ShowResult(*doc, secondId);
  if (replace) {
    TFindReplaceState& state = m_model->Window().State();
    UpdateSearchScope(state, *doc);
    Replace(state, *doc, true);
  }
  FocusDocumentWindow();
}
