/*
 * Builds the window's controls in code and keeps them in step with a TFindReplaceModel in both
 * directions. User input reaches the model through handlers such as ControlChange and TextEdited,
 * and the model answers through its changed callback, which runs UpdateLayout to show its state
 * again. m_ready breaks that loop: it is false while the form is built or refreshed, and the input
 * handlers then return without writing to the model. One static pointer holds the form from
 * CreateFindReplaceForm to FreeFindReplaceForm. ShowFindReplace first offers the request to an
 * installed panel hook and shows the window only when that declines.
 */
#include "panels/FindReplaceForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <memory>

#include "commands/Command.h"
#include "commands/FontCommands.h"
#include "base/ShellServices.h"
#include "commands/WindowCommands.h"
#include "document/model/DocShell.h"
#include "document/model/InstanceSearch.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kFindReplaceHelpTopic = 6000;
constexpr int kClientWidth = 495;
// Design heights in the less state; the more state adds kMoreHeight to each (more than the
// original 80: the interface font here is taller).
constexpr int kLessClientHeight = 145;
// The page starts at y = 6, so its bottom is 136 in the less state and 240 in the more state; the
// More/Less button and the scope row are placed up from there.
constexpr int kLessPageHeight = 130;
constexpr int kMoreHeight = 104;
constexpr int kPageLeft = 6;
constexpr int kPageWidth = 372;
// The box ends at 96 + 242 = 338. The symbol button follows after a gap of 3 and is 24 wide, so
// the row ends at 365, inside the page's right edge at 378.
constexpr int kBoxLeft = 96;
constexpr int kBoxWidth = 242;
constexpr int kRowHeight = 22;
constexpr int kButtonLeft = 384;
constexpr int kButtonWidth = 104;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

std::unique_ptr<TFindReplaceForm>& TheForm() {
  static std::unique_ptr<TFindReplaceForm> form;
  return form;
}

TRequiredHookFor<TFindPanelShower>& FindPanelShower() {
  static TRequiredHookFor<TFindPanelShower> shower{"TFindPanelShower"};
  return shower;
}
CORVANTA_REGISTER_HOOK_SLOT(FindPanelShower);

// The result indexes m_symbolButtons, m_formatButtons and the rows of kFindFormatCommands, so Find
// must stay 0 and Replace 1 in all of them.
size_t Index(TFindBox box) { return box == TFindBox::Find ? 0 : 1; }

TDoc* ActiveDocument() { return DocShell().ActiveDocument(); }

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(Text(caption), parent);
  box->setObjectName(Text(name));
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int top) {
  auto* button = new QPushButton(Text(caption), parent);
  button->setObjectName(Text(name));
  button->setGeometry(kButtonLeft, top, kButtonWidth, 24);
  return button;
}

}  // namespace

TFindReplaceForm* FindReplaceForm() { return TheForm().get(); }

// The owner counts only for the call that makes the form; later calls return the existing one and
// ignore the argument.
TFindReplaceForm& CreateFindReplaceForm(QWidget* owner) {
  if (!TheForm()) TheForm() = std::make_unique<TFindReplaceForm>(owner, FindReplaceModel());
  return *TheForm();
}

// reset() empties the pointer before it deletes the form, so FindReplaceForm() already returns
// null while the destructor runs.
void FreeFindReplaceForm() { TheForm().reset(); }

void SetFindPanelShower(TFindPanelShower shower) { FindPanelShower() = std::move(shower); }

// The hook gets the model's page, not an argument, so SetPage must come before this call, as in
// ShowFindReplace. With no hook installed the && stops before the call and the result is false.
bool TFindReplaceForm::UseFindPanel() {
  const auto& shower = FindPanelShower();
  return shower && shower(m_model.Page());
}

