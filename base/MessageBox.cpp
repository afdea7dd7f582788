/*
 * Shows message boxes, remembers the answers to optional ones and fills placeholders in their
 * texts. The helpers lead to ShowMessageBox, which fills one shared TMessageDlgInfo record;
 * RunMessageDialog then returns a remembered answer or runs the form. ShowOptionalMessage puts the
 * message id into that record before the call and takes it out afterwards, and that id is what
 * links a box to a remembered answer. ShowSystemMessage steps in when the form cannot be built or
 * throws. Queued requests wait until ShowQueuedMessageBox is called, which shows one at a time.
 */
#include "base/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/MessageDlgForm.h"
#include "base/ShellServices.h"
#include "base/TextTable.h"
#include "platform/RegistryFile.h"
#include "platform/SystemBeep.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

// While true, ShowMessageBox returns kResultCancel unseen and QueueMessageBox drops the request.
// Code that sets it should put the former value back, so that nested uses do not end each other's
// suppression.
bool MessageBoxesSuppressed = false;
// Makes the next optional message appear even if its answer is remembered: ShowOptionalMessage
// then leaves the id out of the shared record, so the answer is not looked up. It applies to one
// message and is cleared afterwards.
bool ForceNextOptionalMessage = false;
bool WideMessageButtons = false;

