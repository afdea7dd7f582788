/*
 * Builds the option dialogs' widgets over their models and runs them modally. A Show function
 * constructs a form on a copy of the caller's value, RunDialog executes it, and on OK the model's
 * result is written back, so Cancel leaves the caller's value alone. Inside a form, user actions
 * go to the model first and a Show method then redraws the widgets from it; m_showing keeps that
 * redraw from being taken for input. The Zoom dialog instead works on the open document while it
 * is up, and undoes its changes on Cancel.
 */
#include "dialogs/SmallOptionForms.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/FileCommandHooks.h"
#include "commands/ZoomCommands.h"
#include "controls/ValidCmp.h"
#include "document/model/Document.h"
#include "formats/FormatTable.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kZoomHelpTopic = 215100;
constexpr int kDocumentFormatsHelpTopic = 2500;
// The size field opens at 10.0 points.
constexpr int32_t kFirstFontSizeTenths = 100;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The dialog's modal run behind the prompt seam: a script answers OK (0) or Cancel.
template <typename TForm, typename TTake>
bool RunDialog(const char* caption, TForm& form, TTake take) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer result;
    // Closing the form in any way other than OK counts as Cancel.
    result.choice = form.exec() == kModalOk ? 0 : 1;
    // The result is taken while the form is still alive, and just when the form itself ran. An
    // answer that comes from elsewhere leaves the caller's value untouched, even if it is OK.
    if (result.choice == 0) take();
    return result;
  });
  return answer.choice == 0;
}

}  // namespace

bool ShowDocumentFormatsDialog(TDefDocTemplates& templates, QWidget* owner) {
  TDocFmtAssocForm form(templates, owner);
  return RunDialog("Document Formats & Templates", form, [&] { templates = form.Model().Templates(); });
}

bool ShowFontSizesDialog(std::vector<int32_t>& sizes, QWidget* owner) {
  TFontSizesForm form(sizes, owner);
  return RunDialog("Font Sizes", form, [&] { sizes = form.Model().Sizes(); });
}

bool ShowOptionalMessagesDialog(std::array<uint8_t, kOptionalMessageCount>& answers, QWidget* owner) {
  TOptionalMsgForm form(answers, owner);
  return RunDialog("Optional Messages", form, [&] { answers = form.Model().Answers(); });
}

bool ShowPlainTextSettingsDialog(TPlainTextSettings& settings, QWidget* owner) {
  TTxtSettingsForm form(settings, owner);
  // Result reads the old settings before the assignment replaces them, because the line end is
  // carried over when the conversion dialog is to be shown.
  return RunDialog("Plain Text Files", form, [&] { settings = form.Model().Result(settings); });
}

bool ShowDefaultZoomDialog(int32_t& value, QWidget* owner) {
  TDefZoomForm form(value, owner);
  return RunDialog("Default Zoom", form, [&] { value = form.Model().Value(); });
}

bool ShowZoomDialog(TDoc& doc, QWidget* owner) {
  const TDocView& view = doc.View();
  // The model copies the view's zoom as the state to return to. It is declared before the form,
  // which keeps a reference to it and so must be destroyed first.
  TZoomModel model({view.Zoom(), view.ZoomMode()}, view.ViewMode(), [](const TZoomState& state) {
    TZoomParameter zoom;
    // Changes made in the dialog lie between 10 and 500 percent, so they fit the 16-bit field.
    zoom.percent = static_cast<uint16_t>(state.percent);
    zoom.mode = state.mode;
    ExecuteVarCommand(kCommandZoom, &zoom);
  });
  TZoomForm form(model, owner);
  const bool ok = RunDialog("Zoom", form, [] {});
  // The document already shows the last zoom tried, so anything but OK has to send the opening
  // zoom through the command again.
  if (!ok) model.Restore();
  return ok;
}

// ---- Font Sizes

