// The program's open and save dialogs: the folder history row and its actions, the history
// editor, the extra check box and the history kept after a choice; the preview of documents and
// pictures; and the larger picture window.

#include "shell/ExFileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/FileList.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/ComboBox.h"
#include "shell/FilePreview.h"
#include "shell/FolderHistoryBox.h"
#include "shell/FolderHistoryEditorForm.h"
#include "shell/ImagePreviewForm.h"
#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

// Keeps only the text of each row, so a whole list can be compared in one EXPECT_EQ. The kind and
// the folder of a row are dropped and have to be checked through Choose.
std::vector<std::string> Texts(const std::vector<TFolderBoxItem>& items) {
  std::vector<std::string> texts;
  for (const TFolderBoxItem& item : items) texts.push_back(item.text);
  return texts;
}

// Every character 5 pixels wide; folders shown whole.
std::vector<TFolderBoxItem> ItemsOf(const TFolderHistoryBox& box, int width) {
  // The first callback measures text and the second gives the text for a folder. Fixed ones keep
  // the result independent of the fonts on the machine, and the second ignores the width it is
  // offered, so a long temporary path is not cut short and can be compared as it is.
  return box.Items(
      width, 16, [](std::string_view text) { return static_cast<int>(text.size()) * 5; },
      [](const fs::path& folder, int) { return folder.string(); });
}

// Gives each test folders A and B, an empty folder history and the document window factory, which
// is put back afterwards. Tests pass the history to the boxes and dialogs and then look at the
// same object, since choices made there change it directly.
class FileDialogsTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    testsupport::TShellFixture::SetUp();
    // The setter returns the factory it replaces, so passing an empty one is how the current
    // factory is read out. This comes before InstallDocFormFactory, so that TearDown restores what
    // was there before the test.
    previousFactory = SetDocWindowFactory({});
    InstallDocFormFactory();
    // The folders must really exist, because Remove Obsolete keeps a history entry only if its
    // folder is on disk.
    for (const char* name : {"A", "B"}) fs::create_directories(folder / name);
  }
  void TearDown() override {
    SetDocWindowFactory(previousFactory);
    testsupport::TShellFixture::TearDown();
  }
  fs::path A() const { return folder / "A"; }
  fs::path B() const { return folder / "B"; }

  // Writes PNG data whatever extension the name has. A failed save is recorded as a test failure
  // but the path is still returned, so the caller runs on.
  fs::path WritePicture(const std::string& name, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const fs::path path = folder / name;
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
    return path;
  }

  // Runs the steps on the modal dialog once it shows, as the user would.
  static void WhenShown(std::function<void(QDialog&)> steps) {
    // A zero timer fires only once an event loop runs, so this must be called before the call that
    // blocks in the modal dialog. The steps are moved into the lambda because they run after this
    // function has returned; whatever they capture by reference must live until the dialog closes.
    QTimer::singleShot(0, [steps = std::move(steps)] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      steps(*dialog);
    });
  }

  TDocWindowFactory previousFactory;
  TFileList history{TFileListKind::Folders};
  // The preview panel writes a changed kind back into the variable it was given, as
  // TheDocumentPreviewKinds checks, so such a variable has to outlive the panel.
  uint8_t previewKind = 1;
};

TEST_F(FileDialogsTest, TheFolderBoxListsTheHistoryThenItsActions) {
  TFolderHistoryBox box(history);
  EXPECT_EQ(Texts(ItemsOf(box, 200)), std::vector<std::string>{"Edit History List..."}) << "an empty history";

  // The box was built while the history was empty and is not told of the change: Items reads the
  // list anew at each call.
  history.SetEntries({A(), B()});
  // Half of 200 pixels holds twenty dashes of 5.
  EXPECT_EQ(Texts(ItemsOf(box, 200)),
            (std::vector<std::string>{A().string(), B().string(), std::string(20, '-'), "Remove Obsolete", "Remove All",
                                      "Edit History List..."}));
  // Appending an empty path adds only the separator, so the box is asked for ".../B/" while the
  // history holds ".../B". The index counts from zero in the order of the history.
  EXPECT_EQ(box.IndexOfFolder(B() / ""), 1) << "a trailing separator is the same folder";
  EXPECT_EQ(box.IndexOfFolder(folder), std::nullopt);
}

