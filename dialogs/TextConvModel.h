#pragma once
// The rules of the "File Conversion" dialog apart from its widgets: the encoding and line-end
// choices of the text conversion record and the preview of the sample in the chosen encoding.

#include <cstddef>
#include <string>

#include "formats/text/TextConversionPrompt.h"

// The most characters the preview shows.
constexpr size_t kTextPreviewLength = 64000;

// Every CR or LF becomes CR LF: a CR with an LF after it (or an LF with a CR after it) is one line
// end, two equal ones are two.
std::u16string NormalizePreviewLineEnds(std::u16string_view text);

class TTextConvModel {
 public:
  explicit TTextConvModel(const TTextConversionRecord& record) : m_record(record) {}

  TTextConversionMode Mode() const { return m_record.mode; }
  int EncodingIndex() const { return static_cast<int>(m_record.encoding); }
  void ChooseEncoding(int index);
  int LineEndIndex() const { return static_cast<int>(m_record.lineEnds); }
  void ChooseLineEnds(int index);
  // The sample as the chosen encoding reads it (opening) or saves it (saving), at most
  // kTextPreviewLength characters with its line ends normalised.
  std::u16string Preview() const;
  // The answer of the prompt: the encoding's name, and in save mode a line break and the line
  // ends' name.
  std::string AnswerValue() const;

 private:
  TTextConversionRecord m_record;
};
