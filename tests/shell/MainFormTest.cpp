/*
 * Checks the program's main window from the text of its file dialogs up to a log-out. The filter
 * tests need no window, while the others build a TMainForm in a fixture and drive it directly. A
 * second fixture adds real document windows and shows the frame, so layout, focus, pointer and
 * keys can be tested. Much of the state is program-wide: options, hooks, mouse tool, colours and
 * hot keys are reached through global functions, so tests put back what they change. Many changes
 * show only after UpdateUserInterface or a turn of the event loop, which is why those calls stand
 * before the checks.
 */
#include "shell/MainForm.h"

#include "commands/CommandBarBinding.h"
#include "commands/Command.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <QKeyEvent>

#include <csignal>
#include <stdexcept>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/TempFiles.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/HotKeys.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarBand.h"
#include "controls/InterfaceColors.h"
#include "document/model/CaretAttributes.h"
#include "formats/SavingCommands.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/KeyRouting.h"
#include "platform/ui/SessionEnd.h"
#include "shell/SoundEvents.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "shell/StatusBar.h"
#include "platform/ui/MdiArea.h"
#include "shell/DocProjects.h"
#include "shell/Startup.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

// A filter is a row of label and pattern pairs joined by bars, so the five formats make ten
// fields. The order matters, because the position the user picks in this list is what
// SwapSaveExtension gets.
TEST(MainFormFilters, TheSaveAsFilterListsTheFiveSavableFormats) {
  const std::string filter = DocumentSaveFilter();
  EXPECT_EQ(filter,
            "Rich Text Format (*.rtf)|*.rtf|MS Word DOC (*.doc)|*.doc|MS Word DOCX (*.docx)|*.docx|"
            "Encrypted Document (*.cod)|*.cod|Plain Text (*.txt)|*.txt");
  // A bar at the end would leave an empty field after the last pattern.
  EXPECT_NE(filter.back(), '|');
  EXPECT_EQ(FileDialogSpec(2).filter, filter);

  const std::string open = DocumentOpenFilter();
  // These entries are looked up one by one, so the test fixes their wording but not their order.
  // The bar at the end of the first three shows that another entry follows.
  for (const char* entry : {"OpenDocument ODF (*.odt)|*.odt|", "Windows Write (*.wri)|*.wri|",
                            "All Document Types|*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt|",
                            "All Files (*.*)|*.*"}) {
    EXPECT_NE(open.find(entry), std::string::npos) << entry;
  }
  EXPECT_STREQ(FileDialogSpec(7).filter, "Corvanta Document Project (*.cdpr)|*.cdpr");
  EXPECT_STREQ(FileDialogSpec(4).title, "Save Document(s) As Zip...");
}

TEST(MainFormFilters, TheOpenPictureFilterListsEachPictureKindThenAllPictures) {
  EXPECT_STREQ(FileDialogSpec(1).title, "Open Picture");
  EXPECT_STREQ(FileDialogSpec(1).filter,
               "Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
               "JPEG images (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF images (*.gif)|*.gif|PNG images (*.png)|*.png|"
               "SVG images (*.svg)|*.svg|All Picture Types|*.bmp;*.emf;*.wmf;*.jpg;*.jpeg;*.gif;*.png;*.svg|"
               "All Files (*.*)|*.*");
}

// Positions count from 1, so document position 3 is DOCX in the save filter. Positions 0 and 6 lie
// outside the five formats and leave the name as it was. For pictures, 6 is PNG, and 8 is the
// entry for all picture types, which has no single extension to swap in, so report.rtf stays.
TEST(MainFormFilters, ChoosingATypeSwapsTheExtension) {
  struct TCase {
    TSaveDialogKind kind;
    int position;
    const char* expected;
  };
  const TCase cases[] = {
      {TSaveDialogKind::Document, 3, "report.docx"},
      // The positions count the savable formats only: 4 is the encrypted format, 5 plain text.
      {TSaveDialogKind::Document, 4, "report.cod"},
      {TSaveDialogKind::Document, 5, "report.txt"},
      {TSaveDialogKind::Document, 6, "report.rtf"},
      {TSaveDialogKind::Document, 0, "report.rtf"},
      {TSaveDialogKind::Picture, 6, "report.png"},
      {TSaveDialogKind::Picture, 8, "report.rtf"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SwapSaveExtension("report.rtf", c.kind, c.position), fs::path(c.expected)) << c.position;
  }
}

