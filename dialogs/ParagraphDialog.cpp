/*
 * Edits one paragraph-format record in a two-page dialog and carries the result through the prompt
 * seam as text. Each control hands its change to the model, and Refresh then fills the other
 * controls from the view the model computes, so the record lives in the model and the widgets only
 * mirror it. m_refreshing stops those fills from being taken for user input. Text that does not
 * read never reaches the model, which is why OK, Copy and Default validate the number boxes before
 * they use the record. The caller's record and the remembered page change last, after the text has
 * been read back successfully.
 */
#include "dialogs/ParagraphDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <charconv>

#include "base/FormatRecords.h"
#include "base/MeasureUnits.h"
#include "controls/ValidCmp.h"
#include "dialogs/BordersDialog.h"
#include "dialogs/DefaultTemplate.h"
#include "dialogs/DialogPrompt.h"
#include "dialogs/TabsDialog.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextRange.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/ui/ComboBox.h"

namespace {

// The spacing boxes count hundredths of a point and a twip is a twentieth of a point, so one twip
// is five box units. The factor must stay equal to the one the model uses, or "Auto" would no
// longer be recognised.
constexpr int kAutoBoxValue = kAutoSpacing * 5;
// With two decimals shown, 100 is one whole point, or one whole line while the line spacing box
// counts lines.
constexpr int kPointStep = 100;
constexpr char kDefaultQuestion[] = "Do you want the current paragraph settings to become the default paragraph settings?";

// The page the dialog last closed on with OK, for the next call.
int g_lastPage = 0;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The order of the entries matters: the chosen index is stored directly as the alignment or cast
// to the first-line and line-spacing enums, so reordering captions changes what gets stored.
platform::ui::TComboBox* MakeList(QWidget* parent, const char* name, std::initializer_list<const char*> entries) {
  auto* box = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(Text(name));
  int index = 0;
  for (const char* entry : entries) box->AddItem(entry, index++);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QWidget* buddy, int x, int y, int width = 90) {
  auto* label = new QLabel(Text(caption), parent);
  label->setGeometry(x, y + 3, width, 16);
  label->setBuddy(buddy);
  return label;
}

// A blank box stands for an unset attribute, so the blank state is set or lifted before any value
// is written.
void ShowIndent(TUpDownEdit& edit, const std::optional<int32_t>& twips) {
  edit.SetBlank(!twips.has_value());
  if (twips) edit.SetTwips(*twips);
}

// Hundredths in the box; automatic spacing reads "Auto".
void ShowHundredths(TValEdit& edit, const std::optional<int32_t>& value) {
  edit.SetBlank(!value.has_value());
  if (!value) return;
  edit.SetValue(*value);
  if (*value != kAutoBoxValue) return;
  // The number is already in the box and only its text is replaced by the word. Reaction to
  // changes is off meanwhile, and the earlier setting is put back instead of a plain true, so a
  // caller that had switched it off keeps it off.
  const bool react = std::exchange(edit.ReactToChange, false);
  edit.setText(Text("Auto"));
  edit.ReactToChange = react;
}

// Grey, the state of an unset attribute, maps to Qt's partially checked state; FromQt is the exact
// inverse.
Qt::CheckState ToQt(TParCheckState state) {
  switch (state) {
    case TParCheckState::Clear: return Qt::Unchecked;
    case TParCheckState::Checked: return Qt::Checked;
    case TParCheckState::Grey: return Qt::PartiallyChecked;
  }
  return Qt::Unchecked;
}

TParCheckState FromQt(Qt::CheckState state) {
  if (state == Qt::Checked) return TParCheckState::Checked;
  return state == Qt::PartiallyChecked ? TParCheckState::Grey : TParCheckState::Clear;
}

}  // namespace

// Writes the attributes in ascending number order and leaves out the unset ones. A record with
// nothing set gives an empty text, which ParFormatFromText reads back as an all-unset record, not
// as an error.
std::string ParFormatText(const TParFormat& format) {
  std::string text;
  for (int n = 0; n < kParPropCount; ++n) {
    if (IsParPropUnset(format, n)) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(n) + "=" + std::to_string(GetParProp(format, n));
  }
  return text;
}

