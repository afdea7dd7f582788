/*
 * Checks the message box functions and the dialog form behind them, mostly without opening a
 * window: scripted prompts supply the answers and record what was asked, while a recording shell
 * notes sounds and refreshes. An optional message first looks for a remembered answer under its id
 * and may store a new one after the user ticks the box. Much of the state is global, so the
 * fixture resets it before each of its tests and empties the queue afterwards. Later tests cover
 * the stored form of the answers, placeholder formatting and the choice of system sound.
 */
#include "base/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/MessageDlgForm.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "platform/RegistryFile.h"
#include "platform/SystemBeep.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

// Stands in for the application: it keeps event ids in order, counts refresh requests, and lets a
// test pretend that the program is shutting down.
class TRecordingShell : public TNullShellServices {
 public:
  std::vector<int> events;
  bool terminating = false;
  int refreshes = 0;
  void FireEvent(int eventId) override { events.push_back(eventId); }
  bool IsTerminating() const override { return terminating; }
  void InvalidateUserInterface() override { ++refreshes; }
};

// Every test starts with no remembered answers, no queue and the example screen.
class MessageBox : public testing::Test {
 protected:
  TRecordingShell shell;
  platform::TScriptedPrompts prompts;

  void SetUp() override {
    // Zero means that no answer is remembered. These settings are global, so a value left by one
    // test would change which boxes the next one shows.
    OptionalMessageAnswers().fill(0);
    MessageDlgInfo() = TMessageDlgInfo{};
    MessageBoxesSuppressed = false;
    ForceNextOptionalMessage = false;
    WideMessageButtons = false;
    // With 96 dpi and a 13-pixel font the design sizes apply unscaled, so the metrics test can
    // compare plain numbers such as 83 by 23.
    ScreenDpi = 96;
    UIFontHeight = 13;
    ScreenWidth = 1920;
    // The shell is a member of the fixture, so this pointer has to be cleared in TearDown before
    // the object is destroyed.
    SetShellServices(&shell);
  }
  void TearDown() override {
    // Each call shows one box and returns true until the queue is empty. The queue outlives the
    // test, so leftovers would otherwise appear in the next one.
    while (ShowQueuedMessageBox()) {
    }
    SetShellServices(nullptr);
    InitScreenMeasures();
  }

  // Builds the settings for a form created directly; with the default id the box is an ordinary
  // message without a tick box.
  static TMessageDlgInfo Info(uint16_t buttons, TMessageKind kind = TMessageKind::Confirmation,
                              uint8_t optMsgId = kNoOptionalMessage) {
    TMessageDlgInfo info;
    info.Text = "Is this the question?";
    info.Kind = kind;
    info.Buttons = buttons;
    info.OptMsgId = optMsgId;
    return info;
  }
};

}  // namespace

// Escape answers Cancel when that button is there, otherwise No, and OK for the remaining sets
// tried here, even for Abort, Retry and Ignore, which has no OK button.
TEST_F(MessageBox, EscapeGivesTheEscButtonsResult) {
  const struct {
    uint16_t buttons;
    int result;
  } cases[] = {
      {kMbYes | kMbNo, kResultNo},          {kMbOk, kResultOk},
      {kMbYes | kMbNo | kMbCancel, kResultCancel}, {kMbOk | kMbCancel, kResultCancel},
      {kMbAbort | kMbRetry | kMbIgnore, kResultOk},  // closed without a Cancel or No button
  };
  for (const auto& c : cases) {
    prompts.PushEscape();
    EXPECT_EQ(ShowMessageBox("Question?", TMessageKind::Confirmation, c.buttons), c.result) << c.buttons;
  }
  prompts.PushChoice("Yes to All");
  EXPECT_EQ(ShowMessageBox("Replace?", TMessageKind::Confirmation, kMbYes | kMbNo | kMbYesToAll | kMbNoToAll),
            kResultYesToAll);
  // The choices appear in the dialog's own order, not in the order in which the flags were
  // combined.
  EXPECT_EQ(prompts.Asked().back().choices, (std::vector<std::string>{"Yes", "No", "No to All", "Yes to All"}));
  // Five boxes from the table plus the Replace question make six, and each must cause one sound
  // event and one refresh.
  EXPECT_EQ(shell.events, std::vector<int>(6, 1003));
  EXPECT_EQ(shell.refreshes, 6);
}