// Builds the frame on top of the shell fixture without showing it. The form is made anew for each
// test and destroyed by hand in TearDown, because it has to go before the base fixture takes its
// own things down.
class MainFormTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    // The program makes the command manager at start; the refresh pushes the command target on it.
    CreateCommandManager();
    // The manager and its binding have to be in place before the form is made, since the form's
    // refresh works on them.
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    form.reset();
    // Tests store lambdas here that refer to their own local variables, so the hooks are emptied
    // before another test could call them.
    MainFormHooks() = {};
    TShellFixture::TearDown();
  }

  // Writes a document, opens it through the dispatcher and returns the one that became active.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. The reference
  // holds only as long as the document stays open.
  TDoc& Open(const std::string& name) {
    const fs::path path = MakeDocument(name);
    EXPECT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
    return *ActiveDocument();
  }

  // Not the first run: no personalisation offer unless a test asks for it.
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                            // Starting from the current options changes just the
                                            // two values below. As a member initialiser this runs
                                            // before SetUp, so the form is made with these options
                                            // already in force.
                                            TGeneralOptions values = GeneralOptions();
                                            values.runCount = 1;
                                            // Bit 0x4 asks for the offer on a later run too, so a
                                            // run count of 1 alone would not rule it out.
                                            values.flags &= ~0x4u;
                                            return values;
                                          }()};
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, TheFrameHasAMenuBarAndTheBaseCaption) {
  EXPECT_EQ(MainForm(), form.get());
  EXPECT_EQ(form->Window()->windowTitle(), QStringLiteral("Corvanta Word Zozavadiz"));
  EXPECT_NE(form->MenuBar(), nullptr);
  EXPECT_NE(form->StatusBar(), nullptr);
  // The project's name in the caption is the file name without folder and extension, so
  // /p/Book.cdpr gives Book.
  EXPECT_EQ(MainCaption("/p/Book.cdpr"), "Corvanta Word Zozavadiz - [Project \"Book\"]");
}

TEST_F(MainFormTest, DocumentCaptionsCarryHowTheDocumentWasOpened) {
  TDoc& doc = Open("report.rtf");
  struct TCase {
    TDocFlag flag;
    const char16_t* caption;
  };
  // The flag is cleared at the end of each round, so each caption comes from one flag alone.
  for (const TCase& c : {TCase{TDocFlag::WorkingOnCopy, u"report.rtf (copy)"},
                         TCase{TDocFlag::OpenedReadOnly, u"report.rtf (read-only)"},
                         TCase{TDocFlag::RestoredFromSafeCopy, u"report.rtf (restored)"}}) {
    doc.Flags().Set(c.flag);
    EXPECT_EQ(DocumentCaption(doc), c.caption);
    doc.Flags().Clear(c.flag);
  }
  // With both flags set the caption has room for one remark, and the copy wins over read-only.
  doc.Flags().Set(TDocFlag::OpenedReadOnly);
  doc.Flags().Set(TDocFlag::WorkingOnCopy);
  EXPECT_EQ(DocumentCaption(doc), u"report.rtf (copy)") << "a copy first";
  doc.Flags().Clear(TDocFlag::OpenedReadOnly);
  doc.Flags().Clear(TDocFlag::WorkingOnCopy);
  EXPECT_EQ(DocumentCaption(doc), u"report.rtf");
}

// The clean-up goes with a close that really happens: the two refused closes skip it. A close
// because the drive is being removed skips it too, although the window does close. A queued
// installer changes neither result.
TEST_F(MainFormTest, TheCloseQueryGuardsTheProjectAndAlwaysCleansTheClipboard) {
  struct TCase {
    const char* what;
    bool projectWritable;
    bool installerQueued;
    bool driveLeaving;
    bool customizing;
    bool closes;
    bool cleanedUp;
  };
  const TCase cases[] = {
      {"a plain close", true, false, false, false, true, true},
      {"a project that cannot be written", false, false, false, false, false, false},
      {"an installer queued", true, true, false, false, true, true},
      {"the drive being removed", true, false, true, false, true, false},
      {"toolbars being customised", true, false, false, true, false, false},
  };
  // A project of one document.
  const fs::path member = MakeDocument("member.rtf");
  const fs::path project = folder / "Docs" / "Book.cdpr";
  // A project file holds one line per document, here a star, the full path and a line end. The
  // project stays open through all the cases, so the write hook has a project to answer for.
  testsupport::WriteTextFile(project, "*" + member.string() + "\r\n");
  ASSERT_TRUE(OpenDocumentProject(project));
  ASSERT_NE(OpenProject(), nullptr);
  for (const TCase& c : cases) {
    // Made anew in each round and set through the hook below, so a clean-up in one case cannot
    // count for the next.
    bool cleanedUp = false;
    MainFormHooks().writeOpenProject = [&] { return c.projectWritable; };
    MainFormHooks().cleanUpClipboard = [&] { cleanedUp = true; };
    CommandManager().SetToolbarCustomizing(c.customizing);
    if (c.installerQueued) QueuedProgram().kind = TQueuedProgramKind::Download;
    ProgramRunState().driveLeaving = c.driveLeaving;
    EXPECT_EQ(form->FormCloseQuery(), c.closes) << c.what;
    EXPECT_EQ(cleanedUp, c.cleanedUp) << c.what;
    // The queued program and the drive flag are program-wide, so they are reset before the next
    // case. The customising flag needs no reset here because each round sets it.
    QueuedProgram() = {};
    ProgramRunState().driveLeaving = false;
  }
  // The last case leaves customising on, so it is switched off here.
  CommandManager().SetToolbarCustomizing(false);
  DropOpenProject();
}

