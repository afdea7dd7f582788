// The About box: its text names the program, its version and the credits; the command shows it
// through the prompt seam, and its label shows the same text beside the program's picture.

#include "shell/AboutForm.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include "platform/UserPrompt.h"
#include "tests/support/ArtifactFolder.h"

namespace {

TEST(AboutFormTest, NamesTheProgramItsVersionAndTheCredits) {
  const std::string text = AboutText();
  EXPECT_TRUE(text.starts_with("Corvanta Word Zozavadiz (version 4.4.0.0)\r\r")) << text;
  for (const char* credit : {"PC1", "Independent JPEG Group", "zlib"}) EXPECT_NE(text.find(credit), std::string::npos) << credit;

  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  ShowAboutBox();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, kAboutCaption);
  EXPECT_EQ(prompts.Asked()[0].text, text);

  TAboutForm form(nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), kAboutCaption);
  const QLabel* label = form.findChild<QLabel*>(QStringLiteral("AboutLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  const QLabel* picture = form.findChild<QLabel*>(QStringLiteral("AboutPicture"));
  ASSERT_NE(picture, nullptr);
  const QPixmap shown = picture->pixmap();
  EXPECT_FALSE(shown.isNull()) << "the ABOUT picture decodes";
  EXPECT_EQ(shown.height(), 6 * form.fontMetrics().height()) << "as tall as six lines of the interface font";
  form.adjustSize();
  form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "about-box.png").string()));
}

}  // namespace
