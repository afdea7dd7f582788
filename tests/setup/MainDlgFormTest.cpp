/*
 * Drives the setup dialog the way a user would, with clicks and check boxes, and compares what the
 * pages show with what the wizard has done. The fixture builds payload, wizard and form on top of
 * one another and works below a temporary root. Questions to the user go to TScriptedPrompts,
 * which hands out prepared answers and records what was asked. The tests walk the full path,
 * shortage of space, cancelling and the portable information, and the logo is checked apart from
 * the dialog.
 */
#include "setup/MainDlgForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserPrompt.h"
#include "setup/SetupWizard.h"
#include "tests/setup/SetupTestRoot.h"

namespace fs = std::filesystem;
using namespace setuptest;

namespace {

class MainDlgFormTest : public SetupRoot {
 protected:
  // The order matters: the base class provides the root folder, the wizard is given the payload,
  // and the form is given the wizard. The members are declared in the same order, so they are
  // destroyed in reverse and the form goes before what it was built on.
  void SetUp() override {
    SetupRoot::SetUp();
    target = root / "target";
    payload.emplace(BuildPayload(FullPayloadEntries()));
    wizard.emplace(*payload, system, false, target.string());
    form.emplace(*wizard, LoadLogo());
    wizard->Start();
    form->show();
  }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  int PageShown() const { return form->PgCtrl()->currentIndex(); }

  fs::path target;
  std::optional<TAttachedFiles> payload;
  std::optional<TSetupWizard> wizard;
  std::optional<TMainDlgForm> form;
};

}  // namespace

TEST_F(MainDlgFormTest, TheMainPathThroughEveryPage) {
  platform::TScriptedPrompts prompts;
  EXPECT_EQ(form->TopLbl()->text(), "Welcome to the Corvanta Word Zozavadiz Setup");
  EXPECT_FALSE(form->BackBtn()->isVisible());
  EXPECT_EQ(form->NextBtn()->text(), "&Next >");

  Click(form->NextBtn());
  EXPECT_EQ(PageShown(), kPageLicense);
  EXPECT_TRUE(form->LicenseChkBx()->isChecked());
  // Without consent, Next has to stay on the page and show one message. Ticking the box again lets
  // the same button go on.
  form->LicenseChkBx()->setChecked(false);
  Click(form->NextBtn());
  EXPECT_EQ(PageShown(), kPageLicense);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please accept the terms of the License Agreement to continue.");
  form->LicenseChkBx()->setChecked(true);
  Click(form->NextBtn());
  EXPECT_EQ(form->TopLbl()->text(), "Choose Destination Folder");
  EXPECT_EQ(form->DestDirEdt()->text().toStdString(), target.string());

  const fs::path chosen = root / "chosen";
  // The closing slash is typed on purpose; the installation further down still has to end up in
  // the plain folder.
  form->DestDirEdt()->setText(QString::fromStdString(chosen.string() + "/"));
  Click(form->NextBtn());
  EXPECT_EQ(PageShown(), kPageComponents);
  EXPECT_EQ(form->SelCompLstBx()->item(0)->text(), "Corvanta Word Zozavadiz");
  EXPECT_EQ(form->SelCompLstBx()->item(1)->data(Qt::UserRole).toString(), "44 KB");
  EXPECT_EQ(form->SelCompLstBx()->item(0)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form->SelCompDiskSpaceReqLbl2()->text(), "64 KB");
  // Unticking the templates takes off two small files of one 4 KB cluster each, so the 64 KB
  // required drops to 56 KB at once, without leaving the page.
  form->SelCompLstBx()->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form->SelCompDiskSpaceReqLbl2()->text(), "56 KB");

  Click(form->NextBtn());
  EXPECT_EQ(form->TopLbl()->text(), "Ready to Install");
  const QString summary = form->StartSummaryLbl()->text();
  EXPECT_TRUE(summary.contains(QString::fromStdString(chosen.string())));
  EXPECT_TRUE(summary.contains("English proofing tools"));
  EXPECT_FALSE(summary.contains("Document templates"));
  EXPECT_TRUE(form->InstallToAllChkBx()->isVisible());
  // Unticked here so that the check after the installation can show that no desktop entry was
  // made.
  form->DesktopChkBx()->setChecked(false);

  Click(form->NextBtn());
  // The click on the summary page runs the whole installation, so the finish page is already
  // showing when it returns.
  EXPECT_EQ(PageShown(), kPageFinish);
  EXPECT_EQ(form->NextBtn()->text(), "&Finish");
  EXPECT_FALSE(form->CancelBtn()->isEnabled());
  EXPECT_FALSE(form->BackBtn()->isEnabled());
  EXPECT_TRUE(form->FinishLbl()->text().startsWith("Corvanta Word Zozavadiz 4.4.0.0 has been successfully installed"));
  EXPECT_FALSE(form->FinishChkBx()->isEnabled());  // never launched by an administrator
  EXPECT_TRUE(fs::exists(chosen / "qel"));
  // The templates were unticked on the components page, so their public folder must not have been
  // created.
  EXPECT_FALSE(fs::exists(root / "share" / "Corvanta" / "Public" / "Templates"));
  EXPECT_FALSE(fs::exists(root / "home" / "Desktop" / "Corvanta Word Zozavadiz.desktop"));

  Click(form->NextBtn());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(wizard->ExitCode(), kExitFinished);
  // Still the one message about the license: the installation and the finish page asked nothing.
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(MainDlgFormTest, TooLittleSpaceDisablesNextAndPortableHidesTheShortcutBoxes) {
  // Set before the components page is reached, where the 4096 bytes show as "4 KB" and are too few
  // for the components ticked at first.
  freeSpace = 4096;
  Click(form->NextBtn());
  Click(form->NextBtn());
  form->PortableChkBx()->setChecked(true);
  Click(form->NextBtn());
  EXPECT_EQ(PageShown(), kPageComponents);
  EXPECT_FALSE(form->NextBtn()->isEnabled());
  EXPECT_EQ(form->SelCompDiskSpaceAvailLbl2()->text(), "4 KB");
  freeSpace = 1 << 20;
  // Starts at 1 because the first row, the program itself, is left as it is. The space was raised
  // just before, so Next now has more room and less to install.
  for (int i = 1; i < kComponentCount; ++i) form->SelCompLstBx()->item(i)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(form->NextBtn()->isEnabled());
  Click(form->NextBtn());
  EXPECT_FALSE(form->InstallToAllChkBx()->isVisible());
  EXPECT_FALSE(form->DesktopChkBx()->isVisible());
  EXPECT_TRUE(form->StartSummaryLbl()->text().contains("Portable installation"));
}