// Starts from an all-unset record, so attributes the text does not name stay unset. If an
// attribute is named twice, the later value stands. One bad pair rejects the whole text, and no
// partly filled record is returned.
std::optional<TParFormat> ParFormatFromText(std::string_view text) {
  TParFormat format = AllUnsetParFormat();
  while (!text.empty()) {
    // The last pair has no space after it; find then returns npos, which the min turns into the
    // length of the text.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view pair = text.substr(0, end);
    // Drops the pair together with its space, capped because remove_prefix must not go past the
    // end. With "5=1 11=240" the first pass removes 4 characters and the second removes 6, not 7.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Leading or doubled spaces produce empty pairs, which are skipped and do not count as
    // malformed.
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    int n = 0;
    int32_t value = 0;
    const std::string_view name = pair.substr(0, equals), number = pair.substr(equals + 1);
    const auto nameRead = std::from_chars(name.data(), name.data() + name.size(), n);
    const auto valueRead = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops quietly at the first character it cannot use, so both end pointers must be
    // checked as well: "11=24x" would otherwise pass as 24. An empty or overflowing number shows
    // up in ec, and the range test keeps foreign attribute numbers away from SetParProp.
    if (nameRead.ec != std::errc() || nameRead.ptr != name.data() + name.size() || valueRead.ec != std::errc() ||
        valueRead.ptr != number.data() + number.size() || n < 0 || n >= kParPropCount)
      return std::nullopt;
    SetParProp(format, n, value);
  }
  return format;
}

// The form is built only if the prompt calls the lambda; when the answer comes from elsewhere,
// page keeps the remembered value. Both kinds of answer take the same way back through the text. A
// false return leaves the caller's record and the remembered page as they were.
bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic) {
  int page = g_lastPage;
  const std::optional<std::string> answer =
      AskDialogRecord("Paragraph Format", ParFormatText(format), [&]() -> std::optional<std::string> {
        TParFormatForm form(format, options, helpTopic);
        if (form.exec() != kModalOk) return std::nullopt;
        page = form.Page();
        return ParFormatText(form.Model().Format());
      });
  if (!answer) return false;
  const std::optional<TParFormat> result = ParFormatFromText(*answer);
  if (!result) return false;
  format = *result;
  g_lastPage = page;
  return true;
}