// The order matters: the controls must exist before the first UpdateLayout, which uses them all,
// and m_ready becomes true last so that signals sent while the controls get their first values do
// not reach the model.
TFindReplaceForm::TFindReplaceForm(QWidget* owner, TFindReplaceModel& model) : TFloatingNonModalForm(owner), m_model(model) {
  setObjectName(Text("FindReplaceForm"));
  setWindowTitle(Text("Find/Replace"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetHelpContext(kFindReplaceHelpTopic);
  BuildControls();
  // ShowFindReplace puts the focus in the Find box, so the focus asked for is set after it
  // returns.
  m_model.showWindow = [this](TFindPage page, TFindBox focus) {
    m_model.SetPage(page);
    ShowFindReplace(TFindPage::Current);
    (focus == TFindBox::Find ? m_findBox : m_replaceBox)->setFocus();
  };
  // A change of the model moves and fills the controls but keeps the window's height once it has
  // been shown; the More/Less button asks for the new height itself.
  m_model.changed = [this] { UpdateLayout(false); };
  UpdateLayout(true);
  m_ready = true;
}

// Both callbacks capture this, and the model is only referenced here, not owned. Left in place
// they would call into a deleted form.
TFindReplaceForm::~TFindReplaceForm() {
  m_model.showWindow = nullptr;
  m_model.changed = nullptr;
}

void TFindReplaceForm::BuildControls() {
  m_pages = new QTabBar(this);
  m_pages->setObjectName(Text("PageControl"));
  m_pages->addTab(Text("Find"));
  m_pages->addTab(Text("Replace"));
  m_pages->setGeometry(kPageLeft, 6, kPageWidth, 24);
  // The two tabs share the width: the Replace tab is always the right half.
  m_pages->setExpanding(true);
  m_sheet = new QFrame(this);
  m_sheet->setFrameShape(QFrame::StyledPanel);
  // The tab bar was made first, so without this the frame would be stacked above it.
  m_sheet->lower();
  // UpdateLayout also sets the current tab, which sends this signal; the m_ready test keeps that
  // from being taken for a click.
  connect(m_pages, &QTabBar::currentChanged, this, [this](int index) {
    if (!m_ready) return;
    m_model.SetPage(index == 1 ? TFindPage::Replace : TFindPage::Find);
  });

  m_findLbl = new QLabel(Text("&Find what:"), this);
  m_findBox = new platform::ui::TComboBox(this);
  m_findBox->setObjectName(Text("FindCmbBx"));
  m_findLbl->setBuddy(m_findBox);
  m_findFormatBox = MakeCheckBox(this, "FindFmtChkBx", "For&mat");
  m_replaceLbl = new QLabel(Text("&Replace with:"), this);
  m_replaceLbl->setObjectName(Text("ReplaceLbl"));
  m_replaceBox = new platform::ui::TComboBox(this);
  m_replaceBox->setObjectName(Text("ReplaceCmbBx"));
  m_replaceLbl->setBuddy(m_replaceBox);
  m_replaceFormatBox = MakeCheckBox(this, "RplcFmtChkBx", "Forma&t");
  // Both boxes get the same set of controls; box is captured by value, so each handler keeps its
  // own side after the loop ends.
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
    connect(combo, &QComboBox::editTextChanged, this, [this, box] { TextEdited(box); });
    auto* symbol = new QToolButton(this);
    symbol->setObjectName(Text(box == TFindBox::Find ? "FindSymbolBtn" : "ReplaceSymbolBtn"));
    symbol->setText(Text("^"));
    symbol->setToolTip(Text("Add special symbol"));
    connect(symbol, &QToolButton::clicked, this, [this, box, symbol] {
      SpecialSymbolMenu(box)->popup(symbol->mapToGlobal(QPoint(0, symbol->height())));
    });
    m_symbolButtons[Index(box)] = symbol;
    for (size_t i = 0; i < kFindFormatCaptions.size(); ++i) {
      auto* button = new QToolButton(this);
      button->setText(Text(kFindFormatCaptions[i]));
      // Gives names such as "FontFindFmtBtn" and "FontRplcFmtBtn", unique for each side and
      // caption.
      button->setObjectName(Text(kFindFormatCaptions[i]) + (box == TFindBox::Find ? Text("FindFmtBtn") : Text("RplcFmtBtn")));
      // For the Replace box and i = 1 this is 9002, the paragraph command of the second row. The
      // id is copied into the handler.
      const int32_t command = kFindFormatCommands[Index(box)][i];
      connect(button, &QToolButton::clicked, this, [command] { ExecuteCommand(command); });
      m_formatButtons[Index(box)][i] = button;
    }
  }
  connect(m_findFormatBox, &QCheckBox::toggled, this, [this] { ControlChange(); });
  connect(m_replaceFormatBox, &QCheckBox::toggled, this, [this] { ControlChange(); });

  m_findNextBtn = MakeButton(this, "FindNextBtn", "Find &Next", 8);
  m_findNextBtn->setDefault(true);
  m_findNextBtn->setAutoDefault(true);
  m_selectAllBtn = MakeButton(this, "SelectAllBtn", "Find && &Select All", 36);
  m_replaceBtn = MakeButton(this, "RplcBtn", "Re&place", 64);
  m_replaceAllBtn = MakeButton(this, "RplcAllBtn", "Replace &All", 92);
  // The top of 0 is provisional: UpdateLayout moves this button with the height of the window.
  m_closeBtn = MakeButton(this, "CloseBtn", "Close", 0);
  connect(m_findNextBtn, &QPushButton::clicked, this, [this] { RunButton(&TFindReplaceModel::FindNext); });
  connect(m_selectAllBtn, &QPushButton::clicked, this, [this] { RunButton(&TFindReplaceModel::SelectAll); });
  connect(m_replaceBtn, &QPushButton::clicked, this, [this] { RunButton(&TFindReplaceModel::Replace); });
  connect(m_replaceAllBtn, &QPushButton::clicked, this, [this] { RunButton(&TFindReplaceModel::ReplaceAll); });
  connect(m_closeBtn, &QPushButton::clicked, this, [this] { hide(); });
  m_moreLessBtn = new QToolButton(this);
  m_moreLessBtn->setObjectName(Text("MoreLessBtn"));
  // UpdateLayout(true) is needed here because the model's changed callback never asks for a
  // resize; without it the controls would move but the window would keep its old height.
  connect(m_moreLessBtn, &QToolButton::clicked, this, [this] {
    if (m_ready) m_model.SetMore(!m_model.State().moreShown);
    UpdateLayout(true);
  });

  // The controls made with m_optPanel as parent use positions relative to it and are shown and
  // hidden with it.
  m_optPanel = new QFrame(this);
  m_optPanel->setObjectName(Text("OptPanel"));
  m_optPanel->setFrameShape(QFrame::StyledPanel);
  auto* heading = new QLabel(Text("Options"), m_optPanel);
  heading->setGeometry(6, 2, 120, 16);
  m_wholeWordsBox = MakeCheckBox(m_optPanel, "WholeWordsChkBx", "&Whole words");
  m_wholeWordsBox->setGeometry(6, 20, 116, 20);
  m_matchBox = MakeCheckBox(m_optPanel, "MatchChkBx", "&Exact match");
  m_matchBox->setGeometry(124, 20, 110, 20);
  m_wildcardBox = MakeCheckBox(m_optPanel, "WildcardChkBx", "&Use wildcards");
  m_wildcardBox->setGeometry(236, 20, 118, 20);
  auto* directionLbl = new QLabel(Text("Search &direction:"), m_optPanel);
  directionLbl->setGeometry(6, 46, 110, 20);
  m_directionBox = new platform::ui::TComboBox(m_optPanel, platform::ui::TComboBox::TStyle::DropDownList);
  m_directionBox->setObjectName(Text("DirectionCmbBx"));
  // The item index and the item's value run opposite ways: Backward is index 0 with value 1.
  // UpdateLayout and ControlChange use the index, so the order of these two calls must stay.
  m_directionBox->AddItem("Backward", 1);
  m_directionBox->AddItem("Forward", 0);
  m_directionBox->setGeometry(124, 44, 110, kRowHeight);
  directionLbl->setBuddy(m_directionBox);
  for (QCheckBox* box : {m_wholeWordsBox, m_matchBox, m_wildcardBox})
    connect(box, &QCheckBox::toggled, this, [this] { ControlChange(); });
  connect(m_directionBox, &QComboBox::currentIndexChanged, this, [this] { ControlChange(); });

  m_scopeLbl = new QLabel(this);
  m_scopeLbl->setObjectName(Text("SearchScopeLbl"));
  m_scopeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = m_scopeLbl->font();
  bold.setBold(true);
  m_scopeLbl->setFont(bold);
  m_scopeLbl2 = new QLabel(Text("Search:"), this);
  m_scopeLbl2->setObjectName(Text("SearchScopeLbl2"));
  m_scopeLbl2->setFont(bold);
  m_selRadio = new QRadioButton(Text("se&lection"), this);
  m_selRadio->setObjectName(Text("SelRadBtn"));
  m_wholeDocRadio = new QRadioButton(Text("w&hole document"), this);
  m_wholeDocRadio->setObjectName(Text("WholeDocRadBtn"));
  // clicked is sent for user action but not for setChecked, so UpdateScopeLabel can set the radio
  // buttons without choosing a scope.
  connect(m_selRadio, &QRadioButton::clicked, this,
          [this] { m_model.ChooseScope(TScopeChoice::Selection, ActiveDocument()); });
  connect(m_wholeDocRadio, &QRadioButton::clicked, this,
          [this] { m_model.ChooseScope(TScopeChoice::WholeDocument, ActiveDocument()); });
}

// Setting checks and the tab sends the same signals as the user would, so m_ready is off
// throughout. The old value is put back rather than true: the call from the constructor must leave
// it false, and a refresh caused by ControlChange must return to true. An early return added here
// would leave the window deaf to input.
void TFindReplaceForm::UpdateLayout(bool resize) {
  const bool wasReady = std::exchange(m_ready, false);
  const TFindWindowView view = m_model.View();
  const int extra = view.more ? kMoreHeight : 0;
  const int pageBottom = 6 + kLessPageHeight + extra;
  m_pages->setCurrentIndex(view.page == TFindPage::Replace ? 1 : 0);
  // Starts at 29, one pixel above the tab bar's bottom at 30, so the tabs and the frame meet. The
  // height is 107 in the less state and 211 in the more state.
  m_sheet->setGeometry(kPageLeft, 29, kPageWidth, pageBottom - 29);

  m_findLbl->setGeometry(14, 40, 80, 20);
  m_findBox->setGeometry(kBoxLeft, 38, kBoxWidth, kRowHeight);
  m_findFormatBox->setGeometry(14, 64, 80, 20);
  m_findFormatBox->setVisible(view.findFormatBoxVisible);
  m_findFormatBox->setChecked(view.findFormatChecked);
  // The Find box ends at 60. In the more state, 92 leaves room for the Find format row from 62 to
  // 84; in the less state the Replace box moves up to 68.
  const int replaceTop = view.more ? 92 : 68;
  m_replaceLbl->setGeometry(14, replaceTop + 2, 80, 20);
  m_replaceBox->setGeometry(kBoxLeft, replaceTop, kBoxWidth, kRowHeight);
  m_replaceFormatBox->setGeometry(14, replaceTop + 26, 80, 20);
  m_replaceLbl->setVisible(view.replaceVisible);
  m_replaceBox->setVisible(view.replaceVisible);
  m_replaceFormatBox->setVisible(view.replaceFormatBoxVisible);
  m_replaceFormatBox->setChecked(view.replaceFormatChecked);
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    const int top = box == TFindBox::Find ? 38 : replaceTop;
    m_symbolButtons[Index(box)]->setGeometry(kBoxLeft + kBoxWidth + 3, top, kRowHeight + 2, kRowHeight);
  }
  m_symbolButtons[1]->setVisible(view.replaceVisible);
  UpdateFormatBars(view);

  // On the Replace page in the more state the panel runs from 92 + 50 = 142 to 210, just above the
  // More/Less button at 240 - 28 = 212. Without the Replace box it moves up to 92.
  m_optPanel->setGeometry(14, view.replaceVisible ? replaceTop + 50 : 92, kPageWidth - 16, 68);
  m_optPanel->setVisible(view.optionsVisible);
  m_wholeWordsBox->setChecked(view.wholeWordsChecked);
  m_wholeWordsBox->setEnabled(view.wholeWordsEnabled);
  m_matchBox->setChecked(view.exactMatchChecked);
  m_wildcardBox->setChecked(view.wildcardsChecked);
  m_directionBox->SetItemIndexSilently(view.backward ? 0 : 1);

  m_replaceBtn->setVisible(view.replaceButtonsVisible);
  m_replaceAllBtn->setVisible(view.replaceButtonsVisible);
  m_moreLessBtn->setText(Text(view.moreLessCaption));
  m_moreLessBtn->setArrowType(view.more ? Qt::UpArrow : Qt::DownArrow);
  m_moreLessBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_moreLessBtn->setGeometry(14, pageBottom - 28, 64, kRowHeight);
  const int scopeTop = pageBottom - 28;
  m_scopeLbl->setGeometry(84, scopeTop, kPageWidth - 86, kRowHeight);
  m_scopeLbl2->setGeometry(84, scopeTop, 56, kRowHeight);
  m_selRadio->setGeometry(140, scopeTop, 96, kRowHeight);
  m_wholeDocRadio->setGeometry(236, scopeTop, 140, kRowHeight);
  // 145 or 249, which puts the Close button's top at 113 or 217.
  const int clientHeight = kLessClientHeight + extra;
  m_closeBtn->move(kButtonLeft, clientHeight - 32);
  FillHistories();
  // Until the first ShowFindReplace has finished its layout the size is set whatever the caller
  // asked.
  if (resize || !m_shownOnce) setFixedSize(kClientWidth, clientHeight);
  UpdateScopeLabel();
  m_ready = wasReady;
}