// Yes or OK becomes the default, Retry stands in when neither is present, and No with Ignore gets
// none. For Escape, Cancel is preferred to No. The value -1 means that no button has the role.
TEST_F(MessageBox, DefaultAndEscButtons) {
  const struct {
    uint16_t buttons;
    int defaultButton;
    int escButton;
  } cases[] = {
      {kMbYes | kMbNo, kButtonYes, kButtonNo},
      {kMbNo | kMbIgnore, -1, kButtonNo},
      {kMbAbort | kMbRetry | kMbIgnore, kButtonRetry, -1},
      {kMbOk | kMbCancel, kButtonOk, kButtonCancel},
      {kMbYes | kMbNo | kMbCancel, kButtonYes, kButtonCancel},
  };
  for (const auto& c : cases) {
    TMessageDlgInfo info = Info(c.buttons);
    TMessageDlgForm form(info);
    EXPECT_EQ(form.DefaultButtonNumber(), c.defaultButton) << c.buttons;
    EXPECT_EQ(form.EscButtonNumber(), c.escButton) << c.buttons;
    for (int number = 0; number < kMessageButtonCount; ++number) {
      // Button returns null for numbers not in the set. With a default of -1 the comparison is
      // false for each button, so none may be marked.
      if (QPushButton* button = form.Button(number)) {
        EXPECT_EQ(button->isDefault(), number == c.defaultButton);
      }
    }
  }
  // A caller's default, last button and caption hold for one box.
  TMessageDlgInfo info = Info(kMbYes | kMbNo | kMbCancel);
  info.DefaultButton = kButtonNo;
  info.LastButton = kButtonYes;
  info.Caption = "Import Styles";
  TMessageDlgForm form(info);
  EXPECT_EQ(form.DefaultButtonNumber(), kButtonNo);
  // Yes moves to the end because it was named as the last button; the others keep their usual
  // order.
  EXPECT_EQ(form.Prompt().choices, (std::vector<std::string>{"No", "Cancel", "Yes"}));
  EXPECT_EQ(form.windowTitle(), "Import Styles");
  // Building the form resets these fields in the caller's structure, so the special default, order
  // and caption cannot carry over to the next box.
  EXPECT_EQ(info.DefaultButton, -1);
  EXPECT_EQ(info.LastButton, -1);
  EXPECT_TRUE(info.Caption.empty());
}

TEST_F(MessageBox, RememberedAnswersAreGivenWithoutDialogOrSound) {
  // The second argument ticks the option in the scripted answer.
  prompts.PushChoice("No", true);
  EXPECT_EQ(ShowOptionalMessage("Continue from the other end?", TMessageKind::Confirmation, 14), kResultNo);
  // A stored answer is 0x80 plus the button number. The added bit keeps button number 0 distinct
  // from the 0 that means nothing is remembered.
  EXPECT_EQ(OptionalMessageAnswers()[14], 0x80 + kButtonNo);
  EXPECT_EQ(prompts.Asked().back().option, "Do not a&sk again");
  shell.events.clear();
  // Two passes show that using a remembered answer does not consume it. No answers are scripted,
  // and the count of prompts stays at one.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ShowOptionalMessage("Continue from the other end?", TMessageKind::Confirmation, 14), kResultNo);
  }
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(shell.events.empty());
  // The id must be reset even when no dialog appeared, or the next ordinary message would be taken
  // for optional message 14.
  EXPECT_EQ(MessageDlgInfo().OptMsgId, kNoOptionalMessage);

  // Forced: shown as an ordinary message, once.
  ForceNextOptionalMessage = true;
  prompts.PushChoice("Yes");
  EXPECT_EQ(ShowOptionalMessage("Continue from the other end?", TMessageKind::Confirmation, 14), kResultYes);
  // A forced message offers no tick box, so its Yes cannot replace the stored No.
  EXPECT_TRUE(prompts.Asked().back().option.empty());
  EXPECT_FALSE(ForceNextOptionalMessage);
}

