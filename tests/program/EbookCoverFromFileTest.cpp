// "Load from file..." in the eBook dialog's cover list opens the program's picture dialog; the
// picture chosen there becomes the book's cover, and a file that is no picture is refused with
// its message.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/Zip.h"
#include "dialogs/EbookFormModel.h"
#include "dialogs/EbookForms.h"
#include "document/model/Document.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "shell/ExFileDialog.h"
#include "tests/program/QuestionsNoted.h"
#include "tests/program/ShownProgramFixture.h"
#include "tests/support/FileContents.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The tests drive the real eBook form over a model, choose a file through the modal picture
// dialog, and compare the model, the form and the document afterwards. LoadFromFile does the
// user's part: a timer waits for the dialog and fills it in while the key press that opened it is
// still being handled. A good picture must add and select a cover entry yet reach the document
// only on Save. A bad one must leave everything as it was, apart from one message.
class EbookCoverFromFile : public testsupport::TShownProgramFixture {
 protected:
  void SetUp() override {
    TShownProgramFixture::SetUp();
    folder = testsupport::TempDir() / "ebook-cover-from-file";
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform::TBitmap bitmap;
    ASSERT_TRUE(bitmap.SetSize(300, 300, platform::TPixelFormat::Bits24));
    bitmap.Fill(0x3060C0);
    const std::vector<uint8_t> png = platform::EncodePng(bitmap);
    testsupport::WriteFileBytes(picture, std::string(png.begin(), png.end()));
    // The name ends in .png but the content is text, so it is the decoding that has to refuse it
    // and not the extension.
    testsupport::WriteFileBytes(notAPicture, "Just some words.");
  }
  void TearDown() override {
    TShownProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  // The user picks the last entry of the cover list with the keyboard; when the open dialog
  // comes up, the file's path is typed into its name box and Enter pressed. The dialog's title.
  std::string LoadFromFile(TEbookForm& form, const fs::path& file) {
    auto* covers = form.findChild<QComboBox*>(QStringLiteral("CoverCmbBx"));
    EXPECT_NE(covers, nullptr);
    // The check above only records a failure, so the function has to leave by itself before using
    // the pointer.
    if (covers == nullptr) return {};
    std::string title;
    // The timer must be running before the key press, since the modal dialog holds that call until
    // it closes and only its event loop can run this code.
    auto* poll = new QTimer(&form);
    // The title is captured by reference, which holds because the timer is deleted before the
    // function returns.
    QObject::connect(poll, &QTimer::timeout, poll, [&title, poll, file] {
      auto* dialog = dynamic_cast<TExOpenDialog*>(QApplication::activeModalWidget());
      // Until the dialog is up and visible, the tick does nothing and the next one, 20 ms later,
      // tries again.
      if (dialog == nullptr || !dialog->isVisible()) return;
      // Stopped before any typing, so that events handled during the key press cannot start this
      // code a second time.
      poll->stop();
      title = dialog->windowTitle().toStdString();
      QLineEdit* name = dialog->FileNameBox();
      ASSERT_NE(name, nullptr);
      name->setFocus();
      name->setText(QString::fromStdString(file.string()));
      QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start(20);
    covers->setFocus();
    QTest::keyClick(covers, Qt::Key_End);
    delete poll;
    // Lets events still waiting after the dialog closed be handled before the caller looks at the
    // model.
    uitest::RunEventLoop(50);
    return title;
  }

  testsupport::TQuestionsNoted questions;
  fs::path folder;
  // Both paths are built before SetUp runs, so they must name the same folder as the one set
  // there.
  fs::path picture = testsupport::TempDir() / "ebook-cover-from-file" / "cover.png";
  fs::path notAPicture = testsupport::TempDir() / "ebook-cover-from-file" / "words.png";
};

TEST_F(EbookCoverFromFile, TheChosenPictureBecomesTheBooksCover) {
  TEbookFormModel model(*doc, folder / "book.epub", u"", u"2026-12-18");
  model.options.title = u"A Book";
  // The form works on the model by reference, so the model is declared first and is destroyed
  // last.
  TEbookForm form(model, mainWindow->Window());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int entries = static_cast<int>(model.Entries().size());

  EXPECT_EQ(LoadFromFile(form, picture), "Open Picture");
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(questions.asked.empty()) << questions.asked.front();
  ASSERT_EQ(static_cast<int>(model.Entries().size()), entries + 1) << "the picture's entry before \"Load from file...\"";
  EXPECT_EQ(model.Entries()[static_cast<size_t>(model.Selected())].cover.pictureFile, picture);
  // The model and the combo box must agree on the index, as both count the same entries.
  EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("CoverCmbBx"))->currentIndex(), model.Selected());
  EXPECT_TRUE(doc->Shapes().empty()) << "the picture only enters the document on Save";

  model.Save();
  ASSERT_EQ(doc->Shapes().size(), 1u) << "the picture stands at the document's start";
  // The bytes stay in a variable declared before the archive, so the buffer outlives its reader.
  const std::string bytes = testsupport::ReadFileBytes(folder / "book.epub");
  TUnpackedZip book(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), u"");
  const std::vector<std::u16string> names = book.Names();
  // The cover is looked up as a .jpg although the chosen picture was a PNG.
  EXPECT_NE(std::find(names.begin(), names.end(), u"Ops/images/cover.jpg"), names.end()) << "the book has its cover";
}

TEST_F(EbookCoverFromFile, AFileThatIsNoPictureIsRefusedWithItsMessage) {
  TEbookFormModel model(*doc, folder / "book.epub", u"", u"2026-12-18");
  TEbookForm form(model, mainWindow->Window());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const size_t entries = model.Entries().size();
  // The End key moves the list to its last entry, so a refusal has to bring the earlier selection
  // back.
  const int selected = model.Selected();

  EXPECT_EQ(LoadFromFile(form, notAPicture), "Open Picture");
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "Error opening picture \"" + notAPicture.string() + "\".");
  EXPECT_EQ(model.Entries().size(), entries);
  EXPECT_EQ(model.Selected(), selected);
  EXPECT_TRUE(doc->Shapes().empty());
}

}  // namespace
