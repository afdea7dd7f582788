#pragma once
// ODF master pages and text sections as the program's sections: page size, margins, columns,
// page numbering, headers and footers.

#include <string>
#include <string_view>

class TSection;
class TXML;
struct TOdtReadContext;

// The master page of a document whose paragraphs name none.
inline constexpr std::u16string_view kOdtDefaultMasterPage = u"Standard";

// A paragraph starts the master page: the text before it ends in a section break unless it
// already does, and the last section is set up from the master page.
void StartOdtMasterPage(const std::u16string& name, TOdtReadContext& context);
// The section's page, columns, headers and footers from the master page of that name.
void ApplyOdtMasterPage(const std::u16string& name, TSection& section, TOdtReadContext& context);
// The columns of a "style:columns" child of a properties element, over the section's text width.
void ReadOdtColumns(const TXML* properties, TSection& section);
// A "text:section": a continuous section of its own, with its columns.
void ReadOdtSection(TXML* element, TOdtReadContext& context);
