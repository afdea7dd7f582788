/*
 * Shows and edits a set of tab stops with a default tab width, and asks for a single tab position.
 * Settings travel as text: the current ones are written to a record, AskDialogRecord returns an
 * answer in the same format, and it is parsed before the caller's settings change. The larger form
 * keeps the stops in its model; the list and radio buttons are redrawn from that model after an
 * edit, so widgets and model must use the same order. The smaller form supplies the position for
 * both adding and moving a stop.
 */
#include "dialogs/TabsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <charconv>
#include <initializer_list>

#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "controls/ValidCmp.h"
#include "dialogs/DialogPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kTabsHelpTopic = 11000;
// These counts must match the caption and name arrays in the form's constructor. The last index of
// each, 4 and 3, is also the fallback in ControlChange.
constexpr int kAlignmentCount = 5;
constexpr int kLeaderCount = 4;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Reads a whole decimal number; false when anything else is there.
bool ReadNumber(std::string_view text, int32_t& value) {
  // from_chars takes a minus sign but no leading space or plus, and reports an error on overflow.
  // Requiring the end to be reached rejects "12x", although value has already become 12 by then,
  // so callers must not use it after false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The parts are views into text, which must outlive them. Empty text gives no parts, but an empty
// piece beside a separator is kept: "720|" gives "720" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A position box in the measurement unit from 15 to 31680 twips.
void SetUpPositionEdit(TUpDownEdit& edit) {
  edit.SetUnitTail();
  // The limits and the step are converted because the edit holds display units, while the
  // constants are in twips.
  edit.Min = TwipsToUnits(kMinTabPosition);
  edit.Max = TwipsToUnits(kTabPositionMax);
  edit.Increment = TwipsToUnits(kDefaultTabWidth / 4);
}

QRadioButton* MakeRadio(QWidget* parent, const char* caption, int top) {
  auto* radio = new QRadioButton(Text(caption), parent);
  radio->setGeometry(10, top, 96, 20);
  return radio;
}

// Qt does not let the checked button of an exclusive group be unchecked directly, so exclusivity
// is lifted for the change and then restored. Without this a group could not be shown with nothing
// chosen.
void ClearRadios(auto& radios) {
  for (QRadioButton* radio : radios) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
}

}  // namespace

// Writes the width, a bar, then position, alignment and leader for each stop. A width of 720 with
// one stop at 1440, alignment 2 and leader 1, gives "720|1440,2,1"; with no stops it gives "720|".
std::string TabSettingsText(int32_t defaultTabWidth, const TTabTable& table) {
  std::string text = std::to_string(defaultTabWidth) + "|";
  for (int i = 0; i < table.Count(); ++i) {
    const TTabStop stop = UnpackTabStop(table[i]);
    if (i > 0) text += ';';
    text += std::to_string(stop.position) + "," + std::to_string(static_cast<int>(stop.alignment)) + "," +
            std::to_string(static_cast<int>(stop.leader));
  }
  return text;
}

// Reads what TabSettingsText writes, and gives nothing at the first malformed part rather than a
// partial table. "720|" is valid and yields an empty table, while a trailing semicolon fails
// because its empty piece has no three fields.
std::optional<std::pair<int32_t, TTabTable>> TabSettingsFromText(std::string_view text) {
  const std::vector<std::string_view> halves = Split(text, '|');
  int32_t width = 0;
  if (halves.size() != 2 || !ReadNumber(halves[0], width)) return std::nullopt;
  TTabTable table;
  for (const std::string_view stopText : Split(halves[1], ';')) {
    const std::vector<std::string_view> fields = Split(stopText, ',');
    std::array<int32_t, 3> values{};
    if (fields.size() != values.size()) return std::nullopt;
    for (size_t i = 0; i < values.size(); ++i) {
      if (!ReadNumber(fields[i], values[i])) return std::nullopt;
    }
    // The range check comes before the casts, so no number outside the enums becomes an alignment
    // or leader. The count is tested before adding, so one stop beyond kMaxTabStops rejects the
    // whole text.
    if (values[1] < 0 || values[1] > static_cast<int32_t>(TTabAlign::Bar) || values[2] < 0 ||
        values[2] > static_cast<int32_t>(TTabLeader::Underline) || table.Count() >= kMaxTabStops)
      return std::nullopt;
    table.AddTabStop(values[0], static_cast<TTabAlign>(values[1]), static_cast<TTabLeader>(values[2]));
  }
  // The text may list its stops in any order, so they are sorted once all are in.
  table.SortTabStops();
  return std::pair{width, table};
}

