#include "formats/rtf/RtfTextRuns.h"

#include <algorithm>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "platform/CodePage.h"

namespace {

// The character a word stands for (quotes, dashes, bullet); 0 for other words.
char16_t CharOfWord(int keyword) {
  switch (keyword) {
    case kwBullet: return u'\u2022';
    case kwEmdash: return u'\u2014';
    case kwEndash: return u'\u2013';
    case kwLquote: return u'\u2018';
    case kwRquote: return u'\u2019';
    case kwLdblquote: return u'\u201C';
    case kwRdblquote: return u'\u201D';
    default: return 0;
  }
}

}  // namespace

TRtfTextRuns::TRtfTextRuns(TDocLoadContext& context, TRtfInput& input, const TRtfCharacterWords& characters)
    : m_context(context), m_input(input), m_characters(characters), m_ansiCodePage(platform::kCodePageDefaultAnsi) {}

void TRtfTextRuns::ReadTextRun() {
  const int codePage = CurrentCodePage();
  std::string bytes;
  while (true) {
    const uint8_t* p = m_input.ReadPos();
    const uint8_t* end = m_input.WindowEnd();
    const uint8_t* q = p;
    bool leadByteCut = false;
    while (q < end && *q >= 32 && *q != '\\' && *q != '{' && *q != '}' && *q != 0xA0) {
      if (!platform::IsLeadByte(codePage, *q)) {
        ++q;
        continue;
      }
      // The trail byte of a double-byte character may look like a delimiter: the pair stays
      // together, also across windows.
      if (end - q >= 2 || m_input.AtEnd()) {
        q += std::min<std::ptrdiff_t>(2, end - q);
        continue;
      }
      leadByteCut = true;
      break;
    }
    bytes.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
    m_input.Advance(static_cast<size_t>(q - p));
    if (leadByteCut) {
      if (m_input.Peek(1) < 0) {
        bytes.push_back(static_cast<char>(m_input.Peek(0)));
        m_input.Advance(1);
        break;
      }
      continue;
    }
    // A run that reaches the window's end goes on in the next window, so that a character
    // of several bytes is never split.
    if (q < end || m_input.AtEnd() || m_input.Peek(0) < 0) break;
  }
  if (m_modes.discarding) return;
  RtfReaderAppendText(m_context, platform::DecodeCodePage(bytes, CurrentCodePage()));
}

void TRtfTextRuns::AppendDecodedBytes(std::string& bytes) {
  const std::u16string text = platform::DecodeCodePage(bytes, CurrentCodePage());
  std::u16string run;
  for (char16_t c : text) {
    if (SpecialCharCode(c) != 0 || c < 32) {
      RtfReaderAppendText(m_context, run);
      run.clear();
      AppendMapped(c);
      continue;
    }
    run.push_back(SymbolAdjusted(c));
  }
  RtfReaderAppendText(m_context, run);
}

void TRtfTextRuns::AppendMapped(char16_t c) {
  if (const int special = SpecialCharCode(c); special != 0) {
    AppendSpecial(special);
  } else if (c >= 32) {
    RtfReaderAppendChar(m_context, SymbolAdjusted(c));
  }
}

char16_t TRtfTextRuns::SymbolAdjusted(char16_t c) const {
  return m_characters.Charset() == kSymbolCharset && c >= 0xF020 ? static_cast<char16_t>(c - 0xF000) : c;
}

void TRtfTextRuns::AppendSpecial(int32_t code) { RtfReaderAppendSpecial(m_context, code); }

int TRtfTextRuns::CurrentCodePage() const {
  if (m_destinationText != nullptr) return m_ansiCodePage;
  if (m_characters.Charset() == kSymbolCharset) return platform::kCodePageDefaultAnsi;
  // A font without a character set of its own writes in the document's code page.
  if (m_characters.Charset() == kDefaultCharset) return m_ansiCodePage;
  // The page of the font's character set, the double-byte East Asian and the Mac ones included.
  return platform::SupportedCodePageOr1252(platform::CodePageOfCharset(m_characters.Charset()));
}

void TRtfTextRuns::HandleUnicode(int32_t value) {
  const char16_t c = static_cast<char16_t>(value);
  for (int32_t left = m_skipCount; left > 0;) {
    const int b = m_input.Peek(0);
    if (b < 0 || b == '}') break;
    if (b == '{') {
      m_input.SkipGroup();
    } else if (b == '\\' && IsRtfLetter(m_input.Peek(1))) {
      TRtfToken token;
      m_input.ReadControlWord(token);
    } else if (b == '\\' && m_input.Peek(1) == '\'') {
      m_input.Advance(std::min<size_t>(4, m_input.Available()));
      --left;
    } else if (b == '\\') {
      m_input.Advance(2);
      --left;
    } else {
      m_input.Advance(1);
      if (b >= 32) --left;
    }
  }
  if (m_modes.discarding) return;
  if (m_destinationText != nullptr) {
    m_destinationText->push_back(SymbolAdjusted(c));
    return;
  }
  AppendMapped(c);
}

bool TRtfTextRuns::HandleWord(int keyword) {
  if (m_destinationText != nullptr) return HandleDestinationTextWord(keyword);
  switch (keyword) {
    case kwChftn: AppendSpecial(scNoteNumber); return true;
    default: break;
  }
  if (m_modes.discarding) return false;
  switch (keyword) {
    case kwTab: AppendSpecial(scTab); return true;
    case kwLine: AppendSpecial(scLineBreak); return true;
    case kwPage:
      if (!m_modes.inFieldInstruction) AppendSpecial(scPageBreak);
      return true;
    case kwColumn:
      if (!m_modes.inFieldInstruction) AppendSpecial(scColumnBreak);
      return true;
    default: break;
  }
  if (const char16_t c = CharOfWord(keyword); c != 0) {
    RtfReaderAppendChar(m_context, c);
    return true;
  }
  return false;
}

// Inside destination text only a field instruction's "\tab" adds a character; the words that
// end paragraphs or add marks to the body have no effect there.
bool TRtfTextRuns::HandleDestinationTextWord(int keyword) {
  switch (keyword) {
    case kwTab:
      if (m_modes.inFieldInstruction) m_destinationText->push_back(u'\t');
      return true;
    case kwPar:
    case kwChftn:
    case kwLine:
    case kwPage:
    case kwColumn:
      return true;
    default:
      break;
  }
  const char16_t c = CharOfWord(keyword);
  if (c != 0 && !m_modes.discarding) m_destinationText->push_back(c);
  return c != 0;
}
