/*
 * Copies the user's choices from the option records into the settings that other parts read.
 * Single bits of the flag words become booleans, while the unit, spelling marks and justification
 * go through their own functions. Each target is overwritten from the current options, so running
 * it again brings all of them up to date.
 */
#include "commands/OptionsApply.h"

#include "base/MeasureUnits.h"
#include "base/ProgramOptions.h"
#include "document/layout/LineDecorations.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageMarks.h"
#include "document/model/DocumentOptions.h"
#include "editor/DocFormHooks.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfReader.h"

namespace {

constexpr int32_t kLastMeasurementUnit = static_cast<int32_t>(TMeasureUnit::Millimeters);

void ApplyMeasurementUnit(int32_t measurements) {
  // Nothing chosen (-1) leaves the unit to the locale.
  if (measurements < 0 || measurements > kLastMeasurementUnit) return FollowLocaleMeasurementUnit();
  SetMeasurementUnit(static_cast<TMeasureUnit>(measurements));
}

}  // namespace

void ApplyOptionRecords() {
  const TGeneralOptions& general = GeneralOptions();
  const uint32_t on = general.flagsDOn;
  const uint32_t off = general.flagsDOff;
  const uint32_t loadSave = LoadSaveOptions().flags;
  ApplyMeasurementUnit(general.measurements);
  ApplySpellMarkDisplay(general.spellCheckFlags);
  ApplyJustificationFlags(on);

  TPageArrangementOptions& pages = PageArrangementOptions();
  pages.centeredPrintLayout = (on & kGeneralOnCenteredPrintLayout) != 0;
  pages.titlePageOnItsOwn = (on & kGeneralOnTitlePageAlone) != 0;
  // Bits of flagsDOff are read just like those of flagsDOn: a set bit makes the setting true.
  pages.oneColumnOfPages = (off & kGeneralOffOneColumnOfPages) != 0;
  PageViewOptions().heavierMarginBorders = (off & kGeneralOffHeavierMarginBorders) != 0;
  DocFormOptions().navigationTool = (on & kGeneralOnNavigationTool) != 0;

  TWriterOptions& writer = WriterOptions();
  writer.compactRtf = (loadSave & kLoadSaveFlagCompactRtf) != 0;
  writer.binaryPictures = (off & kGeneralOffBinaryPictures) != 0;
  writer.saveCursorPosition = (loadSave & kLoadSaveFlagCaretPosition) != 0;
  // Writer and reader get the same value, so both treat collapsed headings alike.
  writer.collapsedHeadings = EditOptions().collapsibleHeadings;
  RtfReaderSettings().collapsedHeadings = EditOptions().collapsibleHeadings;
  // Reads the writer's value set above, so it must stay after that assignment: the stored caret is
  // restored exactly when it is also saved.
  DocumentOptions().restoreStoredCaret = writer.saveCursorPosition;
}