// Returns true only when an answer was given and could be parsed; otherwise settings stays as it
// was.
bool ShowTabsDialog(TTabSettings& settings, int32_t selectStop, bool hideDefaultTab) {
  const std::optional<std::string> answer =
      AskDialogRecord("Tabs", TabSettingsText(settings.defaultTabWidth, TabManager().Table(settings.tabTable)),
                      [&]() -> std::optional<std::string> {
                        TEditTabsForm form(settings, selectStop, hideDefaultTab);
                        if (form.exec() != kModalOk) return std::nullopt;
                        // The record needs a width even when the field is hidden or invalid, so
                        // the existing one fills in.
                        return TabSettingsText(form.ShownDefaultWidth().value_or(settings.defaultTabWidth),
                                               form.Model().Table());
                      });
  if (!answer) return false;
  const auto parsed = TabSettingsFromText(*answer);
  if (!parsed) return false;
  // With the field hidden, a width in the answer is ignored and the caller keeps its own.
  if (!hideDefaultTab) settings.defaultTabWidth = parsed->first;
  settings.tabTable = TabManager().InternTable(parsed->second);
  return true;
}

// kUnsetProp asks with an empty field. On false, position is unchanged.
bool ShowTabPositionDialog(int32_t& position) {
  const std::string shown = position == kUnsetProp ? std::string() : std::to_string(position);
  const std::optional<std::string> answer = AskDialogRecord("Tab position", shown, [position]() -> std::optional<std::string> {
    TEditTabStopForm form(position);
    if (form.exec() != kModalOk) return std::nullopt;
    return std::to_string(form.Edit().GetTwips());
  });
  int32_t typed = 0;
  if (!answer || !ReadNumber(*answer, typed)) return false;
  // Packing and unpacking gives the caller the position exactly as a stored tab stop would hold
  // it.
  position = UnpackTabStop(PackTabStop(typed, TTabAlign::Left, TTabLeader::None)).position;
  return true;
}