// The option is ticked in each case, yet 0 must remain stored for Escape, for Cancel and for Yes
// to the desktop prompt. A No to that same prompt is stored.
TEST_F(MessageBox, EscapeCancelAndTheDesktopPromptsYesAreNeverRecorded) {
  prompts.PushEscape(true);
  EXPECT_EQ(ShowOptionalMessage("Make a copy?", TMessageKind::Confirmation, 0), kResultNo);
  prompts.PushChoice("Cancel", true);
  EXPECT_EQ(ShowOptionalMessage("Save?", TMessageKind::Confirmation, 3), kResultCancel);
  prompts.PushChoice("Yes", true);
  EXPECT_EQ(ShowOptionalMessage("Opening x.exe", TMessageKind::Warning, kOptMsgOpenThroughDesktop), kResultYes);
  EXPECT_EQ(OptionalMessageAnswers()[0], 0);
  EXPECT_EQ(OptionalMessageAnswers()[3], 0);
  EXPECT_EQ(OptionalMessageAnswers()[kOptMsgOpenThroughDesktop], 0);
  prompts.PushChoice("No", true);
  ShowOptionalMessage("Opening x.exe", TMessageKind::Warning, kOptMsgOpenThroughDesktop);
  EXPECT_EQ(OptionalMessageAnswers()[kOptMsgOpenThroughDesktop], 0x80 + kButtonNo);
}