// Each action is checked for its effect on the history and for what it asks of the caller: clear
// the selection, build the rows again, or open a folder.
TEST_F(FileDialogsTest, ChoosingAnItemActsOnTheHistory) {
  struct TCase {
    const char* what;
    TFolderBoxItemKind kind;
    std::vector<fs::path> after;
    bool clears;
    bool rebuilds;
  };
  const fs::path gone = folder / "gone";
  const TCase cases[] = {
      {"the separator does nothing but clear the choice", TFolderBoxItemKind::Separator, {A(), gone, B()}, true, false},
      {"Remove Obsolete drops the folders that are gone", TFolderBoxItemKind::RemoveObsolete, {A(), B()}, false, true},
      {"Remove All empties the history", TFolderBoxItemKind::RemoveAll, {}, false, true},
  };
  for (const TCase& c : cases) {
    // The list is filled again for each case because the case before may have emptied it. The
    // folder "gone" is never created, which makes it the one obsolete entry.
    history.SetEntries({A(), gone, B()});
    TFolderHistoryBox box(history);
    // The item is made by hand with an empty text and folder, so for these actions the kind alone
    // must decide.
    const TFolderBoxOutcome outcome = box.Choose({c.kind, "", {}}, "letter.rtf");
    EXPECT_EQ(history.Entries(), c.after) << c.what;
    EXPECT_EQ(outcome.clearSelection, c.clears) << c.what;
    EXPECT_EQ(outcome.rebuildItems, c.rebuilds) << c.what;
    EXPECT_FALSE(outcome.openFolder) << c.what;
    EXPECT_FALSE(box.SavedFileName()) << c.what;
  }
  // A folder: opened, and the name typed before the first choice is kept for every later one.
  TFolderHistoryBox box(history);
  // The last case was Remove All, so the history is empty here. The folder to open therefore comes
  // from the chosen item and not from a lookup in the list.
  EXPECT_EQ(box.Choose({TFolderBoxItemKind::Folder, "", A()}, "letter.rtf").openFolder, A());
  EXPECT_EQ(box.Choose({TFolderBoxItemKind::Folder, "", B()}, "other.rtf").openFolder, B());
  EXPECT_EQ(box.SavedFileName(), "letter.rtf");
}

TEST_F(FileDialogsTest, TheHistoryEditorAddsRemovesAndLocks) {
  history.SetEntries({A(), B()});
  platform::TScriptedPrompts prompts;
  TFolderHistoryEditModel model(history);
  EXPECT_EQ(model.Selected(), 0u);
  // A folder already listed is selected, a new one put first with its trailing separator.
  prompts.Push({.choice = 0, .optionChecked = false, .value = B().string()});
  ASSERT_TRUE(model.AddChosenFolder());
  EXPECT_EQ(prompts.Asked().back().caption, "Choose a folder to add to the history list:");
  // The list is still A, B, and the choice of B moved the selection from 0 to 1 without adding a
  // second entry.
  EXPECT_EQ(model.Selected(), 1u);
  model.Add(folder / "C");
  EXPECT_EQ(model.Folders().front(), folder / "C" / "");
  EXPECT_EQ(model.Selected(), 0u);
  // Removing the last selects the one before it; an empty list leaves nothing to remove.
  model.Select(2);
  // The list is now C, A, B with B selected at 2. Removing B selects A at 1, removing A selects C
  // at 0, and removing C leaves the list empty.
  model.RemoveSelected();
  EXPECT_EQ(model.Selected(), 1u);
  model.RemoveSelected();
  model.RemoveSelected();
  EXPECT_TRUE(model.Folders().empty());
  EXPECT_FALSE(model.CanRemove());
  model.Add(A());
  model.locked = true;
  // Apply carries both the folders and the lock back to the history. The new list must arrive even
  // though the same call turns the lock on.
  model.Apply(history);
  EXPECT_EQ(history.Entries(), std::vector<fs::path>{A() / ""});
  EXPECT_TRUE(history.Locked());

  // The form: Remove disabled on an empty list; Cancel changes nothing.
  TFileList empty(TFileListKind::Folders);
  TEdtFldrHistoryLstFrm form(empty, nullptr);
  EXPECT_EQ(form.windowTitle(), "Edit Folder History List");
  EXPECT_FALSE(form.RemoveButton()->isEnabled());
  // The queued answer stands in for the user pressing Cancel, so EditFolderHistory returns false
  // without waiting for anyone.
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(EditFolderHistory(history, nullptr));
  EXPECT_EQ(history.Entries(), std::vector<fs::path>{A() / ""});
}