TFontSizesForm::TFontSizesForm(std::vector<int32_t> sizes, QWidget* owner)
    : TStdDlgForm(owner), m_model(std::move(sizes)) {
  setObjectName(Text("FontSizesForm"));
  setWindowTitle(Text("Font Sizes"));
  auto* grid = new QGridLayout(this);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(Text("LstBx"));
  m_list->setMinimumSize(120, 200);
  m_edit = new TUpDownEdit(this);
  m_edit->setObjectName(Text("UpDnEdt"));
  // The field counts in tenths of a point with one digit after the separator: 100 reads as 10.0,
  // and a step of 5 is half a point. The model and the list count in half points instead; Add
  // converts.
  m_edit->SetSepDigits(1);
  m_edit->Min = kMinFontSizeTenths;
  m_edit->Max = kMaxFontSizeTenths;
  m_edit->Increment = 5;
  m_edit->SetValue(kFirstFontSizeTenths);
  auto* add = new QPushButton(Text("&Add"), this);
  add->setObjectName(Text("AddBtn"));
  auto* remove = new QPushButton(Text("&Remove"), this);
  remove->setObjectName(Text("RemoveBtn"));
  m_restore = new QPushButton(Text("Restore &Default"), this);
  m_restore->setObjectName(Text("RestoreBtn"));
  grid->addWidget(m_list, 0, 0, 5, 1);
  auto* field = new QHBoxLayout;
  AddUpDownField(*field, m_edit, 1);
  grid->addLayout(field, 0, 1);
  grid->addWidget(add, 1, 1);
  grid->addWidget(remove, 2, 1);
  grid->addWidget(m_restore, 3, 1);
  grid->setRowStretch(4, 1);
  // The OK and Cancel buttons are not part of this grid; an empty last row keeps their space free.
  grid->setRowMinimumHeight(5, DlgButtons()->ReservedHeight());
  connect(add, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveClick(); });
  connect(m_restore, &QPushButton::clicked, this, [this] { RestoreClick(); });
  m_list->OnClick = [this](platform::ui::TListBox& list) { m_model.Select(list.ItemIndex()); };
  ShowSizes();
}

// Fills the list anew from the model after a change, since one added size can shift the rows
// behind it, then highlights the model's selection. Restore Default is enabled just while the
// sizes differ from the defaults.
void TFontSizesForm::ShowSizes() {
  m_list->Clear();
  for (int32_t size : m_model.Sizes()) m_list->AddItem(FontSizeText(size), size);
  m_list->SetItemIndex(m_model.Selected());
  m_restore->setEnabled(!m_model.IsDefault());
}

void TFontSizesForm::AddClick() {
  // An entry that fails validation stops here, before the model changes.
  if (!m_edit->Validate()) return;
  m_model.Add(m_edit->Value());
  ShowSizes();
}

void TFontSizesForm::RemoveClick() {
  // Takes the highlighted row once more, so that the size removed is the one the user sees
  // selected. With no row highlighted the index is ignored and the model's earlier selection
  // stands.
  m_model.Select(m_list->ItemIndex());
  // A refusal leaves the model unchanged, so the list needs no redraw.
  if (!m_model.RemoveSelected()) {
    ShowInfo(kMsgLastFontSize);
    return;
  }
  ShowSizes();
}

void TFontSizesForm::RestoreClick() {
  m_model.RestoreDefault();
  ShowSizes();
}

// ---- Optional Messages

TOptionalMsgForm::TOptionalMsgForm(const std::array<uint8_t, kOptionalMessageCount>& answers, QWidget* owner)
    : TStdDlgForm(owner), m_model(answers) {
  setObjectName(Text("OptionalMsgForm"));
  setWindowTitle(Text("Optional Messages"));
  auto* layout = new QVBoxLayout(this);
  m_list = new platform::ui::TCheckListBox(this);
  m_list->setObjectName(Text("ChkLstBx"));
  m_list->setMinimumSize(560, 280);
  auto* label = new QLabel(
      Text("The following &messages are optional. Uncheck boxes for the options that you do not want to be asked "
           "about:"),
      this);
  label->setWordWrap(true);
  label->setBuddy(m_list);
  m_answerLabel = new QLabel(
      Text("The highlighted message will not be shown. Corvanta will assume that your default answer is:"), this);
  m_answerLabel->setObjectName(Text("Lbl2"));
  m_answerLabel->setWordWrap(true);
  m_answerBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_answerBox->setObjectName(Text("AnswerCmbBx"));
  layout->addWidget(label);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_answerLabel);
  layout->addWidget(m_answerBox);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  // Rows follow the display order, not the ids: row 1 holds id 45. The id is therefore stored with
  // the item, and the handlers below read it from there.
  for (int id : OptionalMessageOrder()) {
    const std::string text = OptionalMessageListText(id);
    const int row = m_list->AddItem(text, id);
    m_list->SetChecked(row, m_model.Asked(id));
    // The list shortens long lines; the hint shows them whole.
    m_list->item(row)->setToolTip(QString::fromStdString(text));
  }
  // The box clicked need not be in the highlighted row, so the id comes from the index passed in,
  // while ShowAnswer goes by the highlighted row.
  m_list->OnClickCheck = [this](platform::ui::TCheckListBox& list, int index) {
    const int id = static_cast<int>(list.ItemObject(index));
    m_model.SetAsked(id, list.Checked(index));
    ShowAnswer();
  };
  m_list->OnClick = [this](platform::ui::TListBox&) { ShowAnswer(); };
  m_answerBox->OnConfirm = [this](platform::ui::TComboBox& box) {
    const int row = m_list->ItemIndex();
    // While ShowAnswer fills the box its entries are changing, and a confirmation at that point
    // must not overwrite the stored answer.
    if (m_showing || row < 0 || box.ItemIndex() < 0) return;
    m_model.SetAnswer(static_cast<int>(m_list->ItemObject(row)), static_cast<int>(box.ItemObject(box.ItemIndex())));
  };
  m_list->SetItemIndex(0);
  // Called directly so that the answer row is right from the start, whether or not setting the
  // index reports a click.
  ShowAnswer();
}

