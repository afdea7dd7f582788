/*
 * Builds an index from the entry fields of a document and marks entries in its text. A build notes
 * the page of each entry, collects the entries as TIndexSource records, has ComposeIndex turn them
 * into TIndexLine records and writes these as content tokens for one insertion. Because the new
 * text can push entries to other pages, the pages are compared after the operation and the index
 * is built again while they differ, up to a limit. Between these steps character formats travel
 * inside the text as a tab and a digit.
 */
#include "document/ops/IndexGeneration.h"

#include <algorithm>
#include <optional>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "platform/Collation.h"
#include "platform/LocaleServices.h"

namespace {

// Primary languages, compared with the low ten bits of a language id: 0x409 and 0x809 both give 9.
constexpr int kLanguageEnglish = 9;
constexpr int kLanguageFrench = 12;
// The first of nine consecutive ids: a line at level n, counted from 0, takes the style 10 + n.
constexpr int kStyleIndex1 = 10;
constexpr int kStyleIndexHeading = 33;

// Format marks within composed text. AppendMarkedText turns a tab followed by a digit into a
// property token; other tabs stay text.
const std::u16string kBoldOn = u"\t0";
const std::u16string kBoldOff = u"\t1";
const std::u16string kItalicOn = u"\t2";
const std::u16string kItalicOff = u"\t3";
const std::u16string kRedOn = u"\t4";
const std::u16string kRedOff = u"\t5";

// "fruit:apple" gives "fruit" and "apple". The result has at least one part, even for empty text,
// so element 0 may be read without a check.
std::vector<std::u16string> SplitLevels(std::u16string_view text) {
  std::vector<std::u16string> parts(1);
  for (char16_t c : text) {
    if (c == u':') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// Types are compared without regard to case, and "i." is the same as no type at all.
std::u16string EntryType(std::u16string_view type) {
  std::u16string lower = platform::LowerCaseText(type);
  return lower == u"i." ? std::u16string() : lower;
}

// "::" reads as ":"; colons at either end go.
std::u16string EntryText(std::u16string text) {
  // "a::b" becomes "a:b" and ":a:" becomes "a". The search goes on behind the colon that stays, so
  // that one is not paired again. A text of colons alone ends up empty, and ComposeIndex leaves
  // such an entry out.
  for (size_t at = text.find(u"::"); at != std::u16string::npos; at = text.find(u"::", at + 1)) text.erase(at, 1);
  while (!text.empty() && text.front() == u':') text.erase(0, 1);
  while (!text.empty() && text.back() == u':') text.pop_back();
  return text;
}

// One page or a span of pages, as page indexes counted from 0; first equals last for a single
// page.
struct TPageRecord {
  int32_t first = 0;
  int32_t last = 0;
  TTextPos pos;
  bool bold = false;
  bool italic = false;
};

struct TEntry {
  std::u16string text;
  TXEOptions options;
  // Points into the list of sources given to ComposeIndex, which has to stay unchanged while the
  // entries are in use.
  const TIndexSource* source = nullptr;
};

// "See apples" gets an italic "See " in an English index, and "Voir " is treated likewise in a
// French one. Other languages and other beginnings come back unchanged.
std::u16string ItalicSee(const std::u16string& reference, int language) {
  const int primary = language & 0x3FF;
  for (std::u16string_view see : {std::u16string_view(u"See "), std::u16string_view(u"Voir ")}) {
    if ((see == u"See " && primary != kLanguageEnglish) || (see == u"Voir " && primary != kLanguageFrench)) continue;
    if (reference.starts_with(see)) return kItalicOn + std::u16string(see) + kItalicOff + reference.substr(see.size());
  }
  return reference;
}

// Widens one char at a time, which suits the ASCII digits it is used for but not text in a
// multibyte encoding.
std::u16string ToU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The page text of a group of equal entries.
std::u16string GroupPages(const std::vector<TEntry>& group, int language, const TPageText& pageText) {
  std::vector<TPageRecord> records;
  std::vector<std::u16string> references;
  std::u16string errors;
  // An entry ends up in one of three places: a cross-reference, which has no page, an error for a
  // bookmark that was not found, or a page record. They are written in the order pages, errors,
  // references.
  for (const TEntry& entry : group) {
    if (!entry.options.crossReference.empty()) {
      references.push_back(ItalicSee(entry.options.crossReference, language));
      continue;
    }
    if (!entry.options.bookmark.empty()) {
      if (entry.source->rangeMissing) {
        // Pages are counted from 0, hence the + 1 for the reader.
        std::u16string message = u"Error: invalid bookmark \"" + entry.options.bookmark + u"\" in entry on page " +
                                 ToU16(std::to_string(entry.source->page + 1)) + u"!";
        errors += kBoldOn + kRedOn + message + kRedOff + kBoldOff;
        continue;
      }
      records.push_back({entry.source->rangeFirst, entry.source->rangeLast, entry.source->pos, entry.options.bold != 0,
                         entry.options.italic != 0});
      continue;
    }
    records.push_back({entry.source->page, entry.source->page, entry.source->pos, entry.options.bold != 0,
                       entry.options.italic != 0});
  }
  // Sorting by both ends of the span makes equal spans neighbours, which the merging loop below
  // depends on.
  std::sort(records.begin(), records.end(), [](const TPageRecord& a, const TPageRecord& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.last != b.last) return a.last < b.last;
    return ComparePositions(a.pos, b.pos) < 0;
  });
  std::u16string text;
  for (size_t i = 0; i < records.size(); ++i) {
    TPageRecord record = records[i];
    // Entries with the same span share one number, which is bold or italic when one of them asks
    // for it. Pages 3, 3 and 5 to 7 give "3, 5-7".
    while (i + 1 < records.size() && records[i + 1].first == record.first && records[i + 1].last == record.last) {
      record.bold = record.bold || records[i + 1].bold;
      record.italic = record.italic || records[i + 1].italic;
      ++i;
    }
    std::u16string number = pageText(record.first);
    if (record.last != record.first) number += u"-" + pageText(record.last);
    if (record.italic) number = kItalicOn + number + kItalicOff;
    if (record.bold) number = kBoldOn + number + kBoldOff;
    if (!text.empty()) text += u", ";
    text += number;
  }
  if (!errors.empty()) text += (text.empty() ? u"" : u", ") + errors;
  // References follow a full stop instead of a comma, as in "3, 5. See apples"; without pages or
  // errors they start the text.
  std::sort(references.begin(), references.end());
  for (const std::u16string& reference : references) text += (text.empty() ? u"" : u". ") + reference;
  return text;
}

// The first letter in upper case without its accent, so an entry beginning with "é" stands under
// E. When folding leaves nothing, the unit is used as it is; empty text gives 0.
char16_t HeadingLetter(const std::u16string& text) {
  if (text.empty()) return 0;
  const std::u16string folded = platform::FoldToBaseLetters(platform::UpperCaseText(text.substr(0, 1)));
  return folded.empty() ? text[0] : folded[0];
}

}  // namespace

// Comparing level by level keeps sub-entries next to their main entry: "fruit", "fruit:apple",
// "fruit juice". In a comparison of the whole strings the colon would take part in the order. When
// the shared levels are equal, the entry with fewer levels comes first.
int CompareIndexEntries(std::u16string_view a, std::u16string_view b, int languageId) {
  const std::vector<std::u16string> left = SplitLevels(a);
  const std::vector<std::u16string> right = SplitLevels(b);
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i)
    if (const int order = platform::CompareForLanguage(left[i], right[i], languageId)) return order;
  return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

std::vector<TIndexLine> ComposeIndex(const TIndexOptions& options, const std::vector<TIndexSource>& sources,
                                     const TPageText& pageText) {
  const std::u16string wantedType = EntryType(options.entryType);
  std::vector<TEntry> entries;
  // Read from last to first. As the sort below is stable, the later of two entries that compare
  // equal comes first in its group, and its spelling becomes the text of the line.
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
    TEntry entry;
    entry.options = ParseXEField(it->code);
    if (EntryType(entry.options.entryType) != wantedType) continue;
    entry.text = EntryText(entry.options.entry);
    if (entry.text.empty()) continue;
    entry.source = &*it;
    entries.push_back(std::move(entry));
  }
  std::vector<TIndexLine> lines;
  // One red, bold message stands in for the lines. Its kind also tells BuildIndexMethod that no
  // index styles are needed.
  if (entries.empty()) {
    lines.push_back({TIndexLineKind::Message, 0, kBoldOn + kRedOn + std::u16string(kNoIndexEntries) + kRedOff + kBoldOff,
                     false, {}});
    return lines;
  }
  const int language = options.language;
  std::stable_sort(entries.begin(), entries.end(), [language](const TEntry& a, const TEntry& b) {
    return CompareIndexEntries(a.text, b.text, language) < 0;
  });
  const bool french = (language & 0x3FF) == kLanguageFrench;
  std::vector<std::u16string> previous;
  char16_t previousLetter = 0;
  for (size_t i = 0; i < entries.size();) {
    // After the sort equal entries are neighbours; they make one group, which shares a line and
    // its page text.
    size_t end = i + 1;
    while (end < entries.size() && CompareIndexEntries(entries[i].text, entries[end].text, language) == 0) ++end;
    const std::vector<TEntry> group(entries.begin() + static_cast<std::ptrdiff_t>(i),
                                    entries.begin() + static_cast<std::ptrdiff_t>(end));
    const std::u16string pages = GroupPages(group, language, pageText);
    const std::vector<std::u16string> levels = SplitLevels(entries[i].text);
    i = end;
    if (options.headingLetters) {
      const char16_t letter = HeadingLetter(levels[0]);
      // A heading is written when the letter differs from the group before. The initial 0 differs
      // from the letter of real text, so the first group gets one too.
      if (letter != previousLetter) lines.push_back({TIndexLineKind::Heading, 0, std::u16string(1, letter), false, {}});
      previousLetter = letter;
    }
    if (options.runIn) {
      // Sub-entries join their main entry's paragraph.
      const std::u16string sub = levels.size() > 1 ? levels[1] : std::u16string();
      if (!previous.empty() && previous[0] == levels[0] && !lines.empty() && lines.back().kind == TIndexLineKind::Entry) {
        TIndexLine& line = lines.back();
        // "fruit:apple" on page 2 and "fruit:pear" on page 4 become "fruit: apple, 2; pear, 4".
        // The first sub-entry follows a colon and later ones a semicolon; French sets a space
        // before the colon.
        line.text += (line.text.find(u':') == std::u16string::npos ? (french ? u" : " : u": ") : u"; ") + sub +
                     (pages.empty() ? u"" : u", " + pages);
      } else {
        TIndexLine line{TIndexLineKind::Entry, 0, levels[0], false, {}};
        if (sub.empty()) line.pages = pages;
        else line.text += (french ? u" : " : u": ") + sub + (pages.empty() ? u"" : u", " + pages);
        lines.push_back(std::move(line));
      }
      previous = levels;
      continue;
    }
    // Counts the leading levels that the previous entry has already written. After "fruit:apple",
    // "fruit:pear" shares 1 and writes just "pear" at level 1. The last level is left out of the
    // count, so a group writes at least one line.
    size_t shared = 0;
    while (shared + 1 < levels.size() && shared < previous.size() && previous[shared] == levels[shared]) ++shared;
    for (size_t level = shared; level < levels.size(); ++level) {
      // Levels deeper than 8 are shown as level 8, because the index styles end there.
      TIndexLine line{TIndexLineKind::Entry, static_cast<int>(std::min<size_t>(level, 8)), levels[level], false, {}};
      // Only the last level carries the page text; higher levels written on the way to it stand as
      // bare lines.
      if (level + 1 == levels.size()) {
        line.tab = options.rightAlignedWithTab != 0;
        line.pages = pages;
      }
      lines.push_back(std::move(line));
    }
    previous = levels;
  }
  return lines;
}