TEST_F(FileDialogsTest, TheWiderPreviewStartsAtAScreenOf1024Pixels) {
  // 1024 and 1023 pin both sides of the limit. With false as the first argument even a 1920 pixel
  // screen gives the narrow width.
  EXPECT_EQ(FileDialogLayoutWidth(true, 1024), 390);
  EXPECT_EQ(FileDialogLayoutWidth(true, 1023), 310);
  EXPECT_EQ(FileDialogLayoutWidth(false, 1920), 204);
}

TEST_F(FileDialogsTest, AFolderChosenInTheBoxOpensWithTheTypedNameKept) {
  history.SetEntries({A(), B()});
  TExFileDialogSetup setup;
  setup.title = "Open Document";
  setup.filters = {"Rich Text Format (*.rtf)"};
  setup.start = A();
  TExOpenDialog dialog(setup, history, previewKind, nullptr);
  dialog.resize(900, 500);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.FoldersLabel()->text(), "&Folders:");
  EXPECT_FALSE(dialog.ExtraCheckBox()->isVisibleTo(&dialog)) << "no check box asked for";
  platform::ui::TComboBox& box = *dialog.FolderBox();
  // Two folders, the separator, the two Remove actions and the edit action make six rows, so the
  // indexes used below are 1 for B, 2 for the separator and 4 for Remove All.
  ASSERT_EQ(box.Count(), 6);
  EXPECT_EQ(box.ItemIndex(), 0) << "the folder shown is selected";
  ASSERT_NE(dialog.FileNameBox(), nullptr);
  dialog.FileNameBox()->setText("letter.rtf");

  dialog.ChooseFolderItem(1);
  EXPECT_EQ(fs::path(dialog.FileDialog()->directory().absolutePath().toStdString()), B());
  EXPECT_EQ(dialog.FileNameBox()->text(), "letter.rtf");
  EXPECT_EQ(box.ItemIndex(), 1);

  dialog.ChooseFolderItem(2);  // the separator
  // Minus one means no row is selected. The separator clears the choice made before it, yet the
  // dialog stays in B and the history keeps its order.
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(fs::path(dialog.FileDialog()->directory().absolutePath().toStdString()), B());
  EXPECT_EQ(history.Entries(), (std::vector<fs::path>{A(), B()}));

  dialog.ChooseFolderItem(4);  // Remove All
  // The rows were built again from the emptied history, so only the edit action is left.
  EXPECT_EQ(box.Count(), 1);
  EXPECT_EQ(box.ItemText(0), "Edit History List...");
}

TEST(FileDialogTypes, AnotherTypeGivesTheTypedNameItsExtension) {
  // The new extension is the first pattern of the type, so "*.jpg;*.jpeg" gives ".jpg". Only the
  // part after the last dot is replaced, as in "my.notes.doc", and a leading dot belongs to the
  // name, so ".hidden" gains an extension instead of losing its name. A type of "*.*" and an empty
  // name change nothing.
  struct TCase {
    const char* name;
    const char* type;
    const char* expected;
  } cases[] = {
      {"Report.rtf", "MS Word DOCX (*.docx)", "Report.docx"},
      {"Report", "Plain Text (*.txt)", "Report.txt"},
      {"my.notes.doc", "Rich Text Format (*.rtf)", "my.notes.rtf"},
      {"sub/.hidden", "Rich Text Format (*.rtf)", "sub/.hidden.rtf"},
      {"Picture 1.png", "JPEG (*.jpg;*.jpeg)", "Picture 1.jpg"},
      {"Report.rtf", "All files (*.*)", "Report.rtf"},
      {"", "Plain Text (*.txt)", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NameWithTypeExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.type)).toStdString(), c.expected) << c.name;
}

