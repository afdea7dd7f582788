#include "document/ops/TextInsertion.h"

#include <array>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/FormattedText.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr std::array<std::u16string_view, 9> kFallbackFonts = {
    u"Arial",   u"Times New Roman", u"Verdana", u"Tahoma",          u"Microsoft Sans Serif",
    u"Georgia", u"Cambria",         u"Calibri", u"Arial Unicode MS"};

bool Covers(TRegFont* font, char32_t code) {
  return font != nullptr && font->Installed && FontManager().FontCoversChar(font->Name, code);
}

// The special character a control unit of plain text stands for; 0 when it is dropped.
uint8_t SpecialCharOf(char16_t unit, bool inCell) {
  switch (unit) {
    case 9: return scTab;
    case 11: return scLineBreak;
    case 12: return inCell ? scLineBreak : scPageBreak;
    case 15: return inCell ? scLineBreak : scColumnBreak;
    case 16:
    case 0x2011: return scNonBreakingHyphen;
    case 31:
    case 0xAD: return scOptionalHyphen;
    case 0xA0: return scNonBreakingSpace;
    default: return 0;
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

TTextPos InsertFragment(TDoc& doc, TMemory& text, const TTextPos& at, uint32_t flags, TStory story, int32_t parEnds) {
  (void)parEnds;  // the sub-operation counts the paragraph ends of the text itself
  if ((flags & ifEndsWithProps) == 0) {
    TCharProps after;
    CharPropsAt(doc.Par(at.paragraph), at.character, after);
    AppendCharPropTokens(text, after, nullptr);
  }
  auto sub = TInsDelOperation::Insertion(doc, story, at.paragraph, at.character, text,
                                         (flags & ifNoObjects) != 0 ? TTextObjects::None : TTextObjects::Held);
  sub->Redo();
  TTextPos end = sub->PositionAfter();
  end.page = 0;
  end.line = 0;
  doc.History().AddSubOperation(std::move(sub));
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Clear();
  if ((flags & ifSelectInserted) != 0)
    post.selection->SetRange(at.paragraph, at.character, end.paragraph, end.character);
  post.caret = end;
  return end;
}

bool AdmitOutsideFragment(TMemory& text) {
  TFormattedText parsed;
  if (ParseFormattedText(text, parsed) != TFormattedTextError::None) return false;
  // Each paragraph's content and the tail must obey the rules of paragraph content.
  for (const TFormattedParagraph& par : parsed.paragraphs)
    if (AdmitOutsideContent(text.Data() + par.contentOffset, par.contentLength) != TParContentError::None) return false;
  return AdmitOutsideContent(text.Data() + parsed.tailOffset, parsed.tailLength) == TParContentError::None;
}

TTextPos InsertPlainText(TDoc& doc, std::u16string_view text, const TTextPos& at, uint32_t flags,
                         const TCharProps* typing) {
  const TPar& par = doc.Par(at.paragraph);
  const bool inCell = GetParProp(par.Format(), ppInTable) != 0 && (flags & ifCellAsText) == 0;
  const TCharProps start = typing != nullptr ? *typing : TypingAttributesAt(doc, at);
  TCharProps current = start;
  TMemory buffer;
  AppendCharPropTokens(buffer, current, nullptr);
  const int32_t empty = buffer.Length();
  int32_t parEnds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'\r' || unit == u'\n') {
      // CR LF and LF CR are one line end; every paragraph starts from the defaults.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != unit) ++i;
      AppendContentToken(buffer, ttSpecialChar, scParagraphMark);
      buffer.AppendWord(kParagraphEndUnit);
      AppendCharPropTokens(buffer, current, &DefaultCharProps());
      ++parEnds;
      continue;
    }
    if (const uint8_t special = SpecialCharOf(unit, inCell); special != 0) {
      AppendContentToken(buffer, ttSpecialChar, special);
      continue;
    }
    if (unit < 32 || IsForbiddenTextUnit(unit)) continue;
    // Fonts are chosen per code point so that no font token falls inside a surrogate pair.
    const bool pair = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    const char32_t code = pair ? 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00) : unit;
    if ((flags & ifNoFallbackFonts) == 0) {
      TRegFont* startFont = TFontManager::FontOfHandle(static_cast<THandle>(start[cpFont]));
      TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(current[cpFont]));
      TRegFont* chosen = nullptr;
      // A font this system lacks is shown through substitution; the text keeps it.
      if (font != startFont && Covers(startFont, code))
        chosen = startFont;
      else if (font != nullptr && font->Installed && !Covers(font, code))
        chosen = ChooseFallbackFont(code, font);
      if (chosen != nullptr && chosen != font) {
        current[cpFont] = static_cast<int32_t>(chosen->Handle);
        AppendContentToken(buffer, cpFont, current[cpFont]);
      }
    }
    buffer.AppendWord(unit);
    if (pair) buffer.AppendWord(text[++i]);
  }
  TPostActions& post = doc.CurrentPostActions();
  if (buffer.Length() == empty) {
    post.caret = doc.caret;
    return doc.caret;
  }
  TCharProps after;
  CharPropsAt(par, at.character, after);
  AppendCharPropTokens(buffer, after, &current);
  return InsertFragment(doc, buffer, at, (flags & 0xFF) | ifEndsWithProps, doc.StoryOfPar(at.paragraph),
                        parEnds);
}

TRegFont* ChooseFallbackFont(char32_t code, TRegFont* current) {
  if (Covers(current, code)) return current;
  TFontManager& fonts = FontManager();
  for (std::u16string_view name : kFallbackFonts)
    if (TRegFont* font = fonts.FindFont(name); Covers(font, code)) return font;
  for (const auto& font : fonts.Fonts())
    if (Covers(font.get(), code)) return font.get();
  return nullptr;
}