// Shows the answer list for the highlighted message if its box is unchecked, and hides it
// otherwise. The list is rebuilt from the buttons that message offers, so entries from the message
// shown before do not remain.
void TOptionalMsgForm::ShowAnswer() {
  m_showing = true;
  const int row = m_list->ItemIndex();
  const bool shown = row >= 0 && !m_list->Checked(row);
  m_answerLabel->setVisible(shown);
  m_answerBox->setVisible(shown);
  if (shown) {
    const int id = static_cast<int>(m_list->ItemObject(row));
    m_answerBox->Clear();
    for (int button : m_model.AnswerButtons(id)) m_answerBox->AddItem(std::string(MessageButtonName(button)), button);
    // Entries are found by button number rather than by position, because skipped buttons leave
    // gaps: with buttons 0 and 4 on offer, answer 4 is entry 1. SetAsked has already made sure
    // that a message just unchecked has an answer from this list, unless it offers none.
    m_answerBox->SetItemIndexSilently(m_answerBox->IndexOfObject(m_model.Answer(id)));
  }
  m_showing = false;
}

// ---- Plain Text Files

TTxtSettingsForm::TTxtSettingsForm(const TPlainTextSettings& settings, QWidget* owner)
    : TStdDlgForm(owner), m_model(settings) {
  setObjectName(Text("TxtSettingsForm"));
  setWindowTitle(Text("Plain Text Files"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text("On \"Save As\","), this));
  m_dialogBtn = new QRadioButton(Text("&show the \"File Conversion\" dialog"), this);
  m_dialogBtn->setObjectName(Text("RadBtn1"));
  m_alwaysBtn = new QRadioButton(Text("&always use the following options:"), this);
  m_alwaysBtn->setObjectName(Text("RadBtn2"));
  layout->addWidget(m_dialogBtn);
  layout->addWidget(m_alwaysBtn);
  m_panel = new QWidget(this);
  auto* grid = new QGridLayout(m_panel);
  auto* encodings = new platform::ui::TListBox(m_panel);
  encodings->setObjectName(Text("LstBx"));
  // Items are added in table order, so a row number is the encoding number the settings store; the
  // line ends below work the same way.
  for (size_t i = 0; i < kPlainTextEncodingNames.size(); ++i)
    encodings->AddItem(kPlainTextEncodingNames[i], static_cast<int64_t>(i));
  auto* encodingLabel = new QLabel(Text("En&coding:"), m_panel);
  encodingLabel->setBuddy(encodings);
  auto* lineEnds = new platform::ui::TComboBox(m_panel, platform::ui::TComboBox::TStyle::DropDownList);
  lineEnds->setObjectName(Text("CRLFCmbBx"));
  for (size_t i = 0; i < kLineEndNames.size(); ++i) lineEnds->AddItem(kLineEndNames[i], static_cast<int64_t>(i));
  auto* lineEndLabel = new QLabel(Text("&End lines with:"), m_panel);
  lineEndLabel->setBuddy(lineEnds);
  grid->addWidget(encodingLabel, 0, 0);
  grid->addWidget(encodings, 1, 0);
  grid->addWidget(lineEndLabel, 2, 0);
  grid->addWidget(lineEnds, 3, 0);
  layout->addWidget(m_panel);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  // The opening values are set before the handlers are attached, so showing them does not count as
  // a choice.
  encodings->SetItemIndex(m_model.ShownEncoding());
  lineEnds->SetItemIndexSilently(m_model.LineEnd());
  (m_model.AlwaysUseOptions() ? m_alwaysBtn : m_dialogBtn)->setChecked(true);
  encodings->OnClick = [this](platform::ui::TListBox& list) { m_model.SetEncoding(list.ItemIndex()); };
  lineEnds->OnConfirm = [this](platform::ui::TComboBox& box) { m_model.SetLineEnd(box.ItemIndex()); };
  // The two radio buttons exclude each other, so this one's toggled signal reports both
  // directions: on when it is picked, off when the other one is.
  connect(m_alwaysBtn, &QRadioButton::toggled, this, [this](bool on) {
    m_model.SetAlwaysUseOptions(on);
    ShowChoice();
  });
  ShowChoice();
}

