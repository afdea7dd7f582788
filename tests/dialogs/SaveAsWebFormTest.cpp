// The "Save As Web Page" window: it shows the model, sets the options as the user changes them,
// keeps itself open on a missing picture, and runs inside the command from name to written page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/DlgButtons.h"
#include "base/ProgramOptions.h"
#include "controls/ColorPalComboBox.h"
#include "dialogs/SaveAsWebForm.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "formats/WriterFrame.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds the answer to one prompt. For the file prompts in these tests, choice 0 goes with the
// chosen path as the value.
platform::TPromptAnswer Choice(int choice, std::string value = {}) {
  platform::TPromptAnswer answer;
  answer.choice = choice;
  answer.value = std::move(value);
  return answer;
}

// Reports a missing widget by its name and returns null, so a renamed control shows up as a named
// failure.
template <typename T>
T* Child(QWidget& form, const char* name) {
  auto* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QImage PreviewShown(QWidget& form) { return Child<QLabel>(form, "BkPreviewImage")->pixmap().toImage(); }

// Draws the model's preview at the size of the one shown. QImage counts images of different
// formats as unequal, so the format is matched first and the comparison is about the pixels.
QImage PreviewDrawn(const TSaveAsWebDialog& dialog, const QImage& shown) {
  return platform::BitmapImageView(dialog.DrawPreview(shown.width(), shown.height())).convertToFormat(shown.format());
}

// Answers the page's name and lets the dialog show its window; records what was asked.
class TNameThenWindow : public platform::TPromptHandler {
 public:
  // Becomes the prompt handler as it is created and puts the previous one back when destroyed, so
  // it has to live as long as the command it answers for.
  explicit TNameThenWindow(fs::path page) : m_page(std::move(page)), m_previous(platform::SetPromptHandler(this)) {}
  ~TNameThenWindow() override { platform::SetPromptHandler(m_previous); }
  platform::TPromptAnswer Answer(const platform::TPrompt& prompt,
                                 const std::function<platform::TPromptAnswer()>& interactive) override {
    // Recorded before it is answered, so a prompt is on the list even while its window is still
    // open.
    asked.push_back(prompt);
    if (prompt.kind == platform::TPromptKind::SaveFile) return Choice(0, m_page.string());
    // Calling `interactive` opens the real window and returns when that closes. Any other kind of
    // prompt gets a default answer below.
    if (prompt.kind == platform::TPromptKind::Dialog) return interactive();
    return {};
  }
  std::vector<platform::TPrompt> asked;

 private:
  fs::path m_page;
  platform::TPromptHandler* m_previous;
};

// The web options, the document files and the window hook are shared by the whole process. The
// fixture saves or clears them around each test, so that no test sees what another one left
// behind.
class SaveAsWebForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Remembered before the writer is installed, because TearDown puts this one back.
    m_files = &DocumentFiles();
    InstallDocumentWriter();
    // The options are copied first and then reset, so each test starts from the defaults, such as
    // the separate folder being on.
    m_options = SaveAsWebOptions();
    SaveAsWebOptions() = {};
    // The test's name is part of the path, so tests of this fixture do not write into one
    // another's folders.
    folder = testsupport::TempDir() / ("web-form-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    doc = CreateWindowlessDocument();
    FillParagraphs(*doc, {{TContentBuilder().Text(u"First words here.").Mark()}});
    doc->properties.author = u"Ann";
    doc->properties.keywords = u"old keys";
  }
  void TearDown() override {
    // Takes out the window that RunCommand may have installed, so later tests do not open it.
    SetSaveAsWebWindow({});
    SaveAsWebOptions() = m_options;
    SetDocumentFiles(m_files);
  }
  fs::path Picture() const {
    const fs::path picture = folder / "bg.png";
    // The picture is small and of one colour, enough to change the preview wherever it is drawn.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(QString::fromStdString(picture.string()));
    return picture;
  }
  // Runs the command with the form installed; `act` works the shown form.
  TSaveResult RunCommand(const fs::path& page, const std::function<void(TSaveAsWebForm&)>& act) {
    InstallSaveAsWebWindow();
    // SaveAsWebPage does not return while the window is open, so the work on the form is queued
    // beforehand and runs in the window's event loop. `act` is captured by value.
    QTimer::singleShot(0, [act] {
      auto* form = dynamic_cast<TSaveAsWebForm*>(QApplication::activeModalWidget());
      if (!form) {
        ADD_FAILURE() << "the form is not shown";
        // Some other dialog may be open instead. It is dismissed so that the command can return
        // and the failure be reported.
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        return;
      }
      act(*form);
    });
    // Declared before the command runs and destroyed after its result is known, so all prompts of
    // the command come here.
    TNameThenWindow prompts(page);
    return SaveAsWebPage(*doc);
  }

  fs::path folder;
  std::unique_ptr<TDoc> doc;

 private:
  TDocumentFiles* m_files = nullptr;
  TSaveAsWebOptions m_options;
};