TEST_F(MessageBox, OkAloneOptionalMessageHasNoExplanationAndTellsHowToUndo) {
  TMessageDlgInfo info = Info(kMbOk, TMessageKind::Information, 21);
  TMessageDlgForm form(info);
  ASSERT_TRUE(form.DontAskBox());
  EXPECT_EQ(form.DontAskBox()->text(), "Do not &show this message again");
  EXPECT_EQ(form.Viewer(), nullptr);

  prompts.PushChoice("OK", true);
  EXPECT_EQ(ShowOptionalMessage("Hyphenation does not support it.", TMessageKind::Information, 21), kResultOk);
  EXPECT_EQ(OptionalMessageAnswers()[21], 0x80 + kButtonOk);
  // One call leads to two prompts: the message itself, then a note saying that it has been
  // disabled. The repeated call below adds neither.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  // 43 is the length of the expected first sentence; the rest of the note is left unchecked.
  EXPECT_EQ(prompts.Asked()[1].text.substr(0, 43), "You have just disabled an optional message.");
  ShowOptionalMessage("Hyphenation does not support it.", TMessageKind::Information, 21);
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(MessageBox, SuppressedBoxesAnswerCancelAndQueueNothing) {
  MessageBoxesSuppressed = true;
  // The result is Cancel even though OK is the only button, so a caller can get an answer that it
  // did not offer.
  EXPECT_EQ(ShowMessageBox("x", TMessageKind::Error, kMbOk), kResultCancel);
  QueueMessageBox("x", TMessageKind::Error, kMbOk, -1);
  EXPECT_EQ(QueuedMessageBoxCount(), 0u);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_TRUE(shell.events.empty());
}

TEST_F(MessageBox, QueuedBoxesAreShownOnePerIdlePass) {
  // An id of -1 queues an ordinary message with the buttons given here.
  QueueMessageBox("first", TMessageKind::Warning, kMbOk, -1);
  QueueMessageBox("second", TMessageKind::Confirmation, 0, 14);  // buttons come from the table
  EXPECT_EQ(QueuedMessageBoxCount(), 2u);
  EXPECT_TRUE(ShowQueuedMessageBox());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "first");
  EXPECT_TRUE(ShowQueuedMessageBox());
  // The box was queued with a button set of 0, so Yes and No show that the set was looked up by id
  // 14. The option text shows that it is still treated as an optional message.
  EXPECT_EQ(prompts.Asked()[1].choices, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_FALSE(prompts.Asked()[1].option.empty());
  EXPECT_FALSE(ShowQueuedMessageBox());
}

TEST_F(MessageBox, PlainKindTextAndFallback) {
  // ShowMessageBox takes its caption from the shared settings, so it has to be set there before
  // the call.
  MessageDlgInfo().Caption = "Document Statistics";
  prompts.PushChoice("OK");
  ShowMessageBox("Pages: 3 & more\r-", TMessageKind::Plain, kMbOk);
  EXPECT_EQ(prompts.Asked()[0].caption, "Document Statistics");
  // The carriage return becomes a line feed, while the ampersand stays single and is not treated
  // as an access key mark.
  EXPECT_EQ(prompts.Asked()[0].text, "Pages: 3 & more\n-");
  EXPECT_TRUE(shell.events.empty());
  TMessageDlgInfo info = Info(kMbOk, TMessageKind::Plain);
  info.Text = "-";
  TMessageDlgForm plain(info);
  EXPECT_EQ(plain.IconLabel(), nullptr);
  EXPECT_EQ(plain.TextLabel()->text(), "-");

  // While the application ends no dialog can be built: the minimal box, result Cancel.
  shell.terminating = true;
  // Cancel comes back although only Yes and No were requested, so callers must handle it during
  // shutdown.
  EXPECT_EQ(ShowMessageBox("Cannot save.", TMessageKind::Error, kMbYes | kMbNo), kResultCancel);
  EXPECT_EQ(prompts.Asked().back().kind, platform::TPromptKind::SystemMessage);
  EXPECT_EQ(prompts.Asked().back().text, "Cannot save.");
}

TEST_F(MessageBox, DialogHasTheDesignMetrics) {
  TMessageDlgInfo info = Info(kMbYes | kMbNo | kMbCancel, TMessageKind::Confirmation);
  // The text is 80 x, a space and 300 y. The long run is wider than 450 pixels at any ordinary
  // glyph width, so the label has to break inside a word to keep its limit.
  info.Text = std::string(400, 'w').replace(0, 400, std::string(80, 'x') + " " + std::string(300, 'y'));
  for (int i = 0; i < 40; ++i) info.Text += " word";
  TMessageDlgForm form(info);
  // The icon size is read from the form, so the expected positions below follow whatever size the
  // icon has.
  const int iconSize = form.IconLabel()->width();
  EXPECT_EQ(form.IconLabel()->geometry().topLeft(), QPoint(15, 13));
  EXPECT_EQ(form.TextLabel()->x(), 15 + iconSize + 15);
  EXPECT_EQ(form.TextLabel()->y(), 13);
  EXPECT_LE(form.TextLabel()->width(), 450);
  EXPECT_GT(form.TextLabel()->width(), 300);
  const QRect yes = form.Button(kButtonYes)->geometry();
  const QRect no = form.Button(kButtonNo)->geometry();
  const QRect cancel = form.Button(kButtonCancel)->geometry();
  EXPECT_EQ(yes.size(), QSize(83, 23));
  // Qt's right() is the last pixel inside the rectangle, hence the extra 1. A button at 0 with
  // width 83 has right() 82, and a neighbour at 89 leaves 89 - 82 - 1 = 6.
  EXPECT_EQ(no.left() - yes.right() - 1, 6);
  EXPECT_EQ(cancel.left() - no.right() - 1, 6);
  EXPECT_EQ(yes.top(), 13 + std::max(form.TextLabel()->height(), iconSize) + 13);
  EXPECT_EQ(form.height(), yes.bottom() + 1 + 13);
  // Three buttons and two gaps take 3 * 83 + 2 * 6 = 261 pixels; half of the remaining width lies
  // to the left.
  EXPECT_EQ(yes.left(), (form.width() - (3 * 83 + 2 * 6)) / 2);  // centred
  EXPECT_EQ(form.width(), 2 * 15 + (form.TextLabel()->x() - 15) + form.TextLabel()->width());

  // At a 16-pixel interface font every design size grows by 16/13; wide buttons are twice as wide.
  UIFontHeight = 16;
  WideMessageButtons = true;
  TMessageDlgInfo scaled = Info(kMbOk, TMessageKind::Plain);
  TMessageDlgForm big(scaled);
  // 166 is twice the normal 83. Scaled by 16/13 the button becomes 204 by 28 pixels, and the left
  // margin of 15 becomes 18.
  EXPECT_EQ(big.Button(kButtonOk)->size(), QSize(MulDiv(166, 16, 13), MulDiv(23, 16, 13)));
  EXPECT_EQ(big.TextLabel()->x(), MulDiv(15, 16, 13));

  // The explanation appears below the row when the box is ticked, and goes again.
  UIFontHeight = 13;
  WideMessageButtons = false;
  // A stand-in viewer that keeps the rich text as it comes, 40 pixels tall.
  const TRichTextViewerFactory previous =
      SetRichTextViewerFactory([](QWidget* parent, const std::u16string& text, int width) -> QWidget* {
        // The label gets the dialog as its parent, so Qt deletes it together with the form.
        auto* viewer = new QLabel(QString::fromStdU16String(text), parent);
        viewer->resize(width, 40);
        return viewer;
      });
  TMessageDlgInfo optional = Info(kMbYes | kMbNo, TMessageKind::Confirmation, 10);
  TMessageDlgForm withBox(optional);
  SetRichTextViewerFactory(previous);
  const int closedHeight = withBox.height();
  ASSERT_TRUE(withBox.Viewer());
  EXPECT_TRUE(withBox.Viewer()->isHidden());
  EXPECT_NE(static_cast<QLabel*>(withBox.Viewer())->text().indexOf("(^bYes^d or ^bNo^d)"), -1);
  // Even while hidden the viewer is already placed just below the closed dialog, so ticking the
  // box only has to show it and enlarge the form.
  EXPECT_EQ(withBox.Viewer()->geometry(), QRect(9, closedHeight, withBox.width() - 15 - 4, 40));
  EXPECT_EQ(withBox.DontAskBox()->x(), 7);
  EXPECT_EQ(withBox.DontAskBox()->geometry().bottom(), withBox.Button(kButtonYes)->geometry().bottom());
  // The button row moves right when needed, so that the tick box and a margin of 15 on both sides
  // fit before it.
  EXPECT_GE(withBox.Button(kButtonYes)->x(), withBox.DontAskBox()->width() + 2 * 15);
  withBox.DontAskBox()->setChecked(true);
  EXPECT_FALSE(withBox.Viewer()->isHidden());
  EXPECT_EQ(withBox.Viewer()->y(), closedHeight);
  // The open dialog ends 8 pixels below the viewer: closedHeight + 40 + 8, or 48 pixels more than
  // before.
  EXPECT_EQ(withBox.height(), withBox.Viewer()->geometry().bottom() + 1 + 8);
  withBox.DontAskBox()->setChecked(false);
  EXPECT_EQ(withBox.height(), closedHeight);
}

TEST_F(MessageBox, TheRealDialogRecordsWhatTheUserClicked) {
  platform::SetPromptHandler(nullptr);  // no script: the dialog itself runs
  // The timer is set before the call because ShowOptionalMessage blocks in the dialog's own event
  // loop, and that loop then runs this function.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    // The tick has to come before the click, since the click ends the dialog and its state is read
    // then.
    form->DontAskBox()->setChecked(true);
    form->Button(kButtonNo)->click();
  });
  EXPECT_EQ(ShowOptionalMessage("Add the address?", TMessageKind::Confirmation, 9), kResultNo);
  EXPECT_EQ(OptionalMessageAnswers()[9], 0x80 + kButtonNo);
  // The script is put back before TearDown runs, because a box still in the queue would otherwise
  // open a real dialog and wait for a user.
  platform::SetPromptHandler(&prompts);
}