// Request 1 asks whether this program will take files and gets 1 as a yes. Requests 2 and 3 bring
// a path, which is queued together with the request's code. Requests 4 and 200 bring none, return
// 0 and leave the queue alone. The long path has 2005 characters, to show that its length survives
// the queue.
TEST_F(MainFormTest, SecondStartRequestsAreAnsweredAndPathsQueuedWhole) {
  const std::string longPath = "/" + std::string(2000, 'x') + ".rtf";
  EXPECT_EQ(form->HandleInstanceRequest(1, {}), 1);
  EXPECT_EQ(form->HandleInstanceRequest(2, "/a/first.rtf"), 0);
  EXPECT_EQ(form->HandleInstanceRequest(3, longPath), 0);
  EXPECT_EQ(form->HandleInstanceRequest(4, {}), 0);
  EXPECT_EQ(form->HandleInstanceRequest(200, {}), 0);
  // A reference, not a copy, so the size check after the print-mode requests sees the live queue.
  const std::deque<THandOver>& queue = form->IdleWork()->handOvers;
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].path, fs::path("/a/first.rtf"));
  EXPECT_EQ(queue[0].code, 2);
  EXPECT_EQ(queue[1].path.string().size(), longPath.size()) << "never cut";
  EXPECT_EQ(queue[1].code, 3);

  // In print mode nothing is taken.
  InitCommandLine({"/p", (folder / "x.rtf").string()});
  // Request 1 got 1 before the command line named a print job; now it gets 0, and the path after
  // it is not queued.
  EXPECT_EQ(form->HandleInstanceRequest(1, {}), 0);
  EXPECT_EQ(form->HandleInstanceRequest(2, "/a/second.rtf"), 0);
  EXPECT_EQ(queue.size(), 2u);
  // The command line is program-wide, so the print mode is taken off again.
  InitCommandLine({});
}

TEST_F(MainFormTest, ThePersonalisationOfferComesOnTheFirstRunOrWhenAsked) {
  struct TCase {
    int32_t runCount;
    uint32_t flags;
    bool offered;
  };
  // The first run offers with no flag set, the fifth only with bit 0x4. The last case has neither
  // and must ask nothing.
  for (const TCase& c : {TCase{0, 0, true}, TCase{5, 0x4, true}, TCase{5, 0, false}}) {
    GeneralOptions().runCount = c.runCount;
    GeneralOptions().flags = c.flags;
    platform::TScriptedPrompts script;
    script.PushChoice("No, I will do it later");
    // A second form beside the fixture's, made after the options are set, so that its start-up can
    // be followed from the beginning.
    TMainForm starting;
    EXPECT_TRUE(starting.IsStartingUp());
    starting.AfterStart();
    EXPECT_FALSE(starting.IsStartingUp());
    // The request bit is used up by the start in all three cases, so the offer does not come back
    // on the next run.
    EXPECT_EQ(GeneralOptions().flags & 0x4, 0u);
    if (!c.offered) {
      EXPECT_TRUE(script.Asked().empty());
      continue;
    }
    ASSERT_EQ(script.Asked().size(), 2u) << c.runCount;
    const platform::TPrompt& offer = script.Asked()[0];
    EXPECT_EQ(offer.choices, (std::vector<std::string>{"Yes, let's do it right now", "No, I will do it later"}));
    // A find from the back limited to position 0 can match only at the beginning, so this tests
    // how the text starts.
    EXPECT_EQ(offer.text.rfind("Thanks for installing Corvanta Word Zozavadiz.", 0), 0u);
    EXPECT_EQ(script.Asked()[1].text.rfind("You can always personalize Corvanta to your liking", 0), 0u);
    // The offer shows its own words on the Yes and No buttons through the shared captions. Left
    // there, they would turn up in later message boxes.
    EXPECT_NE(MessageButtonCaptions()[kButtonYes], "Yes, let's do it right now") << "captions put back";
  }
}

