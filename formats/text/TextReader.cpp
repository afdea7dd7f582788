/*
 * Loads a plain-text file into the document. ReadTextFile first settles the encoding:
 * DetectEncoding judges it from the input window, and ConfirmEncoding may ask the user.
 * TTextReader then decodes one character at a time, collects ordinary text in a buffer, and starts
 * a new paragraph at each line end. TakeTemplateFormats must run before Read, because paragraphs
 * take their format and leading properties from what it stores. The user's last choice of encoding
 * outlives a single load.
 */
#include "formats/text/TextReader.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/ReaderFrame.h"
#include "formats/text/EncodingDetection.h"
#include "formats/text/TextConversionPrompt.h"
#include "formats/text/TextEncodings.h"

namespace {

constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;

// The user's last answer to the encoding question and the file it was given for.
struct TChosenEncoding {
  std::optional<TTextEncoding> encoding;
  std::filesystem::path fileName;
};
// One choice is held for the whole process, so answering for another file replaces it.
TChosenEncoding& ChosenEncoding() {
  static TChosenEncoding chosen;
  return chosen;
}

size_t WindowBytes(const TDocLoadContext& context) { return static_cast<size_t>(context.WindowEnd - context.ReadPos); }

bool StartsWith(const TDocLoadContext& context, std::string_view bytes) {
  return WindowBytes(context) >= bytes.size() && std::memcmp(context.ReadPos, bytes.data(), bytes.size()) == 0;
}

// The encoding the bytes show, before the user is asked; skips a byte-order mark.
TTextEncoding DetectEncoding(TDocLoadContext& context, bool& sevenBitOnly) {
  sevenBitOnly = true;
  // Clipboard text flagged as Unicode is not examined at all.
  if (context.Doc.Flags().Test(TDocFlag::UnicodeClipboardText)) return TTextEncoding::Utf16Le;
  if (StartsWith(context, EncodingSignature(TTextEncoding::Utf8Bom)) && WindowBytes(context) > 2) {
    // The mark is stepped over here so that it does not reach the text as a character.
    context.ReadPos += 3;
    return TTextEncoding::Utf8Bom;
  }
  // Testing UTF-8 before the UTF-16 marks hides neither of them, since FF and FE cannot occur in
  // valid UTF-8.
  if (IsUtf8Text(context.ReadPos, context.WindowEnd, sevenBitOnly)) return TTextEncoding::Utf8;
  // A stray last byte does not hide a mark: it is ignored while reading.
  for (const TTextEncoding unicode : {TTextEncoding::Utf16Le, TTextEncoding::Utf16Be}) {
    if (StartsWith(context, EncodingSignature(unicode))) {
      context.ReadPos += 2;
      return unicode;
    }
  }
  return GuessCodePageEncoding(context.ReadPos, context.WindowEnd, SystemTextEncoding());
}

// The encoding confirmed by the user where it is a guess; none when the user cancelled.
std::optional<TTextEncoding> ConfirmEncoding(TDocLoadContext& context, TTextEncoding encoding, bool sevenBitOnly) {
  // Text that does not come from a file is loaded with the detected encoding and no question.
  if (context.File == nullptr) return encoding;
  const bool alwaysAsk = TextReaderOptions().alwaysAskEncoding;
  // A UTF-8 mark or pure ASCII leaves nothing to ask. UTF-8 with multi-byte characters but no mark
  // still counts as a guess.
  const bool certain = encoding == TTextEncoding::Utf8Bom || (encoding == TTextEncoding::Utf8 && sevenBitOnly);
  if (!alwaysAsk && certain) return encoding;
  TChosenEncoding& chosen = ChosenEncoding();
  // Loading the same file again reuses the answer, unless the option to ask each time is on.
  if (!alwaysAsk && chosen.encoding && chosen.fileName == context.Options.fileName) return chosen.encoding;
  TTextConversionRecord record;
  record.mode = TTextConversionMode::Open;
  record.previewBytes = std::string_view(reinterpret_cast<const char*>(context.ReadPos), WindowBytes(context));
  record.encoding = encoding;
  TCharProps props = context.DefaultCharProps;
  // The preview font is the one at the start of the template's first paragraph, or the default
  // font when there is no template.
  if (const std::shared_ptr<TDoc> formatTemplate = DocShell().FormatTemplate(context.Doc))
    CharPropsAt(formatTemplate->Par(0), 0, props);
  record.previewFont = props[cpFont];
  // The old answer is dropped before asking, so cancelling returns none and the next load of the
  // file asks again.
  chosen.encoding.reset();
  if (ShowTextConversionDialog(record)) {
    chosen.encoding = record.encoding;
    chosen.fileName = context.Options.fileName;
  }
  return chosen.encoding;
}

// How each line end was written, counted to find the style the text mostly uses.
class TLineEndCounts {
 public:
  void Add(TLineEnds style) { ++m_counts[static_cast<size_t>(style)]; }
  // The most frequent style; text without line ends, and ties, go to LF before the others.
  TLineEnds Style() const {
    TLineEnds best = TLineEnds::Lf;
    // LF is the starting value and a style must beat it strictly: two CRLF and two LF give LF,
    // three CRLF and two LF give CRLF.
    for (const TLineEnds style : {TLineEnds::CrLf, TLineEnds::Cr, TLineEnds::LfCr})
      if (m_counts[static_cast<size_t>(style)] > m_counts[static_cast<size_t>(best)]) best = style;
    return best;
  }

 private:
  std::array<int64_t, 4> m_counts{};
};

class TTextReader {
 public:
  TTextReader(TDocLoadContext& context, TTextEncoding encoding) : m_context(context), m_encoding(encoding) {}

