/*
 * Keeps a copy of the conversion record, changes its encoding and line ends by list index, and
 * renders the sample from it. Preview decodes bytes when opening, and when saving passes the text
 * through the chosen code page and back, then normalises line ends and cuts the length.
 */
#include "dialogs/TextConvModel.h"

#include <algorithm>

#include "formats/text/TextEncodings.h"

std::u16string NormalizePreviewLineEnds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      out += c;
      continue;
    }
    out += u"\r\n";
    // A pair counts as one break only when its two characters differ: CR LF CR gives two breaks,
    // LF LF also two.
    const char16_t other = c == u'\r' ? u'\n' : u'\r';
    if (i + 1 < text.size() && text[i + 1] == other) ++i;
  }
  return out;
}

void TTextConvModel::ChooseEncoding(int index) {
  // An index outside the list, such as -1 for no row, keeps the earlier choice.
  if (index >= 0 && index < kTextEncodingCount) m_record.encoding = static_cast<TTextEncoding>(index);
}

void TTextConvModel::ChooseLineEnds(int index) {
  if (index >= 0 && index < kLineEndStyleCount) m_record.lineEnds = static_cast<TLineEnds>(index);
}

std::u16string TTextConvModel::Preview() const {
  std::u16string text;
  if (m_record.mode == TTextConversionMode::Open) {
    text = DecodeText(m_record.previewBytes, m_record.encoding);
  } else if (CodePageOfEncoding(m_record.encoding) != 0) {
    // What the code page lacks shows as it would be saved.
    std::string bytes;
    EncodeText(m_record.previewText, m_record.encoding, bytes);
    text = DecodeText(bytes, m_record.encoding);
  } else {
    text = m_record.previewText;
  }
  std::u16string shown = NormalizePreviewLineEnds(text);
  // The cut comes after normalising, since that can lengthen the text.
  if (shown.size() > kTextPreviewLength) shown.resize(kTextPreviewLength);
  return shown;
}

std::string TTextConvModel::AnswerValue() const {
  std::string value = TextEncodingNames[static_cast<size_t>(m_record.encoding)];
  if (m_record.mode == TTextConversionMode::Save) value += std::string("\n") + LineEndStyleNames[static_cast<size_t>(m_record.lineEnds)];
  return value;
}
