/*
 * Turns a paragraph's characters and objects into text, in a rendering chosen by flags. Most
 * requests end in AppendRangeText, which clips a span to its paragraph and passes each unit to
 * AppendChar; that looks for breaks in a table and treats the other special units in a switch.
 * GetRangeAnsiText has a loop of its own because it weighs each unit against its 8-bit form. A
 * paragraph index outside the document yields no text.
 */
#include "document/model/RangeText.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionQueries.h"
#include "platform/LocaleServices.h"

namespace {

// These must agree with the units GetParText puts where such an object stands, since AppendChar
// knows them by value alone.
constexpr char16_t kSectionBreakCode = 3;
constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;
constexpr char16_t kPictureCode = 10;

struct TBreakRendering {
  char16_t code;
  char16_t caretLetter;  // Find's caret code
  std::u16string_view marker;
};

constexpr std::array<TBreakRendering, 6> kBreakRenderings = {{
    {scParagraphMark, u'p', u"<paragraph end mark>"},
    {kSectionBreakCode, u'b', u"<section break>"},
    {scColumnBreak, u'n', u"<column break>"},
    {scLineBreak, u'l', u"<line break>"},
    {scPageBreak, u'm', u"<page break>"},
    {scTab, u't', u"<tab character>"},
}};

const TBreakRendering* FindBreakRendering(char16_t c) {
  const auto it = std::ranges::find(kBreakRenderings, c, &TBreakRendering::code);
  return it == kBreakRenderings.end() ? nullptr : &*it;
}

// The order of the tests ranks the flags: caret codes win over markers, and markers over plain. A
// tab becomes "^t", "<tab character>" or a space accordingly, and a real tab with none of the
// three.
void AppendBreak(std::u16string& out, const TBreakRendering& rendering, uint32_t flags) {
  if (flags & rtCaretCodes) {
    out += u'^';
    out += rendering.caretLetter;
  } else if (flags & rtMarkers) {
    // Find shows a mark only where the text it renders begins with one.
    if (rendering.code != scParagraphMark || out.empty()) out += rendering.marker;
  } else if (flags & rtPlain) {
    out += u' ';
  } else if (rendering.code == scPageBreak) {
    out += u'\f';
  } else if (rendering.code == scTab) {
    out += u'\t';
  } else {
    // One unit becomes two here, so positions in the result do not map straight back to positions
    // in the paragraph.
    out += u"\r\n";
  }
}

void AppendChar(std::u16string& out, char16_t c, uint32_t flags) {
  if (const TBreakRendering* rendering = FindBreakRendering(c)) {
    AppendBreak(out, *rendering, flags);
    return;
  }
  switch (c) {
    case kCellEndCode:
    case kRowEndCode: out += (flags & rtPlain) ? u" " : u"\r\n"; return;
    case kPictureCode:
      out += (flags & rtCaretCodes) ? u"^g" : (flags & rtMarkers) ? u"<picture>" : u" ";
      return;
    case scNonBreakingSpace: out += (flags & (rtNonBreakingSpace | rtCaretCodes)) ? u'\u00A0' : u' '; return;
    case scNonBreakingHyphen: out += (flags & (rtHyphens | rtCaretCodes)) ? u'\u2011' : u'-'; return;
    // With both flags set the real hyphen wins; with neither nothing is added, so the result can
    // also be shorter than the span.
    case scOptionalHyphen:
      if (flags & rtHyphens) out += u'\u00AD';
      else if (flags & rtOptionalHyphenSpace) out += u' ';
      return;
    case u'^': out += (flags & rtCaretCodes) ? u"^^" : u"^"; return;
    case u'\u2002':
    case u'\u2003':
    case u'\u2005': out += (flags & rtPlain) ? u' ' : c; return;
    default: out += c < 32 && (flags & (rtPlain | rtCaretCodes | rtMarkers)) ? u' ' : c;
  }
}

bool ValidPar(const TDoc& doc, int32_t par) { return par >= 0 && par < doc.ParCount(); }

void AppendRangeText(std::u16string& out, TDoc& doc, const TTextSpan& span, uint32_t flags) {
  if (!ValidPar(doc, span.paragraph)) return;
  TPar& par = doc.Par(span.paragraph);
  // Fetched before the text because it normalises the paragraph; indexes and text then describe
  // the same content.
  const std::vector<int32_t> symbols = (flags & rtSymbolStars) ? GetSymbolCharIndexes(par) : std::vector<int32_t>{};
  const TParText text = GetParText(par);
  const int32_t first = std::clamp(span.first, 0, text.Length());
  // The end is worked out from the unclipped start: a span from -2 with length 5 gives 0 to 3, and
  // one from 8 with length 5 in a text of 10 gives 8 to 10. A negative length gives nothing.
  const int32_t end = std::clamp(span.first + span.length, first, text.Length());
  out.reserve(out.size() + static_cast<size_t>(end - first));
  for (int32_t i = first; i < end; ++i) {
    const size_t before = out.size();
    AppendChar(out, text.Text()[static_cast<size_t>(i)], flags);
    // The search needs the indexes in ascending order. All that the unit produced is overwritten,
    // so a symbol rendered as two characters becomes two stars.
    if (std::ranges::binary_search(symbols, i)) std::fill(out.begin() + static_cast<ptrdiff_t>(before), out.end(), u'*');
  }
}

}  // namespace

