#pragma once
// What the Sections page's links do to the document itself: the switches among a section's page
// settings, and making, showing and removing the section's own headers and footers.

#include <cstdint>
#include <string>

class TDoc;
class TSection;

enum class THeaderAction : uint8_t { Create = 0, ViewOrEdit = 1, CreateOwn = 2, Delete = 3 };

// The question before a header or footer that no page shows is previewed in a window of its own.
constexpr int kOptMsgPreviewUnusedHeader = 37;

// Flips mirror margins, suppress endnotes, different first page or different odd and even pages
// (by their link ids) of the section as one step.
void ToggleSectionSetting(TDoc& doc, TSection& section, int id);

// The header and footer link (create, view or edit, create own, delete of a kind) on the section.
// False when the action ended by showing the header or footer (scrolled to it, editing it, or
// previewing it), which keeps the focus where that put it.
bool RunHeaderFooterLink(TDoc& doc, TSection& section, int id);

// The hint of a link of the report; empty for links without one.
std::string SectionLinkHint(int id);

// The document as it stands, with its first section formatted as the section, in the preview
// window.
void PreviewSectionHeaders(TDoc& doc, const TSection& section);