// The model is made first, because the check boxes below already read its view and the handlers
// call into it. The controls are created empty and get their values from the one Refresh at the
// end.
TParFormatForm::TParFormatForm(const TParFormat& format, uint8_t options, int helpTopic)
    : m_model(std::make_unique<TParFormatModel>(format, options)) {
  setWindowTitle(Text("Paragraph Format"));
  SetHelpContext(helpTopic);
  setFixedSize(402, 310);
  m_pages = new QTabWidget(this);
  m_pages->setGeometry(6, 6, 390, 228);
  auto* indents = new QWidget();
  auto* breaks = new QWidget();
  m_pages->addTab(indents, Text("  Indents && Intervals  "));
  m_pages->addTab(breaks, Text("  Line && Page Breaks  "));

  m_alignBox = MakeList(indents, "AlignBx", {"Left", "Centered", "Right", "Justified"});
  m_alignBox->setGeometry(84, 8, 100, 22);
  MakeLabel(indents, "&Alignment:", m_alignBox, 8, 8, 76);
  // The rows are added by hand so that "Level 1" to "Level 9" sit at rows 1 to 9. The model stores
  // one less: row 3 becomes outline level 2.
  m_outlineBox = MakeList(indents, "OutlineBx", {});
  m_outlineBox->AddItem("Body text", kOutlineBodyTextRow);
  for (int level = 1; level <= 9; ++level) m_outlineBox->AddItem("Level " + std::to_string(level), level);
  m_outlineBox->setGeometry(282, 8, 96, 22);
  MakeLabel(indents, "&Outline level:", m_outlineBox, 194, 8, 86);

  auto* indentGroup = new QGroupBox(Text("Indentation"), indents);
  indentGroup->setGeometry(6, 36, 180, 128);
  m_leftEdit = MakeIndentEdit(indentGroup, "LIEdt");
  m_leftEdit->move(80, 18);
  MakeLabel(indentGroup, "&Left:", m_leftEdit, 8, 18, 70);
  m_rightEdit = MakeIndentEdit(indentGroup, "RIEdt");
  m_rightEdit->move(80, 44);
  MakeLabel(indentGroup, "&Right:", m_rightEdit, 8, 44, 70);
  m_firstBox = MakeList(indentGroup, "FIBx", {"(none)", "Indent", "Outdent"});
  m_firstBox->setGeometry(80, 70, 90, 22);
  MakeLabel(indentGroup, "&First line:", m_firstBox, 8, 70, 70);
  m_firstEdit = MakeIndentEdit(indentGroup, "FIEdt");
  // The size of the first-line indent is entered without a sign, since the list above decides
  // between indent and outdent. This replaces the negative lower limit that MakeIndentEdit sets.
  m_firstEdit->Min = 0;
  m_firstEdit->move(80, 96);
  MakeLabel(indentGroup, "a&t:", m_firstEdit, 8, 96, 70);

  auto* spacingGroup = new QGroupBox(Text("Spacing"), indents);
  spacingGroup->setGeometry(192, 36, 186, 128);
  m_beforeEdit = MakeSpacingEdit(spacingGroup, "SBEdt");
  m_beforeEdit->move(90, 18);
  MakeLabel(spacingGroup, "&Before:", m_beforeEdit, 8, 18, 80);
  m_afterEdit = MakeSpacingEdit(spacingGroup, "SAEdt");
  m_afterEdit->move(90, 44);
  MakeLabel(spacingGroup, "Aft&er:", m_afterEdit, 8, 44, 80);
  m_lineBox = MakeList(spacingGroup, "LSpBx", {"Single", "1.5 lines", "Double", "At least", "Exactly", "Multiple"});
  m_lineBox->setGeometry(8, 96, 84, 22);
  MakeLabel(spacingGroup, "Line &spacing:", m_lineBox, 8, 72, 100);
  // Limits and unit tail are not set here, because they depend on the line spacing mode; Refresh
  // supplies them.
  m_lineEdit = new TUpDownEdit(spacingGroup);
  m_lineEdit->setObjectName(Text("LSpEdt"));
  m_lineEdit->setGeometry(98, 96, 62, 22);
  m_lineEdit->SetSepDigits(2);
  m_lineEdit->Increment = kPointStep;
  m_lineEdit->OnValChange = [this](TValEdit& edit) { NumberChanged(edit); };

  // Captions and object names run parallel to the model's flag attributes: index i here is the
  // flag number passed to SetFlag. A new flag has to go to the same position in all of them.
  const char* flagCaptions[] = {"Don't add space between paragraphs of the same st&yle", "Keep with &next paragraph",
                                "Keep lines &together", "Page &break before", "&Widow/Orphan control",
                                "Do not &hyphenate", "&Suppress line numbers"};
  const char* flagNames[] = {"ContextBx", "KWNChkBx", "IntactBx", "BreakBx", "WOBx", "HyphBx", "NumBx"};
  const TParDialogView& opened = m_model->View();
  for (size_t i = 0; i < m_flagBoxes.size(); ++i) {
    QWidget* page = i == 0 ? indents : breaks;
    auto* box = new QCheckBox(Text(flagCaptions[i]), page);
    box->setObjectName(Text(flagNames[i]));
    // The first flag sits under the groups of the first page; the others are stacked on the second
    // page, 26 pixels apart, from y = 10 for index 1 to y = 140 for index 6.
    box->setGeometry(8, i == 0 ? 170 : 10 + 26 * static_cast<int>(i - 1), 370, 20);
    // The user can click through to grey if the caller allows unset attributes, or if this
    // attribute was already unset on opening and so needs a way back to that state.
    box->setTristate(m_model->UnsetAllowed() || opened.flags[i] == TParCheckState::Grey);
    connect(box, &QCheckBox::clicked, this, [this, i, box] {
      if (m_refreshing) return;
      m_model->SetFlag(i, FromQt(box->checkState()));
      Refresh(box);
    });
    m_flagBoxes[i] = box;
  }

  // Common path for the four lists: an index below zero means no row is selected and is ignored;
  // otherwise the model changes first and the remaining controls follow.
  const auto onChoice = [this](platform::ui::TComboBox* box, auto change) {
    box->OnConfirm = [this, change](platform::ui::TComboBox& chosen) {
      if (m_refreshing || chosen.ItemIndex() < 0) return;
      change(chosen.ItemIndex());
      Refresh(&chosen);
    };
  };
  onChoice(m_alignBox, [this](int index) { m_model->ChooseAlignment(index); });
  onChoice(m_outlineBox, [this](int index) { m_model->ChooseOutlineRow(index); });
  // The size in the box is passed on only if it can be read. A blank box, as it is after "(none)",
  // passes nothing, and the model then falls back to its default size.
  onChoice(m_firstBox, [this](int index) {
    std::optional<int32_t> typed;
    if (m_firstEdit->IsValid() && !m_firstEdit->Blank()) typed = m_firstEdit->GetTwips();
    m_model->ChooseFirstLine(static_cast<TFirstLineKind>(index), typed);
  });
  onChoice(m_lineBox, [this](int index) { m_model->ChooseLineSpacing(static_cast<TLineSpacingEntry>(index)); });

  auto* defBtn = new QPushButton(Text("&Default..."), this);
  defBtn->setObjectName(Text("DefBtn"));
  defBtn->setGeometry(6, 242, 74, 24);
  if (!CanChangeDefaultTemplate()) {
    defBtn->setEnabled(false);
    defBtn->setToolTip(Text(kNoDefaultTemplateHint));
  }
  connect(defBtn, &QPushButton::clicked, this, [this] { MakeDefault(); });
  auto* moreBtn = new QPushButton(Text("More"), this);
  moreBtn->setObjectName(Text("MoreBtn"));
  moreBtn->setGeometry(86, 242, 60, 24);
  m_moreMenu = new QMenu(this);
  QAction* tabItem = m_moreMenu->addAction(Text("&Tabs..."));
  tabItem->setObjectName(Text("TabMItem"));
  connect(tabItem, &QAction::triggered, this, [this] { ShowTabs(); });
  QAction* borderItem = m_moreMenu->addAction(Text("&Borders && Shading..."));
  borderItem->setObjectName(Text("BrdMItem"));
  connect(borderItem, &QAction::triggered, this, [this] { ShowBorders(); });
  connect(moreBtn, &QPushButton::clicked, this, [this, moreBtn] {
    m_moreMenu->popup(moreBtn->mapToGlobal(QPoint(-1, moreBtn->height())));
  });
  auto* copyBtn = new QPushButton(Text("Copy"), this);
  copyBtn->setObjectName(Text("CopyBtn"));
  copyBtn->setGeometry(152, 242, 60, 24);
  connect(copyBtn, &QPushButton::clicked, this, [this] { Copy(); });
  m_pasteBtn = new QPushButton(Text("Paste"), this);
  m_pasteBtn->setObjectName(Text("PasteBtn"));
  m_pasteBtn->setGeometry(218, 242, 60, 24);
  connect(m_pasteBtn, &QPushButton::clicked, this, [this] { Paste(); });

  DlgButtons()->ButtonWidth = DlgButtons()->ButtonWidth * 3 / 4;
  DlgButtons()->RebuildButtons();

  m_clearMenu = new QMenu(this);
  // Without this permission no control gets a "Clear" menu, so the user cannot turn a set number
  // or list choice back into an unset one.
  if (m_model->UnsetAllowed()) {
    AttachClearMenu(m_alignBox, TParControl::Alignment);
    AttachClearMenu(m_outlineBox, TParControl::Outline);
    AttachClearMenu(m_leftEdit, TParControl::Left);
    AttachClearMenu(m_rightEdit, TParControl::Right);
    AttachClearMenu(m_firstBox, TParControl::FirstKind);
    AttachClearMenu(m_firstEdit, TParControl::FirstValue);
    AttachClearMenu(m_beforeEdit, TParControl::Before);
    AttachClearMenu(m_afterEdit, TParControl::After);
    AttachClearMenu(m_lineBox, TParControl::LineKind);
    AttachClearMenu(m_lineEdit, TParControl::LineValue);
  }

  // The page is chosen before the focus, which goes to a control on that page.
  m_pages->setCurrentIndex(g_lastPage);
  // The first control, not the row of buttons made first, starts with the focus.
  (g_lastPage == 0 ? static_cast<QWidget*>(m_alignBox) : m_flagBoxes[1])->setFocus();
  Refresh();
}