// The form shows the model; the typed texts become the document's web info with Save.
TEST_F(SaveAsWebForm, FillsFromTheModelAndSaveStoresTheTexts) {
  // The form works on the dialog model, so the model is created first and outlives it.
  TSaveAsWebDialog dialog(*doc, folder / "page.htm");
  TSaveAsWebForm form(dialog);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Save As Web Page"));
  EXPECT_EQ(form.HelpContext(), 3100);
  // With no title stored, one is proposed from the first paragraph, "First words here.", without
  // its full stop.
  EXPECT_EQ(Child<QLineEdit>(form, "TitleEdt")->text(), QStringLiteral("First words here"));
  // Keywords and author come from the document's properties set in SetUp.
  EXPECT_EQ(Child<QLineEdit>(form, "KeywordsEdt")->text(), QStringLiteral("old keys"));
  EXPECT_EQ(Child<QLineEdit>(form, "AuthorEdt")->text(), QStringLiteral("Ann"));
  EXPECT_TRUE(Child<QCheckBox>(form, "SepFldrChkBx")->isChecked());
  EXPECT_EQ(Child<TColorPalComboBox>(form, "BkColorCmbBx")->Color(), kNoBackgroundColor);
  EXPECT_EQ(Child<QLineEdit>(form, "PictEdit")->text(), QStringLiteral("(None)"));
  EXPECT_TRUE(Child<QLineEdit>(form, "PictEdit")->isReadOnly());
  EXPECT_FALSE(Child<QPushButton>(form, "ClearPictBtn")->isEnabled());
  EXPECT_NE(Child<QPushButton>(form, "PagePreviewBtn"), nullptr);
  EXPECT_EQ(Child<QPushButton>(form, "SaveBtn")->text(), QStringLiteral("Save"));
  EXPECT_NE(Child<QPushButton>(form, "CancelBtn"), nullptr);

  for (const char* name : {"TitleEdt", "KeywordsEdt", "AuthorEdt"}) {
    QLineEdit* edit = Child<QLineEdit>(form, name);
    edit->clear();
    // Each field gets a different text, so two fields stored the wrong way round would be noticed.
    QTest::keyClicks(edit, QStringLiteral("typed ") + QString::fromUtf8(name));
  }
  // The document's web info takes the typed texts here, when the form is confirmed.
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_EQ(doc->webInfo.title, u"typed TitleEdt");
  EXPECT_EQ(doc->webInfo.keywords, u"typed KeywordsEdt");
  EXPECT_EQ(doc->webInfo.author, u"typed AuthorEdt");
}

