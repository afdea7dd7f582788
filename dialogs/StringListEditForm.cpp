/*
 * Runs a modal window over a TStringListEditModel. Typing, choosing, clicking and the buttons go
 * to the model first, and ShowState then copies its selection and permitted actions back into the
 * widgets. Buttons also refill the list through ShowList, since their actions can change the
 * entries. The optional word-completion controls work in the same way on a TWordCompletionOptions
 * object and make the form taller.
 */
#include "dialogs/StringListEditForm.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "proofing/StringListEditModel.h"
#include "proofing/WordCompletionOptions.h"

namespace {

// A little wider than the original 294 pixels, so the file buttons' captions fit this platform's fonts.
constexpr int kClientWidth = 310;
constexpr int kClientHeight = 222;
// The Davaz Uvez options: the height of the box above the list and of the block below it.
constexpr int kOptionsTopHeight = 22;
constexpr int kOptionsBottomHeight = 84;
// The list ends at 47 + 144 = 191, so the lower block starts 5 pixels below it, before the shift
// by kOptionsTopHeight.
constexpr int kOptionsBottomTop = 196;

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

class TStrLstEditForm : public TStdDlgForm {
 public:
  TStrLstEditForm(TStringListEditModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
    setObjectName(QStringLiteral("StrLstEditForm"));
    const TStringListRequest& request = model.Request();
    setWindowTitle(QString::fromStdString(request.caption));
    SetHelpContext(request.helpTopic);
    resize(kClientWidth, kClientHeight);
    auto* label = new QLabel(QString::fromStdString(request.label), this);
    label->setGeometry(10, 8, 170, 16);
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("EntryEdt"));
    m_entry->setGeometry(10, 25, 170, 22);
    m_choices = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
    m_choices->setObjectName(QStringLiteral("EntryCmbBx"));
    m_choices->setGeometry(10, 25, 170, 22);
    // Both entry controls are created in the same place and one is hidden, so later code can use
    // either pointer without a null check. The label's buddy is the one shown, so a shortcut in
    // the label reaches the right control.
    if (request.predefined) {
      for (const std::u16string& value : *request.predefined) m_choices->AddItem(platform::Utf16ToUtf8(value), 0);
      m_choices->SetItemIndexSilently(-1);
      m_entry->hide();
      label->setBuddy(m_choices);
    } else {
      m_choices->hide();
      label->setBuddy(m_entry);
    }
    m_list = new platform::ui::TListBox(this);
    m_list->setObjectName(QStringLiteral("ItemsLstBx"));
    m_list->setGeometry(10, 47, 170, 144);
    m_add = AddButton("AddBtn", "&Add", 47, [this] { m_model.Add(); });
    m_delete = AddButton("DeleteBtn", "&Delete", 72, [this] { m_model.Delete(); });
    m_deleteAll = AddButton("DeleteAllBtn", "D&elete All", 97, [this] { (void)m_model.DeleteAll(); });
    m_load = AddButton("LoadBtn", "Load From File...", 132, [this] { LoadFromFile(); });
    m_save = AddButton("SaveBtn", "Save To File...", 157, [this] { SaveToFile(); });
    m_load->setVisible(request.fileButtons);
    m_save->setVisible(request.fileButtons);

