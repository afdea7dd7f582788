/*
 * Reads the font table in one pass over the input, without the group parser, and accepts entries
 * in braces as well as entries that simply follow one another. Name bytes gather in m_pending and
 * are decoded into m_name by Flush, in the code page current at that moment, so Flush has to run
 * before the page changes or another source adds to the name. The scan borrows the text runs' code
 * page and destination text, and Read puts both back at the end.
 */
#include "formats/rtf/RtfFontTable.h"

#include <algorithm>

#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfTextRuns.h"
#include "platform/CodePage.h"

namespace {

constexpr int32_t kMaxCharset = 255;

class TFontTableScan {
 public:
  TFontTableScan(TRtfInput& input, TRtfTextRuns& text)
      : m_input(input), m_text(text), m_documentCodePage(text.AnsiCodePage()), m_outerDestination(text.DestinationText()) {}

  std::vector<TRtfFontTableEntry> Read() {
    // Depth 1 is the table itself, 2 a braced entry, deeper a group inside an entry.
    int depth = 1;
    while (depth > 0) {
      const int c = m_input.Peek(0);
      if (c < 0) break;
      if (c == '{') {
        if (m_input.Peek(1) == '\\' && m_input.Peek(2) == '*') {
          m_input.SkipGroup();  // alternative names, panose data, embedded fonts
        } else {
          m_input.Advance(1);
          // Only a group directly inside the table starts an entry; deeper ones belong to the
          // entry around them.
          if (++depth == 2) StartEntry(true);
        }
      } else if (c == '}') {
        m_input.Advance(1);
        --depth;
        // A braced entry ends when its own brace brings the depth back to 1; one without braces
        // ends here only if the table itself closes.
        if (depth <= 1 && m_inEntry && (m_braced || depth == 0)) FinishEntry();
      } else if (c == ';') {
        m_input.Advance(1);
        if (!m_inEntry) continue;
        if (m_braced) {
          // In braces the semicolon ends only the name, as more words may follow before "}"; later
          // text is ignored.
          Flush();
          m_nameDone = true;
        } else if (depth == 1) {
          FinishEntry();
        }
      } else if (c == '\\') {
        HandleBackslash();
      } else {
        m_input.Advance(1);
        if (c >= 32) {
          // Line ends and other control bytes between entries do not get this far, so they start
          // no entry.
          if (!m_inEntry) StartEntry(false);
          if (!m_nameDone) m_pending.push_back(static_cast<char>(c));
        }
      }
      m_input.KeepFilled();
    }
    m_text.SetAnsiCodePage(m_documentCodePage);
    m_text.SetDestinationText(m_outerDestination);
    return std::move(m_fonts);
  }

 private:
  void HandleBackslash() {
    const int next = m_input.Peek(1);
    if (next == '\'') {
      const std::string bytes = m_input.ReadHexEscapes();
      if (bytes.empty()) m_input.Advance(2);
      if (!m_inEntry) StartEntry(false);
      if (!m_nameDone) m_pending += bytes;
      return;
    }
    if (!IsRtfLetter(next)) {
      m_input.Advance(2);
      if (next == '\\' || next == '{' || next == '}') {
        if (!m_inEntry) StartEntry(false);
        if (!m_nameDone) m_pending.push_back(static_cast<char>(next));
      }
      return;
    }
    TRtfToken token;
    const int keyword = m_input.ReadControlWord(token);
    const int32_t n = RtfParamValue(token);
    switch (keyword) {
      case kwF:
        // Without braces a new number starts the next entry.
        if (m_inEntry && !m_braced && m_haveNumber) FinishEntry();
        if (!m_inEntry) StartEntry(false);
        m_entry.number = n;
        m_haveNumber = true;
        return;
      case kwFcharset:
        if (!m_inEntry) StartEntry(false);
        // Bytes read before "\fcharset" belong to the code page in effect until now.
        Flush();
        // Sets are bytes: a larger number (Mac writers put 256) names no set of its own, and the
        // font's text takes the document's code page.
        m_entry.charset = n >= 0 && n <= kMaxCharset ? n : kDefaultCharset;
        // The name is written in the character set's code page; a symbol font's in the document's.
        if (m_entry.charset != kSymbolCharset && m_entry.charset != kDefaultCharset)
          m_text.SetAnsiCodePage(platform::SupportedCodePageOr1252(platform::CodePageOfCharset(m_entry.charset)));
        return;
      case kwUc:
        m_text.SetSkipCount(std::max(0, n));
        return;
      case kwU:
        if (!m_inEntry) StartEntry(false);
        Flush();
        // The word is still handled after the name's end, but its character goes to a string that
        // is thrown away.
        m_text.SetDestinationText(m_nameDone ? &m_ignored : &m_name);
        m_text.HandleUnicode(n);
        m_text.SetDestinationText(m_outerDestination);
        m_ignored.clear();
        return;
      default:
        return;  // font family, pitch and the like
    }
  }

  // Clears what the last entry left, including the code page its character set chose; otherwise an
  // entry without "\fcharset" would be decoded in its neighbour's page.
  void StartEntry(bool braced) {
    m_inEntry = true;
    m_braced = braced;
    m_haveNumber = false;
    m_nameDone = false;
    m_entry = TRtfFontTableEntry{};
    m_name.clear();
    m_pending.clear();
    m_text.SetAnsiCodePage(m_documentCodePage);
  }

  void Flush() {
    if (m_pending.empty()) return;
    m_name += platform::DecodeCodePage(m_pending, m_text.AnsiCodePage());
    m_pending.clear();
  }

  // Trims the name and stores the entry if something is left: " Arial; " has 8 characters, end
  // moves back to 6 and start up to 1, which gives "Arial". Clearing m_inEntry makes the next word
  // or text start anew, so the moved-from m_entry is not used again.
  void FinishEntry() {
    Flush();
    m_inEntry = false;
    size_t end = m_name.size();
    while (end > 0 && (m_name[end - 1] <= 13 || m_name[end - 1] == u' ' || m_name[end - 1] == u';')) --end;
    size_t start = 0;
    while (start < end && m_name[start] == u' ') ++start;
    if (start == end) return;
    m_entry.name = m_name.substr(start, end - start);
    m_fonts.push_back(std::move(m_entry));
  }

  TRtfInput& m_input;
  TRtfTextRuns& m_text;
  const int m_documentCodePage;
  std::u16string* const m_outerDestination;
  std::vector<TRtfFontTableEntry> m_fonts;
  TRtfFontTableEntry m_entry;
  bool m_inEntry = false;
  bool m_braced = false;
  bool m_haveNumber = false;
  bool m_nameDone = false;
  std::string m_pending;
  std::u16string m_name;
  std::u16string m_ignored;
};

}  // namespace

std::vector<TRtfFontTableEntry> ReadRtfFontTable(TRtfInput& input, TRtfTextRuns& text) {
  return TFontTableScan(input, text).Read();
}