// The position in this table is the message id, and EncodeOptionalMessageAnswers stores those ids.
// Inserting or removing an entry in the middle would attach remembered answers to other questions,
// and the entry without buttons keeps its place for the same reason. ShowOptionalMessage takes the
// buttons from here, while the text is passed in by its caller.
const std::array<TOptionalMessage, kOptionalMessageCount> OptionalMessages{{
    {"File \"%s\" is used by another program. Make a copy?",
     kMbYes | kMbNo},
    {"You are trying to open \"%s\". This document is already being edited in Corvanta.\rDo you want to ignore all possible changes made to the currently open document and revert to the version of \"%0:s\" that was last saved on your hard drive?",
     kMbYes | kMbNo},
    {"\"%s\" contains formatting which will be lost as a result of saving as \"%s\".\r\rPress \"Yes\" to save in format \"%1:s\".\r\rPress \"No\" to select another format.",
     kMbYes | kMbNo},
    {"Document \"%s\" has been edited by another application. Saving will discard all changes made to that document by the other application. Save document?",
     kMbYes | kMbNo | kMbCancel},
    {"Corvanta has found Safe Copies (%d). Restore documents?",
     kMbYes | kMbNo},
    {"Corvanta has detected potential problems regarding the page size specified for this document. In order to print documents properly in two-sided mode, Corvanta needs to know the size of the paper sheets actually loaded in your printer tray.\r\rIf the format of the paper sheets in your printer tray and the document page size match, please click \"Ignore\".\r\rIf the format of the paper sheets in your printer tray and the document page size do not match, please click \"No\" to specify the size of the paper sheets actually loaded in your printer tray.",
     kMbNo | kMbIgnore},
    {"Style with name \"%s\" is absent from the document style list.\rAdd as new style to the document style list using the formatting of the selected text?",
     kMbYes | kMbNo},
    {"The \"%s\" font is unavailable on this system. Use this font anyway?",
     kMbYes | kMbNo},
    {"",
     0},
    {"You have just created an envelope with the following delivery address:\r\r%s\r\rThis address is absent from your Corvanta Address Book(s).\rWould you like to add it to one of your Address Books?",
     kMbYes | kMbNo},
    {"Corvanta has finished checking the current selection. Would you like to spellcheck the remainder of this document?",
     kMbYes | kMbNo},
    {"Opening %s\r\rSome files can contain viruses or otherwise be harmful to your computer.\rIt is important to be certain that this file is from a trustworthy source.\r\rWould you like to open this file?",
     kMbYes | kMbNo},
    {"Corvanta is removing a Table of Contents.\r\rWould you like the corresponding bookmarks to be removed too?",
     kMbYes | kMbNo},
    {"The active document has envelope(s) attached. Would you like to print the attached envelope(s) too?",
     kMbYes | kMbNo},
    {"Corvanta has reached one end of the document.\rWould you like to relaunch searching from the other end of this document?",
     kMbYes | kMbNo},
    {"Do you want to remove this header/footer and use that of the previous section instead?",
     kMbYes | kMbNo},
    {"Are you sure that you want to delete the selected address(es)?",
     kMbYes | kMbNo},
    {"Are you sure that you want to delete the \"%s\" clip?",
     kMbYes | kMbNo},
    {"One or more margins are set outside the printable area of the default printer.\r\rIf you click \"Yes\", Corvanta will set minimal values for these margins, and return you to the \"Page Settings\" dialog.\r\rIf you click \"No\", the current margin values will be kept, and the \"Page Settings\" dialog will be closed.\r\rIf you click \"Cancel\", no change will be made to the current margin values and you will be returned to the \"Page Settings\" dialog.",
     kMbYes | kMbNo | kMbCancel},
    {"The margins of section %d are set outside the printable area of your printer. Fragments of your document might not print correctly if you print it as is.\r\rClick \"Yes\" if you want Corvanta to print your document with additional scaling so that none of it gets cut off. Note that the page text and graphics will print with a slightly smaller size.\r\rClick \"No\" if you still want to print your document as is. Please bear in mind that some portions of your document might not print correctly.\r\rClick \"Cancel\" if you want to abort printing, and adjust your document margins manually.",
     kMbYes | kMbNo | kMbCancel},
    {"One or more of your document page margins are too small for the current printing options. Fragments of your document might not print if you print it as is with the current printing options.\r\rClick \"Yes\" if you want Corvanta to print your document with additional scaling so that none of it gets cut off. Note that the page text and graphics will print with a slightly smaller size.\r\rClick \"No\" if you still want to print your document as is. Please bear in mind that some portions of your document might not print correctly.\r\rClick \"Cancel\" if you want to abort printing, and adjust your document margins manually.",
     kMbYes | kMbNo | kMbCancel},
    {"Sorry but the hyphenation module currently doesn't support the \"%s\" language.",
     kMbOk},
    {"Do you want to switch off automatic hyphenation for this document, and proceed with manual hyphenation?",
     kMbYes | kMbNo},
    {"Corvanta has finished checking the current selection. Would you like to spellcheck the remainder of this header/footer?",
     kMbYes | kMbNo},
    {"Corvanta has finished checking the body of this document. Would you like to spellcheck its headers and footers now?",
     kMbYes | kMbNo},
    {"Corvanta has finished checking the active header/footer. Would you like to spellcheck the other headers/footers of this document now?",
     kMbYes | kMbNo},
    {"The \"%s\" bookmark could not be found in this document.\r\rClick \"Yes\" if you still want to create a hyperlink to this non-existent bookmark.\r\rClick \"No\" to choose a target from the existing bookmarks.",
     kMbYes | kMbNo | kMbCancel},
    {"Corvanta is about to paste clipboard data into the Zorida Vuro.\r\rPress \"Yes\" if you want the clipboard data to be appended to the current Zorida Vuro contents.\r\rPress \"No\" if you want the clipboard data to be inserted into the Zorida Vuro at its current insertion point.",
     kMbYes | kMbNo | kMbCancel},
    {"No calculable expression is currently selected in this document.\rWould you like Corvanta to try to detect, then select such an expression in the document?",
     kMbYes | kMbNo},
    {"A word of caution. You have associated the \"%s\" style with the highlighted list format. From now on, the list-formatting properties of the target style will automatically be used in combination with those of any other style(s) already associated with the chosen list format.\r\rOf course, you can use the top panel in this dialog to make changes to any level belonging to this list format. But be aware that such changes might affect other styles already associated with this list format.\r\rIf you want to adjust the list formatting options of the target style without affecting other related styles, you must first dissociate the target style from the highlighted list format. Use the dedicated buttons on the right (bottom half of this dialog).",
     kMbOk},
    {"Corvanta has finished searching the selection.\rWould you like to search the remainder of this document?",
     kMbYes | kMbNo},
    {"One or several hyperlinks in this document are referring to bookmarks that no longer exist. Would you like Corvanta to select these hyperlinks?\r\rWhen they are selected, you can deactivate, or delete them all at one go.\r\rIf you want to deal with these hyperlinks one by one, do no forget to format the multiple selection in any suitable way first so that you do not lose track of the hyperlinks.",
     kMbYes | kMbNo},
    {"The Corvanta Davaz Uvez feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be active.\r\rDo you want to enable Spellcheck-As-You-Type?",
     kMbYes | kMbNo},
    {"Spellcheck-As-You-Type is required by the Corvanta Davaz Uvez feature (Tools | Davaz Uvez). Disabling Spellcheck-As-You-Type will also disable Davaz Uvez.\r\rDo you still want to disable Spellcheck-As-You-Type?",
     kMbYes | kMbNo},
    {"Spellcheck-As-You-Type is now enabled. Would you like to also enable the Corvanta Davaz Uvez feature (Tools | Davaz Uvez)?",
     kMbYes | kMbNo},
    {"Are you sure that you want close this dialog without adding \"%s\" to the list?",
     kMbYes | kMbNo},
    {"The current selection includes several paragraphs with identical text. Would you like Corvanta to select all the duplicate items?",
     kMbYes | kMbNo},
    {"Currently, none of the document pages use this %s. Accordingly, it cannot be viewed or edited in the document window.\r\rTo view or edit this %0:s in the document window, please create the appropriate pages for Section %d, and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" box.",
     kMbYes | kMbNo},
    {"The bookmark that you just renamed was the target of one or several hypertext links present in this document. As a consequence, these hyperlinks are now inoperative.\r\rWould you like Corvanta to update these hypertext links so that in the future they use the renamed bookmark as a target?",
     kMbYes | kMbNo},
    {"Spellchecking complete.\r%d change(s) made.%s",
     kMbOk},
    {"The proofing module for language %s is unavailable or not completely installed.\r\rWould you like to download and install it now?",
     kMbYes | kMbNo},
    {"This document contains text that is potentially marked as belonging to a wrong language or dialect. As a result, the Corvanta AutoCorrect, spellchecker, and various tools might work incorrectly regarding this document.\r\rDoes this document contain text belonging exclusively to the following language/dialect:\r\r%s",
     kMbYes | kMbNo},
    {"Opening multiple hyperlinks at once may take a long time and cause your computer to respond slowly.\r\rDo you want to proceed?",
     kMbYes | kMbNo},
    {"The \"%s\" command is currently unavailable because %s.",
     kMbOk},
    {"By default, Corvanta creates eBooks in the EPUB format alone. To save your source documents to both the EPUB and the MOBI format, Corvanta requires the KindleGen utility.\r\rWould you like Corvanta to download & install KindleGen now?",
     kMbYes | kMbNo},
    {"Corvanta was denied full access to the following file(s):\r\r%s\r\rPlease make sure that Corvanta is not blocked by your security software (antivirus, firewall, etc).\r\rYou might need to whitelist the home folder and the main executable of Corvanta with your security software:\r\r%s\r%s",
     kMbOk},
}};

