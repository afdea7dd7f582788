/*
 * Gives document readers a sliding window over their input and the shared steps that turn what
 * they parse into document content. All of it works on one load context: bytes are taken between
 * ReadPos and WindowEnd, while text, special characters and field marks are appended to the
 * paragraph at CurPar. A started field stays in OpenRanges until its end mark is written. The
 * remaining functions work on what has been gathered: they order sections, give lists further ids,
 * turn style numbers from the input into indexes, and replace toggle values with plain on or off.
 */
#include "formats/ReaderFrame.h"

#include <algorithm>
#include <cstring>

#include "base/ContentToken.h"
#include "base/Encryption.h"
#include "base/FieldNames.h"
#include "base/FileMessage.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/Zip.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "platform/ByteOrder.h"
#include "platform/CompoundFile.h"
#include "platform/FileHandle.h"

TDocLoadContext::TDocLoadContext(TDoc& doc, TDocOpeningOptions& options)
    : Doc(doc), Options(options), SourceStyles(std::make_unique<TStyleList>(TStyleListContents::Empty, &doc)) {
  // The document must already have a paragraph here, as appended content goes straight to CurPar.
  CurPar = &doc.Par(0);
  GetDefaultCharProps(DefaultCharProps);
  GetDefaultParProps(DefaultParProps);
}

TDocLoadContext::~TDocLoadContext() = default;

void StartInputWindow(TDocLoadContext& context) {
  if (context.File == nullptr) {
    // Input in memory is its own window: nothing is copied, and AtEnd makes later refills return
    // at once. A negative length counts as empty.
    context.ReadPos = context.Options.data;
    context.WindowEnd = context.Options.data + std::max<int64_t>(0, context.Options.length);
    context.AtEnd = true;
    return;
  }
  context.InputBuffer.assign(kInputBufferSize, 0);
  context.ReadPos = context.WindowEnd = context.InputBuffer.data();
  context.ConsumedBefore = 0;
  context.AtEnd = false;
  RefillInputWindow(context);
}

// Moves the unread bytes to the front of the buffer and reads more behind them, so pointers into
// the buffer taken before the call no longer match their bytes. ConsumedBefore is the file offset
// of the buffer's first byte.
void RefillInputWindow(TDocLoadContext& context) {
  if (context.AtEnd || context.File == nullptr) return;
  uint8_t* start = context.InputBuffer.data();
  const size_t leftover = static_cast<size_t>(context.WindowEnd - context.ReadPos);
  context.ConsumedBefore += context.ReadPos - start;
  std::memmove(start, context.ReadPos, leftover);
  // With a file of 1000 bytes, 600 consumed and 100 left over, 300 remain to be read.
  const int64_t rest = std::max<int64_t>(0, context.FileSize - context.ConsumedBefore - static_cast<int64_t>(leftover));
  // Never more than the room behind the leftover: a long leftover must not run past the buffer.
  const size_t room = kInputBufferSize - leftover;
  const size_t readSize = static_cast<size_t>(std::min<int64_t>(rest, static_cast<int64_t>(std::min(room, kInputReadSize))));
  size_t got = 0;
  try {
    while (got < readSize) {
      // A read may return fewer bytes than asked, so it repeats until the request is met or a read
      // gives nothing.
      const size_t n = context.File->Read(start + leftover + got, readSize - got);
      if (n == 0) break;
      got += n;
    }
  } catch (const platform::EFileError&) {
    throw EFileMessage(kMsgErrorReadingFile, context.OpenedPath);
  }
  // A protected document's bytes after its first window are deciphered as they come.
  if (!context.RawRead && context.Options.format == TDocFormat::Protected) EncryptionManager().DecryptBuffer(start + leftover, got);
  context.ReadPos = start;
  context.WindowEnd = start + leftover + got;
  // A file that shrank while it was read ends where the reads ended.
  context.AtEnd = got < readSize || context.ConsumedBefore + static_cast<int64_t>(leftover + got) >= context.FileSize;
}