TEST_F(MainDlgFormTest, CancelAsksAndEndsTheRunWithCode4) {
  platform::TScriptedPrompts prompts;
  // Each answer is queued right before the click that uses it. "No" has to leave the dialog open,
  // and "Yes" closes it with the exit code for a cancelled run.
  prompts.PushChoice("&No");
  Click(form->CancelBtn());
  EXPECT_TRUE(form->isVisible());
  prompts.PushChoice("&Yes");
  Click(form->CancelBtn());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(wizard->ExitCode(), kExitCancelled);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].caption, "Corvanta Word Zozavadiz - Setup");
}

TEST(SetupLogo, DecodesThroughTheProgramsPngCodec) {
  const QImage logo = LoadLogo();
  // An assertion and not an expectation, because the pixel read next has to lie inside the
  // picture.
  ASSERT_EQ(logo.size(), QSize(120, 260));
  EXPECT_EQ(logo.pixel(60, 45), qRgb(255, 255, 255));  // the sheet
  // A picture, not a blank: the drawing around the sheet has other colours.
  bool otherColour = false;
  // Both loops stop at the first pixel that is not white, as one is enough.
  for (int y = 0; y < logo.height() && !otherColour; ++y)
    for (int x = 0; x < logo.width() && !otherColour; ++x) otherColour = logo.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(otherColour);
}

// Without a vendor site the button explains portable copies itself; with one it opens its page.
TEST_F(MainDlgFormTest, InfoBesidePortableExplainsPortableCopies) {
  platform::TScriptedPrompts prompts;
  Click(form->NextBtn());
  Click(form->NextBtn());
  ASSERT_EQ(PageShown(), kPageDestination);
  ASSERT_TRUE(form->PortableInfoBtn()->isVisible());
  EXPECT_EQ(form->PortableInfoBtn()->text(), "&Info...");
  Click(form->PortableInfoBtn());
  // The address depends on how the program was built, so either branch may run. Each also checks
  // that the other way was not taken: a message opens no page, and a page comes without a message.
  if (TSetupWizard::PortableInfoAddress().empty()) {
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("A portable copy of Corvanta Word Zozavadiz keeps everything in its own folder"),
              std::string::npos);
    EXPECT_TRUE(opened.empty());
  } else {
    EXPECT_TRUE(prompts.Asked().empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://") && opened[0].ends_with("/en/help/portable.htm")) << opened[0];
  }
  // Asking for information must not move the wizard on or back.
  EXPECT_EQ(PageShown(), kPageDestination);
}