// Lays the four buttons out from right to left, since their widths come from their captions and
// the font. Starting at 365, a button 60 wide gets x = 305 and the next one ends at 303.
void TFindReplaceForm::UpdateFormatBars(const TFindWindowView& view) {
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    const bool shown = box == TFindBox::Find ? view.findFormatBarVisible : view.replaceFormatBarVisible;
    const TFormatHints hints = m_model.FormatHints(box);
    // The order must match kFindFormatCaptions, because the same i picks the button, its command
    // and its hint. The pointers lead into the local hints and are good only within this pass.
    const std::array<const std::string*, 4> texts = {&hints.font, &hints.paragraph, &hints.style, &hints.language};
    const int top = box == TFindBox::Find ? 62 : (view.more ? 118 : 94);
    // Right-aligned with the special-symbol button.
    int right = kBoxLeft + kBoxWidth + 3 + kRowHeight + 2;
    // The decrement sits in the test so that the unsigned i covers 3 down to 0 and stops without
    // wrapping into the body.
    for (size_t i = kFindFormatCaptions.size(); i-- > 0;) {
      QToolButton* button = m_formatButtons[Index(box)][i];
      button->setVisible(shown);
      if (!shown) continue;
      const int width = button->sizeHint().width();
      right -= width;
      button->setGeometry(right, top, width, kRowHeight);
      right -= 2;
      TCommandManager& manager = CommandManager();
      const bool enabled = manager.IsEnabled(kFindFormatCommands[Index(box)][i]);
      button->setEnabled(enabled);
      // An enabled button shows the format set for its box, a disabled one the reason.
      // GetDisabledHint takes no command, so it is read straight after IsEnabled for this same
      // button.
      button->setToolTip(Text(enabled ? texts[i]->c_str() : manager.GetDisabledHint().c_str()));
    }
  }
}