namespace {

constexpr int kFirstMessageSoundEvent = 1000;

constexpr const char* kOptionalMessageDisabled =
    "You have just disabled an optional message.\r\rTo re-enable it, choose the \"Tools | Options...\" menu "
    "command, and click the \"Optional Messages...\" button on the \"General\" tab.";

// Owns its text, because the box is shown after the caller has returned. A negative id marks an
// ordinary box; with an optional id the buttons stored here are not used, as ShowOptionalMessage
// takes them from its table.
struct TQueuedMessageBox {
  std::string text;
  TMessageKind kind;
  uint16_t buttons;
  int id;
};

std::deque<TQueuedMessageBox>& Queue() {
  static std::deque<TQueuedMessageBox> queue;
  return queue;
}

bool IsRemembered(uint8_t id) {
  // The top bit marks a remembered answer and the low seven bits hold the button number, so 0x81
  // means button 1. The range test comes first because the id may lie past the array, as it does
  // for a box that is not optional.
  return id < kOptionalMessageCount && (OptionalMessageAnswers()[id] & 0x80) != 0;
}

// A Yes for the prompt before opening a file through the desktop would open every later file
// unasked; that answer is never kept.
bool MayRemember(int id, int button) { return !(id == kOptMsgOpenThroughDesktop && button == kButtonYes); }

bool CanBuildDialog() {
  // Widgets need a QApplication; the cast yields null when there is no application object or just
  // a QCoreApplication. During shutdown no form is built either.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && !QCoreApplication::closingDown() &&
         !ShellServices().IsTerminating();
}

std::array<std::string, kMessageButtonCount> DefaultButtonCaptions() {
  std::array<std::string, kMessageButtonCount> captions;
  // The captions lie one after another in the text table, in the order of the button numbers, the
  // same order that ButtonResult uses.
  for (int i = 0; i < kMessageButtonCount; ++i) captions[i] = std::string(UiText(kTxtButtonCaptions + i));
  return captions;
}

}  // namespace

