#pragma once
// Section properties of a DOCX package ("w:sectPr") with the header and footer parts each
// section references; a header or footer is written only where its section is saved whole.

class TDocxBodyWriter;
class TSection;
class TXML;

class TDocxSectionWriter {
 public:
  explicit TDocxSectionWriter(TDocxBodyWriter& body);

  // "w:sectPr" of the section appended to the parent.
  void WriteDocxSection(TSection& section, TXML* parent);

 private:
  // Slot 0 to 5 of the section's header and footer links.
  void WriteDocxHeaderFooter(TSection& section, int slot, TXML* sectPr);

  TDocxBodyWriter& m_body;
};
