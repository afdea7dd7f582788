#pragma once
// The body of the RTF output: section properties with their headers and footers, the paragraphs
// of the written range with table-row definitions, list labels and drop caps, the text with its
// character formatting, fields, bookmarks, notes and floating-shape anchors.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "formats/rtf/RtfKeywords.h"

class TField;
struct TFormFieldRecord;
class TPar;
class TRtfWriter;
class TSection;

class TRtfBodyWriter {
 public:
  explicit TRtfBodyWriter(TRtfWriter& writer);

  void WriteRtfBody();
  // Characters startChar up to endChar exclusive (-1: to the end, its mark included); a start
  // of 0 writes the paragraph-level parts too.
  void WriteRtfParagraph(int32_t par, int32_t startChar, int32_t endChar);
  void WriteRtfSectionProps(TSection& section);
  void WriteRtfSectionBreak(const TSection& section);

 private:
  // One item of a paragraph's content: a text unit or a token.
  struct TItem {
    bool isToken = false;
    char16_t code = 0;
    TContentToken token;
  };

  static std::vector<TItem> ContentItems(const TPar& par);
  void WriteContent(const TPar& par, int32_t parIndex, int32_t startChar, int32_t endChar, bool whole);
  void WriteTextChar(char16_t c);
  void WriteSpecialChar(int32_t value);
  void WriteNoteNumber(int32_t parIndex);
  void WriteRtfRangeMark(const TContentToken& token, int32_t par, bool start, bool whole, const TCharProps& props);
  void WriteRtfNote();
  // Closing a field's groups drops the section words written inside it: a field that ends in a
  // later section than it began in writes them again.
  void RewriteSectionAfterField(const TField& field);
  // "\formfield" group of a form field's instruction.
  void WriteFormField(const TFormFieldRecord& record);
  void WriteRtfHeaderFooter(TField* container, const TSection& section, bool first, TRtfKeyword keyword);
  void WriteDropCapHeader(const TPar& par, const TField& dropCap);
  void WriteTableRowDefinition(int32_t par);
  void WriteListLabel(const TPar& par);
  // The property tokens at from change slots that text and objects later set back exactly.
  bool IsRestoringRun(const std::vector<TItem>& items, size_t from, size_t end) const;

  TRtfWriter& m_writer;
  std::string m_plainRun;  // kept between runs: its room is reused
};