    // textEdited is sent for typing but not for setText, so ShowState can fill the field without
    // coming back here. Passing false leaves the field alone while the user types, which keeps the
    // cursor where it is.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString& text) {
      m_model.SetEntryText(text.toStdU16String());
      ShowState(false);
    });
    connect(m_choices, &QComboBox::activated, this, [this](int index) {
      m_model.SetEntryText(platform::Utf8ToUtf16(m_choices->ItemText(index)));
      ShowState(false);
    });
    // The model is told the row, and ShowState(true) brings its entry text into the field, where
    // it is selected so that typing replaces it.
    m_list->OnClick = [this](platform::ui::TListBox& list) {
      m_model.ClickEntry(list.ItemIndex());
      ShowState(true);
      m_entry->selectAll();
      m_entry->setFocus();
    };
    if (request.maxEntryLength > 0) m_entry->setMaxLength(request.maxEntryLength);
    if (request.wordCompletionOptions) AddWordCompletionOptions(*request.wordCompletionOptions);
    if (!request.explanation.empty()) AddExplanation(request.explanation);
    ShowList();
    ShowState(true);
  }

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
    if (button != TDlgButtonKind::Ok) return dialogButton;
    // m_length exists just when the options were asked for; without them the number counts as
    // valid. The base class has run by now, so setting kModalNone here is the last word and keeps
    // the dialog open. With an invalid number MayCloseWithOk is not asked.
    const bool numberValid = !m_length || TWordCompletionOptions::WordCompletionOptionsValid(
                                              m_length->text().toStdU16String());
    if (!numberValid || !m_model.MayCloseWithOk()) setResult(kModalNone);
    return dialogButton;
  }

 private:
  QCheckBox* AddOptionBox(const char* name, const char* caption, int left, int top, bool bold) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(left, top, kClientWidth - left - 10, 20);
    if (bold) {
      QFont font = box->font();
      font.setBold(true);
      box->setFont(font);
    }
    return box;
  }

  // Lines explaining the entries, 10 pixels below the list; the form grows by their height.
  void AddExplanation(const std::string& text) {
    auto* explanation = new QLabel(QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    explanation->setObjectName(QStringLiteral("ExplanationLbl"));
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\r')) + 1;
    const int labelHeight = lines * explanation->fontMetrics().height() + 5;
    const QRect list = m_list->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a list at 47 with
    // height 144 has bottom 190, and the label starts at 201.
    explanation->setGeometry(list.left(), list.bottom() + 1 + 10, width() - 2 * list.left(), labelHeight);
    resize(width(), height() + labelHeight + 5);
  }

  // The enable box goes above the editor's controls, the others below them; the form grows.
  void AddWordCompletionOptions(TWordCompletionOptions& options) {
    // The dialog's own button row is placed again when the form grows.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->move(child->x(), child->y() + kOptionsTopHeight);
    // Created after the loop has moved the existing children, so this box keeps its place at the
    // top.
    m_enable = AddOptionBox("EnableChkBx", "E&nable Davaz Uvez", 10, 6, true);
    const int top = kOptionsBottomTop + kOptionsTopHeight;
    m_collect = AddOptionBox("CollectChkBx", "&Collect words for Davaz Uvez", 10, top, true);
    m_exclude = AddOptionBox("ExcludeChkBx", "Exclude &password-protected documents", 26, top + 22, false);
    auto* longer = new QLabel(QStringLiteral("Suggestions must be &longer\nthan the typed word by at least"), this);
    longer->setGeometry(10, top + 44, 190, 32);
    m_length = new QSpinBox(this);
    m_length->setObjectName(QStringLiteral("LengthEdt"));
    m_length->setRange(TWordCompletionOptions::kMinAddedLength, TWordCompletionOptions::kMaxAddedLength);
    m_length->setGroupSeparatorShown(false);
    m_length->setGeometry(202, top + 50, 44, 22);
    longer->setBuddy(m_length);
    auto* unit = new QLabel(QStringLiteral("character(s)"), this);
    unit->setGeometry(250, top + 52, 60, 18);
    // isHidden sees the explicit hide() made in the constructor. isVisible would be false for both
    // controls, because the form has not been shown yet.
    setTabOrder(m_enable, m_choices->isHidden() ? static_cast<QWidget*>(m_entry) : m_choices);
    resize(width(), height() + kOptionsTopHeight + kOptionsBottomHeight);

    m_options = &options;
    // The stored values go in before the signals are connected. This matters for the spin box:
    // setValue sends valueChanged, which would write the value straight back into the options.
    m_enable->setChecked(options.Enabled());
    m_collect->setChecked(options.CollectsWords());
    m_exclude->setChecked(options.ExcludesProtected());
    m_length->setValue(options.AddedLength());
    connect(m_enable, &QCheckBox::clicked, this, [this](bool checked) {
      // The options decide the state after a click, so the box is set to what they return.
      // setChecked does not send clicked, so this handler does not start itself again.
      m_enable->setChecked(m_options->WordCompletionEnableClick(checked));
      UpdateWordCompletionOptions();
    });
    connect(m_collect, &QCheckBox::clicked, this, [this](bool checked) {
      m_options->CollectClick(checked);
      UpdateWordCompletionOptions();
    });
    connect(m_exclude, &QCheckBox::clicked, this, [this](bool checked) {
      m_options->ExcludeClick(checked);
      UpdateWordCompletionOptions();
    });
    connect(m_length, &QSpinBox::valueChanged, this, [this](int value) { m_options->WordCompletionLengthChange(value); });
    UpdateWordCompletionOptions();
  }

  void UpdateWordCompletionOptions() {
    m_collect->setEnabled(m_options->CollectBoxEnabled());
    m_length->setEnabled(m_options->LengthEnabled());
    m_exclude->setEnabled(m_options->ExcludeBoxEnabled());
  }

  QPushButton* AddButton(const char* name, const char* caption, int top, std::function<void()> action) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(188, top, 112, 23);
    // In a QDialog Enter can press an auto-default button, which would run a list action instead
    // of OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
      // The action comes first, and the list is refilled before ShowState, because a selection can
      // be set only on rows that are there.
      action();
      ShowList();
      ShowState(true);
    });
    return button;
  }

  void ShowList() {
    m_list->Clear();
    for (const std::u16string& entry : m_model.Entries()) m_list->AddItem(platform::Utf16ToUtf8(entry));
  }

  // entryToo is false while the user types or chooses, so the entry is not overwritten. With
  // predefined values the text field is hidden and stays unfilled.
  void ShowState(bool entryToo) {
    if (entryToo && !m_model.Request().predefined) m_entry->setText(FromUtf16(m_model.EntryText()));
    m_list->SetItemIndex(m_model.Selected());
    if (m_list->Count() > 0) m_list->SetTopIndex(m_model.TopRow());
    m_add->setEnabled(m_model.CanAdd());
    m_delete->setEnabled(m_model.CanDelete());
    m_deleteAll->setEnabled(m_model.CanDeleteAll());
  }

  void LoadFromFile() {
    platform::TOpenFileRequest request;
    request.title = "Load From File";
    request.types = {{"Plain text (*.txt)", "*.txt"}, {"All files (*.*)", "*"}};
    // A cancelled dialog gives no choice and leaves the model as it was; of several paths the
    // first is loaded.
    if (const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
        choice && !choice->paths.empty())
      (void)m_model.LoadFromFile(choice->paths.front());
  }

  void SaveToFile() {
    platform::TSaveFileRequest request;
    request.title = "Save To File";
    request.proposed = std::filesystem::path(platform::Utf8ToUtf16(m_model.ProposedFileName()));
    request.types = {{"Plain text (*.txt)", ".txt"}};
    if (const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request))
      (void)m_model.SaveToFile(choice->path);
  }

  // Held by reference, like the options, so both must outlive the form.
  TStringListEditModel& m_model;
  QLineEdit* m_entry;
  platform::ui::TComboBox* m_choices;
  platform::ui::TListBox* m_list;
  QPushButton* m_add;
  QPushButton* m_delete;
  QPushButton* m_deleteAll;
  QPushButton* m_load;
  QPushButton* m_save;
  // This and the four pointers below stay null without word-completion options; DlgButtonClick
  // tests m_length for that.
  TWordCompletionOptions* m_options = nullptr;
  QCheckBox* m_enable = nullptr;
  QCheckBox* m_collect = nullptr;
  QCheckBox* m_exclude = nullptr;
  QSpinBox* m_length = nullptr;
};

}  // namespace

bool RunStringListEditForm(TStringListEditModel& model, QWidget* owner) {
  // Without an owner the active window becomes the parent, so the dialog belongs to the window in
  // use.
  TStrLstEditForm form(model, owner ? owner : QApplication::activeWindow());
  return form.exec() == kModalOk;
}
