/*
 * Lays out the hyperlink dialog at fixed coordinates and keeps its fields in step with a
 * THyperlinkModel, which holds the values and the rules. Each button that picks an address takes
 * the fields into the model, runs one model method and shows the model again. OK goes through the
 * model's Confirm, which can refuse and keep the dialog open. The pickers the model calls are
 * supplied here too, and the installed function runs model and form together for a document and a
 * command.
 */
#include "dialogs/HyperlinkForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "commands/FileCommandHooks.h"
#include "commands/NavigationDialogs.h"
#include "dialogs/BookmarkForm.h"
#include "platform/OpenFileDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClientWidth = 426;
// Taller than the original layout: the desktop font is larger.
constexpr int kClientHeight = 266;
constexpr int kHelpTopic = 8150;

// The field sits 2 pixels below its label: top 90 with a label height of 32 puts it at 124, ending
// at 146, just above the hint at 152. The buddy link lets the caption's "&" key focus the field.
QLineEdit* AddEdit(QWidget* parent, const char* caption, const char* name, int top, int width, int labelHeight = 16) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setGeometry(8, top, kClientWidth - 16, labelHeight);
  label->setWordWrap(true);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(8, top + labelHeight + 2, width, 22);
  label->setBuddy(edit);
  return edit;
}

std::optional<fs::path> AskOneFile(const std::string& title, const std::string& filter, const fs::path& start) {
  platform::TOpenFileRequest request;
  request.title = title;
  request.types = OpenFileTypes(filter);
  request.start = start;
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
  if (!choice || choice->paths.empty()) return std::nullopt;
  std::error_code error;
  // The error_code overload reports a file system failure as false instead of throwing, so an
  // unreadable path ends like a cancelled dialog.
  if (!fs::is_regular_file(choice->paths.front(), error)) return std::nullopt;
  return choice->paths.front();
}

}  // namespace

THyperlinkServices HyperlinkDialogServices() {
  THyperlinkServices services;
  services.chooseFile = [] { return AskOneFile("Link to File", "All Files (*.*)|*.*", {}); };
  services.chooseDocument = [](const fs::path& proposal) {
    const TFileDialogText dialog = FileCommandHooks().FileDialog(TFileDialogKind::OpenDocument);
    return AskOneFile(dialog.title, dialog.filter, proposal);
  };
  services.chooseBookmark = [](TDoc& doc) -> std::optional<std::u16string> {
    std::u16string name;
    if (!ShowBookmarksDialog(doc, name)) return std::nullopt;
    return name;
  };
  return services;
}

THyperlinkForm::THyperlinkForm(THyperlinkModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("HyperlinkForm"));
  setWindowTitle(QString::fromUtf8(model.Caption()));
  SetHelpContext(kHelpTopic);
  setFixedSize(kClientWidth, kClientHeight);
  m_text = AddEdit(this, "&Text to display:", "TextEdt", 6, 260);
  m_tip = AddEdit(this, "&ScreenTip:", "TipEdt", 48, 260);
  m_address = AddEdit(this, "Enter the name of the &file, bookmark, or Internet address to create a hyperlink to:",
                      "URLEdt", 90, kClientWidth - 16, 32);
  auto* hint = new QLabel(
      QStringLiteral("Or use the right-hand buttons to choose a file or document bookmark to create a hyperlink to."), this);
  hint->setGeometry(8, 152, 150, 74);
  hint->setWordWrap(true);
  const auto addButton = [this](const char* caption, int top, auto click) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setGeometry(164, top, kClientWidth - 172, 23);
    connect(button, &QPushButton::clicked, this, [this, click] {
      // Must come before the click: ShowValues rewrites all three fields from the model, so text
      // typed since the last exchange would be lost.
      TakeValues();
      click();
      ShowValues();
      m_address->setFocus();
    });
    return button;
  };
  m_file = addButton("&File...", 152, [this] { m_model.ChooseFile(); });
  m_bookmark = addButton("&Bookmark from the active document...", 178, [this] { m_model.ChooseActiveDocumentBookmark(); });
  m_otherBookmark = addButton("Book&mark from another document...", 204, [this] { m_model.ChooseOtherDocumentBookmark(); });
  m_bookmark->setObjectName(QStringLiteral("BookmarkBtn"));
  // Bookmarks are looked up once, as the dialog opens. The button for another document needs just
  // the picker, since its document is not chosen yet.
  m_bookmark->setEnabled(model.CanChooseBookmarks() && model.HasBookmarks());
  m_otherBookmark->setEnabled(model.CanChooseBookmarks());
  m_relative = new QCheckBox(QStringLiteral("S&uggest relative file paths"), this);
  m_relative->setObjectName(QStringLiteral("RelPathChkBx"));
  m_relative->setGeometry(8, 236, 200, 20);
  m_relative->setChecked(THyperlinkModel::SuggestRelativePaths());
  // Connected after the initial setChecked, so opening the dialog does not write the option. A
  // later click stores it at once, and Cancel does not put it back.
  connect(m_relative, &QCheckBox::toggled, this, [](bool on) { THyperlinkModel::SetSuggestRelativePaths(on); });
  m_deactivate = new QPushButton(QStringLiteral("&Deactivate"), this);
  m_deactivate->setObjectName(QStringLiteral("RmvBtn"));
  m_deactivate->setGeometry(280, 24, kClientWidth - 288, 23);
  m_deactivate->setVisible(model.Editing());
  // Closes through done with no TakeValues or Confirm, so edits in the fields are dropped and just
  // the link goes.
  connect(m_deactivate, &QPushButton::clicked, this, [this] {
    m_model.Deactivate();
    done(kModalOk);
  });
  // The buttons' row lies under the address field's right part.
  for (QWidget* child : {static_cast<QWidget*>(m_file), static_cast<QWidget*>(m_bookmark), static_cast<QWidget*>(m_otherBookmark)})
    child->raise();
  ShowValues();
  m_address->setFocus();
}

void THyperlinkForm::ShowValues() {
  m_text->setText(QString::fromStdU16String(m_model.displayText));
  m_tip->setText(QString::fromStdU16String(m_model.screenTip));
  m_address->setText(QString::fromStdU16String(m_model.address));
  if (m_model.DisplayFixed()) {
    // Nothing enables the field again, because the model settles DisplayFixed in its constructor.
    m_text->setEnabled(false);
    QPalette colors = m_text->palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::Button));
    m_text->setPalette(colors);
  }
}

void THyperlinkForm::TakeValues() {
  // While fixed, the field holds a placeholder and not text meant for the link.
  if (!m_model.DisplayFixed()) m_model.displayText = m_text->text().toStdU16String();
  m_model.screenTip = m_tip->text().toStdU16String();
  m_model.address = m_address->text().toStdU16String();
}

bool THyperlinkForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Cancel) m_model.Cancel();
  if (button != TDlgButtonKind::Ok) return isButton;
  TakeValues();
  if (!m_model.Confirm()) {
    // The base class has already handled the click, so its result is cleared here to keep the
    // dialog open. The fields are then shown again because Confirm may have picked another
    // bookmark or filled an empty display text.
    setResult(kModalNone);
    ShowValues();
    m_address->setFocus();
  }
  return isButton;
}

void InstallHyperlinkDialog() {
  SetHyperlinkDialog([](TDoc& doc, int32_t commandId) {
    // The form keeps a reference to the model, so the model is declared first and destroyed last.
    // The result of exec is not needed, as the model changes the document itself.
    THyperlinkModel model(doc, commandId, HyperlinkDialogServices());
    THyperlinkForm form(model);
    form.exec();
  });
}