TEST(OptionalMessages, PersistentFormRoundTrips) {
  OptionalMessageAnswers().fill(0);
  // The bytes are pairs of message id and answer. Going from the end, 14 first gets 0x80 and later
  // 0x81 from the first pair, which therefore stands.
  DecodeOptionalMessageAnswers({14, 0x81, 50, 0x80, 21, 0x82, 11, 0x80, 14, 0x80});
  EXPECT_EQ(OptionalMessageAnswers()[14], 0x81);  // read from the end: the first pair wins
  EXPECT_EQ(OptionalMessageAnswers()[21], 0x82);
  EXPECT_EQ(OptionalMessageAnswers()[11], 0);  // Yes for the desktop prompt is not taken
  // Encoding lists the remembered answers in ascending id order. The pair for 50 does not come
  // back, nor does the refused one for 11.
  EXPECT_EQ(EncodeOptionalMessageAnswers(), (std::vector<uint8_t>{14, 0x81, 21, 0x82}));
  DecodeOptionalMessageAnswers({14, 0x81, 21});  // odd: ignored
  // The empty result shows that a list of odd length also clears the answers held before; it does
  // not leave them as they were.
  EXPECT_EQ(EncodeOptionalMessageAnswers(), std::vector<uint8_t>{});
  EXPECT_EQ(OptionalMessages[5].buttons, kMbNo | kMbIgnore);
  EXPECT_EQ(OptionalMessages[8].buttons, 0);
  EXPECT_EQ(std::string(OptionalMessages[43].text), "The \"%s\" command is currently unavailable because %s.");
  // One argument serves both the plain and the indexed placeholder, and a doubled percent sign
  // becomes a single one.
  EXPECT_EQ(FormatOneArgument("File \"%s\" and \"%0:s\" at 100%%", "a.rtf"), "File \"a.rtf\" and \"a.rtf\" at 100%");
}

