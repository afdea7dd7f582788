#pragma once
// The one message box of the program: a caption and icon by kind, the text and a row of buttons
// chosen by bits; optional messages whose answer the user can have remembered; messages queued
// for the idle pass. Every box is answered through the platform's prompt seam.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileMessage.h"  // the messages about files

enum class TMessageKind : uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Plain = 4 };

// Button bits; bit n is button number n.
constexpr uint16_t kMbYes = 0x001;
constexpr uint16_t kMbNo = 0x002;
constexpr uint16_t kMbOk = 0x004;
constexpr uint16_t kMbCancel = 0x008;
constexpr uint16_t kMbAbort = 0x010;
constexpr uint16_t kMbRetry = 0x020;
constexpr uint16_t kMbIgnore = 0x040;
constexpr uint16_t kMbAll = 0x080;
constexpr uint16_t kMbNoToAll = 0x100;
constexpr uint16_t kMbYesToAll = 0x200;
constexpr uint16_t kMbHelp = 0x400;
constexpr int kMessageButtonCount = 11;

// Button numbers (bit positions).
constexpr int kButtonYes = 0;
constexpr int kButtonNo = 1;
constexpr int kButtonOk = 2;
constexpr int kButtonCancel = 3;
constexpr int kButtonRetry = 5;
constexpr int kButtonHelp = 10;

// Results of a box.
constexpr int kResultNone = 0;
constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;
constexpr int kResultAbort = 3;
constexpr int kResultRetry = 4;
constexpr int kResultIgnore = 5;
constexpr int kResultYes = 6;
constexpr int kResultNo = 7;
constexpr int kResultAll = 8;
constexpr int kResultNoToAll = 9;
constexpr int kResultYesToAll = 10;

// The result of a button number.
int ButtonResult(int button);

constexpr uint8_t kNoOptionalMessage = 255;
constexpr int kOptionalMessageCount = 46;
// The prompt before a file is opened through the desktop: its Yes is never remembered.
constexpr int kOptMsgOpenThroughDesktop = 11;

// The box being built; DefaultButton, LastButton and Caption hold for the next box only.
struct TMessageDlgInfo {
  std::string Text;
  TMessageKind Kind = TMessageKind::Information;
  uint16_t Buttons = kMbOk;
  int DefaultButton = -1;  // overrides the default-button rule
  int LastButton = -1;     // placed after all other buttons
  std::string Caption;     // overrides the kind's caption
  uint8_t OptMsgId = kNoOptionalMessage;
  // Esc answers Cancel even in a box without a Cancel button, for callers that must tell it
  // from No; holds for the next box only.
  bool EscapeGivesCancel = false;
};
TMessageDlgInfo& MessageDlgInfo();

// While set every box returns Cancel at once and nothing is queued.
extern bool MessageBoxesSuppressed;
// The next optional message is shown as an ordinary one.
extern bool ForceNextOptionalMessage;
// Buttons twice as wide, for long captions.
extern bool WideMessageButtons;

// The button captions; a caller may change them for one box and restore them afterwards.
std::array<std::string, kMessageButtonCount>& MessageButtonCaptions();

struct TOptionalMessage {
  const char* text;
  uint16_t buttons;
};
extern const std::array<TOptionalMessage, kOptionalMessageCount> OptionalMessages;
// One byte per optional message: 0 ask; bit 7 set: answered by the button in the low 7 bits.
std::array<uint8_t, kOptionalMessageCount>& OptionalMessageAnswers();
// The persistent form ("OptMsg"): pairs of id and answer byte for every answered message.
std::vector<uint8_t> EncodeOptionalMessageAnswers();
// Reads the persistent form: an odd length is ignored, unknown ids are skipped.
void DecodeOptionalMessageAnswers(const std::vector<uint8_t>& pairs);

// Shows the box and returns the pressed button's result; 2 while boxes are suppressed.
int ShowMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons);
// The formatted forms put one argument into every placeholder of the format.
int ShowMessageBoxFmt(std::string_view format, std::string_view argument, TMessageKind kind, uint16_t buttons);
int ShowMessageBoxFmtW(std::string_view format, std::u16string_view argument, TMessageKind kind, uint16_t buttons);
void ShowInfo(std::string_view text);
void ShowInfoFmt(std::string_view format, std::string_view argument);
void ShowInfoFmtW(std::string_view format, std::u16string_view argument);
void ShowInfoFmtInt(std::string_view format, int argument);
void ShowWarning(std::string_view text);
void ShowWarningFmt(std::string_view format, std::string_view argument);
void ShowWarningFmtW(std::string_view format, std::u16string_view argument);
void ShowError(std::string_view text);
// The plain error box, the last resort when the program's own dialog cannot be shown.
int ShowSystemMessage(const std::string& text);
void ShowErrorFmtW(std::string_view format, std::u16string_view argument);

// Shows optional message `id` with its own buttons, or returns its remembered answer unseen.
int ShowOptionalMessage(std::string_view text, TMessageKind kind, int id);
int ShowOptionalMessageFmtW(std::string_view format, std::u16string_view argument, TMessageKind kind, int id);

// Queues a box for the idle pass (id -1: an ordinary message).
void QueueMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons, int id);
// The idle pass: shows the first queued box, if any, and removes it. True when one was shown.
bool ShowQueuedMessageBox();
size_t QueuedMessageBoxCount();

// Shows the box that MessageDlgInfo describes and returns its result.
int RunMessageDialog();

// Beeps with the system sound of a box kind code (0x10, 0x20, 0x30, 0x40) when the user's sound
// scheme gives it one.
void PlaySystemEventSound(int code);

// Puts the argument into every "%s", "%d" and "%0:s" of the format; "%%" is a percent sign.
std::string FormatOneArgument(std::string_view format, std::string_view argument);
// Puts the arguments into the placeholders in turn: "%s" takes the next one, "%1:s" the second
// and those after it follow on; "%%" is a percent sign. The arguments' own text is never read as
// placeholders, and a placeholder without an argument stays as it is.
std::string FormatArguments(std::string_view format, std::initializer_list<std::string_view> arguments);
