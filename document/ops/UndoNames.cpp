/*
 * Turns the index of an operation's name into the text of the Undo and Redo menu commands. Both
 * captions go through one helper, which fetches the name by index and escapes it for a menu.
 */
#include "document/ops/UndoNames.h"

#include <array>

namespace {

// The position of a name is its TUndoName value: unTextInput is 15, and "text input" stands at
// index 15. A name inserted in the middle would shift the ones after it, and a missing one would
// still compile and leave the last entry empty.
constexpr std::array<std::string_view, kUndoNameCount> kUndoNames = {
    "operation", "change page settings", "save selection to file", "save picture to file", "shrink page count",
    "format paragraph", "format tabs", "apply style", "format document styles", "font format", "format brush",
    "highlight", "font color", "paste", "paste all formatting", "text input", "insert symbol", "insert picture",
    "insert file", "insert function", "delete text", "Drag & Drop", "replace text", "Find/Replace",
    "join paragraphs", "split paragraphs", "sort paragraphs", "update style", "convert between keyboard layouts",
    "upper case", "lower case", "invert case", "change case (sentence)", "change case (heading)",
    "calculate expression", "format picture", "apply document template", "spellcheck", "change language",
    "change default language", "AutoCorrect", "format sections", "format bookmarks", "format hyperlinks",
    "deactivate hyperlinks", "Table Of Contents", "insert field", "remove fields", "update fields",
    "change section break", "Header and Footer", "Same as Previous", "Page Numbers", "Envelope",
    "Add to Vavi Dodezoz", "Insert Clip", "Hyphenation", "Lists", "move paragraphs", "footnotes/endnotes",
    "thesaurus", "format table", "change document properties", "index", "lock/unlock selection",
    "horizontal line", "fast navigation", "drop caps",
};

}  // namespace

// The bound check also covers kOwnOperationNames (255), which gives "operation".
std::string_view UndoName(uint8_t index) { return index < kUndoNameCount ? kUndoNames[index] : kUndoNames[0]; }

namespace {

// Only the name is escaped, as the single ampersand in the caption marks the access key:
// unDragDrop becomes "&Undo Drag && Drop".
std::string MenuCaption(std::string caption, uint8_t index) {
  caption += ' ';
  for (const char c : UndoName(index)) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

}  // namespace

std::string UndoMenuCaption(uint8_t index) { return MenuCaption("&Undo", index); }

std::string RedoMenuCaption(uint8_t index) { return MenuCaption("&Redo", index); }