// Brings each list and its edit text to the model's state, touching only what differs. If just the
// text differs, the list is not rebuilt.
void TFindReplaceForm::FillHistories() {
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
    const std::vector<std::u16string>& history = m_model.History(box);
    // Left alone while they agree: the user may be typing in the box.
    bool same = combo->Count() == static_cast<int>(history.size());
    for (int i = 0; same && i < combo->Count(); ++i) same = combo->itemText(i).toStdU16String() == history[static_cast<size_t>(i)];
    const QString text = Text(m_model.Text(box));
    if (same && combo->currentText() == text) continue;
    // Stops the combo's own signals, so that clearing and refilling is not reported as typing.
    const QSignalBlocker blocker(combo);
    // Must be read before Clear and setEditText, which move the caret. QLineEdit limits a position
    // past the end of a shorter new text.
    const int cursor = combo->lineEdit() ? combo->lineEdit()->cursorPosition() : 0;
    if (!same) {
      combo->Clear();
      for (const std::u16string& entry : history) combo->AddItem(platform::Utf16ToUtf8(entry), 0);
      // Adding items to an empty combo selects the first one; -1 leaves no entry selected, and the
      // model's text is then put in the edit field.
      combo->setCurrentIndex(-1);
    }
    combo->setEditText(text);
    if (combo->lineEdit()) combo->lineEdit()->setCursorPosition(cursor);
  }
}