// With no guarded change under way the error is not tied to a document. The box carries the bare
// text of the exception, and the document stays open although it is modified.
TEST_F(MainFormTest, AnErrorOutsideAGuardedChangeOnlyShowsTheBox) {
  TDoc& doc = Open("a.rtf");
  doc.SetModified(true);
  form->RunCatching([] { throw std::runtime_error("Out of paper"); });
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::SystemMessage);
  EXPECT_EQ(prompts.Asked()[0].text, "Out of paper");
  EXPECT_EQ(DispatchedDocuments().size(), 1u);
}

// BeginGuardedChange marks the document as half changed, so RunCatching treats the error as damage
// to it. It shows the error, offers a Save As, and closes the document whatever the answer. The
// safe copy remains unless the Save As succeeded.
TEST_F(MainFormTest, AnErrorInAGuardedChangeClosesTheDocumentAfterARecoveryCopy) {
  struct TCase {
    const char* what;
    bool saveAs;          // the user takes the emergency Save As
    bool saveFails;       // ... into a folder that cannot be written
  };
  for (const TCase& c : {TCase{"declined", false, false}, TCase{"failed", true, true}, TCase{"saved", true, false}}) {
    TDoc& doc = Open(std::string("guarded-") + (c.saveAs ? "y" : "n") + (c.saveFails ? "f" : "s") + ".rtf");
    // Copied now, because the document is closed by the time the message is compared.
    const std::string path = doc.fileName.string();
    doc.SetModified(true);
    platform::TScriptedPrompts script;
    script.Push({0, false, {}});  // OK
    script.Push({c.saveAs ? 0 : 1, false, {}});  // Yes or No
    // The folder named missing is not created, so saving there fails. The other target lies in a
    // folder that exists.
    const fs::path target = c.saveFails ? folder / "missing" / "x.rtf" : folder / "Docs" / "emergency.rtf";
    // The answers are used in the order pushed. When the user declines, the file dialog does not
    // come and this answer is left over.
    script.Push({0, false, target.string()});
    doc.BeginGuardedChange();
    form->RunCatching([] { throw std::runtime_error("Broken table"); });

    ASSERT_GE(script.Asked().size(), 2u) << c.what;
    EXPECT_EQ(script.Asked()[0].text, "Broken table. Document \"" + path + "\" will be closed.") << c.what;
    EXPECT_NE(script.Asked()[1].text.find("Would you like to save this document under a different name?"),
              std::string::npos);
    if (c.saveAs) {
      ASSERT_GE(script.Asked().size(), 3u);
      EXPECT_EQ(script.Asked()[2].kind, platform::TPromptKind::SaveFile);
      // The name proposed in the file dialog begins with these words followed by the old file
      // name.
      EXPECT_EQ(fs::path(script.Asked()[2].value).filename().string().rfind("Emergency saving guarded-", 0), 0u)
          << script.Asked()[2].value;
    }
    const bool reported = std::any_of(script.Asked().begin(), script.Asked().end(), [](const platform::TPrompt& p) {
      return p.text.find("could not be saved under a different name") != std::string::npos;
    });
    EXPECT_EQ(reported, c.saveFails) << c.what;
    EXPECT_TRUE(DispatchedDocuments().empty()) << c.what;
    // The mark of the guarded change has to be gone as well, or the next error would be blamed on
    // a document that is closed.
    EXPECT_EQ(DocumentBeingChanged(), nullptr);
    EXPECT_FALSE(form->IsHandlingException());
    if (!c.saveAs || c.saveFails) {
      // The recovery copy is what the next start offers.
      EXPECT_TRUE(dispatcher->FindSafeCopies()) << c.what;
    } else {
      EXPECT_TRUE(fs::exists(target));
    }
    // Copies left behind would be found by FindSafeCopies in the next round and hide a missing
    // one.
    for (const fs::path& copy : dispatcher->SafeCopies()) fs::remove(copy);
  }
}