namespace {

// A negative page from PageOfPar is taken as the first page.
int32_t PageIndexOf(TDoc& doc, int32_t par) { return std::max(0, doc.PageOfPar(par)); }

std::vector<TIndexSource> CollectSources(TDoc& doc, const TIndexOptions& options) {
  std::vector<TIndexSource> sources;
  TField* scope = options.bookmark.empty() ? nullptr : FindBookmark(doc, options.bookmark);
  for (TField* entry : IndexEntries(doc)) {
    const TTextRange range = FieldRange(doc, *entry);
    if (scope != nullptr && !PosInRangeInclusive(range.start, FieldRange(doc, *scope))) continue;
    TIndexSource source;
    source.code = entry->text;
    // The page noted by NoteEntryPages, which has to run before the sources are collected.
    source.page = entry->indexEntryPage;
    source.pos = range.start;
    const TXEOptions xe = ParseXEField(entry->text);
    // An entry that names a bookmark stands for the pages the bookmark spans. If the bookmark is
    // not found, rangeMissing makes GroupPages write an error in place of a number.
    if (!xe.bookmark.empty()) {
      if (TField* bookmark = FindBookmark(doc, xe.bookmark)) {
        const TTextRange span = FieldRange(doc, *bookmark);
        source.rangeFirst = PageIndexOf(doc, span.start.paragraph);
        source.rangeLast = PageIndexOf(doc, span.end.paragraph);
      } else {
        source.rangeMissing = true;
      }
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

// Writes a marked-up text as runs with property tokens; the properties go back at its end.
void AppendMarkedText(TMemory& out, std::u16string_view text, const TCharProps& base) {
  std::u16string run;
  // Collected text has to be written before a property token, because the token applies to what
  // follows it.
  auto flush = [&] {
    if (!run.empty()) out.AppendText(run);
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // "\t0", "5", "\t1" gives a token for bold, the text 5 and a token that takes bold back to the
    // value in base. The digit is consumed together with its tab and does not show.
    if (text[i] == u'\t' && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
      flush();
      switch (text[++i]) {
        case u'0': AppendContentToken(out, cpBold, 1); break;
        // Turning a format off restores the value in base and not a fixed 0, so the following text
        // looks as it would without the marks.
        case u'1': AppendContentToken(out, cpBold, base[cpBold]); break;
        case u'2': AppendContentToken(out, cpItalic, 1); break;
        case u'3': AppendContentToken(out, cpItalic, base[cpItalic]); break;
        case u'4': AppendContentToken(out, cpColor, 0x0000C0); break;
        default: AppendContentToken(out, cpColor, base[cpColor]); break;
      }
      continue;
    }
    run += text[i];
  }
  flush();
}

// Falls back to style 0 when the document lacks the built-in style.
int StyleIndexOrNormal(TDoc& doc, int builtInId) {
  const int index = doc.Styles().IndexOfBuiltIn(builtInId);
  return index < 0 ? 0 : index;
}

// The styles the index's paragraphs need: Index 1 down to its deepest level and, with heading
// letters, Index Heading.
void EnsureIndexStyles(TDoc& doc, const TIndexOptions& options, int deepest) {
  // deepest is counted from 0: a value of 2 asks for the styles 10, 11 and 12.
  for (int level = 0; level <= deepest; ++level) EnsureBuiltinStyle(doc, kStyleIndex1 + level);
  if (options.headingLetters != 0) EnsureBuiltinStyle(doc, kStyleIndexHeading);
}

// Where right-aligned page numbers stand: at the inner width of the cell that holds the index,
// else at the width of one of the index's columns (the text width with one).
int32_t IndexTabPosition(TDoc& doc, const TIndexOptions& options, int32_t par) {
  if (IsTablePar(doc, par))
    if (const std::optional<int32_t> width = CellInnerWidth(doc, par)) return *width;
  doc.UpdateSectionRanges();
  const TSection& section = doc.SectionOfPar(par);
  // The section for the columns does not exist yet when the styles get their tab, so its column
  // count is tried on a copy of the surrounding section's format. Equal widths let column 0 speak
  // for the others.
  TSectionFormat format = section.format;
  if (options.columns > 0) {
    format.columnCount = options.columns;
    format.equalWidth = 1;
  }
  return format.columnCount > 1 ? GetColumnBounds(format, section.pageSettings, 0).width
                                : section.pageSettings.textWidth;
}

// Page numbers aligned right: Index 1 down to the deepest level get one right tab, with the
// index's leader, at the tab position.
void GiveIndexStylesARightTab(TDoc& doc, const TIndexOptions& options, int32_t par, int deepest) {
  const int32_t position = IndexTabPosition(doc, options, par);
  TTabTable table;
  // Leader numbers above 3 are taken as 3 before the cast.
  table.AddTabStop(position, TTabAlign::Right, static_cast<TTabLeader>(std::min<int>(options.tabLeader, 3)));
  const int32_t tabs = TabManager().InternTable(table);
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  for (int level = 0; level <= deepest; ++level) {
    const int style = doc.Styles().IndexOfBuiltIn(kStyleIndex1 + level);
    if (style < 0) continue;
    // The change is made in the style list held by info; the document takes it over in the one
    // FormatDocumentStyles call after the loop.
    SetParProp((*info->Styles)[style].ParFormat, ppTabTable, tabs);
    info->AddChangedStyle(style);
  }
  FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
}

// A paragraph of the index carries its style's whole format; in a table cell it stays a
// paragraph of the cell.
TParFormat IndexParFormat(TDoc& doc, int builtIn, int32_t place) {
  const int style = StyleIndexOrNormal(doc, builtIn);
  TParFormat format = DefaultParFormat();
  if (doc.Styles().IsValidIndex(style)) ResolveStyleFormats(doc.Styles()[style], nullptr, &format);
  SetParProp(format, ppStyle, style);
  CopyParProp(format, ppInTable, doc.Par(place).Format());
  return format;
}

bool BuildIndexMethod(TDoc& doc, const TOperationArgs& args) {
  const std::u16string& code = std::get<TBuildIndexArgs>(args).fieldCode;
  TTextPos pos = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().Current().start;
  if (pos.paragraph >= doc.ParCount()) return false;
  // Keeps the position in front of the paragraph mark: with a count of 5, mark included, it is at
  // most 4.
  pos.character = std::min(pos.character, std::max(0, doc.Par(pos.paragraph).CharCount() - 1));
  const TIndexOptions options = ParseIndexField(code, LanguageAt(doc, pos.paragraph, pos.character));
  // Collected before the old index is deleted, so pages and positions come from the layout that
  // NoteEntryPages has just seen.
  const std::vector<TIndexSource> sources = CollectSources(doc, options);
  const TStory story = doc.StoryOfPar(pos.paragraph);

  // An index at the position is replaced. Its range is read before RemoveField takes the field
  // away, its start becomes the place of the new index, and the text is deleted afterwards.
  if (TField* old = FieldOfTypeAt(doc, pos, kFieldTypeIndex)) {
    TTextRange range = FieldRange(doc, *old);
    pos = range.start;
    RemoveField(doc, *old);
    // The end mark stands behind the last paragraph mark: that paragraph goes whole.
    if (range.end.character >= doc.Par(range.end.paragraph).CharCount() && range.end.paragraph + 1 < doc.ParCount())
      SetParStartPos(range.end, range.end.paragraph + 1);
    DeleteRange(doc, nullptr, range.start, 0, range.end);
  }
  // Turns a page index into the number the page shows, by the numbering and format of its section:
  // index 3 may come out as "4" or as "iv".
  const std::vector<TIndexLine> lines = ComposeIndex(options, sources, [&doc](int32_t page) {
    const TSection& section = SectionOfPage(doc, page);
    return FormatNumberAs(PageNumberOf(doc, page, section), section.pageNumberFormat);
  });

  const bool hasEntries = std::any_of(lines.begin(), lines.end(), [](const TIndexLine& line) { return line.kind != TIndexLineKind::Message; });
  if (hasEntries) {
    int deepest = 0;
    for (const TIndexLine& line : lines)
      if (line.kind == TIndexLineKind::Entry) deepest = std::max(deepest, std::min(line.level, 8));
    // The styles have to exist before the lines are written, because IndexParFormat looks them up,
    // and before the right tab is set in them.
    EnsureIndexStyles(doc, options, deepest);
    if (options.runIn == 0 && options.rightAlignedWithTab != 0) GiveIndexStylesARightTab(doc, options, pos.paragraph, deepest);
  }

  auto field = CreateField(kFieldTypeIndex);
  field->text = code;
  // The field leaves its unique pointer here and goes on by its handle in the start and end marks
  // of the text.
  TField* index = field.release();
  TMemory text;
  // InsertFragment is told how many paragraph ends the text has: three lines give 3, and 5 when
  // the index has a section of its own.
  int32_t parEnds = static_cast<int32_t>(lines.size());
  AppendContentToken(text, ttFieldStart, static_cast<int32_t>(index->Handle()));
  // An index in columns has a section of its own; the text around it keeps its section and flows
  // on without a page break.
  const bool ownSection = options.columns > 0 && !IsTablePar(doc, pos.paragraph);
  if (ownSection) {
    // This break closes the surrounding section in front of the index, and the one after the lines
    // closes the columns. The field's marks stand outside both breaks, so a later rebuild deletes
    // the breaks with the old index.
    const TSection& before = NewSectionAt(doc, pos, TSectionBreak::Continuous, true);
    AppendContentToken(text, ttSectionBreak, static_cast<int32_t>(before.Handle()));
    AppendParagraphEnd(text, doc.Par(pos.paragraph).Format());
    ++parEnds;
  }
  TCharProps base = DefaultCharProps();
  for (size_t i = 0; i < lines.size(); ++i) {
    const TIndexLine& line = lines[i];
    // Picks the built-in style by kind: an entry at level 2 takes 10 + 2 = 12, a message takes 0.
    const int builtIn = line.kind == TIndexLineKind::Heading ? kStyleIndexHeading
                        : line.kind == TIndexLineKind::Message ? 0
                                                               : kStyleIndex1 + line.level;
    const TParFormat format = IndexParFormat(doc, builtIn, pos.paragraph);
    AppendMarkedText(text, line.text, base);
    // With a right tab the line reads as text, tab and pages, otherwise as "apple, 2". A line
    // without pages gets neither separator.
    if (!line.pages.empty()) {
      if (line.tab) AppendContentToken(text, ttSpecialChar, scTab);
      else text.AppendText(u", ");
      AppendMarkedText(text, line.pages, base);
    }
    AppendContentToken(text, ttSpecialChar, scParagraphMark);
    // The end mark goes behind the last line's paragraph mark, so the index encloses that mark.
    // This is why the range of an old index can end at CharCount() in the deletion above.
    if (i + 1 == lines.size() && !ownSection) AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(index->Handle()));
    AppendParagraphEnd(text, format);
  }
  if (ownSection) {
    TSection& columns = NewSectionAt(doc, pos, TSectionBreak::Continuous, false);
    // The columns are set on the new section before its handle goes into the text, and the
    // surrounding section keeps its own count.
    columns.format.columnCount = options.columns;
    columns.format.equalWidth = 1;
    AppendContentToken(text, ttSectionBreak, static_cast<int32_t>(columns.Handle()));
    AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(index->Handle()));
    AppendParagraphEnd(text, IndexParFormat(doc, 0, pos.paragraph));
    ++parEnds;
  }
  InsertFragment(doc, text, pos, 0, story, parEnds);
  return true;
}

bool MarkIndexEntryMethod(TDoc& doc, const TOperationArgs& args) {
  const std::u16string& code = std::get<TIndexEntryArgs>(args).text;
  std::vector<TTextPos> starts;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) starts.push_back(doc.caret);
  else
    for (int32_t i = 0; i < selection.GetCount(); ++i) starts.push_back(selection.GetRange(i).start);
  for (const TTextPos& start : starts) {
    auto entry = CreateField(kFieldTypeIndexEntry);
    entry->text = code;
    // Start and end are the same position: the entry encloses no text, and its code says what the
    // index shows.
    InsertFieldAt(doc, std::move(entry), start, start, TMarkPlacement::Enclosing);
  }
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

bool IsWordUnit(char16_t c) { return platform::IsAlphaNumericUnit(c); }

bool MarkAllIndexEntriesMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TMarkAllIndexEntriesArgs>(args);
  bool marked = false;
  const int32_t first = doc.StoryFirstPar(TStory::Main);
  const int32_t last = doc.StoryLastPar(TStory::Main);
  // Texts and codes are paired by index; what one list has beyond the other is ignored.
  for (size_t t = 0; t < a.texts.size() && t < a.codes.size(); ++t) {
    const std::u16string& wanted = a.texts[t];
    if (wanted.empty()) continue;
    for (int32_t p = first; p <= last; ++p) {
      std::u16string text;
      doc.Par(p).BuildText(text);
      if (static_cast<int32_t>(text.size()) <= static_cast<int32_t>(wanted.size())) continue;
      for (size_t at = text.find(wanted); at != std::u16string::npos; at = text.find(wanted, at + 1)) {
        // Matches whole words: "cat" is not taken from "concat", nor from "cats" by the test
        // below. An end is tested only if the wanted text has a letter or digit there, so "(cat"
        // may follow a letter.
        if (IsWordUnit(wanted.front()) && at > 0 && IsWordUnit(text[at - 1])) continue;
        const size_t after = at + wanted.size();
        if (IsWordUnit(wanted.back()) && after < text.size() && IsWordUnit(text[after])) continue;
        TTextPos pos;
        SetTextPos(pos, p, static_cast<int32_t>(at));
        TField* existing = nullptr;
        {
          // Set for this one lookup so that an entry which ends at the position is found too;
          // entries inserted here start and end at the same place.
          TFlagGuard endInside(doc.Flags(), TDocFlag::EndInsideRange);
          existing = FieldOfTypeAt(doc, pos, kFieldTypeIndexEntry);
        }
        const bool inGenerated = FieldOfTypeAt(doc, pos, kFieldTypeIndex) || FieldOfTypeAt(doc, pos, kFieldTypeToc);
        // An entry with the same code is not put in twice. Text within a generated index or table
        // of contents gets none, as the next update would replace that text together with the
        // entry.
        if ((existing == nullptr || existing->text != a.codes[t]) && !inGenerated) {
          auto entry = CreateField(kFieldTypeIndexEntry);
          entry->text = a.codes[t];
          InsertFieldAt(doc, std::move(entry), pos, pos, TMarkPlacement::Enclosing);
          marked = true;
        }
        break;  // one entry per paragraph
      }
    }
  }
  doc.CurrentPostActions().caret = doc.caret;
  return marked;
}

// The pages of the index entries, noted before an index is built and compared after it.
std::vector<std::pair<TField*, int32_t>> NoteEntryPages(TDoc& doc) {
  // The whole document is laid out first, so that the page numbers read below are current.
  doc.Layout().Paginate(doc, 0, INT32_MAX);
  std::vector<std::pair<TField*, int32_t>> pages;
  for (TField* entry : IndexEntries(doc)) {
    // Kept in the entry itself, where CollectSources reads it during the build and EntriesMoved
    // afterwards.
    entry->indexEntryPage = PageIndexOf(doc, FieldRange(doc, *entry).start.paragraph);
    pages.emplace_back(entry, entry->indexEntryPage);
  }
  return pages;
}

// On while the index is being rebuilt. Each rebuild is an operation of the same kind and comes
// back to the afterEnd step, which would start a loop of its own without this flag.
bool g_rebuildingIndex = false;

// The old pages are copied first, because NoteEntryPages overwrites them. A different set of
// entries counts as moved too, and afterwards the entries hold the new pages, ready for the next
// comparison.
bool EntriesMoved(TDoc& doc) {
  std::vector<std::pair<TField*, int32_t>> noted;
  for (TField* entry : IndexEntries(doc)) noted.emplace_back(entry, entry->indexEntryPage);
  return NoteEntryPages(doc) != noted;
}

}  // namespace

