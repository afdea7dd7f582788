#pragma once
// Entering header and footer editing (making the first section's missing containers as one
// undoable step) and the Insert Page Numbers command that fills headers or footers with page
// fields.

#include <cstdint>
#include <string_view>

#include "document/model/TextRange.h"

class TDoc;
class TField;

constexpr std::string_view kMsgHeadersNotEmpty =
    "This document contains one or more nonempty headers or footers. Page numbers cannot be inserted automatically "
    "in the existing headers/footers because this might affect the current contents of these headers or footers "
    "badly.\r\rTo insert a page number, please\r\r a) activate the \"View | Header and Footer\" mode,\r b) place the "
    "caret within the target header or footer,\r c) use the \"Insert Page Number\" button from the "
    "\"Header/Footer\" toolbar.";

// Makes sure the document has the Header and Footer styles, inside the open operation: from the
// format's template, else from the program's default styles with a centre tab at half the first
// section's text width and a right tab at its end.
void EnsureHeaderFooterStyles(TDoc& doc);

// Inside the open operation: one paragraph at the end of the headers and footers story holding
// nothing but a new container's marks, in the Header or Footer style by the link's kind.
TField* MakeEmptyHeaderContainer(TDoc& doc, int link);
// Inside the open operation: the first section gets an empty container in every slot it lacks
// (with the Header and Footer styles made first). False when none was missing.
bool MakeMissingFirstSectionContainers(TDoc& doc);

// Leaves the mode when it is on (the caret goes to caret when given), else enters it: Print
// Preview is left for Print Layout, the first section's missing containers are made (one undo
// step, none when nothing was missing) and the container (the first section's header when
// none is given) becomes the edited one.
void ToggleHeaderFooterEditing(TDoc& doc, TField* container, int32_t page, const TTextPos* caret = nullptr);

enum class TPageNumberPosition : uint8_t { Header = 0, Footer = 1 };
enum class TPageNumberAlignment : uint8_t { Left = 0, Center = 1, Right = 2, Inside = 3, Outside = 4 };
struct TPageNumberChoice {
  TPageNumberPosition position = TPageNumberPosition::Footer;
  TPageNumberAlignment alignment = TPageNumberAlignment::Right;
  bool onFirstPage = true;
};
// Puts a PAGE field into every section's chosen containers (emptied first); refuses with a
// message when one of them holds text that is not a page number. False when refused.
bool InsertPageNumbers(TDoc& doc, const TPageNumberChoice& choice);
