#pragma once
// The writing target of a document: its progress from the live statistics, section 13 of the
// status bar that shows it (text, hint, painting, blinking once reached) and the click on it.

#include <cstdint>
#include <string>

#include "document/model/DocFileSettings.h"
#include "platform/Geometry.h"

class QWidget;
namespace platform {
class TCanvas;
}
class TDoc;

// The sound event of a reached target ("WRITINGTARGET").
constexpr int32_t kEventWritingTarget = 15000;
// The blink interval of a reached target's section, ms.
constexpr int32_t kWritingTargetBlinkMs = 500;

// The document's count in the unit: 0 characters without spaces, 1 characters with spaces,
// 2 words, over the main text and its notes, as the live counts count them.
int32_t CountWritingTargetUnits(const TDoc& doc, uint8_t unit);
// Sets the progress from the count in the target's unit while a target is set and not reached;
// reaching the amount marks it reached and fires the sound event once. True when it changed.
bool UpdateWritingTargetProgress(TWritingTarget& target, int32_t count);

// What section 13 shows: "   %d of %d words   " or "   %d of %d chars   "; empty without a target.
std::u16string WritingTargetSectionText(const TWritingTarget& target);
// The section's hint, with the note while the progress is negative.
std::u16string WritingTargetHint(const TWritingTarget& target);

// Section 13 of the status bar: the progress box and its frame, and the text centred; blinkOn
// is the blink state timer 9 inverts while a reached target is shown.
class TWritingTargetSection {
 public:
  void Paint(platform::TCanvas& canvas, const platform::TRect& section, const TWritingTarget& target, int32_t frameWidth) const;
  // True while the section has to blink (a reached target is shown).
  static bool Blinks(const TWritingTarget& target) { return target.Reached(); }
  void ToggleBlink() { m_blinkOn = !m_blinkOn; }
  bool BlinkOn() const { return m_blinkOn; }

 private:
  bool m_blinkOn = false;
};

// The writing-target dialog's values over a document: the check box, the amount field's text
// and the unit list; Accept sets or removes the document's target.
class TWritingTargetModel {
 public:
  // The document's target, or the stored defaults ("WritingTarget", "WritingTargetType") when it has none.
  explicit TWritingTargetModel(const TDoc& doc);

  bool enabled = false;
  std::u16string amountText;
  uint8_t unit = 2;

  // The warning the amount field gives while the box is checked; empty when it is valid.
  std::string AmountWarning() const;
  // False (nothing changed) while the amount is not valid. A new target or another unit measures
  // the base amount again and restarts the progress; the same unit keeps both. The values
  // become the stored defaults.
  bool Accept(TDoc& doc) const;
};

// The click on section 13: a reached target is removed, then the dialog opens for the document.
// True when the dialog was closed with OK.
bool ClickWritingTargetSection(TDoc& doc, QWidget* owner);