// The plain label and the "Search:" label with its radio buttons share one strip of the page, so
// one or the other is shown. The window's active state is part of the question to the model, which
// is why changeEvent calls this too.
void TFindReplaceForm::UpdateScopeLabel() {
  const TScopeView scope = m_model.ScopeView(ActiveDocument(), isActiveWindow());
  m_scopeLbl->setText(Text(scope.label.c_str()));
  m_scopeLbl->setVisible(!scope.choiceShown);
  for (QWidget* widget : std::initializer_list<QWidget*>{m_scopeLbl2, m_selRadio, m_wholeDocRadio}) {
    widget->setVisible(scope.choiceShown);
    widget->setEnabled(scope.choiceEnabled);
  }
  // Both calls are needed: the radio buttons exclude each other, and Qt does not let the checked
  // one be unchecked directly. Going from selection to whole document, it is the second call that
  // clears the first button.
  m_selRadio->setChecked(scope.selectionChecked);
  m_wholeDocRadio->setChecked(!scope.selectionChecked);
}

// One handler serves all the check boxes and the direction list. It finds what changed by
// comparing the controls with the model's view, so ticking one box normally leads to one call on
// the model.
void TFindReplaceForm::ControlChange() {
  if (!m_ready) return;
  // Read all first: each change of the model shows the model's state again.
  const bool findFormat = m_findFormatBox->isChecked();
  const bool replaceFormat = m_replaceFormatBox->isChecked();
  const bool match = m_matchBox->isChecked();
  const bool wildcards = m_wildcardBox->isChecked();
  const bool wholeWordsShown = m_wholeWordsBox->isEnabled();
  const bool wholeWords = m_wholeWordsBox->isChecked();
  const bool backward = m_directionBox->ItemIndex() == 0;
  // Taken once before any setter runs, so each comparison is against the state the user saw when
  // changing the control.
  const TFindWindowView view = m_model.View();
  if (findFormat != view.findFormatChecked) m_model.SetFormatOn(TFindBox::Find, findFormat);
  if (replaceFormat != view.replaceFormatChecked) m_model.SetFormatOn(TFindBox::Replace, replaceFormat);
  if (match != view.exactMatchChecked) m_model.SetOption(TFindCheckBox::MatchCase, match);
  if (wildcards != view.wildcardsChecked) m_model.SetOption(TFindCheckBox::Wildcards, wildcards);
  // A disabled box shows the bit as off while wildcards are on; the bit itself stays.
  if (wholeWordsShown && wholeWords != view.wholeWordsChecked) m_model.SetOption(TFindCheckBox::WholeWords, wholeWords);
  if (backward != view.backward) m_model.SetBackward(backward);
}

