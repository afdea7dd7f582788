/*
 * Shows the toolbar customizing dialog, a modeless view over a TCustomizeToolbarsModel. A user's
 * action goes to the model, and most handlers then call Refresh, which reloads the controls from
 * the model and the toolbar manager's current settings. m_filling is set during that reload so
 * that control events it causes are not taken for user input. On finishing, the model is closed
 * with m_accepted, which tells it whether OK was pressed, and the form frees itself. g_form tracks
 * the one open form.
 */
#include "commands/CustomizeToolbarsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <span>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/CommandCategories.h"
#include "commands/ToolbarManager.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ValidCmp.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/TrackBar.h"

namespace {

constexpr int kHelpTopic = 38000;
constexpr int32_t kFirstMoreOption = 1500;
constexpr int32_t kLastMoreOption = 1506;
// Categories 0 to 30 are offered in the category box, except 7 to 9, which are the numbers of the
// custom bands themselves.
constexpr int kLastListedCategory = 30;
constexpr int kFirstCustomBand = 7;
constexpr int kLastCustomBand = 9;

// QPointer turns null by itself when the form is destroyed, so a later ShowCustomizeToolbars
// builds a new one.
QPointer<TCustomizeToolbarsForm> g_form;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Null while no dialog exists.
TCustomizeToolbarsForm* CustomizeToolbarsForm() { return g_form.data(); }

TCustomizeToolbarsForm::TCustomizeToolbarsForm(QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(std::make_unique<TCustomizeToolbarsModel>()) {
  setWindowTitle(Text("Customize Toolbars"));
  // The dialog is modeless and the user works on the real toolbars while it is open, so it must
  // not drop behind them.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  m_bandBtn = new QRadioButton(Text("Tool b&ands"), this);
  m_classicBtn = new QRadioButton(Text("C&lassic toolbars"), this);
  for (QRadioButton* radio : {m_bandBtn, m_classicBtn}) {
    QFont bold = radio->font();
    bold.setBold(true);
    radio->setFont(bold);
  }
  m_bandBtn->setObjectName("BandBtn");
  m_classicBtn->setObjectName("ClassicBtn");
  auto* enabledLbl = new QLabel(Text("&Enabled toolbars:"), this);
  m_enabledList = new platform::ui::TCheckListBox(this);
  m_enabledList->setObjectName("EnabledListBox");
  enabledLbl->setBuddy(m_enabledList);
  m_contextChk = new QCheckBox(Text("customize conte&xt toolbars"), this);
  m_contextChk->setObjectName("CustomizeContextChkBx");
  auto* sizeLbl = new QLabel(Text("Button &size:"), this);
  m_sizeCmb = new QComboBox(this);
  m_sizeCmb->setObjectName("BtnSizeCmbBx");
  // The order must match the values of TBarButtonSize: the item index is cast straight to it on a
  // choice, and back again in Refresh.
  for (const char* size : {"Small", "Normal", "Large"}) m_sizeCmb->addItem(Text(size));
  sizeLbl->setBuddy(m_sizeCmb);
  m_rowLbl = new QLabel(Text("Command &rows:"), this);
  m_rowEdt = new TValEdit(this);
  m_rowEdt->setObjectName("RowEdt");
  m_rowEdt->SetSepDigits(0);
  m_rowEdt->Min = 1;
  m_rowEdt->Max = 5;
  m_rowLbl->setBuddy(m_rowEdt);
  auto* brightnessLbl = new QLabel(Text("Icon &brightness:"), this);
  m_brightness = new platform::ui::TTrackBar(this);
  m_brightness->setObjectName("BrightnessTrackBar");
  m_brightness->SetRange(0, 4);
  brightnessLbl->setBuddy(m_brightness);
  m_moreBtn = new QPushButton(Text("More Options"), this);
  m_moreBtn->setObjectName("MoreBtn");
  m_moreMenu = new QMenu(this);
  m_moreMenu->setObjectName("MoreOptionsMenu");
  (void)LoadMenuResource(m_moreMenu, "TBAR2");
  for (QAction* item : m_moreMenu->actions()) {
    // The command number is captured by value, so each item's handler passes its own option to
    // MoreOption. Refresh later sets the check mark from the model, whatever the click toggled.
    const int32_t option = MenuItemCommand(item);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, option] { MoreOption(option); });
  }
  auto* info = new QLabel(Text("Click actual toolbar (or enabled toolbar name on the left) to customize it."), this);
  m_resizeInfo = new QLabel(Text("To resize the toolbar, grab && drag its red border."), this);
  m_resizeInfo->setObjectName("InfoLbl2");
  const char* const dragInfo[] = {"Use drag && drop to reorder icons on the toolbar.",
                                  "Drag icon off the toolbar to remove command from the toolbar.",
                                  "Use the list of available commands to grab and drag icons onto the toolbar."};
  for (size_t i = 0; i < std::size(dragInfo); ++i) {
    m_dragInfo[i] = new QLabel(Text(dragInfo[i]), this);
    m_dragInfo[i]->setObjectName(QStringLiteral("InfoLbl%1").arg(i + 3));
  }
  for (QLabel* label : {info, m_resizeInfo, m_dragInfo[0], m_dragInfo[1], m_dragInfo[2]}) {
    // "&&" is how the texts write an ampersand; plain labels show what they hold.
    label->setText(label->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    label->setTextFormat(Qt::PlainText);
  }
  m_catLbl = new QLabel(Text("Command &category:"), this);
  m_catCmb = new QComboBox(this);
  m_catCmb->setObjectName("CatCmbBx");
  m_catLbl->setBuddy(m_catCmb);
  const std::span<const TCommandCategory> categories = CommandCategories();
  // The category number travels as item data because the skipped bands make it differ from the
  // index: index 6 is category 6, but index 7 is category 10. The box ends up with 28 entries.
  for (int category = 0; category <= kLastListedCategory; ++category) {
    if (category >= kFirstCustomBand && category <= kLastCustomBand) continue;
    QString name = QString::fromStdString(std::string(categories[static_cast<size_t>(category)].name));
    // Line breaks in a category name would spoil a one-line combo box entry.
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_catCmb->addItem(name, category);
  }
  m_catCmb->setCurrentIndex(0);
  m_cmdLbl = new QLabel(Text("Available commands:"), this);
  m_commandBar = new TCommandBar(this);
  m_commandBar->setObjectName("AvailableCommandsBar");
  m_commandBar->IsCommandListBar = true;
  m_commandBar->setMinimumHeight(CommandBarMetrics().ButtonSize + 2 * CommandBarMetrics().ButtonGap);
  m_defBtn = new QPushButton(Text("Restore &Default"), this);
  m_defBtn->setObjectName("DefBtn");

  grid->addWidget(m_bandBtn, 0, 0);
  grid->addWidget(m_classicBtn, 0, 1);
  grid->addWidget(enabledLbl, 1, 0);
  grid->addWidget(m_enabledList, 2, 0, 6, 1);
  grid->addWidget(m_contextChk, 8, 0);
  grid->addWidget(sizeLbl, 2, 1);
  grid->addWidget(m_sizeCmb, 2, 2);
  grid->addWidget(m_rowLbl, 3, 1);
  grid->addWidget(m_rowEdt, 3, 2);
  grid->addWidget(brightnessLbl, 4, 1);
  grid->addWidget(m_brightness, 4, 2);
  grid->addWidget(m_moreBtn, 5, 1, 1, 2);
  auto* infoColumn = new QVBoxLayout;
  for (QLabel* label : {info, m_resizeInfo, m_dragInfo[0], m_dragInfo[1], m_dragInfo[2]}) infoColumn->addWidget(label);
  grid->addLayout(infoColumn, 6, 1, 2, 2);
  grid->addWidget(m_defBtn, 9, 0);
  grid->addWidget(m_catLbl, 10, 0);
  grid->addWidget(m_catCmb, 10, 1, 1, 2);
  grid->addWidget(m_cmdLbl, 11, 0, 1, 3);
  grid->addWidget(m_commandBar, 12, 0, 1, 3);
  // An empty last row keeps the grid's controls clear of the dialog buttons.
  grid->setRowMinimumHeight(13, DlgButtons()->ReservedHeight());

  // Qt sends clicked for user clicks but not for setChecked, so the radio buttons need no
  // m_filling test.
  connect(m_bandBtn, &QRadioButton::clicked, this, [this] { m_model->SetToolbarStyle(false), Refresh(); });
  connect(m_classicBtn, &QRadioButton::clicked, this, [this] { m_model->SetToolbarStyle(true), Refresh(); });
  // A click on the check box and a click on the row share one handler, which passes on the check
  // state and selects the band in both cases.
  m_enabledList->OnClickCheck = [this](platform::ui::TCheckListBox&, int index) { EnabledListClick(index); };
  m_enabledList->OnClick = [this](platform::ui::TListBox& list) { EnabledListClick(list.ItemIndex()); };
  connect(m_contextChk, &QCheckBox::clicked, this, [this](bool on) {
    // The comma keeps Refresh under the if as well; split into two statements without braces,
    // Refresh would run regardless.
    if (!m_filling) m_model->SetCustomizeContextToolbars(on), Refresh();
  });
  connect(m_sizeCmb, &QComboBox::activated, this, [this](int index) {
    if (!m_filling) m_model->SetButtonSize(static_cast<TBarButtonSize>(index)), Refresh();
  });
  // No Refresh here, since it would write the value back into the edit while the user types.
  // Invalid input is not passed on; DlgButtonClick deals with it on OK.
  m_rowEdt->OnValChange = [this](TValEdit& edit) {
    if (!m_filling && edit.IsValid()) m_model->SetCommandRows(edit.Value());
  };
  m_brightness->OnChange = [this](platform::ui::TTrackBar& bar) {
    if (!m_filling) m_model->SetIconBrightness(static_cast<uint8_t>(bar.Position()));
  };
  connect(m_catCmb, &QComboBox::activated, this, [this](int) {
    if (!m_filling) FillAvailableCommands();
  });
  connect(m_moreBtn, &QPushButton::clicked, this,
          [this] { m_moreMenu->popup(m_moreBtn->mapToGlobal(QPoint(0, m_moreBtn->height()))); });
  connect(m_defBtn, &QPushButton::clicked, this, [this] {
    // Any answer but Yes leaves the settings as they are.
    if (ShowMessageBox("Do you want to restore the original toolbar settings of Corvanta?", TMessageKind::Confirmation,
                       kMbYes | kMbNo) != kResultYes)
      return;
    m_model->RestoreDefault();
    Refresh();
  });
  // OK, Cancel, Esc and the close box all end here; the dialog frees itself.
  connect(this, &QDialog::finished, this, [this] {
    // m_accepted is true only after an OK that passed validation, so every other way out closes
    // the model with false. The form is still running its own signal here, hence deleteLater
    // instead of a direct delete.
    m_model->Close(m_accepted);
    deleteLater();
  });
  // Refresh comes last because it touches nearly every control made above and needs the model.
  g_form = this;
  Refresh();
}

TCustomizeToolbarsForm::~TCustomizeToolbarsForm() {
  // Covers a form destroyed without finished having run; IsOpen prevents closing the model twice.
  if (m_model->IsOpen()) m_model->Close(m_accepted);
}

// Reloads every control from the current state. It can be called after any change, but m_filling
// must be reset on each way out, or the guarded handlers would stay deaf.
void TCustomizeToolbarsForm::Refresh() {
  m_filling = true;
  const bool classic = ToolbarManager().CurrentSettings().ClassicToolbars();
  m_bandBtn->setChecked(!classic);
  m_classicBtn->setChecked(classic);
  const int selectedBand = m_model->SelectedBand();
  m_enabledList->Clear();
  for (const TEnabledToolbarRow& row : m_model->Rows()) {
    // The band number is stored with the row, as rows need not match band numbers;
    // EnabledListClick reads it back.
    const int index = m_enabledList->AddItem(row.name, row.band);
    m_enabledList->SetChecked(index, row.state != TToolbarEnabled::Off);
    // An AlwaysOn toolbar appears checked but greyed, so the user cannot switch it off.
    m_enabledList->SetItemEnabled(index, row.state != TToolbarEnabled::AlwaysOn);
    if (row.band == selectedBand) m_enabledList->SetItemIndex(index);
  }
  const TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  m_contextChk->setChecked(layout.CustomizeContextToolbars);
  m_sizeCmb->setCurrentIndex(static_cast<int>(layout.Size));
  // The row count is offered for classic toolbars, or when the option's remainder by 3 is 0:
  // values 0 and 3 show it, 4 hides it.
  const bool onTop = ViewOptions().toolbars[2] % 3 == 0 || classic;
  m_rowLbl->setVisible(onTop);
  m_rowEdt->setVisible(onTop);
  m_rowEdt->SetValue(layout.Rows);
  m_brightness->SetPosition(layout.Brightness);
  for (QAction* item : m_moreMenu->actions()) item->setChecked(m_model->MoreOptionChecked(MenuItemCommand(item)));
  m_defBtn->setEnabled(m_model->CanRestoreDefault());
  const int band = m_model->CustomizedBand();
  // A negative band means no toolbar is being customized, so the hints disappear. The help bar
  // gets the resize hint only while the side bands are shown, and the document bar gets no hints
  // about dragging icons.
  m_resizeInfo->setVisible(band >= 0 && (band != kHelpBar || m_model->SideBandsShown()));
  for (QLabel* label : m_dragInfo) label->setVisible(band >= 0 && band != kDocumentBar);
  FillAvailableCommands();
  m_filling = false;
}

// Fills the command list for the band being customized, or hides that whole part when there is
// none. It runs from Refresh and when another category is chosen.
void TCustomizeToolbarsForm::FillAvailableCommands() {
  const int band = m_model->CustomizedBand();
  const bool shown = band >= 0;
  const bool custom = band >= kFirstCustomBand && band <= kLastCustomBand;
  m_catLbl->setVisible(shown && custom);
  m_catCmb->setVisible(shown && custom);
  m_cmdLbl->setVisible(shown);
  m_commandBar->setVisible(shown);
  if (!shown) return;
  // An ordinary band lists the category of its own number: band 3 shows category 3. For a custom
  // band, 7 to 9, the category box decides.
  const int category = custom ? m_catCmb->currentData().toInt() : band;
  m_commandBar->SetTooltipMode(band == kHelpBar ? TTooltipMode::Brief : TTooltipMode::Advanced);
  std::vector<int32_t> commands = m_model->AvailableCommands(category);
  // The list handed to Populate is closed with the kListEnd marker.
  commands.push_back(kListEnd);
  // The width is at least four buttons, which covers a bar that the layout has not yet given its
  // real size.
  m_commandBar->Populate(commands, 0, std::max(m_commandBar->width(), CommandBarMetrics().ButtonSize * 4),
                         TCommandBar::kRowsAsNeeded, band, kListMode | kEmbedded);
  // Populate may need more rows than before; raising the minimum to the resulting height makes the
  // grid leave room for them.
  m_commandBar->setMinimumHeight(m_commandBar->height());
}

// Runs the change from the event loop, after the caller's current code has returned, then
// refreshes. With the form as the timer's context, a change still waiting when the form is
// destroyed is dropped.
void TCustomizeToolbarsForm::PostChange(std::function<void(TCustomizeToolbarsModel&)> change) {
  QTimer::singleShot(0, this, [this, change = std::move(change)] {
    // The dialog may have finished in the meantime and closed the model while the form still waits
    // for its deletion.
    if (!m_model->IsOpen()) return;
    change(*m_model);
    Refresh();
  });
}

void TCustomizeToolbarsForm::EnabledListClick(int index) {
  // A list with no current row can report -1, and Refresh itself moves the selection; neither may
  // reach the model.
  if (m_filling || index < 0 || index >= m_enabledList->Count()) return;
  // Band and check state are taken before Refresh, which clears and rebuilds the list.
  const int band = static_cast<int>(m_enabledList->ItemObject(index));
  m_model->SetRowChecked(band, m_enabledList->Checked(index));
  m_model->SelectBand(band);
  Refresh();
}

void TCustomizeToolbarsForm::MoreOption(int32_t item) {
  // Menu items outside 1500 to 1506 are no options of this dialog and are ignored.
  if (item < kFirstMoreOption || item > kLastMoreOption) return;
  m_model->MoreOption(item);
  Refresh();
}

bool TCustomizeToolbarsForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the click first; its answer is returned unchanged, even when validation
  // fails below.
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok) {
    // A row count that is no number keeps the dialog open.
    if (m_rowEdt->isVisible() && !m_rowEdt->Validate()) {
      // m_accepted stays false on this path. A hidden row edit is not validated, so a value the
      // user cannot see never blocks OK.
      setResult(0);
      return dialogButton;
    }
    // Has to be set before finished is sent, because that handler passes it to the model.
    m_accepted = true;
  }
  return dialogButton;
}

void ShowCustomizeToolbars() {
  if (g_form == nullptr) {
    // The constructor stores the new form in g_form, so the pointer is valid for the calls below.
    // The form has no owner and is freed by its finished handler. If one is already open, it is
    // only brought to the front.
    auto* form = new TCustomizeToolbarsForm(nullptr);
    form->show();
  }
  g_form->raise();
  g_form->activateWindow();
}