TParFormatForm::~TParFormatForm() = default;

int TParFormatForm::Page() const { return m_pages->currentIndex(); }

// The limits are symmetric because left and right indents may be negative; they are converted from
// twips to the unit on display. Each valid change goes to the model at once, while leaving the box
// triggers a Refresh without a cause, which rewrites the box's own text from the stored value.
TUpDownEdit* TParFormatForm::MakeIndentEdit(QWidget* page, const char* name) {
  auto* edit = new TUpDownEdit(page);
  edit->setObjectName(Text(name));
  edit->resize(78, 22);
  edit->SetUnitTail();
  edit->Min = TwipsToUnits(-kIndentLimit);
  edit->Max = TwipsToUnits(kIndentLimit);
  edit->OnValChange = [this](TValEdit& changed) { NumberChanged(changed); };
  connect(edit, &QLineEdit::editingFinished, this, [this] { Refresh(); });
  return edit;
}

TUpDownEdit* TParFormatForm::MakeSpacingEdit(QWidget* page, const char* name) {
  auto* edit = new TUpDownEdit(page);
  edit->setObjectName(Text(name));
  edit->resize(78, 22);
  edit->SetSepDigits(2);
  edit->SetTailString(u" pt");
  edit->Min = kSpacingBoxMin;
  edit->Max = kSpacingBoxMax;
  edit->Increment = kPointStep;
  // Lets the user type the word for automatic spacing. Returning false says that the text was not
  // that word, and value is left alone.
  edit->OnParse = [](const std::u16string& text, int32_t& value) {
    if (!IsAutoValue(text)) return false;
    value = kAutoBoxValue;
    return true;
  };
  edit->OnValChange = [this](TValEdit& changed) { NumberChanged(changed); };
  // Leaving the box shows what was stored: "-0.50" becomes "Auto".
  connect(edit, &QLineEdit::editingFinished, this, [this] { Refresh(); });
  return edit;
}

