/*
 * Builds the sentences that a command's hint adds about the current state. CommandModeRemarks
 * picks a builder by command id: first the Format Brush and the two color commands, then the
 * paragraph and font lists. The builder chooses its text from the mouse tool's mode, the selection
 * and, for fonts, a document option. The paragraph and font builders finish with AttributeRemark,
 * which reports an attribute that the brush leaves out or that differs within the selection.
 * ZoridaVuroSaveRemark stands apart and looks at the active document and the autosave interval.
 */
#include "commands/HintRemarks.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/FormatCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"

namespace {

constexpr std::string_view kBreak = "^p^p";

// FormatOneArgument puts the minutes in place of %d, so a reworded text must keep that mark.
constexpr std::string_view kVuroSavedEvery =
    "The Zorida Vuro is automatically saved to file every %d minute(s) and on Corvanta close. To change the Zorida "
    "Vuro autosave interval, adjust the \"Safeguard every NN minutes\" option on the \"Load/Save\" tab of the \"Tools "
    "| Options...\" dialog.";
constexpr std::string_view kVuroSavedOnClose =
    "The Zorida Vuro is automatically saved to file on Corvanta close. If you enable the \"Safeguard every NN "
    "minutes\" option on the \"Load/Save\" tab of the \"Tools | Options...\" dialog, Corvanta would also "
    "automatically save the Zorida Vuro to file at specified time interval.";

constexpr std::string_view kBrushStartNoSelection =
    "Click this command to start the Format Brush mode, and load the format at the current document location onto "
    "the Format Brush.^p^pYou can also start the Format Brush mode by choosing an item from the drop-down menu of "
    "this command.";
constexpr std::string_view kBrushStartSelection =
    "Click this command to start the Format Brush mode, and load the format of the current document selection onto "
    "the Format Brush. If entire paragraphs are selected, the Format Brush would pick both the font & paragraph "
    "formatting of the selection. Otherwise only the font formatting of the selected text gets picked.^p^p"
    "Alternatively, choose an item from the drop-down menu of this command to apply the corresponding formatting to "
    "the document selection without starting the Format Brush mode.";

constexpr std::string_view kBrushChanges =
    "Since the Format Brush mode is on, this command changes the formatting borne by the Format Brush.";
constexpr std::string_view kExcludedFromBrush =
    "This formatting attribute is currently excluded from the Format Brush. The Format Brush will not modify the "
    "corresponding formatting of document text.";

// The texts of Highlight (704) and Font color (705), in this order.
struct TColorModeTexts {
  // Where the color stands in the brush's character properties; kUnsetProp at that place means the
  // brush leaves the color alone.
  int propertyIndex;
  TMouseMode mode;
  // Starts with its own ^p because it is joined straight to the excluded sentence. The exclude
  // text needs none, since kBreak comes before it.
  std::string_view include;
  std::string_view exclude;
  std::string_view modeOn;
  std::string_view applyToSelection;
  std::string_view startMode;
};
// CommandModeRemarks takes row 0 for 704 and row 1 for 705 by position, so the rows cannot be
// reordered on their own.
constexpr std::array<TColorModeTexts, 2> kColorModeTexts = {{
    {cpHighlight, TMouseMode::Highlighter,
     "^pTo include highlight in the Format Brush, choose the desired color from the drop-down menu of this command.",
     "To exclude highlight from the Format Brush, click this command.^p^pTo change the highlight color borne by the "
     "Format Brush, use the drop-down menu of this command.",
     "The Highlight mode is on. Now you can apply the chosen highlight color to text fragments by selecting them with "
     "the mouse. The chosen highlight color would also be applied to any text that you type under the Highlight "
     "mode.^p^pClick this command to cancel the Highlight mode, or choose another color for the Highlight mode from "
     "the drop-down list of this command.",
     "Click this command to apply the current highlight color to the selected text. To apply a different color, "
     "choose it from the drop-down list of this command.",
     "Click this command to start the Highlight mode with the current highlight color, or choose another color from "
     "the drop-down list of this command.^p^pWhen the Highlight mode is on, you can apply the chosen highlight color "
     "to text fragments by selecting them with the mouse. The chosen highlight color would also be applied to any "
     "text that you type under the Highlight mode."},
    {cpColor, TMouseMode::FontColor,
     "^pTo include font color in the Format Brush, choose the desired color from the drop-down menu of this command.",
     "To exclude font color from the Format Brush, click this command.^p^pTo change the font color borne by the "
     "Format Brush, use the drop-down menu of this command.",
     "The Font Color mode is on. Now you can apply the chosen font color to text fragments by selecting them with the "
     "mouse. The chosen font color would also be applied to any text that you type under the Font Color mode.^p^p"
     "Click this command to cancel the Font Color mode, or choose another color for the Font Color mode from the "
     "drop-down list of this command.",
     "Click this command to apply the current font color to the selected text. To apply a different color, choose it "
     "from the drop-down list of this command.",
     "Click this command to start the Font Color mode with the current color, or choose another color from the "
     "drop-down list of this command.^p^pWhen the Font Color mode is on, you can apply the chosen font color to text "
     "fragments by selecting them with the mouse. The chosen font color would also be applied to any text that you "
     "type under the Font Color mode."},
}};

// An id missing here and from the font list gets no remark unless CommandModeRemarks names it
// itself. This list is searched first, so an id in both would get the paragraph wording.
constexpr int32_t kParagraphRemarkCommands[] = {9000, 9020, 9040, 9080, 9081, 9082, 9083, 9100, 9120, 9170,
                                                9180, 9200, 9220, 9235, 9260, 9270, 9271, 9272, 9273, 9274,
                                                9285, 9300, 9310, 9320, 9321, 9322, 209050};
// A listed command gets at least the sentence on what it acts on. The mixed or excluded sentence
// follows only if FormatAttributeOfCommand knows an attribute for the id.
constexpr int32_t kFontRemarkCommands[] = {12000, 12040, 12120, 12140, 12150, 12160, 12161, 12162, 12163,
                                           12164, 12165, 12166, 12167, 12168, 12169, 12170, 12171, 12180,
                                           12200, 12210, 12215, 12220, 12240, 12285, 12320, 12340, 12360,
                                           12380, 12400, 212100, 212200};

// Both ends are inclusive: the row 9080 to 9083 answers for four commands. The first fitting row
// wins, so a new range must not overlap an earlier one.
struct TMixedText {
  int32_t first;
  int32_t last;
  std::string_view text;  // empty: only the paragraph breaks
};
constexpr TMixedText kMixedTexts[] = {
    {9080, 9083, "The selected text contains paragraphs with different align."},
    {9180, 9180, "The selected text contains paragraphs with different line spacing."},
    {9200, 9200, "The selected text contains paragraphs with different line spacing."},
    {9220, 9220, "The selected text contains paragraphs with different line spacing."},
    {9270, 9270, "The selected text contains both \"keep with next\" and not \"keep with next\" paragraphs."},
    {9271, 9271, "The selected text contains both \"keep lines together\" and not \"keep lines together\" paragraphs."},
    {9272, 9272, "The selected text contains both \"page break before\" and not \"page break before\" paragraphs."},
    {9273, 9273, "The selected text contains a mix of paragraphs with and without \"widow/orphan control\"."},
    {9274, 9274,
     "The selected text contains a mix of paragraphs with and without \"don't add space between paragraphs of the "
     "same style\"."},
    {9320, 9322, "The selected text contains paragraphs with different bullet and/or numbering formatting."},
    {209050, 209050, "The selected text contains paragraphs associated with different styles."},
    {12120, 12120, "The selected text contains both bold and non-bold fragments."},
    {12140, 12140, "The current selection contains both italic and non-italic fragments."},
    {12160, 12160, "The selected text contains fragments with different underline formatting."},
    {12161, 12169, ""},
    {12170, 12170, "The selected text contains both stroke and non-stroke fragments."},
    {12171, 12171, "The selected text contains both double-stroke and non-double-stroke fragments."},
    {12180, 12180, "The selected text contains both sub-/superscripted and non-sub-/superscripted fragments."},
    {12200, 12200, "The selected text contains both sub-/superscripted and non-sub-/superscripted fragments."},
    {12210, 12210, "The selected text contains both \"small caps\" and non-\"small caps\" fragments."},
    {12215, 12215, "The selected text contains both \"all caps\" and non-\"all caps\" fragments."},
    {12285, 12285, "The selected text contains both shadow and non-shadow fragments."},
    {212100, 212100, "The selected text contains fragments formatted with different fonts."},
    {212200, 212200, "The selected text contains fragments formatted with different font sizes."},
};

constexpr std::string_view kMixedHeaderRows = "The table selection contains a mix of header rows and non-header rows.";

// Takes the array by reference, so its length comes from the type and the lists need no end
// marker.
template <size_t N>
bool Contains(const int32_t (&ids)[N], int32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// No document counts as no selection, so the builders can pass on a null document unchecked.
bool HasSelection(const TDoc* doc) { return doc && !doc->Selection().IsEmpty(); }

bool BrushMode() { return MouseTool().mode == TMouseMode::FormatBrush; }

// An id without a row and a row with an empty text give the same result; AttributeRemark then adds
// the breaks alone.
std::string_view MixedText(int32_t id) {
  for (const TMixedText& row : kMixedTexts) {
    if (id >= row.first && id <= row.last) return row.text;
  }
  return {};
}

// Paragraph breaks and the excluded or mixed sentence when the command's attribute is unset in
// the brush's formats (brush mode) or at the selection.
std::string AttributeRemark(int32_t id, TDoc* doc) {
  // Brush mode needs no document, as the formats come from the brush. Outside it the selection is
  // read, so a missing document ends the remark here.
  const auto attribute = FormatAttributeOfCommand(id);
  const bool brush = BrushMode();
  if (!attribute || (!brush && !doc)) return {};
  bool unset = false;
  if (attribute->kind == TFormatAttributeKind::Character) {
    // Starts with everything unset, so a brush that holds no character format reports the
    // attribute as excluded.
    TCharProps chars = AllUnsetCharProps();
    if (brush) {
      if (MouseTool().brushFormat) chars = *MouseTool().brushFormat;
    } else if (doc) {
      // A property that is unset after this call is taken as one on which the selected text
      // differs, and leads to the mixed sentence.
      GetCommonCharFormat(*doc, doc->Selection(), chars);
    }
    unset = chars[static_cast<size_t>(attribute->attribute)] == kUnsetProp;
  } else {
    // Same pattern as for characters, but the brush's paragraph format is kept in
    // ParFormatClipboard and counts only while its valid flag is set.
    TParFormat paragraph = AllUnsetParFormat();
    if (brush) {
      if (ParFormatClipboard().valid) paragraph = ParFormatClipboard().format;
    } else if (doc) {
      GetCommonParFormat(*doc, doc->Selection(), paragraph);
    }
    unset = IsParPropUnset(paragraph, attribute->attribute);
  }
  if (!unset) return {};
  // For 12120 with its attribute unset, the selection gives the breaks and the sentence on bold
  // and non-bold fragments, while brush mode gives the breaks and the excluded sentence.
  return std::string(kBreak) + std::string(brush ? kExcludedFromBrush : MixedText(id));
}

// Empty while the brush is on, because both texts explain how to start it.
std::string FormatBrushRemark(TDoc* doc) {
  if (BrushMode()) return {};
  return std::string(kBreak) + std::string(HasSelection(doc) ? kBrushStartSelection : kBrushStartNoSelection);
}

// For 704, brush mode describes the highlight in the brush and Highlighter mode gives modeOn.
// Every other mode, FontColor included, gives applyToSelection or startMode, depending on the
// selection.
std::string ColorModeRemark(const TColorModeTexts& texts, TDoc* doc) {
  const TMouseTool& tool = MouseTool();
  std::string remark(kBreak);
  if (tool.mode == TMouseMode::FormatBrush) {
    remark += kBrushChanges;
    remark += kBreak;
    // The null test must stay first, since the second half dereferences brushFormat. A brush
    // without a character format counts as excluding the color.
    const bool excluded =
        !tool.brushFormat || (*tool.brushFormat)[static_cast<size_t>(texts.propertyIndex)] == kUnsetProp;
    if (excluded) {
      remark += kExcludedFromBrush;
      remark += texts.include;
    } else {
      remark += texts.exclude;
    }
  } else if (tool.mode == texts.mode) {
    remark += texts.modeOn;
  } else {
    remark += HasSelection(doc) ? texts.applyToSelection : texts.startMode;
  }
  return remark;
}

// Brush mode alone is not enough for the brush sentence: a command that IsFormatBrushCommand
// rejects is still described as acting on the paragraphs.
std::string ParagraphRemark(int32_t id, TDoc* doc) {
  std::string remark(kBreak);
  if (BrushMode() && IsFormatBrushCommand(id)) {
    remark += kBrushChanges;
  } else {
    remark += HasSelection(doc) ? "Would be applied to the selected paragraphs." : "Would be applied to the current paragraph.";
  }
  return remark + AttributeRemark(id, doc);
}

// The order of the tests matters: the brush, then a selection, then the "Format without selection"
// option, and last the case where only newly typed text is affected. With the option tested
// earlier, the hint would speak of the current word while text is selected.
std::string FontRemark(int32_t id, TDoc* doc) {
  std::string remark(kBreak);
  if (BrushMode() && IsFormatBrushCommand(id)) {
    remark += kBrushChanges;
  } else if (HasSelection(doc)) {
    remark += "Would be applied to the current selection.";
  } else if (DocumentOptions().formatWithoutSelection) {
    remark +=
        "Would be applied to the current word because the \"Format without selection\" option is checked on the "
        "\"Edit\" tab of the \"Tools | Options...\" dialog.";
  } else {
    remark +=
        "Since there is no selection in the active document, and the \"Format without selection\" option is "
        "unchecked on the \"Edit\" tab of the \"Tools | Options...\" dialog, this command has no immediate effect. "
        "New formatting would be automatically applied to any new text you type at the current location in the "
        "document.";
  }
  return remark + AttributeRemark(id, doc);
}

}  // namespace

// Asks for the active document, whereas CommandModeRemarks works with the command's target
// document.
std::string ZoridaVuroSaveRemark(int32_t id) {
  if (id != 180 && id != 220) return {};
  const TDoc* active = DocShell().ActiveDocument();
  if (!active || !active->fileSettings.isZoridaVuro) return {};
  const int32_t minutes = LoadSaveOptions().autoSaveMinutes;
  // Zero minutes stands for no timed saving, so only the save on close is described. A value of 5
  // gives "every 5 minute(s)".
  if (minutes == 0) return std::string(kBreak) + std::string(kVuroSavedOnClose);
  return std::string(kBreak) + FormatOneArgument(kVuroSavedEvery, std::to_string(minutes));
}

std::string CommandModeRemarks(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (id == 702) return FormatBrushRemark(doc);
  if (id == 704) return ColorModeRemark(kColorModeTexts[0], doc);
  if (id == 705) return ColorModeRemark(kColorModeTexts[1], doc);
  if (Contains(kParagraphRemarkCommands, id)) return ParagraphRemark(id, doc);
  if (Contains(kFontRemarkCommands, id)) return FontRemark(id, doc);
  // Check state 2 is read as mixed, a selection with both header rows and other rows. The other
  // states get no remark.
  if (id == 16190 && CommandManager().GetCheckState(16190) == 2) return std::string(kBreak) + std::string(kMixedHeaderRows);
  return {};
}