// Several arguments fill the placeholders in turn; an index jumps, and the next plain one follows
// it. An argument is put in as it stands, even when it looks like a placeholder itself.
TEST(OptionalMessages, SeveralArgumentsFillThePlaceholdersInTurn) {
  EXPECT_EQ(FormatArguments("\"%s\" as \"%s\".\rPress \"Yes\" for \"%1:s\".", {"a.rtf", "TXT"}),
            "\"a.rtf\" as \"TXT\".\rPress \"Yes\" for \"TXT\".");
  // The index 0 repeats "one" and moves the position, so the next plain placeholder takes argument
  // 1, "two".
  EXPECT_EQ(FormatArguments("%s then %0:s then %s", {"one", "two"}), "one then one then two");
  // The inserted "100%s.rtf" is not scanned again; otherwise its own placeholder would use up the
  // following path.
  EXPECT_EQ(FormatArguments("%s:\r%s\r%s at 100%%", {"100%s.rtf", "/opt/", "/opt/qel"}),
            "100%s.rtf:\r/opt/\r/opt/qel at 100%");
  EXPECT_EQ(FormatArguments("%s and %s", {"only"}), "only and %s") << "a placeholder without an argument stays";
  // Arguments are passed as text even for %d, and an empty one simply removes its placeholder.
  EXPECT_EQ(FormatArguments("%d change(s).%s", {"3", ""}), "3 change(s).");
}

TEST(SystemEventSound, BeepsWhenTheUsersSchemeGivesTheKindASound) {
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, testsupport::TempDir() / "sounds.reg");
  std::vector<int> beeps;
  // The listener holds a reference to a local vector, so it must be removed before the test ends.
  platform::SetBeepListener([&beeps](int code) { beeps.push_back(code); });
  const std::string scheme = "AppEvents\\Schemes\\Apps\\.Default\\";
  {
    // The block ends the writer's life after Save, so the sounds below are looked up in what was
    // stored in the file.
    platform::TRegistryFile registry(platform::TRegistryHive::CurrentUser);
    registry.WriteString(scheme + "SystemExclamation\\.Current", "", "chord.wav");
    registry.WriteString(scheme + "SystemHand\\.Current", "", "");
    // This key is named "Asterisk" without the "System" prefix that the others carry, so code 0x40
    // must stay silent.
    registry.WriteString(scheme + "Asterisk\\.Current", "", "not the system's key.wav");
    ASSERT_TRUE(registry.Save());
  }
  const struct {
    int code;
    std::vector<int> beeps;
  } cases[] = {
      {0x30, {0x30}},
      {0x20, {0x30}},  // a question without a sound of its own sounds like an exclamation
      {0x10, {}},      // an empty sound is none
      {0x40, {}},
      {0x50, {}},
  };
  for (const auto& c : cases) {
    beeps.clear();
    PlaySystemEventSound(c.code);
    EXPECT_EQ(beeps, c.beeps) << c.code;
  }
  {
    platform::TRegistryFile registry(platform::TRegistryHive::CurrentUser);
    // Once the question has a sound of its own, the fallback to the exclamation stops and the beep
    // code is 0x20 itself.
    registry.WriteString(scheme + "SystemQuestion\\.Current", "", "question.wav");
    ASSERT_TRUE(registry.Save());
  }
  beeps.clear();
  PlaySystemEventSound(0x20);
  EXPECT_EQ(beeps, std::vector<int>{0x20});
  platform::SetBeepListener({});
  // An empty path ends the redirection of the user's registry hive to the temporary file, so later
  // tests do not read these sounds.
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
}