// The model may store something other than what was typed. When it does, the box must be rewritten
// without signals, or setEditText would call this method again.
void TFindReplaceForm::TextEdited(TFindBox box) {
  if (!m_ready) return;
  platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
  const std::u16string typed = combo->currentText().toStdU16String();
  m_model.SetText(box, typed);
  if (m_model.Text(box) == typed) return;
  // Tabs became "^t": the box shows the coded text, the caret after what was typed.
  const QSignalBlocker blocker(combo);
  const int cursor = combo->lineEdit()->cursorPosition();
  // With "a", a tab and "b" typed and the caret after the tab at 2, the model holds "a^tb": 4 - 3
  // = 1, so the caret goes to 3. This relies on the growth lying before the caret, as it does for
  // a tab just typed there.
  const int added = static_cast<int>(m_model.Text(box).size() - typed.size());
  combo->setEditText(Text(m_model.Text(box)));
  combo->lineEdit()->setCursorPosition(cursor + added);
}

// The four action buttons pass a pointer to the model's method. A click does nothing without an
// active document or while the model is still busy with an earlier action.
void TFindReplaceForm::RunButton(void (TFindReplaceModel::*action)(TDoc&)) {
  TDoc* doc = ActiveDocument();
  if (doc == nullptr || m_model.Busy()) return;
  (m_model.*action)(*doc);
}