std::u16string GetRangeText(TDoc& doc, const TTextSpan& span, uint32_t flags) {
  std::u16string out;
  AppendRangeText(out, doc, span, flags);
  return out;
}

TTextSpan RangeToSpan(const TDoc& doc, const TTextRange& range) {
  const int32_t par = range.start.paragraph;
  const int32_t first = range.start.character;
  if (!ValidPar(doc, par)) return {par, first, 0};
  // Leaving off one character excludes the paragraph mark: from character 3 of a paragraph of 10
  // into a later paragraph, the span has 9 - 3 = 6 characters.
  const int32_t end = range.end.paragraph == par ? range.end.character : doc.Par(par).CharCount() - 1;
  return {par, first, std::max(end - first, 0)};
}

std::u16string GetFragmentText(TDoc& doc, const TTextRange& range, uint32_t flags) {
  return GetRangeText(doc, RangeToSpan(doc, range), flags);
}

std::u16string GetMultiParRangeText(TDoc& doc, const TTextRange& range, uint32_t flags) {
  std::u16string out;
  const int32_t lastPar = std::min(range.end.paragraph, doc.ParCount() - 1);
  for (int32_t par = std::max(range.start.paragraph, 0); par <= lastPar; ++par) {
    const int32_t first = par == range.start.paragraph ? range.start.character : 0;
    // Unlike RangeToSpan this takes the full count, so the marks between the paragraphs are
    // rendered and separate their texts.
    const int32_t end = par == range.end.paragraph ? range.end.character : doc.Par(par).CharCount();
    AppendRangeText(out, doc, {par, first, end - first}, flags);
  }
  return out;
}

std::string GetRangeAnsiText(TDoc& doc, const TTextRange& range) {
  const TTextSpan span = RangeToSpan(doc, range);
  if (!ValidPar(doc, span.paragraph)) return {};
  TPar& par = doc.Par(span.paragraph);
  const TParText text = GetParText(par);
  const TParAnsiText ansi = par.GetAnsiText();
  // A double-byte code page gives more bytes than characters: then each is converted alone.
  const bool aligned = ansi.Length() == text.Length();
  const int32_t first = std::clamp(span.first, 0, text.Length());
  const int32_t end = std::clamp(span.first + span.length, first, text.Length());
  std::string out;
  for (int32_t i = first; i < end; ++i) {
    const char16_t unit = text.Text()[static_cast<size_t>(i)];
    const char byte = aligned ? ansi.Text()[static_cast<size_t>(i)] : par.GetAnsiChar(i);
    const bool breakOrTab = unit == scColumnBreak || unit == scLineBreak || unit == scPageBreak || unit == scTab;
    // A "?" byte for a unit that is not a question mark shows that the conversion found no
    // equivalent; a typed "?" passes this test and is kept.
    if (breakOrTab || WhitespaceSet().Contains(unit) || (byte == '?' && unit != u'?')) {
      out += ' ';
    } else if (HyphenSet().Contains(unit) && unit != scOptionalHyphen) {
      out += '-';
    } else if (static_cast<uint8_t>(byte) >= 32) {
      out += byte;
    }
  }
  return out;
}

std::u16string GetParDisplayText(TDoc& doc, int32_t par) {
  if (!ValidPar(doc, par)) return {};
  TPar& paragraph = doc.Par(par);
  std::u16string text = GetRangeText(doc, {par, 0, paragraph.CharCount() - 1}, rtPlain | rtSymbolStars);
  TCharProps common{};
  GetCommonCharFormat(doc, GetParRange(doc, par), common);
  // Capitals are applied before the label is put in front, so the label keeps its own case.
  if (common[cpSmallCaps] > 0 || common[cpAllCaps] > 0) text = platform::UpperCaseText(text);
  text = GetListLabelText(paragraph) + text;
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  // For "  ab " the first and last positions are 2 and 3, which gives a length of 2; a text of
  // spaces alone has already returned empty.
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}