// The panel is disabled rather than cleared, so the encoding and line end picked earlier are still
// there when the user switches back.
void TTxtSettingsForm::ShowChoice() { m_panel->setEnabled(m_model.AlwaysUseOptions()); }

// ---- Zoom choices

TZoomChoices::TZoomChoices(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_edit = new TUpDownEdit(this);
  m_edit->setObjectName(Text("Edt"));
  m_edit->SetSepDigits(0);
  m_edit->SetTailString(u"%");
  m_edit->Min = kMinZoomPercent;
  m_edit->Max = kMaxZoomPercent;
  m_edit->Increment = 10;
  auto* field = new QHBoxLayout;
  AddUpDownField(*field, m_edit, 1);
  layout->addLayout(field);
  // The captions must keep the order of kZoomChoices, because a button's index is passed to the
  // models as the choice number.
  constexpr const char* kCaptions[] = {"&200%", "&100%", "&75%", "&Page width", "&Text width", "&Whole pages",
                                       "Tw&o pages"};
  for (size_t i = 0; i < m_choices.size(); ++i) {
    m_choices[i] = new QRadioButton(Text(kCaptions[i]), this);
    m_choices[i]->setObjectName(QStringLiteral("ZoomBtn%1").arg(i));
    layout->addWidget(m_choices[i]);
  }
}

// Draws a zoom without deciding anything: the field, its dimming and the checked button all come
// from the arguments. A choice of -1 leaves the buttons unchecked, as for 90 percent.
void TZoomChoices::Show(int32_t percent, bool fit, int choice, bool updateField) {
  // Skipped when the change came from the field itself, so the text is not rewritten under the
  // user's typing.
  if (updateField) m_edit->SetValue(percent);
  // A fit value shows its percentage dimmed: the field is then automatic.
  m_edit->setStyleSheet(fit ? QStringLiteral("color: gray") : QString());
  for (size_t i = 0; i < m_choices.size(); ++i) {
    // Qt refuses to uncheck the checked button of an exclusive group, so without lifting the
    // exclusion the old choice would stay marked when none fits.
    m_choices[i]->setAutoExclusive(false);
    m_choices[i]->setChecked(static_cast<int>(i) == choice);
    m_choices[i]->setAutoExclusive(true);
  }
}

// ---- Default Zoom

TDefZoomForm::TDefZoomForm(int32_t value, QWidget* owner) : TStdDlgForm(owner), m_model(value) {
  setObjectName(Text("DefZoomForm"));
  setWindowTitle(Text("Default Zoom"));
  SetHelpContext(kZoomHelpTopic);
  auto* layout = new QVBoxLayout(this);
  m_box = new QCheckBox(Text("&Always open documents with specified zoom:"), this);
  m_box->setObjectName(Text("ChkBx"));
  QFont bold = m_box->font();
  bold.setBold(true);
  m_box->setFont(bold);
  layout->addWidget(m_box);
  m_zoom = new TZoomChoices(this);
  layout->addWidget(m_zoom);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  for (size_t i = 0; i < kZoomChoices.size(); ++i) {
    QRadioButton* button = m_zoom->Choice(i);
    // Connected to clicked, which setChecked does not emit, so the redraw in Show cannot come back
    // as a user's choice. The same holds for the check box below.
    connect(button, &QRadioButton::clicked, this, [this, i, button] {
      m_model.SetChoice(static_cast<int>(i));
      ShowValue(button);
    });
  }
  connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetOn(on);
    ShowValue(m_box);
  });
  m_zoom->Edit()->OnValChange = [this](TValEdit& edit) {
    // A redraw also writes to the field. With page width it shows 100, and taking that as input
    // would turn the stored -1 into 100 percent. Half-typed values that are not valid are left
    // alone until they are.
    if (m_showing || !edit.IsValid()) return;
    m_model.SetPercent(edit.Value());
    ShowValue(m_zoom->Edit());
  };
  ShowValue();
}