void RtfReaderAppendChar(TDocLoadContext& context, char16_t unit) {
  RtfReaderAppendText(context, std::u16string_view(&unit, 1));
}

void RtfReaderAppendText(TDocLoadContext& context, std::u16string_view text) {
  if (!text.empty()) context.CurPar->AppendText(text);
}

void RtfReaderAppendSpecial(TDocLoadContext& context, int32_t code) {
  context.CurPar->AppendToken(ttSpecialChar, code & 0xFF);
}

void CloseOpenRanges(TDocLoadContext& context) {
  // Goes from the innermost range outwards, so that nested end marks come in the reverse order of
  // their starts.
  for (auto it = context.OpenRanges.rbegin(); it != context.OpenRanges.rend(); ++it) {
    if (*it != nullptr) context.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>((*it)->Handle()));
  }
  context.OpenRanges.clear();
  std::erase(context.Doc.EditRangeObjects(kAllRangeObjects), nullptr);
}

// The innermost open range of kind Field decides; ranges of other kinds inside it are passed over.
// A shape field further out does not count.
bool IsInShapeField(const TDocLoadContext& context) {
  for (auto it = context.OpenRanges.rbegin(); it != context.OpenRanges.rend(); ++it) {
    if ((*it)->Kind() == TFieldKind::Field) return (*it)->FieldType() == kFieldTypeShape;
  }
  return false;
}

// True when only property tokens and range marks stand before the field's start token in the
// current paragraph. The first slot with nonzero leading 16 bits, or a token of another sort, ends
// the search with false.
bool IsRangeStartAtParStart(const TDocLoadContext& context, const TField& field) {
  const TMemory& content = context.CurPar->Content();
  const uint8_t* p = content.Data();
  const int32_t length = content.Length();
  for (int32_t offset = 0; offset + kTokenSize <= length; offset += kTokenSize) {
    if (platform::ReadU16LE(p + offset) != 0) return false;
    const TContentToken token = ReadContentToken(p + offset);
    const bool propertyOrRangeMark = token.tag < kCharPropCount || token.tag == ttFieldStart || token.tag == ttFieldEnd;
    if (!propertyOrRangeMark) return false;
    if (token.tag == ttFieldStart && static_cast<THandle>(token.value) == field.Handle()) return true;
  }
  return false;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

bool IsLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Control characters other than tab are dropped before trimming, so a blank behind one is trimmed
// too. For a code of blanks alone, first ends up past last and the result is empty.
std::u16string CleanFieldCode(std::u16string_view code) {
  std::u16string cleaned;
  for (char16_t c : code) {
    if (c >= 32 || c == u'\t') cleaned.push_back(c);
  }
  const auto first = std::find_if_not(cleaned.begin(), cleaned.end(), IsBlank);
  const auto last = std::find_if_not(cleaned.rbegin(), cleaned.rend(), IsBlank).base();
  return first < last ? std::u16string(first, last) : std::u16string();
}

}  // namespace

// Returns null, with nothing added to the document, for an empty code, an unknown name, or an
// index field that is unwanted. Otherwise the field is left open, and its end mark has to follow,
// as CloseOpenRanges writes it.
TField* NewFieldFromCode(TDocLoadContext& context, std::u16string_view code, int fieldType, bool quiet) {
  std::u16string text = CleanFieldCode(code);
  if (text.empty()) return nullptr;
  if (fieldType == kAnyFieldType) {
    const size_t blank = text.find_first_of(u" \t");
    fieldType = FindFieldTypeByName(std::u16string_view(text).substr(0, blank));
    if (fieldType < 0) return nullptr;
  }
  const bool indexField = fieldType == kFieldTypeIndexEntry || fieldType == kFieldTypeToc;
  if (indexField && (quiet || context.Doc.Flags().Test(TDocFlag::NoIndexFields))) return nullptr;
  const std::u16string_view canonical = FieldKeyword(fieldType);
  if (canonical != u"?") {
    // Only the leading Latin letters are exchanged, so switches and arguments survive: with the
    // keyword PAGE, "page \* roman" becomes "PAGE \* roman". A code that starts with another
    // character gets the keyword put in front.
    const size_t letters = static_cast<size_t>(std::find_if_not(text.begin(), text.end(), IsLatinLetter) - text.begin());
    text.replace(0, letters, canonical);
  }
  std::unique_ptr<TField> owned = CreateField(static_cast<uint8_t>(fieldType));
  TField* field = owned.release();
  field->text = std::move(text);
  context.Doc.AddRangeObject(field);
  context.OpenRanges.push_back(field);
  if (fieldType == kFieldTypeShape) context.DeferredRemovals.push_back(field);
  // The recorded start pairs the document's last paragraph with CurPar's character count, so
  // CurPar must be that last paragraph. The count is taken before the start token is appended.
  const int32_t parIndex = context.Doc.ParCount() - 1;
  field->range.start.paragraph = parIndex;
  field->range.start.character = context.CurPar->CharCount();
  context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
  return field;
}