// The menu is rebuilt for each request and the previous one deleted, so a returned pointer holds
// only until the next call. It is kept in a member because popup() returns at once and the menu
// must outlive the click handler.
QMenu* TFindReplaceForm::SpecialSymbolMenu(TFindBox box) {
  delete m_symbolMenu;
  m_symbolMenu = new QMenu(this);
  m_symbolMenu->setObjectName(Text("SpecialSymbolMenu"));
  for (const TFindCaretCode& symbol : TFindReplaceModel::SpecialSymbolMenu(box)) {
    // A copy, because the action runs long after the loop's reference has ended.
    const std::u16string code = symbol.code;
    m_symbolMenu->addAction(Text(symbol.caption), this, [this, box, code] { InsertSymbol(box, code); });
  }
  return m_symbolMenu;
}

// insert() puts the code at the caret, replacing any selected text. The edit signal then carries
// the new text to the model through TextEdited, so nothing is set there directly.
void TFindReplaceForm::InsertSymbol(TFindBox box, const std::u16string& code) {
  platform::ui::TComboBox* combo = box == TFindBox::Find ? m_findBox : m_replaceBox;
  combo->setFocus();
  combo->lineEdit()->insert(Text(code));
}

// The layout is refreshed even when the panel takes over, so the hidden form stays in step with
// the model. Otherwise the window is raised with the whole find text selected, ready to be
// overtyped.
void TFindReplaceForm::ShowFindReplace(TFindPage page) {
  m_model.SetPage(page);
  UpdateLayout(!m_shownOnce);
  m_shownOnce = true;
  if (UseFindPanel()) return;
  ShowFloatingForm(this, true);
  show();
  raise();
  activateWindow();
  m_findBox->setFocus();
  if (m_findBox->lineEdit()) m_findBox->lineEdit()->selectAll();
}

// The flag is set before the interface is invalidated, so that a refresh finds the new state;
// hideEvent keeps the same order.
void TFindReplaceForm::showEvent(QShowEvent* event) {
  TFloatingNonModalForm::showEvent(event);
  m_model.State().windowVisible = true;
  ShellServices().InvalidateUserInterface();
}

// The Close button and reject() both just hide the window, so the clean-up for every way of
// closing belongs here.
void TFindReplaceForm::hideEvent(QHideEvent* event) {
  TFloatingNonModalForm::hideEvent(event);
  m_model.State().windowVisible = false;
  // The next Find starts where the user then is.
  for (TDoc* doc : WindowCommandHooks().Documents()) ResetFindStart(*doc);
  ShellServices().InvalidateUserInterface();
}

// An activation change can arrive before the labels have been made; m_ready keeps UpdateScopeLabel
// from using null pointers then.
void TFindReplaceForm::changeEvent(QEvent* event) {
  TFloatingNonModalForm::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && m_ready) UpdateScopeLabel();
}

// Replaces the inherited handling with a plain hide, so the form and its control state remain for
// the next ShowFindReplace.
void TFindReplaceForm::reject() { hide(); }