// Redraws the box and the choices from the model after a change. The sender is the widget the user
// acted on and matters only if it is the field. Typing 75 thus checks the third button, and
// clicking that button writes 75 into the field.
void TDefZoomForm::ShowValue(const QWidget* sender) {
  m_showing = true;
  m_box->setChecked(m_model.On());
  m_zoom->Show(m_model.ShownPercent(), m_model.IsFit(), m_model.Choice(), sender != m_zoom->Edit());
  // All but the box wait for it.
  m_zoom->setEnabled(m_model.On());
  m_showing = false;
}

bool TDefZoomForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Runs after the base class has handled the button, so that an invalid percentage overrides the
  // result it set. With the box unchecked the field is disabled and its content does not matter.
  if (button == TDlgButtonKind::Ok && m_model.On() && !m_zoom->Edit()->Validate()) setResult(kModalNone);
  return isButton;
}

// ---- Zoom

TZoomForm::TZoomForm(TZoomModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(Text("ZoomForm"));
  setWindowTitle(Text("Zoom"));
  SetHelpContext(kZoomHelpTopic);
  // The OK and Cancel row lies under the choices and the button beside them.
  auto* outer = new QVBoxLayout(this);
  auto* layout = new QHBoxLayout;
  outer->addLayout(layout);
  outer->addSpacing(DlgButtons()->ReservedHeight());
  m_zoom = new TZoomChoices(this);
  layout->addWidget(m_zoom);
  auto* side = new QVBoxLayout;
  auto* defaults = new QPushButton(Text("&Default..."), this);
  defaults->setObjectName(Text("A"));
  side->addWidget(defaults);
  side->addStretch(1);
  layout->addLayout(side);
  for (size_t i = 0; i < kZoomChoices.size(); ++i) {
    QRadioButton* button = m_zoom->Choice(i);
    // Set once, since the model keeps the view mode it was built with.
    button->setEnabled(m_model.ChoiceEnabled(static_cast<int>(i)));
    connect(button, &QRadioButton::clicked, this, [this, i, button] {
      m_model.SetChoice(static_cast<int>(i));
      ShowZoom(button);
    });
  }
  m_zoom->Edit()->OnValChange = [this](TValEdit& edit) {
    // The percentage a redraw writes while a fit is active must not come back as input, or
    // SetPercent would make the zoom fixed.
    if (m_showing || !edit.IsValid()) return;
    m_model.SetPercent(edit.Value());
    ShowZoom(m_zoom->Edit());
  };
  // This stores a program option, not the document's zoom. An OK in the inner dialog takes effect
  // at once and stays even if this form is then cancelled.
  connect(defaults, &QPushButton::clicked, this, [this] { (void)ShowDefaultZoomDialog(ViewOptions().defaultZoom, this); });
  ShowZoom();
}

void TZoomForm::ShowZoom(const QWidget* sender) {
  m_showing = true;
  const TZoomState& state = m_model.State();
  // A fit shows the percentage kept in the state, dimmed, where the Default Zoom form shows 100.
  m_zoom->Show(state.percent, state.mode != TZoomMode::Fixed, m_model.Choice(), sender != m_zoom->Edit());
  m_showing = false;
}

bool TZoomForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // The zoom was applied while the user worked, but OK still needs a valid field; the check
  // follows the base class so that its result can be replaced.
  if (button == TDlgButtonKind::Ok && !m_zoom->Edit()->Validate()) setResult(kModalNone);
  return isButton;
}

// ---- Document Formats & Templates