// The file has three paragraphs: 0 before the table, 1 in its only cell and 2 after it. Moving the
// caret from 1 to 0 must take the table bar away, which is bit 19 of the shown bars. Both settings
// of the second toolbar option are tried.
TEST_F(MainFormTest, TheRefreshShowsTheTableBarWhileTheCaretIsInATable) {
  const fs::path path = folder / "table.rtf";
  testsupport::WriteTextFile(path,
                             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Before\\par"
                             "\\trowd\\cellx2000\\pard\\intbl A\\cell\\row\\pard After\\par}");
  ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
  TDoc& doc = *ActiveDocument();
  for (const bool classic : {false, true}) {
    testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
    ViewOptions().toolbars = {1, static_cast<uint8_t>(classic ? 1 : 0), 0};
    // Setting the caret directly tells nobody, so the refresh has to be asked for by hand.
    doc.caret.paragraph = 1;
    UpdateUserInterface();
    EXPECT_TRUE(form->Refresh().ShownBars() & (1u << 19)) << classic;
    doc.caret.paragraph = 0;
    UpdateUserInterface();
    EXPECT_FALSE(form->Refresh().ShownBars() & (1u << 19)) << classic;
  }
}

// InvalidateUserInterface only notes that a refresh is wanted, and the idle pass does it once.
// Twenty calls therefore raise the count by 1, not by 20.
TEST_F(MainFormTest, InvalidationsRefreshOnceAtTheNextIdlePass) {
  form->AfterStart();
  // Lets the refreshes of the start run off first, so they are not counted after the number is
  // read.
  uitest::RunEventLoop(20);
  const int before = form->Refresh().RefreshCount();
  for (int i = 0; i < 20; ++i) InvalidateUserInterface();
  uitest::RunEventLoop(50);
  EXPECT_EQ(form->Refresh().RefreshCount(), before + 1);
}

}  // namespace

namespace {

// The frame with real document windows, shown on the offscreen screen.
class MainFormWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    // The factory is swapped before the base SetUp, so documents opened from then on get real
    // windows. TearDown goes the other way round: the form goes first, and the old factory returns
    // last.
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    MainFormTest::SetUp();
    form->Window()->setGeometry(0, 0, 900, 700);
    ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
    form->AfterStart();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    SetDocWindowFactory(previousFactory);
  }
  TDocWindowFactory previousFactory;
};

TEST_F(MainFormWindowTest, AnOpenedDocumentShowsItsFirstPageInTheArea) {
  const fs::path path = folder / "two.rtf";
  testsupport::WriteTextFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 First page.\\par\\page Second.\\par}");
  ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
  uitest::RunEventLoop(300);
  TDoc& doc = *ActiveDocument();
  // Background pagination is the idle work's; here it runs at once.
  doc.Layout().Paginate(doc, 0, 100);
  UpdateUserInterface();
  uitest::RunEventLoop(50);
  TDocForm& docForm = *DocFormOf(doc);
  ASSERT_EQ(form->MdiArea().Children().size(), 1u);
  EXPECT_TRUE(docForm.Widget()->isVisible());
  EXPECT_EQ(doc.Pages().size(), 2u);
  EXPECT_EQ(docForm.Widget()->windowTitle(), QStringLiteral("two.rtf"));
  // The status bar lies below the documents.
  EXPECT_TRUE(form->StatusBar()->isVisible());
  const QRect documents = form->MdiArea().Widget()->geometry();
  // QRect's bottom is the last row inside the rectangle, so adding 1 gives the row where the next
  // widget begins when there is no gap.
  EXPECT_EQ(documents.bottom() + 1, form->StatusBar()->geometry().top());
  EXPECT_EQ(form->StatusBar()->SectionText(0).toStdString(), "Page 1/2   Sec 1/1");
}

TEST_F(MainFormWindowTest, TheStatusBarShowsTheActiveDocumentsWritingTimeSpeedTypingModeAndSaveState) {
  InstallFileCommands();
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  ViewOptions().statusBarPanels |= (1u << ssInsertMode) | (1u << ssWritingTime) | (1u << ssWritingSpeed);
  TDoc& doc = Open("timed.rtf");
  TEditingTime& editing = EditingTimeOf(doc);
  // 3723999 ms is 1 hour, 2 minutes and 3.999 seconds, shown as 01:02:03 because the fraction is
  // dropped. The speed is 12410 * 60000 / 3723999 = 199.9, cut to 199. Working from the 3723 whole
  // seconds would give exactly 200, so the value also tells which time is used.
  editing.milliseconds = 3723999;
  editing.typedCharacters = 12410;
  UpdateUserInterface();
  const TStatusBar& bar = *form->StatusBar();
  EXPECT_EQ(bar.SectionText(ssWritingTime).toStdString(), "01:02:03");
  EXPECT_EQ(bar.SectionText(ssWritingSpeed).toStdString(), "199 chars/min");
  EXPECT_EQ(bar.SectionText(ssInsertMode).toStdString(), "Ins");
  EXPECT_FALSE(bar.State().saveEnabled) << "an unchanged document";

  EditCommandState().overwrite = true;
  doc.SetModified(true);
  UpdateUserInterface();
  EXPECT_EQ(bar.SectionText(ssInsertMode).toStdString(), "Ovr");
  EXPECT_TRUE(bar.State().overwriteMode);
  EXPECT_TRUE(bar.State().saveEnabled) << "a click on \"Modified\" saves";
  // The typing mode and the File command range are program-wide and would carry over into later
  // tests.
  EditCommandState().overwrite = false;
  doc.SetModified(false);
  SetCommandRange(TCommandRangeKind::File, nullptr);
}