void PutSectionsInOrder(TDocLoadContext& context, const std::vector<TSection*>& sections) {
  TDoc& doc = context.Doc;
  // Each section goes to the front, so walking backwards gives the order of the vector: for A, B,
  // C the list grows as C, then B C, then A B C.
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    // Paper and margins may arrive one by one; the text width follows from the last of them.
    TPageSettings& page = (*it)->pageSettings;
    // For example, a width of 12240 with margins of 1440 on both sides leaves 9360.
    page.textWidth = page.pageWidth - page.marginLeft - page.marginRight;
    doc.TakeSection(*it);
    doc.AddSectionFront(*it);
  }
}

// Joins the main story's last paragraph to the one before it, so the story needs at least two. The
// removed paragraph is destroyed on return and CurPar is not changed here; continue with the
// returned paragraph.
TPar& EndTextWithParagraphMark(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const int32_t count = doc.StoryParCount(TStory::Main);
  std::unique_ptr<TPar> empty = doc.RemovePar(count - 1);
  TPar& last = doc.Par(count - 2);
  last.EditContent().AppendMemory(empty->Content());
  const int32_t offset = last.CharToOffset(last.CharCount() - 1);
  WriteContentToken(last.EditContent().Data() + offset, ttSpecialChar, scParagraphMark);
  // The content was edited directly, so the character count has to be brought up to date.
  last.RecountChars();
  return last;
}

// Only the first list with this file number gets the alias; false means that no list has it.
bool AddListIdAlias(TDocLoadContext& context, int32_t id, int32_t alias) {
  for (const std::unique_ptr<TAutoList>& list : context.Doc.AutoLists()) {
    if (list->fileNumber != id) continue;
    list->overrideNumbers.push_back(alias);
    return true;
  }
  return false;
}

// Ids from 1 to 255 name a language without a region and get the default one: 9 becomes 1033. Zero
// takes the default language, while negative ids and 256 to 1023 become 1024.
int32_t NormalizeLanguageId(int32_t id) {
  if (id == 0) return DefaultCharProps()[cpLanguage];
  if (id >= 1 && id <= 255) return id + 1024;
  if (id >= 1024) return id;
  return 1024;
}

// Translates the character toggle mark into the paragraph one, the value Resolve looks for in
// paragraph formats.
int32_t MapToggleValue(int32_t value) { return value == 129 ? 127 : value; }

// Searches from the end, so the last of several styles with the same number wins. An unknown
// number gives 0, the first style.
int StyleIndexById(const TStyleList& styles, int32_t id) {
  for (int i = styles.Count() - 1; i >= 0; --i) {
    if (styles[i].FileNumber == id) return i;
  }
  return 0;
}

void ResolveNextStyles(TDocLoadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    // NextIndex holds a file number before this line and an index after it, so a second run would
    // take indexes for file numbers.
    style.NextIndex = StyleIndexById(*style.Owner, style.NextIndex);
    SetParProp(style.ParFormat, ppStyle, i);
  }
}