TDocFmtAssocForm::TDocFmtAssocForm(const TDefDocTemplates& templates, QWidget* owner)
    : TStdDlgForm(owner), m_model(templates) {
  setObjectName(Text("DocFmtAssocForm"));
  setWindowTitle(Text("Document Formats & Templates"));
  SetHelpContext(kDocumentFormatsHelpTopic);
  auto* grid = new QGridLayout(this);
  m_formats = new platform::ui::TListBox(this);
  m_formats->setObjectName(Text("LstBx"));
  m_formats->setMinimumSize(200, 110);
  auto* defaults = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  defaults->setObjectName(Text("CmbBx"));
  // Both lists are filled in the order of Formats(), so a row of the first can go straight to
  // Select. The second is read through the format code stored with its items.
  for (TDocFormat format : TDocumentFormatsModel::Formats()) {
    const std::string name(FormatName(format));
    m_formats->AddItem(name, static_cast<int64_t>(format));
    defaults->AddItem(name, static_cast<int64_t>(format));
  }
  auto* formatsLabel = new QLabel(Text("Document &formats:"), this);
  formatsLabel->setBuddy(m_formats);
  m_template = new QLineEdit(this);
  m_template->setObjectName(Text("TemplEdt"));
  m_template->setReadOnly(true);
  auto* templateLabel = new QLabel(Text("&Template:"), this);
  templateLabel->setBuddy(m_template);
  auto* change = new QPushButton(Text("&Change Template..."), this);
  change->setObjectName(Text("ChangeBtn"));
  auto* defaultLabel = new QLabel(Text("&Default format for new documents:"), this);
  defaultLabel->setBuddy(defaults);
  grid->addWidget(formatsLabel, 0, 0, 1, 2);
  grid->addWidget(m_formats, 1, 0, 1, 2);
  grid->addWidget(templateLabel, 2, 0, 1, 2);
  grid->addWidget(m_template, 3, 0);
  grid->addWidget(change, 3, 1);
  grid->addWidget(defaultLabel, 4, 0, 1, 2);
  grid->addWidget(defaults, 5, 0);
  grid->setRowMinimumHeight(6, DlgButtons()->ReservedHeight());
  // DefaultFormat turns an unknown stored name into RTF, so the lookup is made with a real format
  // code.
  defaults->SetItemIndexSilently(defaults->IndexOfObject(static_cast<int64_t>(m_model.DefaultFormat())));
  defaults->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (box.ItemIndex() >= 0) m_model.SetDefaultFormat(static_cast<TDocFormat>(box.ItemObject(box.ItemIndex())));
  };
  m_formats->OnClick = [this](platform::ui::TListBox& list) { SelectFormat(list.ItemIndex()); };
  connect(change, &QPushButton::clicked, this, [this] { ChangeTemplateClick(); });
  // The opening row is shown without ShowTemplate, so a missing template file brings up no error
  // until the user picks a format or changes a template.
  m_formats->SetItemIndex(m_model.Selected());
  m_template->setText(QString::fromStdString(m_model.Template()));
}

// A row outside the list leaves the model's selection as it was, and ShowTemplate then moves the
// highlight back to it.
void TDocFmtAssocForm::SelectFormat(int row) {
  m_model.Select(row);
  ShowTemplate();
}

void TDocFmtAssocForm::ShowTemplate() {
  m_formats->SetItemIndex(m_model.Selected());
  m_template->setText(QString::fromStdString(m_model.Template()));
  // The missing file is reported after the name is on display. The message is information only:
  // the selection and the template name stay as they are.
  if (const std::filesystem::path missing = m_model.MissingTemplate(GetTemplatesFolder()); !missing.empty())
    ShowErrorFmtW(kMsgCannotOpenFile, missing.u16string());
}

void TDocFmtAssocForm::ChangeTemplateClick() {
  // The path goes in with the current template and comes back with the chosen one. It is a local
  // copy, so a dismissed choice leaves the model unchanged.
  std::filesystem::path name(platform::Utf8ToUtf16(m_model.Template()));
  if (!FileCommandHooks().ChooseTemplate(name)) return;
  // The record keeps names in UTF-8 while paths use UTF-16 here, so the name is converted on the
  // way in and on the way out.
  m_model.SetTemplate(platform::Utf16ToUtf8(name.u16string()));
  ShowTemplate();
}