void InstallIndexOperationMethods() {
  SetOperationMethods(TOperationKind::MarkIndexEntry, {.method = MarkIndexEntryMethod});
  SetOperationMethods(TOperationKind::MarkAllIndexEntries, {.method = MarkAllIndexEntriesMethod});
  SetOperationMethods(
      TOperationKind::BuildIndex,
      {.method =
           [](TDoc& doc, const TOperationArgs& args) {
             // Has to come before the build, which takes its page numbers from the entries.
             NoteEntryPages(doc);
             return BuildIndexMethod(doc, args);
           },
       .afterCommit = {},
       .afterEnd =
           [](TDoc& doc, const TOperationArgs& args, bool) {
             // Building moves text: while entries land on other pages the index is built again,
             // but not forever; the last build stays.
             if (g_rebuildingIndex) return;
             g_rebuildingIndex = true;
             // Counting starts at 1 for the build just finished: a limit of 3 would allow two
             // more. The loop ends sooner once a layout leaves the entries on their pages.
             for (int builds = 1; builds < kMaxIndexRebuilds && EntriesMoved(doc); ++builds) {
               PerformOperation(doc, TOperationKind::BuildIndex, args);
               // Chained to the build before it, so that the rebuilds and the first build belong
               // to one undo step.
               ChainLastOperation(doc);
             }
             g_rebuildingIndex = false;
           }});
}