TEST_F(MainFormWindowTest, TheToolBandShowsItsBarsAboveTheDocumentsAndMovingTheWindowClosesTheirExtensions) {
  UpdateUserInterface();
  uitest::RunEventLoop(50);
  TCommandBarBand& band = form->CommandBand();
  ASSERT_TRUE(band.isVisible());
  EXPECT_EQ(band.geometry().bottom() + 1, form->MdiArea().Widget()->geometry().top());
  EXPECT_TRUE(band.Bars[0]->isVisible());
  EXPECT_FALSE(band.Bars[7]->isVisible()) << "Custom 1 is off by default";
  TCommandBar& file = *band.Bars[0];
  form->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  // The pointer is put in the middle of the bar first, because an extension stays open while the
  // pointer rests there.
  QCursor::setPos(file.mapToGlobal(QPoint(file.width() / 2, file.height() / 2)));
  file.ShowExtension();
  uitest::RunEventLoop(50);
  ASSERT_TRUE(file.ExtensionShown()) << "the pointer rests on the bar";
  // Far enough that the bar leaves the pointer: resting on it again would reopen the extension.
  form->Window()->move(40, file.height() + 30);
  uitest::RunEventLoop(50);
  EXPECT_FALSE(file.ExtensionShown());
}

// Value 2 in the first toolbar option hides the band by itself. It then lies over the documents
// instead of taking room from them. It comes when the pointer touches the top edge, and it goes
// only at some distance: 5 pixels below it stays, 40 pixels below it is gone.
TEST_F(MainFormWindowTest, AnAutoHiddenBandComesWithThePointerAtTheTopAndGoesWhenItLeaves) {
  TViewOptions& view = ViewOptions();
  const std::array<uint8_t, 3> saved = view.toolbars;
  view.toolbars[0] = 2;
  form->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  const QWidget* client = form->Window()->centralWidget();
  TCommandBarBand& band = form->CommandBand();
  // The idle pass compares where the pointer is with the band's visibility.
  const auto pointAt = [&](QPoint p) {
    QCursor::setPos(client->mapToGlobal(p));
    // The idle pass is called directly, so the result does not depend on when the event loop would
    // get to it.
    form->RefreshUserInterfaceIfRequested();
  };
  ASSERT_TRUE(form->IsToolBandAutoHidden());
  // The pointer starts well below the band, otherwise the first refresh could find it at the top
  // and show the band.
  QCursor::setPos(client->mapToGlobal(QPoint(450, 400)));
  UpdateUserInterface();
  EXPECT_FALSE(band.isVisible());
  EXPECT_EQ(form->MdiArea().Widget()->geometry().top(), 0) << "an auto-hidden band takes no room";

  pointAt({450, 0});
  ASSERT_TRUE(band.isVisible());
  EXPECT_EQ(band.geometry().top(), 0);
  EXPECT_EQ(band.height(), band.Thickness());
  pointAt({450, band.height() + 5});
  EXPECT_TRUE(band.isVisible()) << "within 10 pixels of the band";
  pointAt({450, band.height() + 40});
  EXPECT_FALSE(band.isVisible());

  // Shown for good, the band takes its room above the documents again.
  view.toolbars = saved;
  UpdateUserInterface();
  EXPECT_FALSE(form->IsToolBandAutoHidden());
  EXPECT_TRUE(band.isVisible());
  EXPECT_EQ(band.geometry().bottom() + 1, form->MdiArea().Widget()->geometry().top());
}