// One menu serves all controls. It is emptied on each request, which also deletes the previous
// action with its connection, so "Clear" acts only on the control that was right-clicked last.
void TParFormatForm::AttachClearMenu(QWidget* control, TParControl which) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(control, &QWidget::customContextMenuRequested, this, [this, control, which](const QPoint& at) {
    m_clearMenu->clear();
    connect(m_clearMenu->addAction(Text("&Clear")), &QAction::triggered, this, [this, which] { ClearControl(which); });
    m_clearMenu->popup(control->mapToGlobal(at));
  });
}

// Blank or unreadable text is ignored, so the model keeps the last good value while the user is
// still typing. Indents are passed in twips, but spacing values stay in hundredths because the
// model converts those itself.
void TParFormatForm::NumberChanged(TValEdit& edit) {
  if (m_refreshing || edit.Blank() || !edit.IsValid()) return;
  if (&edit == m_leftEdit) {
    m_model->TypeLeft(edit.GetTwips());
  } else if (&edit == m_rightEdit) {
    m_model->TypeRight(edit.GetTwips());
  } else if (&edit == m_firstEdit) {
    m_model->TypeFirstLine(edit.GetTwips());
  } else if (&edit == m_beforeEdit) {
    m_model->TypeBefore(edit.Value());
  } else if (&edit == m_afterEdit) {
    m_model->TypeAfter(edit.Value());
  } else if (&edit == m_lineEdit) {
    m_model->TypeLineSpacing(edit.Value());
  }
  // Naming the box as the cause leaves its text as typed; rewriting it now would disturb the user
  // in the middle of a number.
  Refresh(&edit);
}

// Without a cause every control is rewritten. The earlier state of m_refreshing is restored at the
// end, so a nested call does not lift the guard of the outer one.
void TParFormatForm::Refresh(const QWidget* cause) {
  const bool wasRefreshing = std::exchange(m_refreshing, true);
  const TParDialogView view = m_model->Refresh();
  const auto select = [cause](platform::ui::TComboBox* box, int index) {
    if (box != cause) box->SetItemIndexSilently(index);
  };
  select(m_alignBox, view.alignment);
  select(m_outlineBox, view.outlineRow);
  m_outlineBox->setEnabled(view.outlineEnabled);
  if (cause != m_leftEdit) ShowIndent(*m_leftEdit, view.leftTwips);
  if (cause != m_rightEdit) ShowIndent(*m_rightEdit, view.rightTwips);
  select(m_firstBox, static_cast<int>(view.firstKind));
  if (cause != m_firstEdit) ShowIndent(*m_firstEdit, view.firstTwips);
  if (cause != m_beforeEdit) ShowHundredths(*m_beforeEdit, view.before);
  if (cause != m_afterEdit) ShowHundredths(*m_afterEdit, view.after);
  select(m_lineBox, static_cast<int>(view.lineEntry));
  // The limits follow the mode even when this box caused the change. A stored 240 in height mode
  // reads "12.00 pt", while a multiple of 720 reads "3.00" with no tail.
  m_lineEdit->Min = view.lineInLines ? kLinesBoxMin : kPointsBoxMin;
  m_lineEdit->Max = view.lineInLines ? kLinesBoxMax : kPointsBoxMax;
  if (cause != m_lineEdit) {
    m_lineEdit->SetTailString(view.lineInLines ? u"" : u" pt");
    ShowHundredths(*m_lineEdit, view.lineValue);
  }
  // The causing box is set too, which is harmless: setCheckState does not emit clicked. Qt also
  // makes a box tristate by itself when it is set to partially checked.
  for (size_t i = 0; i < m_flagBoxes.size(); ++i) m_flagBoxes[i]->setCheckState(ToQt(view.flags[i]));
  m_pasteBtn->setEnabled(view.pasteEnabled);
  m_refreshing = wasRefreshing;
}