// The folder box, the colour and the picture set the options at once and redraw the preview;
// Clear is there only for a picture.
TEST_F(SaveAsWebForm, OptionsChangeAtOnceAndThePreviewFollows) {
  TSaveAsWebDialog dialog(*doc, folder / "page.htm");
  TSaveAsWebForm form(dialog);
  const QImage plain = PreviewShown(form);
  EXPECT_EQ(plain, PreviewDrawn(dialog, plain));

  // The box starts checked, so one click turns the option off.
  Child<QCheckBox>(form, "SepFldrChkBx")->click();
  EXPECT_FALSE(SaveAsWebOptions().separateFolder);

  auto* color = Child<TColorPalComboBox>(form, "BkColorCmbBx");
  color->SetColor(0x0000FF);
  // Setting the colour from code is followed by the change notice a user's choice would give; the
  // form reacts to that notice.
  color->OnChange();
  EXPECT_EQ(static_cast<uint32_t>(SaveAsWebOptions().backgroundColor), 0x0000FFu);
  const QImage colored = PreviewShown(form);
  EXPECT_NE(colored, plain);
  EXPECT_EQ(colored, PreviewDrawn(dialog, colored));

  const fs::path picture = Picture();
  {
    // The scripted answer stands in for the file dialog and is confined to this block, so it
    // covers just the Browse click.
    platform::TScriptedPrompts prompts;
    prompts.Push(Choice(0, picture.string()));
    Child<QPushButton>(form, "BrowseBtn")->click();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::OpenFile);
    EXPECT_EQ(prompts.Asked()[0].caption, "Open Picture");
  }
  EXPECT_EQ(SaveAsWebOptions().backgroundImage, picture);
  EXPECT_EQ(Child<QLineEdit>(form, "PictEdit")->text(), QString::fromStdString(picture.string()));
  EXPECT_TRUE(Child<QPushButton>(form, "ClearPictBtn")->isEnabled());
  const QImage tiled = PreviewShown(form);
  // The colour is still set at this point, so the difference comes from the picture.
  EXPECT_NE(tiled, colored);
  EXPECT_EQ(tiled, PreviewDrawn(dialog, tiled));

  Child<QPushButton>(form, "ClearPictBtn")->click();
  EXPECT_TRUE(SaveAsWebOptions().backgroundImage.empty());
  EXPECT_EQ(Child<QLineEdit>(form, "PictEdit")->text(), QStringLiteral("(None)"));
  EXPECT_FALSE(Child<QPushButton>(form, "ClearPictBtn")->isEnabled());
  // Clearing the picture must leave the colour alone: the preview is again the one from before the
  // picture was chosen.
  EXPECT_EQ(PreviewShown(form), colored);
}

// A picture that is gone: the error names it, the picture field takes the focus, the dialog stays.
TEST_F(SaveAsWebForm, AMissingPictureKeepsTheDialogOpen) {
  const fs::path missing = folder / "gone.png";
  // Put straight into the options before the model is made, as if the picture had been chosen
  // earlier and then deleted.
  SaveAsWebOptions().backgroundImage = missing;
  TSaveAsWebDialog dialog(*doc, folder / "page.htm");
  TSaveAsWebForm form(dialog);
  platform::TScriptedPrompts prompts;
  form.ButtonClicked(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + missing.string() + "\".");
  EXPECT_EQ(form.result(), kModalNone);
  // QWidget::focusWidget gives the child that last asked for the focus, also when the window is
  // not shown.
  EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, "PictEdit"));
  // The refusal has to come before the texts are stored, so the document is still unchanged.
  EXPECT_FALSE(doc->webInfo.IsSet());
}

// The command with the window: Save writes the page with the typed title; Cancel writes nothing
// and puts back the options the form had changed.
TEST_F(SaveAsWebForm, TheCommandShowsTheFormAndWritesThePage) {
  const fs::path page = folder / "page.htm";
  // Cancel runs before Save on the same path, so the check that no page exists is not upset by a
  // page written earlier.
  EXPECT_EQ(RunCommand(page,
                       [](TSaveAsWebForm& form) {
                         // This changes the shared options at once, so Cancel has something to put
                         // back; the checks below expect the box's old state.
                         Child<QCheckBox>(form, "SepFldrChkBx")->click();
                         Child<QLineEdit>(form, "TitleEdt")->setText(QStringLiteral("Dropped"));
                         form.ButtonClicked(TDlgButtonKind::Cancel);
                       }),
            TSaveResult::Cancelled);
  EXPECT_TRUE(SaveAsWebOptions().separateFolder);
  EXPECT_FALSE(doc->webInfo.IsSet());
  EXPECT_FALSE(fs::exists(page));

  EXPECT_EQ(RunCommand(page,
                       [](TSaveAsWebForm& form) {
                         // The angle brackets test both forms of the title: it is stored in the
                         // document as typed and escaped when written into the HTML.
                         Child<QLineEdit>(form, "TitleEdt")->setText(QStringLiteral("My <page>"));
                         Child<QPushButton>(form, "SaveBtn")->click();
                       }),
            TSaveResult::Saved);
  EXPECT_EQ(doc->webInfo.title, u"My <page>");
  const std::string html = testsupport::ReadText(page);
  EXPECT_NE(html.find("<title>My &lt;page&gt;</title>"), std::string::npos) << html;
}

}  // namespace