  void TakeTemplateFormats() {
    TDoc& doc = m_context.Doc;
    m_parFormat = m_context.DefaultParProps;
    // Only opened files take the template's look; text loaded from memory keeps the defaults.
    if (m_context.File == nullptr) return;
    const std::shared_ptr<TDoc> formatTemplate = DocShell().FormatTemplate(doc);
    if (!formatTemplate) return;
    TCharProps props{};
    CharPropsAt(formatTemplate->Par(0), 0, props);
    // Only properties that differ from the defaults are stored, which keeps the tokens at the
    // start of each paragraph few. The loop stops before cpLanguage, which is taken solely from
    // the template's fixed language below.
    for (int n = 0; n < cpLanguage; ++n)
      if (props[n] != m_context.DefaultCharProps[n]) m_prefix.emplace_back(n, props[n]);
    if (formatTemplate->fixedLanguage != 0) {
      m_prefix.emplace_back(cpLanguage, formatTemplate->fixedLanguage);
      doc.fixedLanguage = formatTemplate->fixedLanguage;
    }
    m_parFormat = formatTemplate->Par(0).Format();
    // The template's first paragraph may stand in a table; the paragraphs read here must not claim
    // to.
    SetParProp(m_parFormat, ppInTable, 0);
  }

  // Expects CurPar to be set already: the first line goes into that paragraph, and EndLine
  // supplies the following ones. Text after the last line end stays in the last paragraph, and no
  // paragraph mark is added for it here.
  void Read() {
    StartParagraph(*m_context.CurPar);
    for (;;) {
      if (WindowBytes(m_context) < kInputRefillMargin && !m_context.AtEnd) {
        // Appending the pending text at each refill keeps the buffer from growing with the file.
        FlushText();
        RefillInputWindow(m_context);
      }
      if (m_context.ReadPos >= m_context.WindowEnd) break;
      const TDecodedChar c = Next();
      // This is the lone last byte of a UTF-16 file; it has been stepped over, so the loop still
      // moves on.
      if (c.unitCount == 0) continue;
      const char16_t unit = c.units[0];
      if (unit == kCr || unit == kLf) {
        EndLine(unit);
      } else if (c.unitCount == 2) {
        m_text.append(c.units, 2);
      } else if (const int special = SpecialCharCode(unit); special != 0) {
        // The pending text must be appended first, or the special character would land in front of
        // it.
        FlushText();
        RtfReaderAppendSpecial(m_context, special);
      } else if (unit >= 32) {
        m_text.push_back(unit);
      }
      // NUL and the other control characters are dropped: the text after them stays.
    }
    FlushText();
    m_context.Doc.lineEnds = m_lineEnds.Style();
  }

 private:
  TDecodedChar Next() {
    const TDecodedChar c = DecodeChar(m_context.ReadPos, WindowBytes(m_context), m_encoding);
    m_context.ReadPos += c.byteCount;
    return c;
  }

  void FlushText() {
    RtfReaderAppendText(m_context, m_text);
    m_text.clear();
  }

  // The format is set as a whole, while the character properties go in as tokens that must precede
  // any text, so this runs while the paragraph is still empty.
  void StartParagraph(TPar& par) {
    par.Format() = m_parFormat;
    for (const auto& [slot, value] : m_prefix) par.AppendToken(static_cast<uint8_t>(slot), value);
  }

  void EndLine(char16_t first) {
    // The order matters: the text and the paragraph mark belong to the line that ends, so both are
    // appended before CurPar moves to the new paragraph.
    FlushText();
    RtfReaderAppendSpecial(m_context, scParagraphMark);
    std::unique_ptr<TPar> par = NewPar(m_context.Doc);
    StartParagraph(*par);
    // The raw pointer is taken before ownership moves to the document on the next line.
    m_context.CurPar = par.get();
    m_context.Doc.InsertPar(m_context.Doc.ParCount(), std::move(par), TStory::Main);
    // The other of CR and LF right after belongs to this line end.
    const TDecodedChar next = DecodeChar(m_context.ReadPos, WindowBytes(m_context), m_encoding);
    const char16_t other = first == kCr ? kLf : kCr;
    if (next.unitCount == 1 && next.units[0] == other) {
      m_context.ReadPos += next.byteCount;
      m_lineEnds.Add(first == kCr ? TLineEnds::CrLf : TLineEnds::LfCr);
    } else {
      m_lineEnds.Add(first == kCr ? TLineEnds::Cr : TLineEnds::Lf);
    }
  }

  TDocLoadContext& m_context;
  const TTextEncoding m_encoding;
  TParFormat m_parFormat;
  std::vector<std::pair<int, int32_t>> m_prefix;  // character properties every paragraph starts with
  std::u16string m_text;                           // characters not yet appended
  TLineEndCounts m_lineEnds;
};

}  // namespace

TTextReaderOptions& TextReaderOptions() { return OptionRecords().Get<TTextReaderOptions>(); }

// After this the next load of an uncertain file asks again, even for the same name.
void ForgetChosenTextEncoding() { ChosenEncoding() = {}; }

bool ReadTextFile(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  // A load that wants only properties succeeds without reading text or asking about the encoding.
  if (doc.Flags().Test(TDocFlag::PropertiesOnly)) return true;
  bool sevenBitOnly = true;
  const TTextEncoding detected = DetectEncoding(context, sevenBitOnly);
  const std::optional<TTextEncoding> encoding = ConfirmEncoding(context, detected, sevenBitOnly);
  if (!encoding) {
    // Cancelling counts as a failed load, and the flag marks it as needing no further error
    // report.
    doc.Flags().Set(TDocFlag::ErrorAlreadyReported);
    return false;
  }
  doc.textEncoding = static_cast<int32_t>(*encoding);
  try {
    TTextReader reader(context, *encoding);
    reader.TakeTemplateFormats();
    reader.Read();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