TEditTabsForm::TEditTabsForm(const TTabSettings& settings, int32_t selectStop, bool hideDefaultTab)
    : m_model(std::make_unique<TEditTabsModel>(settings, selectStop)), m_hideDefaultTab(hideDefaultTab) {
  setWindowTitle(Text("Tabs"));
  SetHelpContext(kTabsHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* listLbl = new QLabel(Text("&Tab positions:"), this);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(Text("TabStopLstBx"));
  m_list->setMinimumSize(110, 148);
  grid->addWidget(listLbl, 0, 0);
  grid->addWidget(m_list, 1, 0, 3, 1);
  listLbl->setBuddy(m_list);
  // The model learns the new selection first, because RefreshButtons reads the buttons' state from
  // it.
  m_list->OnClick = [this](platform::ui::TListBox& list) {
    m_model->Select(list.ItemIndex());
    RefreshButtons();
  };
  m_list->OnDblClick = [this](platform::ui::TListBox&) { EditTabStopBtnClick(); };

  auto* defaultLbl = new QLabel(Text("Default tab &positions:"), this);
  defaultLbl->setObjectName(Text("DefTabStopLbl"));
  m_defaultEdit = new TUpDownEdit(this);
  m_defaultEdit->setObjectName(Text("DefTabStopUpDnEdt"));
  m_defaultEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00 cm")) + 12);
  grid->addWidget(defaultLbl, 0, 1, 1, 2);
  auto* defaultField = new QHBoxLayout;
  AddUpDownField(*defaultField, m_defaultEdit);
  defaultField->addStretch(1);
  grid->addLayout(defaultField, 1, 1, 1, 2);
  defaultLbl->setBuddy(m_defaultEdit);
  SetUpPositionEdit(*m_defaultEdit);
  m_defaultEdit->SetTwips(settings.defaultTabWidth);
  // The field is hidden, not left out, because FillList formats the listed positions with it.
  defaultLbl->setVisible(!hideDefaultTab);
  m_defaultEdit->setVisible(!hideDefaultTab);

  auto* alignGroup = new QGroupBox(Text("Alignment"), this);
  auto* alignColumn = new QVBoxLayout(alignGroup);
  grid->addWidget(alignGroup, 2, 1, Qt::AlignTop);
  const char* alignCaptions[] = {"&left", "&center", "&right", "d&ecimal", "&bar"};
  const char* alignNames[] = {"LeftAlignRadBtn", "CenterAlignRadBtn", "RightAlignRadBtn", "DecimalAlignRadBtn", "BarAlignRadBtn"};
  // The buttons stand in the order of the enum values, since RefreshButtons uses the value as the
  // index and ControlChange casts the index back.
  for (int i = 0; i < kAlignmentCount; ++i) {
    m_alignButtons[static_cast<size_t>(i)] = MakeRadio(alignGroup, alignCaptions[i], 20 + 22 * i);
    m_alignButtons[static_cast<size_t>(i)]->setObjectName(Text(alignNames[i]));
    alignColumn->addWidget(m_alignButtons[static_cast<size_t>(i)]);
  }
  auto* leaderGroup = new QGroupBox(Text("Leader"), this);
  auto* leaderColumn = new QVBoxLayout(leaderGroup);
  grid->addWidget(leaderGroup, 2, 2, Qt::AlignTop);
  const char* leaderCaptions[] = {"&1 none", "&2 ..........", "&3 ----------", "&4 _____"};
  const char* leaderNames[] = {"NoneLeaderRadBtn", "DotsLeaderRadBtn", "HyphenLeaderRadBtn", "UlineLeaderRadBtn"};
  for (int i = 0; i < kLeaderCount; ++i) {
    m_leaderButtons[static_cast<size_t>(i)] = MakeRadio(leaderGroup, leaderCaptions[i], 20 + 22 * i);
    m_leaderButtons[static_cast<size_t>(i)]->setObjectName(Text(leaderNames[i]));
    leaderColumn->addWidget(m_leaderButtons[static_cast<size_t>(i)]);
  }
  // The clicked signal comes from the user's action and not from setChecked, unlike toggled, so
  // redrawing the buttons does not count as a choice.
  for (QRadioButton* radio : m_alignButtons) connect(radio, &QRadioButton::clicked, this, [this] { ControlChange(); });
  for (QRadioButton* radio : m_leaderButtons) connect(radio, &QRadioButton::clicked, this, [this] { ControlChange(); });

  auto* addBtn = new QPushButton(Text("&Add..."), this);
  addBtn->setObjectName(Text("AddTabStopBtn"));

  connect(addBtn, &QPushButton::clicked, this, [this] { AddTabStopBtnClick(); });
  m_modifyBtn = new QPushButton(Text("&Modify..."), this);
  m_modifyBtn->setObjectName(Text("EditTabStopBtn"));

  connect(m_modifyBtn, &QPushButton::clicked, this, [this] { EditTabStopBtnClick(); });
  m_deleteBtn = new QPushButton(Text("&Delete"), this);
  m_deleteBtn->setObjectName(Text("DelTabStopBtn"));
  connect(m_deleteBtn, &QPushButton::clicked, this, [this] { DelTabStopBtnClick(); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {addBtn, m_modifyBtn, m_deleteBtn}) buttons->addWidget(button);
  buttons->addStretch(1);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setRowMinimumHeight(5, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);

  FillList();
  RefreshButtons();
  m_list->setFocus();
}

TEditTabsForm::~TEditTabsForm() = default;

std::optional<int32_t> TEditTabsForm::ShownDefaultWidth() const {
  if (m_hideDefaultTab || !m_defaultEdit->IsValid()) return std::nullopt;
  return m_defaultEdit->GetTwips();
}

// Items are added in table order, so a list index is also the index of the stop in the model. The
// click handler and the final selection rely on this.
void TEditTabsForm::FillList() {
  m_list->Clear();
  const TTabTable& table = m_model->Table();
  for (int i = 0; i < table.Count(); ++i) {
    const int32_t position = UnpackTabStop(table[i]).position;
    m_list->AddItem(platform::Utf16ToUtf8(m_defaultEdit->FormatValue(TwipsToUnits(position))), position);
  }
  m_list->SetItemIndex(m_model->Selected());
}

void TEditTabsForm::RefreshButtons() {
  // The flag makes ControlChange ignore changes made here. Its former value is put back at the
  // end, so a nested call does not clear it too early.
  const bool wasRefreshing = std::exchange(m_refreshing, true);
  const TTabButtonsView view = m_model->Buttons();
  // Both groups are cleared first because the view may carry no alignment or leader, and then no
  // button may stay checked.
  ClearRadios(m_alignButtons);
  ClearRadios(m_leaderButtons);
  for (QRadioButton* radio : m_alignButtons) radio->setEnabled(view.alignmentEnabled);
  for (QRadioButton* radio : m_leaderButtons) radio->setEnabled(view.leaderEnabled);
  if (view.alignment) m_alignButtons[static_cast<size_t>(*view.alignment)]->setChecked(true);
  if (view.leader) m_leaderButtons[static_cast<size_t>(*view.leader)]->setChecked(true);
  m_modifyBtn->setEnabled(view.modifyEnabled);
  m_deleteBtn->setEnabled(view.modifyEnabled);
  m_refreshing = wasRefreshing;
}

// Sends both groups to the model together, whichever was clicked. The loops skip the last button:
// with none of the first four alignments checked the value stays 4, the bar, and with none of the
// first three leaders it stays 3, the underline.
void TEditTabsForm::ControlChange() {
  if (m_refreshing) return;
  int alignment = kAlignmentCount - 1;
  for (int i = 0; i < kAlignmentCount - 1; ++i) {
    if (m_alignButtons[static_cast<size_t>(i)]->isChecked()) alignment = i;
  }
  int leader = kLeaderCount - 1;
  for (int i = 0; i < kLeaderCount - 1; ++i) {
    if (m_leaderButtons[static_cast<size_t>(i)]->isChecked()) leader = i;
  }
  m_model->ClickRadio(static_cast<TTabAlign>(alignment), static_cast<TTabLeader>(leader));
  RefreshButtons();
}

void TEditTabsForm::AddTabStopBtnClick() {
  // The limit is tested before the position is asked for, so the user does not type one that
  // cannot be added.
  if (m_model->IsFull()) {
    ShowInfo("Too many tab stops.");
    return;
  }
  int32_t position = kUnsetProp;
  if (!ShowTabPositionDialog(position)) return;
  m_model->Add(position);
  FillList();
  RefreshButtons();
}

void TEditTabsForm::EditTabStopBtnClick() {
  // A double click on the list also leads here, so the disabled Modify button alone does not
  // ensure a selection.
  if (m_model->Selected() < 0) return;
  int32_t position = UnpackTabStop(m_model->Table()[m_model->Selected()]).position;
  if (!ShowTabPositionDialog(position)) return;
  m_model->MoveSelected(position);
  FillList();
  RefreshButtons();
}

void TEditTabsForm::DelTabStopBtnClick() {
  m_model->DeleteSelected();
  FillList();
  RefreshButtons();
}

bool TEditTabsForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // The check follows the base call so that kModalNone replaces the result set for OK when the
  // width is invalid. A hidden field is not validated, as the user could not correct it.
  if (button == TDlgButtonKind::Ok && !m_hideDefaultTab && !m_defaultEdit->Validate()) setResult(kModalNone);
  return isButton;
}

TEditTabStopForm::TEditTabStopForm(int32_t position) {
  setWindowTitle(Text("Tab position"));
  setFixedSize(199, 80);
  auto* label = new QLabel(Text("&Tab position:"), this);
  label->setGeometry(8, 12, 84, 16);
  m_edit = new TUpDownEdit(this);
  m_edit->setObjectName(Text("Edt"));
  m_edit->setGeometry(96, 10, 80, 22);
  label->setBuddy(m_edit);
  SetUpPositionEdit(*m_edit);
  // A new stop starts with a blank field instead of showing the kUnsetProp marker as a position.
  if (position == kUnsetProp) {
    m_edit->SetBlank(true);
  } else {
    m_edit->SetTwips(position);
  }
  // The width is set before RebuildButtons so that the rebuilt buttons use it.
  DlgButtons()->ButtonWidth = 60;
  DlgButtons()->RebuildButtons();
  m_edit->setFocus();
}

bool TEditTabStopForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_edit->Validate()) setResult(kModalNone);
  return isButton;
}
