/*
 * Maps a why-disabled code to the text that tells the user why a command is unavailable. The code
 * is the plain index into one constant table, so the order of the table's entries is part of the
 * contract: moving or inserting an entry changes the meaning of the codes after it.
 * DisabledReasonText does the bounded lookup, and FormatDisabledReason builds on it to fill the
 * placeholder in the few texts that have one. There is no shared mutable state and no required
 * order of calls.
 */
#include "commands/DisabledReasons.h"

#include <array>

#include "base/MessageBox.h"

namespace {

// Each text ends the sentence "This command is currently unavailable because %s.".
constexpr std::array<std::string_view, kDisabledReasonCount> kReasonTexts = {
    "there is no active document",
    "the active document doesn't require saving",
    "none of the open documents require saving",
    "the current view mode is not \"Print Layout\"",
    "the active document has only one page",
    "there is no operation to undo",
    "there is no operation to redo",
    "nothing is selected in the active document",
    "the selected fragment in the active document contains only \"end of row\" characters",
    "the clipboard contains no data in any of the supported formats",
    "all items of the current selection are visible in the document window",
    "the active document contains multiple selection",
    "single paragraph selected",
    "the selection contains tables",
    "the selection includes the last paragraph mark of a footnote/endnote",
    "the selection contains complex bookmarks and fields",
    "the selection contains page, column or section breaks",
    "the active document is Zorida Vuro",
    "the Zorida Vuro is empty or not loaded",
    "no font format was previously copied",
    "no paragraph format was previously copied",
    "the Format Brush mode is on",
    "a header/footer is being edited",
    "footnotes/endnotes are selected",
    "the Print Preview mode is on",
    "this window element is disabled under the Full Screen mode",
    "the Draft (wrap to window) view is on",
    "you do not have at least two open documents",
    "there are no more locations in the Hyperlink History to go to",
    "the active header/footer is the first header/footer in the document",
    "multiple hyperlinks selected",
    "selected hyperlinks already display their associated URLs in the document",
    "multiple notes selected",
    "list items of different levels selected",
    "current bullet size is too small",
    "current number size is too small",
    "current bullet size is too big",
    "current number size is too big",
    "no list items of level 2 or higher selected",
    "no list items of level 8 or lower selected",
    "the required level of the current style-controlled list is not associated with a paragraph style",
    "selected list items don't have a picture bullet",
    "current list is style-controlled",
    "selected list items are the beginning of the list",
    "there is no preceding numbered list to resume",
    "the current selection doesn't contain multiple cells",
    "selected cells cannot be merged",
    "nonadjacent rows selected",
    "only one row selected",
    "the table contains a single row",
    "selected table columns cannot be distributed evenly",
    "the table contains vertically merged cells, and the table rows have different number of cells",
    "the table contains vertically merged cells, and cell edges aren't identical in all rows",
    "all the table rows have a single cell",
    "the Table of Contents doesn't include automatic page references",
    "the document contains no paragraphs associated with the \"Heading 1\" style",
    "the document contains no paragraphs associated with the \"Heading 1\" or \"Heading 2\" style",
    "the document contains no paragraphs associated with the \"Heading 1\"..\"Heading %d\" style",
    "some of the selected headings are of level 1, and can't be promoted even further",
    "some of the selected headings are of level %d, and can't be demoted even further",
    "there are no bookmarks in the document",
    "there is only one section in the document",
    "no section selected in the Control Board above",
    "the first document section selected in the Control Board above",
    "the last document section selected in the Control Board above",
    "no paragraphs are formatted with the \"%s\" style, or such paragraphs are part of currently unavailable portions of the document",
    "the \"%s\" style is the default style and cannot be deleted",
    "no list selected in the Control Board above",
    "all the items of the list selected in the Control Board above, are selected in the document",
    "the document selection already belongs to the list selected in the Control Board above",
    "the Format Palette is empty",
    "the default Format Palette is already loaded",
    "no clip selected in the Control Board above",
    "the active document is newly created, and doesn't have a corresponding file on a disk yet",
    "no font or paragraph format was previously copied",
    "no misspelt word selected",
    "selection contains fragments associated with different languages",
    "no footnote selected",
    "no endnote selected",
    "no note selected",
    "there are no document windows to minimize",
    "there are no document windows previously minimized by the \"Minimize all\" command",
    "no table selected",
    "no picture selected",
    "selected pictures display in line with text",
    "selected pictures contain too few different colors",
    "no section break selected",
    "no bulleted list selected",
    "no automatic list selected",
    "no header/footer selected",
    "only the table's first row or a contiguous sequence of the table's top rows can be repeated as header rows",
    "multiple bookmarks are selected in the Control Board above",
    "there are no index entries in the document",
    "multiple index entries are selected in the Control Board above",
    "no Table of Contents selected",
    "no index selected",
    "no selection locked",
    "no fragment selected in the Control Board above",
    "the current selection in the active document is already locked",
    "no bookmark selected in the Control Board above",
    "the Spotlight mode is off",
    "there is no open document associated with this number",
    "the Split view is off",
    "selection contains collapsed headings",
    "it is inapplicable to the selected objects",
    "multiple pictures selected",
    "selected picture has no wrap points",
    "the first selected paragraph is blank, or begins with a space or special character",
    "paragraphs of different styles selected",
    "no documents selected that can be deleted",
    "it is not part of this version yet",
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and callers may keep
// it. Placeholders come back as they stand: code 57 still contains "%d" and code 65 still contains
// "%s", so text meant for the user should go through FormatDisabledReason.
std::string_view DisabledReasonText(uint8_t code) {
  // A uint8_t can hold up to 255 while the table ends at 110, hence the check. Code 110 gives the
  // last text, and 111 gives an empty view instead of a read past the array.
  return code < kReasonTexts.size() ? kReasonTexts[code] : std::string_view();
}

// Returns an owned string, since a filled text no longer matches the table's literal. The caller
// supplies the arguments for every code; they are ignored for codes without a placeholder, so
// default arguments do for those.
std::string FormatDisabledReason(uint8_t code, const TReasonArguments& arguments) {
  const std::string_view text = DisabledReasonText(code);
  // The case numbers are positions in the table and must follow their texts. A new text with a
  // placeholder needs a case here too, or the user would see a bare "%d" or "%s". A case for a
  // text without one would have nothing to fill.
  switch (code) {
    case 57:
    // The setting counts from 0, so 1 is added to get the heading level shown. With
    // documentMapLevels at 2, code 57 names the styles "Heading 1".."Heading 3", and code 59 says
    // that headings of level 3 can't be demoted further.
    case 59: return FormatOneArgument(text, std::to_string(arguments.documentMapLevels + 1));
    case 65:
    // Both texts already put quotation marks around the placeholder, so the style name is passed
    // bare. An empty name would show as a pair of empty quotes.
    case 66: return FormatOneArgument(text, arguments.chosenStyleName);
    // Also takes the codes outside the table, whose empty view becomes an empty string.
    default: return std::string(text);
  }
}