TEST_F(MainFormWindowTest, TheDocumentWindowsAskTheShellForHintsStatusMessagesAndTheMouseMode) {
  TDocFormHooks& hooks = DocFormHooks();
  // The browse buttons' hints carry the command's first key.
  ASSERT_TRUE(hooks.commandHint);
  const std::u16string saveHint = hooks.commandHint(180);
  EXPECT_NE(saveHint.find(u"Ctrl+S"), std::u16string::npos) << QString::fromStdU16String(saveHint).toStdString();

  // A quiet load keeps the message that showed before it.
  TStatusBar& bar = *form->StatusBar();
  bar.SetMessage(TStatusMessageKind::Plain, "Counting words");
  ASSERT_TRUE(hooks.saveStatusMessage && hooks.restoreStatusMessage);
  hooks.saveStatusMessage();
  bar.SetMessage(TStatusMessageKind::Progress, "Loading");
  // Both the text and the kind come back. With the text alone, the old message would still count
  // as progress.
  hooks.restoreStatusMessage();
  EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::Plain);
  EXPECT_EQ(bar.MessageText(), QStringLiteral("Counting words"));

  ASSERT_TRUE(hooks.mouseModeIsSpecial);
  for (const TMouseMode mode : {TMouseMode::FormatBrush, TMouseMode::Highlighter, TMouseMode::FontColor}) {
    MouseTool().mode = mode;
    EXPECT_TRUE(hooks.mouseModeIsSpecial()) << static_cast<int>(mode);
  }
  // The mouse tool is program-wide, so going back to normal is both the last case and the
  // clean-up.
  MouseTool().mode = TMouseMode::Normal;
  EXPECT_FALSE(hooks.mouseModeIsSpecial());
}

TEST_F(MainFormWindowTest, TheFileIconIsMadeAnewAfterASaveUnderANewNameAndWhenTheColoursChange) {
  TDoc& doc = Open("icon.rtf");
  uitest::RunEventLoop(50);
  QWidget& window = *DocFormOf(doc)->Widget();
  // The cache key of a QIcon changes when its contents are replaced, so a different key proves a
  // new icon without comparing pixels.
  const qint64 first = window.windowIcon().cacheKey();

  ASSERT_EQ(SaveAs(doc, folder / "Docs" / "renamed.txt", false), TSaveResult::Saved);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("renamed.txt"));
  const qint64 afterSave = window.windowIcon().cacheKey();
  EXPECT_NE(afterSave, first);

  const TInterfaceColors saved = InterfaceColors();
  TInterfaceColors dark = saved;
  dark.barBackground = 0x202020;
  SetInterfaceColors(dark);
  // No event loop runs between the colour change and this check, so the icon has to be made within
  // SetInterfaceColors.
  EXPECT_NE(window.windowIcon().cacheKey(), afterSave);
  SetInterfaceColors(saved);
}

// Takes the place of the program's event player for as long as it lives and notes what it is asked
// to play. The constructor keeps the player that was there and the destructor puts it back, so
// several must be destroyed in the reverse order of their making.
class TRecordingPlayer final : public TEventPlayer {
 public:
  TRecordingPlayer() : m_previous(SetEventPlayer(this)) {}
  ~TRecordingPlayer() override { SetEventPlayer(m_previous); }
  // A copy would put the earlier player back a second time when destroyed, so copying is ruled
  // out.
  TRecordingPlayer(const TRecordingPlayer&) = delete;
  TRecordingPlayer& operator=(const TRecordingPlayer&) = delete;
  bool PlayEvent(int32_t eventId) override {
    played.push_back(eventId);
    return true;
  }
  void SetRepeatGuard(int32_t eventId) override { guarded.push_back(eventId); }
  // Event 12100 has a sound only while keySoundA is set. Other events count as having one, so the
  // fallback to 12000 can be tested.
  bool HasEventSound(int32_t eventId) const override { return eventId != 12100 || keySoundA; }
  bool IsTypingSoundEnabled() const override { return typingSounds; }

  std::vector<int32_t> played, guarded;
  bool typingSounds = true;
  bool keySoundA = true;

 private:
  TEventPlayer* m_previous;
};

TEST_F(MainFormWindowTest, TypingPlaysTheKeySoundsTheSoundsOptionsAllow) {
  struct TCase {
    const char* what;
    bool typingSounds;
    bool keySoundA;
    std::vector<int32_t> played;
  };
  // The letter a has its own event, 12100. When that has no sound the general key event 12000 is
  // played instead, and with typing sounds off nothing is.
  const TCase cases[] = {
      {"typing sounds on", true, true, {12100}},
      {"no sound of its own for the key", true, false, {12000}},
      {"typing sounds off", false, true, {}},
  };
  TDoc& doc = Open("sounds.rtf");
  uitest::RunEventLoop(50);
  TDocForm& docForm = *DocFormOf(doc);
  for (const TCase& c : cases) {
    // Made after the document is open and anew for each case, so the list holds just the sounds of
    // the one key typed below.
    TRecordingPlayer player;
    player.typingSounds = c.typingSounds;
    player.keySoundA = c.keySoundA;
    docForm.TypeChar(U'a');
    EXPECT_EQ(player.played, c.played) << c.what;
  }
  // The repeat guard of a held key goes to the player.
  TRecordingPlayer player;
  ASSERT_TRUE(DocFormHooks().setRepeatEvent);
  DocFormHooks().setRepeatEvent(12100);
  EXPECT_EQ(player.guarded, std::vector<int32_t>{12100});
}

