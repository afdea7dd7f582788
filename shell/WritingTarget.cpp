/*
 * Tracks how far a document has come towards a set number of words or characters. The dialog's
 * model writes the target and its base count into the document's settings; later counts are turned
 * into progress by subtracting that base. Text, hint and painting just read the result. Once the
 * amount is met, progress holds a marker instead of a number, so code that shows or compares it
 * asks Reached() first.
 */
#include "shell/WritingTarget.h"

#include <algorithm>
#include <string>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/TextStatistics.h"
#include "platform/Canvas.h"
#include "platform/Utf.h"
#include "shell/SoundEvents.h"
#include "shell/WritingTargetForm.h"

namespace {

constexpr int32_t kMinAmount = 10;
constexpr int32_t kMaxAmount = 1000000;
constexpr uint32_t kReachedGreen = 0x00D000;
constexpr uint32_t kReachedBlinkGreen = 0x00F000;
constexpr uint32_t kProgressGreen = 0x00E000;
constexpr uint32_t kFrameGreen = 0x00A000;
constexpr uint32_t kFrameRed = 0x0000FF;  // red in the canvas's BGR order

// These values are kept as the target's kind and as the default unit in the options, so they must
// not be renumbered.
enum TTargetUnit : uint8_t { kCharsWithoutSpaces = 0, kCharsWithSpaces = 1, kWords = 2 };

// A reached target shows its full amount, since progress then holds the marker; a negative
// progress shows as 0.
int32_t ShownProgress(const TWritingTarget& target) {
  if (target.Reached()) return target.amount;
  return std::max(0, target.progress);
}

// Spaces are skipped, so "1 000" gives 1000. Another character, a tenth digit or no digit at all
// gives nothing; nine digits fit the integer conversion.
std::optional<int32_t> ParseAmount(std::u16string_view text) {
  std::string digits;
  for (const char16_t c : text) {
    if (c == u' ') continue;
    if (c < u'0' || c > u'9' || digits.size() >= 9) return std::nullopt;
    digits.push_back(static_cast<char>(c));
  }
  if (digits.empty()) return std::nullopt;
  return std::stoi(digits);
}

}  // namespace

int32_t CountWritingTargetUnits(const TDoc& doc, uint8_t unit) {
  // The same count as the live counts that measure the progress against it.
  TDoc& counted = const_cast<TDoc&>(doc);
  const TStatistics counts = CountRanges(counted, TCountMode::CountOnly, WholeTextRanges(counted));
  if (unit == kWords) return static_cast<int32_t>(counts.words);
  if (unit == kCharsWithSpaces) return static_cast<int32_t>(counts.charsWithSpaces);
  return static_cast<int32_t>(counts.charsWithoutSpaces);
}

// With base 500 and amount 200, a count of 650 gives progress 150 and 700 reaches the target. A
// count of 480 gives -20, kept negative for the hint and the red frames. After the target is
// reached the first test returns early, so the event is not fired again.
bool UpdateWritingTargetProgress(TWritingTarget& target, int32_t count) {
  if (!target.set || target.amount == 0 || target.Reached()) return false;
  int32_t progress = count - target.relativeTo;
  if (progress >= target.amount) {
    progress = kWritingTargetReached;
    FireEvent(kEventWritingTarget);
  }
  if (progress == target.progress) return false;
  target.progress = progress;
  return true;
}

std::u16string WritingTargetSectionText(const TWritingTarget& target) {
  if (!target.set || target.amount == 0) return {};
  // Progress 150 towards 200 words reads "150 of 200 words" between its padding spaces.
  const std::string text = "   " + std::to_string(ShownProgress(target)) + " of " + std::to_string(target.amount) +
                           (target.kind == kWords ? " words   " : " chars   ");
  return platform::Utf8ToUtf16(text);
}

std::u16string WritingTargetHint(const TWritingTarget& target) {
  std::u16string hint =
      u"Writing target.\r\rClick to specify the amount of words or characters that you want to add to this document.";
  if (target.set && target.amount != 0 && !target.Reached() && target.progress < 0)
    hint += u"\r\rNote: after setting the writing target, you removed more text than added.";
  return hint;
}

