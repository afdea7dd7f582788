/*
 * Reads the style sheet entry by entry, using the current paragraph and the character words' state
 * as a workspace. StartFormats resets that workspace, the hooks apply the formatting words to it,
 * and TakeFormats copies the result into the style. While entries are read, base and next styles
 * are file numbers, because an entry may name a style that comes later. Read turns base numbers
 * into indexes once the whole sheet is in, and then puts the workspace back as it was.
 */
#include "formats/rtf/RtfStyleSheetReader.h"

#include <memory>

#include "base/FormatRecords.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/PostLoadFixups.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfParagraphWords.h"
#include "platform/LocaleServices.h"

namespace {

// Stands for "no base" both when an entry names none and when the file writes this number itself;
// Read turns either into -1.
constexpr int32_t kNoBaseStyleNumber = 222;
constexpr size_t kMaxStyleNameLength = 255;
constexpr uint32_t kFunctionKeyBase = 111;

bool IsBlank(int c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

TRtfStyleSheetReader::TRtfStyleSheetReader(TDocLoadContext& context, TRtfInput& input, TRtfCharacterWords& characters,
                                           TRtfParagraphWords& paragraphs, THooks hooks)
    : m_context(context), m_input(input), m_characters(characters), m_paragraphs(paragraphs), m_hooks(std::move(hooks)) {}

void TRtfStyleSheetReader::Read() {
  TPar& par = *m_context.CurPar;
  // The style words go through the current paragraph; what they leave there is taken away after.
  const int32_t contentLength = par.Content().Length();
  const int32_t charCount = par.CharCount();
  // Copies, not references: every entry overwrites the live properties.
  const TCharProps props = m_characters.Props();
  const int32_t charset = m_characters.Charset();
  const TParFormat format = par.Format();
  m_context.StylesAreFull = false;

  TStyleList& styles = m_context.Doc.Styles();
  styles.Clear();
  const TStyleList builtIn(TStyleListContents::BuiltIn);
  // Puts a built-in style at index 0 before any entry is read, so the list has its first style
  // even if the sheet defines no "Normal".
  styles.AddStyle(std::make_unique<TStyle>(styles, builtIn[0]));
  styles[0].FileNumber = 0;
  while (true) {
    const int c = m_input.PeekInGroup();
    if (c < 0) break;
    if (c == '{') {
      // Passes "{" or "{\*", so that ReadEntry starts at the entry's first word and itself takes
      // the closing brace.
      m_input.Advance(m_input.Peek(1) == '\\' && m_input.Peek(2) == '*' ? 3 : 1);
      ReadEntry();
    } else {
      m_input.Advance(c == '\\' ? 2 : 1);
    }
    m_input.KeepFilled();
  }

  ResolveNextStyles(m_context);
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    // The first style is the root and gets no base, whatever number it holds.
    if (i == 0 || style.BaseIndex == kNoBaseStyleNumber) {
      style.BaseIndex = -1;
    } else {
      style.BaseIndex = StyleIndexById(styles, style.BaseIndex);
    }
  }
  // Built-in styles by their names, with their own spelling and heading levels.
  StyleManager().IdentifyBuiltInStyles(styles);
  ResolveStyleToggles(m_context);

  m_characters.Restore(props, charset);
  par.Format() = format;
  // Cuts off whatever the style words appended to the paragraph. ContentChanged then gets the old
  // count less the one the paragraph reports, say 10 - 12 = -2.
  par.EditContent().SetLength(contentLength);
  par.ContentChanged(charCount - par.CharCount());
}

// Every entry starts from the program's defaults, or from nothing for "\*\stloverrides".
void TRtfStyleSheetReader::StartFormats(bool unset) {
  TCharProps props;
  if (unset) {
    // After this, a property that is still unset was not named by the override group, which is how
    // the style's own part is told apart.
    props.fill(kUnsetProp);
  } else {
    props = m_context.DefaultCharProps;
  }
  m_characters.Restore(props, kDefaultCharset);
  m_context.CurPar->Format() = unset ? AllUnsetParFormat() : m_context.DefaultParProps;
  // Tab stops still pending from an earlier entry would otherwise end up in this one.
  m_context.TabStops.Clear();
}

// Pending tabs and borders must be interned before the paragraph format is copied, or the style
// would lose them; the tab list can be cleared only after that.
void TRtfStyleSheetReader::TakeFormats(TCharProps& props, TParFormat& format) {
  m_paragraphs.InternPendingTabs();
  m_paragraphs.InternPendingBorders();
  m_context.TabStops.Clear();
  props = m_characters.Props();
  format = m_context.CurPar->Format();
}

void TRtfStyleSheetReader::ReadEntry() {
  TStyleList& styles = m_context.Doc.Styles();
  auto style = std::make_unique<TStyle>(styles);
  style->BaseIndex = kNoBaseStyleNumber;  // until "\sbasedon" names one
  // Stays unset unless "\s" is met, which at the end tells a numbered paragraph style from an
  // entry without a number.
  int32_t number = kUnsetProp;
  int32_t charStyleNumber = -1;
  int32_t nextNumber = kUnsetProp;
  bool sectionStyle = false;
  bool overridden = false;
  TCharProps overrideProps{};
  TParFormat overrideFormat;
  std::u16string name;
  StartFormats(false);
  while (true) {
    // Peeks without regard to the group's end, since the name reader leaves the "}" for this loop
    // to consume.
    const int c = m_input.Peek(0);
    if (c < 0) break;
    if (c == '}') {
      m_input.Advance(1);
      break;
    }
    // Blanks between the words are not part of the name; those within it are read along with the
    // text below.
    if (IsBlank(c)) {
      m_input.Advance(1);
    } else if (c == '\\' && IsRtfLetter(m_input.Peek(1))) {
      TRtfToken token;
      const int keyword = m_input.ReadControlWord(token);
      const int32_t n = RtfParamValue(token);
      switch (keyword) {
        case kwS: number = n; break;
        case kwCs: charStyleNumber = n; break;
        case kwDs: sectionStyle = true; break;
        case kwSbasedon: style->BaseIndex = n; break;
        case kwSnext: nextNumber = n; break;
        // Goes straight into the name; through the general hook it would be treated as text of the
        // paragraph.
        case kwU: m_hooks.appendUnicode(n, name); break;
        // A style names its list by the file's number; the loader maps it to the list.
        case kwLs: SetParProp(m_context.CurPar->Format(), ppList, n); break;
        default: m_hooks.handleWord(token, keyword); break;
      }
    } else if (c == '{' && m_input.Peek(1) == '\\' && m_input.Peek(2) == '*') {
      const TRtfGroupWord word = m_input.GroupWord();
      if (word.keyword == kwKeycode) {
        m_input.Advance(word.openingLength);
        ReadHotKey(style->HotKey);
      } else if (word.keyword == kwStloverrides) {
        TCharProps props{};
        TParFormat format;
        // Sets aside the full formats read so far, because the override group uses the same
        // workspace from an unset start.
        TakeFormats(props, format);
        m_input.Advance(word.openingLength);
        StartFormats(true);
        while (true) {
          const int d = m_input.PeekInGroup();
          if (d < 0) break;
          if (d == '\\' && IsRtfLetter(m_input.Peek(1))) {
            TRtfToken token;
            const int keyword = m_input.ReadControlWord(token);
            m_hooks.handleWord(token, keyword);
          } else if (d == '{') {
            // Nested groups are skipped whole, so their words cannot count as part of the
            // override.
            m_input.SkipGroup();
          } else {
            m_input.Advance(d == '\\' ? 2 : 1);
          }
          m_input.KeepFilled();
        }
        TakeFormats(overrideProps, overrideFormat);
        overridden = true;
        m_characters.Restore(props, kDefaultCharset);
        m_context.CurPar->Format() = format;
      } else if (word.keyword == kwPn) {
        m_hooks.handleDestination(word);
      } else {
        m_input.SkipGroup();
      }
    } else {
      // Plain text, a control symbol or another group: the name up to the entry's end.
      name += m_hooks.readText();
    }
    m_input.KeepFilled();
  }

  // The semicolon ends the entry and is not part of the name: "Heading 1;" becomes "Heading 1".
  // Just one is removed.
  if (!name.empty() && name.back() == u';') name.pop_back();
  if (name.size() > kMaxStyleNameLength) name.resize(kMaxStyleNameLength);
  style->Name = name;
  if (overridden) {
    // Only this entry carries its formats in full: a sheet may mix both kinds of entries.
    style->ReaderValue1 = kStyleReadInFull;
    style->CharProps = overrideProps;
    style->ParFormat = overrideFormat;
  } else {
    TakeFormats(style->CharProps, style->ParFormat);
  }
  // Fills the style already at index 0 instead of adding a second one, whatever number the file
  // gives it. The name must match exactly, including case.
  if (name == u"Normal") {
    TStyle& normal = styles[0];
    normal.CharProps = style->CharProps;
    normal.ParFormat = style->ParFormat;
    normal.HotKey = style->HotKey;
    normal.ReaderValue1 = style->ReaderValue1;
    normal.BaseIndex = -1;
    // Without "\snext" the style is followed by itself, which here is 0.
    normal.NextIndex = nextNumber == kUnsetProp ? 0 : nextNumber;
    SetParProp(normal.ParFormat, ppStyle, 0);
    return;
  }
  if (charStyleNumber >= 0) {
    // Character styles add to the text's own formatting: what they share with the defaults
    // every entry starts from is none of theirs.
    if (!overridden) RemoveEqualCharProps(style->CharProps, m_context.DefaultCharProps);
    if (platform::CompareTextNoCase(name, u"Default Paragraph Font") == 0) m_characters.SetNoCharStyleNumber(charStyleNumber);
    style->FileNumber = charStyleNumber;
    style->IsCharStyle = true;
    // The style was built for the document's list but goes into the source styles, so its owner
    // has to change with it.
    style->Owner = m_context.SourceStyles.get();
    m_context.SourceStyles->AddStyle(std::move(style));
    return;
  }
  // Section styles and entries without a number are dropped here, together with their formats.
  if (number == kUnsetProp || sectionStyle) return;
  style->FileNumber = number;
  // Like Normal, a style that names no successor is followed by itself, still as a file number.
  style->NextIndex = nextNumber == kUnsetProp ? number : nextNumber;
  styles.AddStyle(std::move(style));
}

// "{\*\keycode \shift\ctrl F}" or "\fn3": modifiers in the low byte, the key above them.
void TRtfStyleSheetReader::ReadHotKey(uint32_t& hotKey) {
  // "\shift\ctrl F" gives modifiers 1 + 4 = 5 and key 0x46, together 0x4605; "\fn3" gives 3 + 111
  // = 114, so 0x7200. If several keys are given, the last one counts.
  uint32_t modifiers = 0;
  uint32_t key = 0;
  while (true) {
    const int c = m_input.PeekInGroup();
    if (c < 0) break;
    if (c == '\\' && IsRtfLetter(m_input.Peek(1))) {
      TRtfToken token;
      const int keyword = m_input.ReadControlWord(token);
      if (keyword == kwShift) modifiers |= 1;
      if (keyword == kwAlt) modifiers |= 2;
      if (keyword == kwCtrl) modifiers |= 4;
      if (keyword == kwFn) key = static_cast<uint32_t>(RtfParamValue(token)) + kFunctionKeyBase;
    } else if (c == '{') {
      m_input.SkipGroup();
    } else {
      m_input.Advance(c == '\\' ? 2 : 1);
      // Blanks and control symbols are passed over, so the space before "F" is not taken for the
      // key.
      if (c > ' ' && c != '\\') key = static_cast<uint8_t>(c);
    }
    m_input.KeepFilled();
  }
  hotKey = modifiers | (key & 0xFF) << 8;
}