// Records the keys a widget gets.
class TKeyRecorder final : public QObject {
 public:
  std::vector<int> pressed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) pressed.push_back(static_cast<QKeyEvent*>(event)->key());
    // The base filter returns false, so the recorded key still reaches the widget.
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(MainFormWindowTest, KeysOfTheWholeProgramAreRegisteredAtStartAndEscCancels) {
  // The end of start-up registers the first key of Show next misspelling: nobody else gets it.
  constexpr uint32_t kCtrlShiftF11 = 0x007A05;
  HotKeyManager().SetCommandKeys(THotKeyManager::kGlobalShowNextMisspelling, {kCtrlShiftF11});
  // SetUp already ran this, but before the key was assigned, so it runs again to register it.
  form->AfterStart();
  // A key combination can be registered once, so a refusal under another id proves that the
  // program holds it.
  EXPECT_FALSE(platform::ui::RegisterSystemHotKey(99999, HotKeyModifiers(kCtrlShiftF11), HotKeyVirtualKey(kCtrlShiftF11)));
  HotKeyManager().RemoveCommandKeys(THotKeyManager::kGlobalShowNextMisspelling);
  ASSERT_TRUE(HotKeyHooks().isFullScreen);
  EXPECT_FALSE(HotKeyHooks().isFullScreen());

  // The window serves the registered keys: Esc during a gesture ends it.
  platform::ui::TSystemHotKeyHandler handler = platform::ui::SetSystemHotKeyHandler(nullptr);
  // The handler can be read only by replacing it, so the one just taken out is put straight back
  // and a copy is kept to call.
  platform::ui::SetSystemHotKeyHandler(handler);
  ASSERT_TRUE(handler);
  TDoc& doc = Open("gesture.rtf");
  uitest::RunEventLoop(50);
  QWidget* docWindow = DocFormOf(doc)->Widget();
  // Holding the mouse capture stands for a gesture under way, and the Esc handler has to release
  // it.
  platform::ui::SetCapture(docWindow);
  HotKeyManager().RegisterEscapeHotKey();
  handler(THotKeyManager::kEscapeHotKeyId);
  EXPECT_EQ(platform::ui::CaptureHolder(), nullptr);
  // Esc (virtual key 0x1B) is free again for the program's own windows.
  EXPECT_TRUE(platform::ui::RegisterSystemHotKey(99998, 0, 0x1B));
  platform::ui::UnregisterSystemHotKey(99998);

  // Without a gesture the key goes on to the focused window.
  TKeyRecorder recorder;
  docWindow->setFocus();
  // Without a focused widget the key goes to the main window, so the recorder listens there
  // instead.
  QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : form->Window();
  focused->installEventFilter(&recorder);
  handler(THotKeyManager::kEscapeHotKeyId);
  // The key may be posted rather than delivered at once, so the event loop runs before the
  // recorder is taken off.
  uitest::RunEventLoop(20);
  focused->removeEventFilter(&recorder);
  EXPECT_EQ(recorder.pressed, std::vector<int>{Qt::Key_Escape});
}

// SIGTERM is how a session end reaches the program here. Typing one character makes the document
// modified, so there is something to ask about, and Cancel has to keep the window, the document
// and the program.
TEST_F(MainFormWindowTest, ALogOutAsksAboutAModifiedDocumentLikeClosingTheWindow) {
  TDoc& doc = Open("unsaved.rtf");
  uitest::RunEventLoop(50);
  DocFormOf(doc)->TypeChar(U'x');
  ASSERT_TRUE(doc.IsModified());
  // Without this the signal would keep its default action and end the test program.
  platform::ui::WatchForSessionEnd();
  // The user keeps working: nothing closes and the program goes on.
  prompts.PushChoice("Cancel");
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // raise only delivers the signal. The question is asked when the event loop gets to it, so it
  // has to run before the prompts are counted.
  uitest::RunEventLoop(100);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_FALSE(platform::ui::IsApplicationTerminating());
  EXPECT_TRUE(form->Window()->isVisible());
  EXPECT_EQ(ActiveDocument(), &doc);
}

}  // namespace