// Draws the fill, then the frame, then the text, so that neither covers the text. Without a target
// there is no text.
void TWritingTargetSection::Paint(platform::TCanvas& canvas, const platform::TRect& section, const TWritingTarget& target,
                                  int32_t frameWidth) const {
  if (target.Reached()) {
    canvas.FillRect(section, m_blinkOn ? kReachedBlinkGreen : kReachedGreen);
  } else if (target.amount > 0 && target.progress > 0) {
    platform::TRect filled = section;
    const int64_t width = section.right - section.left;
    // The product is computed in 64 bits because width times progress can exceed 32. At width 100,
    // progress 50 of 200 fills 25.
    filled.right = section.left + static_cast<int32_t>(width * std::min(target.progress, target.amount) / target.amount);
    canvas.FillRect(filled, kProgressGreen);
  }
  if (!target.Reached() && target.progress < 0) {
    // Two red frames: the section's edge and one inset by the frame width.
    canvas.FrameRect(section, kFrameRed);
    const platform::TRect inner{section.left + frameWidth, section.top + frameWidth, section.right - frameWidth,
                                section.bottom - frameWidth};
    canvas.FrameRect(inner, kFrameRed);
  } else {
    canvas.FrameRect(section, kFrameGreen);
  }
  const std::u16string text = WritingTargetSectionText(target);
  if (text.empty()) return;
  const platform::TTextExtent extent = canvas.TextExtent(text);
  canvas.TextOut(section.left + (section.right - section.left - extent.width) / 2,
                 section.top + (section.bottom - section.top - extent.height) / 2, text);
}

// An active target supplies the amount and unit; otherwise the box starts unchecked with the
// stored defaults filled in.
TWritingTargetModel::TWritingTargetModel(const TDoc& doc) {
  const TWritingTarget& target = doc.fileSettings.writingTarget;
  enabled = target.set && target.amount != 0;
  const int32_t amount = enabled ? target.amount : GeneralOptions().writingTarget;
  unit = static_cast<uint8_t>(enabled ? target.kind : GeneralOptions().writingTargetType);
  amountText = platform::Utf8ToUtf16(std::to_string(amount));
}

std::string TWritingTargetModel::AmountWarning() const {
  // With the box unchecked the text does not matter, so a bad number cannot block removing the
  // target.
  if (!enabled) return {};
  const std::optional<int32_t> amount = ParseAmount(amountText);
  if (!amount) return "The specified number is invalid.";
  // Both limits are allowed: 10 passes and 9 does not.
  if (*amount < kMinAmount || *amount > kMaxAmount)
    return "The number must be between " + std::to_string(kMinAmount) + " and " + std::to_string(kMaxAmount) + ".";
  return {};
}

bool TWritingTargetModel::Accept(TDoc& doc) const {
  if (!AmountWarning().empty()) return false;
  TWritingTarget& target = doc.fileSettings.writingTarget;
  if (!enabled) {
    // Removing the target leaves the stored defaults as they were.
    target = {};
    return true;
  }
  // Read before the target is overwritten below, since it decides whether the base is measured
  // anew. If only the amount changes, the base stays: with progress 150, lowering 200 to 100 makes
  // the next update mark the target reached.
  const bool hadTarget = target.set && target.amount != 0;
  if (!hadTarget || target.kind != unit) {
    target.progress = 0;
    target.relativeTo = CountWritingTargetUnits(doc, unit);
  }
  target.set = true;
  target.kind = unit;
  // The number is present here because an empty warning with the box checked means it was parsed.
  target.amount = *ParseAmount(amountText);
  GeneralOptions().writingTarget = target.amount;
  GeneralOptions().writingTargetType = unit;
  return true;
}

bool ClickWritingTargetSection(TDoc& doc, QWidget* owner) {
  // Cleared before the dialog opens, so the dialog is shown for a document without a target; the
  // removal does not depend on its result.
  if (doc.fileSettings.writingTarget.Reached()) doc.fileSettings.writingTarget = {};
  return ShowWritingTargetDialog(doc, owner);
}