void TParFormatForm::ShowTabs() {
  // The default-tab box is hidden, so the width passed goes through untouched.
  const int32_t table = GetParProp(m_model->Format(), ppTabTable);
  // An unset tab table opens as table 0. No Refresh follows, because nothing in the view depends
  // on the tabs.
  TTabSettings settings{kDefaultTabWidth, table == kUnsetProp ? 0 : table, 0};
  if (!ShowTabsDialog(settings, kNoTabSelection, true)) return;
  m_model->SetAttribute(ppTabTable, settings.tabTable);
}

void TParFormatForm::ShowBorders() {
  const int32_t set = GetParProp(m_model->Format(), ppBorderSet);
  // The borders dialog has its own mark for an unset border set, so the record's mark is
  // translated before the call. Shading needs no such step: its bits pass through the unsigned
  // type and back unchanged.
  int32_t index = set == kUnsetProp ? kUnsetBorderSet : set;
  uint32_t shading = static_cast<uint32_t>(GetParProp(m_model->Format(), ppShading));
  if (!ShowBordersDialog(index, shading, m_model->UnsetAllowed() ? kBordersUnsetAllowed : 0)) return;
  if (index != kUnsetBorderSet) m_model->SetAttribute(ppBorderSet, index);
  m_model->SetAttribute(ppShading, static_cast<int32_t>(shading));
}

void TParFormatForm::MakeDefault() {
  if (!ValidateNumbers()) return;
  // A separate copy without the attributes that must not reach the template; the record being
  // edited stays as it is.
  const TParFormat format = m_model->DefaultTemplateFormat();
  (void)ChangeDefaultTemplate(kDefaultQuestion, [&format](TDoc& templateDoc) {
    // The operation receives pointers to this range and to the format, so both must live until
    // PerformOperation returns.
    const TTextRange all = MainTextRange(templateDoc);
    (void)PerformOperation(templateDoc, TOperationKind::FormatParagraphs, TFormatParagraphsArgs{{nullptr, &all}, &format});
  });
}

void TParFormatForm::Copy() {
  if (!ValidateNumbers()) return;
  SetParFormatClipboard(m_model->Format(), u"");
  // The view's paste state is read from the clipboard just filled, so this is what enables the
  // Paste button.
  Refresh();
}

void TParFormatForm::Paste() {
  m_model->Paste();
  Refresh();
}

void TParFormatForm::ClearControl(TParControl control) {
  m_model->Clear(control);
  // No cause is passed, because the cleared control itself must be redrawn as blank or unselected.
  Refresh();
}

bool TParFormatForm::ValidateNumbers() {
  // A blank box is an unset attribute; the first box whose text does not read warns.
  for (TValEdit* edit : std::initializer_list<TValEdit*>{m_leftEdit, m_rightEdit, m_firstEdit, m_beforeEdit, m_afterEdit,
                                                         m_lineEdit}) {
    if (!edit->ValidateOrBlank()) return false;
  }
  return true;
}

// The base class handles the click first. Only then is the result of an OK with unreadable text
// reset to kModalNone; done earlier, the base class could overwrite it. The return value is the
// base's answer even when OK is refused.
bool TParFormatForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !ValidateNumbers()) setResult(kModalNone);
  return isButton;
}