namespace {

constexpr int32_t kCharToggle = 129;
constexpr int32_t kParToggle = 127;
constexpr int kToggledCharProps[] = {cpBold,     cpItalic,   cpStrike,  cpDoubleStrike, cpSmallCaps,
                                     cpAllCaps,  cpShadow,   cpOutline, cpEmboss,       cpEngrave};
constexpr int kToggledParProps[] = {ppKeepWithNext,  ppKeepLinesTogether,       ppPageBreakBefore,
                                    ppNoHyphenation, ppNoSpaceBetweenSameStyle, ppNoLineNumbers};

// The mask drops bit 7 before the lowest bit is flipped: 0 gives 1, 1 gives 0, and 129 also gives
// 0.
int32_t Opposite(int32_t value) { return (value & 0x7F) ^ 1; }

// Follows the bases from every style and cuts the link that leads back to one already passed. If 5
// is based on 3 and 3 on 5, the walk from 5 makes 3 baseless and leaves 5 based on 3.
void CutBaseStyleLoops(TStyleList& styles) {
  for (int i = styles.Count() - 1; i >= 0; --i) {
    std::vector<bool> seen(static_cast<size_t>(styles.Count()), false);
    for (int s = i; styles.IsValidIndex(s);) {
      seen[static_cast<size_t>(s)] = true;
      const int base = styles[s].BaseIndex;
      if (styles.IsValidIndex(base) && seen[static_cast<size_t>(base)]) {
        styles[s].BaseIndex = -1;
        break;
      }
      s = base;
    }
  }
}

// Replaces toggle marks by the opposite of the inherited value. Base chains must be free of loops,
// as the lookups follow them until a value or the end is found.
class TToggleResolver {
 public:
  TToggleResolver(TStyleList& styles, const TDocLoadContext& context)
      : m_styles(styles), m_context(context), m_done(static_cast<size_t>(styles.Count()), false) {}

  void Resolve(int index) {
    if (m_done[static_cast<size_t>(index)]) return;
    m_done[static_cast<size_t>(index)] = true;
    TStyle& style = m_styles[index];
    const int base = style.BaseIndex;
    // The base comes first, so that the value inherited from it is no longer a toggle mark. With a
    // bold base of 1, a style's 129 becomes 0; without a base and with a default of 0, it becomes
    // 1.
    if (m_styles.IsValidIndex(base)) Resolve(base);
    for (int n : kToggledCharProps) {
      if (style.CharProps[n] == kCharToggle) style.CharProps[n] = Opposite(CharValueInEffect(base, n));
    }
    for (int n : kToggledParProps) {
      if (GetParProp(style.ParFormat, n) == kParToggle) SetParProp(style.ParFormat, n, Opposite(ParValueInEffect(base, n)));
    }
  }

 private:
  // The nearest style in the chain that sets the property decides, starting with index itself; the
  // document defaults answer when none does or the index is invalid.
  int32_t CharValueInEffect(int index, int n) const {
    for (; m_styles.IsValidIndex(index); index = m_styles[index].BaseIndex) {
      if (m_styles[index].CharProps[n] != kUnsetProp) return m_styles[index].CharProps[n];
    }
    return m_context.DefaultCharProps[n];
  }

  int32_t ParValueInEffect(int index, int n) const {
    for (; m_styles.IsValidIndex(index); index = m_styles[index].BaseIndex) {
      if (!IsParPropUnset(m_styles[index].ParFormat, n)) return GetParProp(m_styles[index].ParFormat, n);
    }
    return GetParProp(m_context.DefaultParProps, n);
  }

  TStyleList& m_styles;
  const TDocLoadContext& m_context;
  std::vector<bool> m_done;
};

}  // namespace

void ResolveStyleToggles(TDocLoadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  // Must come before the resolver, whose walks along the bases would not end in a loop.
  CutBaseStyleLoops(styles);
  styles.MakeNamesUnique();
  TToggleResolver resolver(styles, context);
  for (int i = 0; i < styles.Count(); ++i) resolver.Resolve(i);
}