TEST_F(FileDialogsTest, ChoosingAnotherTypeWhileSavingSwapsTheExtension) {
  TExFileDialogSetup setup;
  setup.title = "Save As";
  setup.save = true;
  setup.filters = {"Rich Text Format (*.rtf)", "MS Word DOCX (*.docx)"};
  // The start may be a file path: its folder is where the dialog opens and its last part becomes
  // the suggested name. The file does not have to exist when saving.
  setup.start = A() / "Report.rtf";
  TExOpenDialog dialog(setup, history, previewKind, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_NE(dialog.FileNameBox(), nullptr);
  EXPECT_EQ(dialog.FileNameBox()->text(), "Report.rtf");
  // This is the object name Qt gives the type list in its own widget dialog. A native dialog would
  // have no such child.
  auto* types = dialog.FileDialog()->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  // As the user picks it from the list.
  types->setCurrentIndex(1);
  // Setting the index from code does not emit activated, which Qt sends only when the user picks
  // an entry, so the test emits it itself.
  emit types->activated(1);
  EXPECT_EQ(dialog.FileNameBox()->text(), "Report.docx");
}

TEST_F(FileDialogsTest, TheDialogReturnsTheChosenFileAndItsCheckBox) {
  const fs::path chosen = MakeDocument("chosen.rtf");
  struct TCase {
    const char* what;
    bool save;
    std::string option;
    bool tick;
  };
  const TCase cases[] = {
      {"open, read-only ticked", false, "Open as\rread-only", true},
      {"open, read-only left", false, "Open as\rread-only", false},
      {"save, Move file ticked", true, "Move file", true},
  };
  for (const TCase& c : cases) {
    TExFileDialogSetup setup;
    setup.title = "Dialog";
    setup.save = c.save;
    setup.filters = {"Rich Text Format (*.rtf)"};
    setup.start = chosen;
    setup.option = c.option;
    TExOpenDialog dialog(setup, history, previewKind, nullptr);
    // A carriage return in the option text marks a line break, shown on the check box as a
    // newline.
    EXPECT_EQ(dialog.ExtraCheckBox()->text(), QString::fromStdString(c.option).replace('\r', '\n')) << c.what;
    // Queued before Execute, which blocks until the Return key below accepts the dialog. Capturing
    // the dialog and the case by reference works because both outlive that call.
    WhenShown([&](QDialog&) {
      EXPECT_FALSE(dialog.ExtraCheckBox()->isChecked()) << "unticked at first";
      if (c.tick) QTest::mouseClick(dialog.ExtraCheckBox(), Qt::LeftButton);
      dialog.FileNameBox()->setText("chosen.rtf");
      QTest::keyClick(dialog.FileNameBox(), Qt::Key_Return);
    });
    const platform::TPromptAnswer answer = dialog.Execute();
    EXPECT_EQ(answer.choice, 0) << c.what;
    EXPECT_EQ(fs::path(answer.value), chosen) << c.what;
    EXPECT_EQ(answer.optionChecked, c.tick) << c.what;
  }
}

TEST_F(FileDialogsTest, EveryChoiceKeepsItsFolderUnlessTheHistoryIsLocked) {
  InstallProgramFileDialogs();
  platform::TScriptedPrompts prompts;
  const fs::path picture = WritePicture("dot.png", 2, 2);
  struct TCase {
    const char* what;
    bool save;
    platform::TFileDialogSubject subject;
    bool locked;
  };
  const TCase cases[] = {
      {"an open dialog of documents", false, platform::TFileDialogSubject::Documents, false},
      {"a save dialog of pictures", true, platform::TFileDialogSubject::Pictures, false},
      {"a locked history", false, platform::TFileDialogSubject::Documents, true},
  };
  for (const TCase& c : cases) {
    // The history belongs to the program and there is one for each subject, so it outlives the
    // test. That is why the lock and the entries are undone at the end of each round.
    TFileList& kept = FileDialogFolderHistory(c.subject);
    kept.SetEntries({A()});
    kept.SetLocked(c.locked);
    // Only the folder of the answer matters here, so one picture serves for the document cases
    // too. Its folder goes in front of A, while a locked history stays at A alone.
    prompts.Push({.choice = 0, .optionChecked = false, .value = picture.string()});
    if (c.save) {
      platform::TSaveFileRequest request;
      // A save request names the plain extension, whereas the open request below takes a mask.
      request.types = {{"PNG", ".png"}};
      request.subject = c.subject;
      ASSERT_TRUE(platform::AskSaveFileName(request)) << c.what;
    } else {
      platform::TOpenFileRequest request;
      request.types = {{"PNG", "*.png"}};
      request.subject = c.subject;
      ASSERT_TRUE(platform::AskOpenFileNames(request)) << c.what;
    }
    const std::vector<fs::path> expected = c.locked ? std::vector<fs::path>{A()} : std::vector<fs::path>{folder, A()};
    EXPECT_EQ(kept.Entries(), expected) << c.what;
    kept.SetLocked(false);
    kept.SetEntries({});
  }
  // The runners and the hook are global, so they are emptied to keep later tests from going
  // through the program's dialogs.
  platform::SetOpenDialogRunner({});
  platform::SetSaveDialogRunner({});
  platform::SetFileChosenHook({});
}

TEST_F(FileDialogsTest, APictureIsFittedIntoTheAreaNeverEnlarged) {
  struct TCase {
    TPixelSize picture;
    TPixelSize area;
    TPixelSize shown;
  };
  // The smaller of the two ratios is used, and never more than 1. For 400x100 in 200x150 the
  // ratios are 0.5 and 1.5, so the result is 200x50. For 1x1000 the ratio 0.15 gives a height of
  // 150 but a width below one pixel, which is raised to 2.
  const TCase cases[] = {
      {{4000, 3000}, {200, 150}, {200, 150}},
      {{100, 50}, {200, 150}, {100, 50}},
      {{400, 100}, {200, 150}, {200, 50}},
      {{1, 1000}, {200, 150}, {2, 150}},  // at least 2 pixels
  };
  for (const TCase& c : cases) EXPECT_EQ(FittedPictureSize(c.picture, c.area), c.shown) << c.picture.width;

  // In the panel: a small picture stays at its size, centred, with its size in the caption.
  uint8_t kind = 1;
  TFilePreviewPanel panel(nullptr, true, kind);
  panel.resize(216, 216);
  panel.show();
  panel.ShowFilePreview(WritePicture("small.png", 100, 50));
  ASSERT_TRUE(panel.PreviewValid());
  EXPECT_EQ(panel.Shown().size(), QSize(100, 50));
  EXPECT_TRUE(panel.CaptionText().startsWith(" (100x50), ")) << panel.CaptionText().toStdString();
  EXPECT_TRUE(panel.PreviewButtonShown());
  panel.ShowFilePreview(WritePicture("large.png", 4000, 3000));
  EXPECT_LE(panel.Shown().width(), 200);
  // Multiplying crosswise compares the 4:3 shape without division, for example 200 * 3 = 150 * 4.
  EXPECT_EQ(panel.Shown().width() * 3, panel.Shown().height() * 4) << "proportions kept";

  // A damaged picture: no preview, no caption, no button.
  testsupport::WriteTextFile(folder / "damaged.png", "\x89PNG\r\n\x1a\n not really");
  // The panel still holds the large picture at this point, so this also checks that a failed load
  // clears the earlier preview.
  panel.ShowFilePreview(folder / "damaged.png");
  EXPECT_FALSE(panel.PreviewValid());
  EXPECT_TRUE(panel.CaptionText().isEmpty());
  EXPECT_FALSE(panel.PreviewButtonShown());
  EXPECT_TRUE(panel.Shown().isNull()) << "the area shows (None)";
}

TEST_F(FileDialogsTest, OnlyAnExistingDocumentOrALinkToOneIsPreviewed) {
  const fs::path document = MakeDocument("letter.rtf");
  // A link to a document must resolve to the target's path, not the link's own, while a link to a
  // folder is turned down like the folder itself.
  fs::create_symlink(document, folder / "letter-link.rtf");
  fs::create_directory_symlink(A(), folder / "folder-link");
  struct TCase {
    fs::path name;
    std::optional<fs::path> loaded;
  };
  const TCase cases[] = {
      {document, document},
      {folder / "letter-link.rtf", document},
      {folder / "folder-link", std::nullopt},
      {folder / "Docs" / "*.rtf", std::nullopt},
      {folder / "Docs" / "lett?r.rtf", std::nullopt},
      {folder / "missing.rtf", std::nullopt},
      {A(), std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(DocumentToPreview(c.name), c.loaded) << c.name;
}

TEST_F(FileDialogsTest, TheDocumentPreviewKinds) {
  const fs::path document = MakeDocument("letter.rtf", "Previewed text");
  uint8_t kind = 1;
  TFilePreviewPanel panel(nullptr, false, kind);
  panel.resize(300, 400);
  panel.show();
  panel.ShowFilePreview(document);
  ASSERT_TRUE(panel.PreviewValid());
  TDoc* readable = panel.PreviewDocument();
  ASSERT_NE(readable, nullptr);
  EXPECT_EQ(readable->View().ZoomMode(), TZoomMode::TextWidth);
  EXPECT_FALSE(panel.Shown().isNull());

  // Kind 1 to 2 loads the document again, laid out as whole pages; the kind is remembered.
  panel.SetKind(TPreviewKind::PageLayout);
  ASSERT_TRUE(panel.PreviewValid());
  // The document is fetched from the panel again because SetKind loaded it anew; the earlier
  // pointer must not be used after that.
  EXPECT_EQ(panel.PreviewDocument()->View().ZoomMode(), TZoomMode::WholePage);
  EXPECT_EQ(kind, 2);

  // Kind 3 lists the properties; a plain-text file has only its creation.
  testsupport::WriteTextFile(folder / "notes.txt", "plain words");
  panel.SetKind(TPreviewKind::Properties);
  panel.ShowFilePreview(folder / "notes.txt");
  ASSERT_TRUE(panel.PreviewValid());
  std::vector<std::string> labels;
  for (const TPropertyLine& line : DocumentPropertyLines(*panel.PreviewDocument())) labels.push_back(line.label);
  EXPECT_EQ(labels, std::vector<std::string>{"Created on:"});
  EXPECT_FALSE(panel.PreviewButtonShown()) << "no larger preview of the properties";
  panel.ShowFilePreview(document);
  labels.clear();
  for (const TPropertyLine& line : DocumentPropertyLines(*panel.PreviewDocument())) labels.push_back(line.label);
  // Only the first three labels are pinned; whatever follows them is left open.
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3),
            (std::vector<std::string>{"Title:", "Subject:", "Author:"}));

  // A damaged document shows nothing: "(None)" and no button.
  testsupport::WriteTextFile(folder / "broken.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "cut short");
  panel.SetKind(TPreviewKind::Readable);
  panel.ShowFilePreview(folder / "broken.doc");
  EXPECT_FALSE(panel.PreviewValid());
  EXPECT_FALSE(panel.PreviewButtonShown());

  // Masks show nothing.
  panel.ShowFilePreview(folder / "Docs" / "*.rtf");
  EXPECT_FALSE(panel.PreviewValid());
  // Release drops the document while the panel itself lives on, so PreviewDocument must then
  // return null.
  panel.Release();
  EXPECT_EQ(panel.PreviewDocument(), nullptr);
}

TEST_F(FileDialogsTest, TheLargePictureWindowKeepsItsProportionsAndClosesOnEsc) {
  struct TCase {
    const char* what;
    TPixelSize before;
    TPixelSize requested;
    TPixelSize kept;
  };
  // The picture is 2:1, and in these rows the side that moved further leads. From 400x200 to
  // 600x210 the width moved by 200 and the height by 10, so 600 gives a height of 300. A width of
  // 50 is first raised to 120, which gives 60.
  const TCase cases[] = {
      {"wider: the height follows", {400, 200}, {600, 210}, {600, 300}},
      {"taller: the width follows", {400, 200}, {405, 300}, {600, 300}},
      {"never below 120 wide", {400, 200}, {50, 200}, {120, 60}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ProportionalClientSize({800, 400}, c.before, c.requested), c.kept) << c.what;
  bool shrunk = false;
  // The result is a quarter of the picture, not the 1050x525 that would just fit. The flag reports
  // whether the picture was made smaller, and the second call must set it back to false while it
  // enlarges 60x30 to the least width.
  EXPECT_EQ(FirstImagePreviewSize({4000, 2000}, {1050, 1050}, shrunk), (TPixelSize{1000, 500}));
  EXPECT_TRUE(shrunk);
  EXPECT_EQ(FirstImagePreviewSize({60, 30}, {1050, 1050}, shrunk), (TPixelSize{120, 60}));
  EXPECT_FALSE(shrunk);

  QImage picture(400, 200, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Created with new and never deleted here, because the window deletes itself when it closes. On
  // the stack it would be destroyed twice.
  auto* form = new TImagePreviewForm(picture, folder / "wide.png", nullptr);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->resize(600, 210);
  EXPECT_EQ(form->size(), QSize(600, 300));
  // The title is compared with the form's own zoom, so this checks that the two agree and not a
  // fixed percentage.
  EXPECT_EQ(form->windowTitle(), QString("Preview (zoom: %1%)").arg(form->ZoomPercent()));
  QPointer<TImagePreviewForm> alive(form);
  QTest::keyClick(form, Qt::Key_Escape);
  // Closing only schedules the deletion, and no event loop is running here to carry it out, so the
  // event is delivered by hand. The QPointer turns null when the form is destroyed, which allows
  // the check without touching a dead pointer.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "closed and gone";
}

}  // namespace
