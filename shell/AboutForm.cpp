/*
 * Builds the About text and shows it in a small modal dialog beside a picture. AboutText is the
 * single source of the wording: ShowAboutBox puts it into the prompt handed to AskUser, and
 * TAboutForm, made by that prompt's callback, shows the same text in its label.
 */
#include "shell/AboutForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/UpdateDescription.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ResourcePicture.h"
#include "shell/MainForm.h"
#include "shell/Startup.h"

namespace {

// The picture stands as tall as this many lines of the interface font.
constexpr int kPictureLines = 6;
constexpr const char* kNameAndVersion = "%s (version %s)";
constexpr const char* kCredits =
    "\r\rThe document encryption uses the PC1 cipher algorithm by Alexander Pukall."
    "\rThis software is based in part on the work of the Independent JPEG Group (libjpeg-turbo)."
    "\rCompression: the zlib library by Jean-loup Gailly and Mark Adler."
    "\rAlso built on Qt, giflib, Hunspell and ICU (International Components for Unicode).";

}  // namespace

std::string AboutText() {
  std::string text = kNameAndVersion;
  // Replacing the first "%s" removes it, so the next search finds the one for the version; the
  // order of these two lines decides which value goes where.
  text.replace(text.find("%s"), 2, kProgramTitle);
  text.replace(text.find("%s"), 2, kProgramVersion);
  return text + kCredits;
}

TAboutForm::TAboutForm(QWidget* owner) : TFormEx(owner) {
  setWindowTitle(QString::fromUtf8(kAboutCaption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("AboutPicture"));
  // Tied to the font, so the picture grows with the text: a line height of 16 pixels gives a
  // square of 96.
  const int side = kPictureLines * fontMetrics().height();
  picture->setPixmap(platform::ui::ResourcePictureFitting("PNG", "ABOUT", {side, side}));
  picture->setAlignment(Qt::AlignTop);
  row->addWidget(picture);
  // The text separates its lines with "\r", but a label breaks them at "\n".
  auto* label = new QLabel(QString::fromStdString(AboutText()).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
  label->setObjectName(QStringLiteral("AboutLabel"));
  row->addWidget(label, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void ShowAboutBox() {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kAboutCaption;
  prompt.text = AboutText();
  prompt.choices = {"OK"};
  platform::AskUser(prompt, [] {
    // The form is created only if the callback runs, and has no owner while there is no main
    // window.
    TAboutForm form(MainForm() ? MainForm()->Widget() : nullptr);
    form.exec();
    return platform::TPromptAnswer{0, false, {}};
  });
}