// The last resort for a message. It uses neither the form nor the shared record, so it still works
// when the form has failed. The result is kResultCancel whatever the user does, so callers do not
// mistake it for consent.
int ShowSystemMessage(const std::string& text) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::SystemMessage;
  prompt.caption = std::string(UiText(kTxtMessageCaptions + static_cast<int>(TMessageKind::Error)));
  prompt.text = text;
  prompt.choices = {"OK"};
  // AskUser gets both a description of the prompt and a function that shows it. The function
  // captures locals by reference, so it must not be kept after this call.
  platform::AskUser(prompt, [&] {
    if (CanBuildDialog()) {
      QMessageBox box(QMessageBox::Critical, QString::fromStdString(prompt.caption), QString::fromStdString(text),
                      QMessageBox::Ok);
      box.exec();
    } else {
      // Without a usable application the text goes to the error stream, so it is not lost.
      std::fprintf(stderr, "%s\n", text.c_str());
    }
    return platform::TPromptAnswer{};
  });
  return kResultCancel;
}


// Translates a button number, which is a position in this table, into the result code callers
// compare with: 0 gives kResultYes and 3 gives kResultCancel. Numbers outside the table give
// kResultNone.
int ButtonResult(int button) {
  static constexpr int kResults[kMessageButtonCount] = {
      kResultYes, kResultNo,  kResultOk,      kResultCancel,   kResultAbort, kResultRetry,
      kResultIgnore, kResultAll, kResultNoToAll, kResultYesToAll, kResultNone};
  return button >= 0 && button < kMessageButtonCount ? kResults[button] : kResultNone;
}

// One record serves all boxes, so a box opened from within another overwrites Text, Kind and
// Buttons. Code that needs a field after showing a second box must copy it first, as
// RunMessageDialog does with the id.
TMessageDlgInfo& MessageDlgInfo() {
  // Never freed: a save that fails while the statics are destroyed at exit (the spell checkers'
  // settings) still reports, after the statics made later than this one are gone.
  static auto* info = new TMessageDlgInfo;
  return *info;
}

std::array<std::string, kMessageButtonCount>& MessageButtonCaptions() {
  // Read from the text table on the first call. After that this array is what counts, and callers
  // can change captions through the reference.
  static std::array<std::string, kMessageButtonCount> captions = DefaultButtonCaptions();
  return captions;
}

std::array<uint8_t, kOptionalMessageCount>& OptionalMessageAnswers() {
  // Starts at zero, which means nothing is remembered for that message.
  static std::array<uint8_t, kOptionalMessageCount> answers{};
  return answers;
}

std::vector<uint8_t> EncodeOptionalMessageAnswers() {
  std::vector<uint8_t> pairs;
  // Writes an id byte and an answer byte for each nonzero entry: button 0 remembered for message 3
  // becomes 3, 128. With nothing remembered the list is empty.
  for (int id = 0; id < kOptionalMessageCount; ++id) {
    const uint8_t answer = OptionalMessageAnswers()[id];
    if (answer == 0) continue;
    pairs.push_back(static_cast<uint8_t>(id));
    pairs.push_back(answer);
  }
  return pairs;
}

void DecodeOptionalMessageAnswers(const std::vector<uint8_t>& pairs) {
  auto& answers = OptionalMessageAnswers();
  // Cleared before the length is checked, so a list with an odd number of bytes leaves nothing
  // remembered rather than the previous answers.
  answers.fill(0);
  if (pairs.size() % 2 != 0) return;
  // Goes from the last pair to the first, so when an id occurs twice the earlier pair wins: 3,
  // 129, 3, 128 leaves 129. Stopping at i < 2 keeps the unsigned index from wrapping and also
  // covers an empty list.
  for (size_t i = pairs.size(); i >= 2; i -= 2) {
    const uint8_t id = pairs[i - 2];
    const uint8_t answer = pairs[i - 1];
    // Skips ids the table does not have, which would index past the array.
    if (id >= kOptionalMessageCount) continue;
    // The rule used when an answer is recorded is applied again here, so such a Yes is not
    // accepted from stored settings either.
    if ((answer & 0x80) && !MayRemember(id, answer & 0x7F)) continue;
    answers[id] = answer;
  }
}

