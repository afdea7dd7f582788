/*
 * Turns the context's range into encoded bytes, one paragraph at a time. Each paragraph is
 * gathered as UTF-16 units, list label first and then its characters through MapUnit, and is
 * encoded in one step before it goes to the context's output. Line ends come from the marks and
 * breaks in the text, not from the loop over the paragraphs. Output to a file also gets the
 * encoding's signature, loses the last paragraph mark and is flushed at the end. Errors travel as
 * exceptions up to WritePlainText, which turns them into its return code.
 */
#include "formats/text/TextWriter.h"

#include <algorithm>
#include <string>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/text/TextEncodings.h"
#include "platform/CodePageBytes.h"

namespace {

// Plain codes of the characters that are no text of their own.
constexpr char16_t kSectionBreak = 3;
constexpr char16_t kCellEnd = 4;
constexpr char16_t kRowEnd = 5;
constexpr char16_t kShape = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kNonBreakingHyphen = 0x2011;

// An encoding with code page 0 keeps U+2011 without a test. Any other keeps it only if its code
// page has a byte for it.
char16_t NonBreakingHyphenIn(TTextEncoding encoding) {
  const int codePage = CodePageOfEncoding(encoding);
  return codePage == 0 || platform::EncodeCharToByte(kNonBreakingHyphen, codePage) ? kNonBreakingHyphen : u'-';
}

class TPlainTextWriter {
 public:
  explicit TPlainTextWriter(TDocWriteContext& context)
      : m_context(context),
        m_encoding(context.options.encoding),
        m_lineEnd(LineEndUnits(context.options.lineEnds)),
        m_toFile(!context.output.ToMemory()),
        m_nonBreakingHyphen(NonBreakingHyphenIn(m_encoding)) {}

  void Write() {
    m_context.paragraphCounter = 0;
    // A copy, because the end may move back by one below while the context's range stays as it
    // was.
    TTextRange range = m_context.range;
    if (m_toFile) m_context.output.WriteOutBytes(EncodingSignature(m_encoding).data(), EncodingSignature(m_encoding).size());
    // A file does not end with a line end for the last paragraph mark.
    if (m_toFile && range.end.character == m_context.doc.Par(range.end.paragraph).CharCount() && range.end.character > 0)
      --range.end.character;
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
      // Only the first and last paragraphs are cut: a range from 2:5 to 4:3 writes paragraph 2
      // from character 5, all of 3 and the first three characters of 4.
      const int32_t start = p == range.start.paragraph ? range.start.character : 0;
      const int32_t end = p == range.end.paragraph ? range.end.character : m_context.doc.Par(p).CharCount();
      WriteParagraph(p, start, end);
      ++m_context.paragraphCounter;
      m_context.StepSaveProgress();
    }
    if (m_toFile) m_context.output.FlushOutput();
  }

 private:
  void WriteParagraph(int32_t index, int32_t start, int32_t end) {
    TDoc& doc = m_context.doc;
    TPar& par = doc.Par(index);
    std::u16string units;
    const int32_t count = par.CharCount();
    // The last paragraph of a file has lost its mark in Write and still counts as whole: "ab" with
    // its mark has a count of 3, so an end of 2 or 3 will do.
    const bool wholeParagraph = start == 0 && (end == count || end == count - 1);
    // Labels go to the clipboard too: pasted text keeps its numbers as a saved file does.
    if (wholeParagraph && HasListLabel(par)) {
      if (const TAutoList* list = ListOfPar(par)) {
        // The clamp keeps a stored level outside the list's range from selecting a level that does
        // not exist.
        const int level = std::clamp<int>(par.listState.level, 0, kListLevelCount - 1);
        if (IsBulletNumberFormat(list->EffectiveLevel(level).numberFormat)) {
          units = u"* ";
        } else {
          units = GetListLabelText(par);
        }
      }
    }
    {
      const TParText text = GetParText(par);
      const std::u16string_view plain = text.Text();
      for (int32_t i = std::max(start, 0); i < end && i < static_cast<int32_t>(plain.size()); ++i)
        MapUnit(plain[static_cast<size_t>(i)], index, units);
    }
    std::string bytes;
    EncodeText(units, m_encoding, bytes);
    m_context.output.WriteOutBytes(bytes.data(), bytes.size());
  }

  void MapUnit(char16_t unit, int32_t index, std::u16string& out) const {
    switch (unit) {
      case scParagraphMark:
      case kSectionBreak:
      case scColumnBreak:
      case scLineBreak:
      case kCarriageReturn:
        out += m_lineEnd;
        return;
      case kCellEnd: {
        // Cells are parted by tabs, and the last one gets the line end. It is known by the row-end
        // paragraph right after it, so a row of a and b gives a, tab, b, line end.
        const int32_t next = index + 1;
        const bool rowEnds = next < m_context.doc.ParCount() && IsRowEnd(m_context.doc, next);
        if (rowEnds) out += m_lineEnd;
        else out.push_back(u'\t');
        return;
      }
      // A row end writes nothing, since the row's last cell has already written the line end.
      case kRowEnd:
      case scNoteNumber: return;
      case scPageBreak: out.push_back(12); return;
      case kShape: out.push_back(u' '); return;
      case scNonBreakingSpace: out.push_back(0x00A0); return;
      // Reading plain text turns U+2011 back into a non-breaking hyphen; a code page without it
      // gets a plain hyphen rather than its default character.
      case scNonBreakingHyphen: out.push_back(m_nonBreakingHyphen); return;
      case scOptionalHyphen: out.push_back(0x00AD); return;
      default: out.push_back(unit); return;
    }
  }

  TDocWriteContext& m_context;
  const TTextEncoding m_encoding;
  const std::u16string_view m_lineEnd;
  const bool m_toFile;
  const char16_t m_nonBreakingHyphen;
};

}  // namespace

uint8_t WritePlainText(TDocWriteContext& context) {
  try {
    TPlainTextWriter(context).Write();
  } catch (const ESaveAborted&) {
    // Bytes already handed to the output are not taken back here.
    return 2;
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}
