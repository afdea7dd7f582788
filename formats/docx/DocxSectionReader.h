#pragma once
// Section properties of a DOCX body ("w:sectPr") with the headers and footers they reference.

struct TDocxReadContext;
class TXML;

// Fills the document's last section from the node; header and footer references are read from
// their parts while the main part is read.
void ReadDocxSection(TDocxReadContext& context, const TXML* sectPr);