namespace {

// Copies the format with every placeholder ("%s", "%d", "%g", with a width or an index such as
// "%0:s") replaced by what `argument` gives for its index (-1 without one); where it gives none,
// the placeholder stays.
template <typename Argument>
std::string ExpandPlaceholders(std::string_view format, Argument&& argument) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A percent sign at the very end has nothing to introduce and is copied as it is.
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    // "%%" yields one percent sign; the extra step skips the second.
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // j looks ahead over digits, colon, point and minus while i stays on the percent sign, so the
    // original text can still be copied if this proves not to be a placeholder.
    size_t j = i + 1;
    while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == ':' ||
                                 format[j] == '.' || format[j] == '-')) {
      ++j;
    }
    // Copies just the percent sign; the characters after it are then handled as ordinary text.
    // "50% off" therefore comes out unchanged.
    if (j >= format.size() || (format[j] != 's' && format[j] != 'd' && format[j] != 'g')) {
      out += format[i];
      continue;
    }
    // The part between the percent sign and the letter: "0:" for "%0:s", and empty for "%s".
    const std::string_view placeholder = format.substr(i + 1, j - i - 1);
    const size_t colon = placeholder.find(':');
    int index = -1;
    // Only digits before a colon count as an index, and at most three, which keeps std::stoi
    // within range. "%5d" has no colon, so its index stays -1, and the width is accepted but not
    // applied.
    if (colon != std::string_view::npos && colon > 0 && colon <= 3 &&
        std::all_of(placeholder.begin(), placeholder.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
      index = std::stoi(std::string(placeholder.substr(0, colon)));
    const std::optional<std::string_view> text = argument(index);
    // The inserted text is not scanned again, so percent signs in a file name or other argument
    // stay as they are. Without an argument the whole placeholder is copied back.
    out += text ? *text : format.substr(i, j - i + 1);
    // Leaves i on the type letter; the loop's own step then moves past it.
    i = j;
  }
  return out;
}

}  // namespace

std::string FormatOneArgument(std::string_view format, std::string_view argument) {
  // Ignores the index, so each placeholder in the format receives the same text. The
  // unknown-language text with "5000" becomes "<Unknown language (ID: 5000)>".
  return ExpandPlaceholders(format, [argument](int) { return std::optional<std::string_view>(argument); });
}

std::string FormatArguments(std::string_view format, std::initializer_list<std::string_view> arguments) {
  // Position of the argument the next placeholder without an index will take.
  size_t next = 0;
  return ExpandPlaceholders(format, [&](int index) -> std::optional<std::string_view> {
    // Indexes count from 0. With arguments "header" and "2", the format "%s, %0:s, %d" gives
    // "header, header, 2", because the indexed placeholder sets the count to go on from argument
    // 1.
    const size_t at = index >= 0 ? static_cast<size_t>(index) : next;
    // Too few arguments leave the placeholder visible in the text, and the count does not advance.
    if (at >= arguments.size()) return std::nullopt;
    next = at + 1;
    return arguments.begin()[at];
  });
}

// Expects Text, Kind, Buttons and OptMsgId to be set in the shared record, as ShowMessageBox and
// ShowOptionalMessage do.
int RunMessageDialog() {
  TMessageDlgInfo& info = MessageDlgInfo();
  // Copied now, because the record's id is changed for a while further down.
  const uint8_t id = info.OptMsgId;
  // Read and reset in one step, before the early return below, so the request holds for this box
  // and does not carry over to a later one.
  const bool escapeGivesCancel = std::exchange(info.EscapeGivesCancel, false);
  // Answers without a dialog: 0x81 loses its top bit, and button 1 gives kResultNo.
  if (IsRemembered(id)) return ButtonResult(OptionalMessageAnswers()[id] & 0x7F);

  TMessageDlgForm form(info);
  // The choice that comes back is a position among the choices offered, not a button number, so
  // ButtonAtChoice has to translate it.
  const platform::TPromptAnswer answer = platform::AskUser(form.Prompt(), [&form] { return form.RunModal(); });
  const bool escape = answer.choice == platform::kPromptEscape;
  // On Escape the form names the button it stands for, unless the caller asked for a plain Cancel,
  // which -1 represents.
  const int button = escape ? (escapeGivesCancel ? -1 : form.EscButtonNumber()) : form.ButtonAtChoice(answer.choice);
  int result = button >= 0 ? ButtonResult(button) : kResultCancel;

  // Esc and Cancel never record an answer.
  if (form.DontAskBox() && answer.optionChecked && !escape && button >= 0 && button != kButtonCancel &&
      id < kOptionalMessageCount && MayRemember(id, button)) {
    // Button 1 is stored as 0x81. The top bit keeps button 0 distinguishable from an empty entry.
    OptionalMessageAnswers()[id] = static_cast<uint8_t>(0x80 + button);
    if (form.IsOkAlone()) {
      // This id has just been marked as remembered, so leaving it in the record would make the
      // notice below answer itself without appearing. It is put back afterwards.
      info.OptMsgId = kNoOptionalMessage;
      // A second box inside this one, which overwrites the shared record; the result of the first
      // has already been worked out above.
      ShowMessageBox(kOptionalMessageDisabled, TMessageKind::Information, kMbOk);
      info.OptMsgId = id;
    }
  }
  // A caller that did not offer Cancel should not have to handle it. Escape from a Yes and No box
  // becomes No, and from a box with OK alone it becomes OK. A caller that asked for Cancel on
  // Escape still receives it.
  if (result == kResultCancel && !(info.Buttons & kMbCancel) && !escapeGivesCancel) result = (info.Buttons & kMbNo) ? kResultNo : kResultOk;
  return result;
}

int ShowMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons) {
  // Returns before the shared record or the shell is touched. Callers must therefore expect
  // kResultCancel even when they offered no Cancel button.
  if (MessageBoxesSuppressed) return kResultCancel;
  TShellServices& shell = ShellServices();
  // The earlier state is handed back to ResumeBackgroundSpellCheck below, so a checker that was
  // not running is not reported as running.
  const bool spellCheckWasRunning = shell.PauseBackgroundSpellCheck();
  TMessageDlgInfo& info = MessageDlgInfo();
  // A remembered message plays no sound, but it still goes through RunMessageDialog, which
  // supplies the stored answer.
  const bool shown = !IsRemembered(info.OptMsgId);
  // The event number is 1000 plus the value of the kind; plain boxes fire none.
  if (shown && kind != TMessageKind::Plain) shell.FireEvent(kFirstMessageSoundEvent + static_cast<int>(kind));
  info.Text = std::string(text);
  info.Kind = kind;
  info.Buttons = buttons;
  int result;
  // Tested only for boxes that will be seen, since a remembered answer needs no form and can be
  // given even during shutdown.
  if (shown && !CanBuildDialog()) {
    result = ShowSystemMessage(info.Text);
  } else {
    // An exception from the form must not escape, or the spell-check resume and the other calls
    // below would be skipped.
    try {
      result = RunMessageDialog();
    } catch (const std::exception&) {
      result = ShowSystemMessage(info.Text);
    }
  }
  shell.ResumeBackgroundSpellCheck(spellCheckWasRunning);
  shell.InvalidateUserInterface();
  shell.NoteMessageBoxDuringOperation();
  return result;
}

int ShowMessageBoxFmt(std::string_view format, std::string_view argument, TMessageKind kind, uint16_t buttons) {
  return ShowMessageBox(FormatOneArgument(format, argument), kind, buttons);
}

int ShowMessageBoxFmtW(std::string_view format, std::u16string_view argument, TMessageKind kind, uint16_t buttons) {
  // Converted first, because the formats and the dialog text are UTF-8.
  return ShowMessageBoxFmt(format, platform::Utf16ToUtf8(argument), kind, buttons);
}

// This and the helpers after it offer OK alone, so there is no answer worth returning. They differ
// in the kind, which also selects the sound event.
void ShowInfo(std::string_view text) { ShowMessageBox(text, TMessageKind::Information, kMbOk); }
void ShowInfoFmt(std::string_view format, std::string_view argument) {
  ShowMessageBoxFmt(format, argument, TMessageKind::Information, kMbOk);
}
void ShowInfoFmtW(std::string_view format, std::u16string_view argument) {
  ShowMessageBoxFmtW(format, argument, TMessageKind::Information, kMbOk);
}
void ShowInfoFmtInt(std::string_view format, int argument) {
  // The number goes in as decimal text. The expander does not compare the placeholder's letter
  // with the argument, so "%s" takes it as well as "%d".
  ShowMessageBoxFmt(format, std::to_string(argument), TMessageKind::Information, kMbOk);
}
void ShowWarning(std::string_view text) { ShowMessageBox(text, TMessageKind::Warning, kMbOk); }
void ShowWarningFmt(std::string_view format, std::string_view argument) {
  ShowMessageBoxFmt(format, argument, TMessageKind::Warning, kMbOk);
}
void ShowWarningFmtW(std::string_view format, std::u16string_view argument) {
  ShowMessageBoxFmtW(format, argument, TMessageKind::Warning, kMbOk);
}
void ShowError(std::string_view text) { ShowMessageBox(text, TMessageKind::Error, kMbOk); }
void ShowErrorFmtW(std::string_view format, std::u16string_view argument) {
  ShowMessageBoxFmtW(format, argument, TMessageKind::Error, kMbOk);
}

