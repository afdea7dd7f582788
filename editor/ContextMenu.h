#pragma once
// The context menu of the document window: sixteen section menus, one bit each in this order,
// shown together with a separator between sections (none between a field and its hyperlink and
// none before a table of contents that follows either).

#include <cstdint>
#include <string_view>
#include <vector>

enum TContextSection : uint16_t {
  csClipboard = 1u << 0,
  csText = 1u << 1,
  csPicture = 1u << 2,
  csHorizontalRule = 1u << 3,
  csField = 1u << 4,
  csHyperlink = 1u << 5,
  csTableOfContents = 1u << 6,
  csFootnote = 1u << 7,
  csEndnote = 1u << 8,
  csFootAndEndnote = 1u << 9,
  csBulletList = 1u << 10,
  csNumberList = 1u << 11,
  csTable = 1u << 12,
  csIndex = 1u << 13,
  csHeading = 1u << 14,
  csDropCap = 1u << 15,
};

constexpr int kContextSectionCount = 16;
// The "_MENU" resource of the section bit (0 to 15).
std::string_view ContextSectionMenu(int bit);
// The menus the sections show, in order; an empty name stands for a separator.
std::vector<std::string_view> ContextMenuEntries(uint16_t sections);
// The menu list a context menu may hold at most.
constexpr size_t kMaxContextMenuEntries = 31;
