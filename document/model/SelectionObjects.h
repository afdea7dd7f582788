#pragma once
// The range objects and headings the current selection touches, sorted by purpose for the
// commands that act on them; valid while state flag SelectionListsValid is set.

#include <cstdint>
#include <vector>

class TField;

struct TSelectionObjects {
  uint8_t requestedType = 255;           // the field type of `ofType`
  std::vector<TField*> ofType;
  std::vector<TField*> hyperlinks;
  std::vector<TField*> fields;           // other fields, but not tables of contents
  std::vector<TField*> footnotes;        // note texts, by the position of their references
  std::vector<TField*> endnotes;
  std::vector<TField*> notes;            // footnotes, then endnotes
  std::vector<TField*> tablesOfContents;
  std::vector<TField*> indexes;
  std::vector<int32_t> headings;         // paragraph indexes
  std::vector<TField*> dropCaps;
};