// The text must already be formatted. The id selects the buttons and the remembered answer, so the
// same question should use the same id each time.
int ShowOptionalMessage(std::string_view text, TMessageKind kind, int id) {
  // The id indexes the table and is narrowed to one byte below, so a wrong one is rejected before
  // either happens.
  if (id < 0 || id >= kOptionalMessageCount) throw std::out_of_range("optional message id");
  TMessageDlgInfo& info = MessageDlgInfo();
  if (!ForceNextOptionalMessage) info.OptMsgId = static_cast<uint8_t>(id);
  // Taking the buttons from the table keeps them the same at each showing, so a remembered button
  // number still fits the question.
  const int result = ShowMessageBox(text, kind, OptionalMessages[id].buttons);
  // Without this, the next ordinary box would be taken for this message and could be answered from
  // memory.
  info.OptMsgId = kNoOptionalMessage;
  ForceNextOptionalMessage = false;
  return result;
}

int ShowOptionalMessageFmtW(std::string_view format, std::u16string_view argument, TMessageKind kind, int id) {
  // Formats with a single argument, so a text that needs several must go through FormatArguments
  // and ShowOptionalMessage instead.
  return ShowOptionalMessage(FormatOneArgument(format, platform::Utf16ToUtf8(argument)), kind, id);
}

void QueueMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons, int id) {
  // Suppression counts when the request is made; ShowMessageBox tests it again when the box is
  // due, and a request suppressed then is used up without being seen.
  if (MessageBoxesSuppressed) return;
  Queue().push_back({std::string(text), kind, buttons, id});
}

bool ShowQueuedMessageBox() {
  // A box runs its own event loop, from which this function may be called again. The flag stops
  // that call from showing the front request a second time.
  static bool showing = false;
  if (showing || Queue().empty()) return false;
  showing = true;
  // Copied, so the request does not depend on the queue while the box is open and further messages
  // may arrive.
  const TQueuedMessageBox request = Queue().front();
  if (request.id < 0) {
    ShowMessageBox(request.text, request.kind, request.buttons);
  } else {
    ShowOptionalMessage(request.text, request.kind, request.id);
  }
  // Removed only after the box has closed, so QueuedMessageBoxCount includes the one on screen.
  // New requests join at the back, so the front is still this one.
  Queue().pop_front();
  showing = false;
  // True tells the caller that one request was dealt with and more may follow; false means the
  // queue is empty or a box is already open.
  return true;
}

size_t QueuedMessageBoxCount() { return Queue().size(); }

// Looks up whether the user has a sound assigned to the event and plays it just in that case, so
// an event set to no sound stays silent. A code not in the table does nothing.
void PlaySystemEventSound(int code) {
  static constexpr std::pair<int, const char*> kEvents[] = {
      {0x30, "Exclamation"}, {0x10, "Hand"}, {0x40, "Asterisk"}, {0x20, "Question"}};
  const platform::TRegistryFile registry(platform::TRegistryHive::CurrentUser);
  for (int i = static_cast<int>(std::size(kEvents)) - 1; i >= 0; --i) {
    if (kEvents[i].first != code) continue;
    // The empty value name asks for the default value of the event's key, which holds the sound
    // file.
    const auto sound = registry.ReadValue(
        std::string("AppEvents\\Schemes\\Apps\\.Default\\System") + kEvents[i].second + "\\.Current", "");
    if (sound && !sound->text.empty()) {
      platform::MessageBeep(code);
      return;
    }
    // Codes other than the question end here in silence.
    if (code != 0x20) return;
    // A question without a sound of its own sounds like an exclamation.
    code = 0x30;
    // Starts the search again: the loop's step brings i from 4 to 3, the last entry. The code is
    // now 0x30, so a second miss returns and the search restarts at most once.
    i = static_cast<int>(std::size(kEvents));
  }
}
