/*
 * Replaces or inserts a table of contents as one block of formatted text. BuildTableOfContents
 * removes an old table at the place, collects outline headings, bookmarks those that have none,
 * completes the styles and writes a TOC field around hyperlink entries with optional page
 * references. The order matters: the old table's look and code are read before it is deleted, and
 * styles exist before their indices go into paragraph formats. Built-in styles are named by id and
 * turned into list indices when needed. Page references start as "?"; UpdateTocPageNumbers fills
 * them after the commit and finds the new table from the caret the build leaves behind it.
 */
#include "document/ops/TableOfContents.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableStructure.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/ops/BuiltinStyleImport.h"
#include "document/ops/ContentObjectCopies.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kStyleNormal = 0;
// Levels use consecutive ids, level n being kStyleToc1 + n - 1, so level 3 is 21.
constexpr int kStyleToc1 = 19;
constexpr int kStyleTocTitle = 91;
// What a created level style adds to the left indent of the level above it.
constexpr int32_t kTocIndentStep = 240;

// A heading found by the scan. Its paragraph index is last read while the new text is being built,
// because inserting that text moves the headings after it.
struct TTocEntry {
  int32_t par = 0;
  int level = 1;  // 1..9
  // Stays empty until the bookmark pass; then the hyperlink and the page reference both name the
  // heading by it.
  std::u16string bookmark;
  std::u16string label;  // the heading's list label
};

// The first visible bookmark that starts in the paragraph, null when none.
TField* FirstBookmarkOf(TDoc& doc, int32_t par) {
  TField* found = nullptr;
  // The walk goes on after a hit, so the callback ignores later marks itself. End marks are passed
  // over: a bookmark that merely ends in this paragraph does not point at the heading.
  ForEachRangeMark(doc.Par(par), [&](bool isStart, THandle handle, int32_t) {
    if (found != nullptr || !isStart) return;
    TField* field = FieldHandles().Lookup(handle);
    if (field != nullptr && field->IsVisibleBookmark()) found = field;
  });
  return found;
}

// The heading's text as the entry's text, with the heading's character formatting and its list
// label in front: tabs and breaks become spaces; pictures and fields come as copies; note marks,
// other range marks and the paragraph's end stay out. The properties in effect around the entry
// come back after it.
void AppendEntryText(TMemory& out, const TPar& heading, std::u16string_view label, const TCharProps& around,
                     TContentObjectCopies& objects) {
  // The heading's property tokens are changes counted from the defaults, so the output is first
  // brought from around to the defaults. current then follows the copied tokens, which lets the
  // last call write the way back to around.
  TCharProps current = DefaultCharProps();
  AppendCharPropTokens(out, current, &around);
  bool labelled = label.empty();
  // The label looks like the heading's first character; its follower tab becomes a space too.
  auto beforeCharacter = [&] {
    // The label waits for the first character so that property tokens standing before it are
    // already in the output and shape the label too. With no label the flag starts out true and
    // this does nothing.
    if (labelled) return;
    labelled = true;
    std::u16string text;
    for (const char16_t c : label) {
      // A label "1." with a tab after it comes out as "1. "; other control characters below 32 are
      // dropped.
      if (c >= scColumnBreak && c <= scTab) text += u' ';
      else if (c >= 32 && !IsForbiddenTextUnit(c)) text += c;
    }
    out.AppendText(text);
  };
  const TMemory& content = heading.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      beforeCharacter();
      std::u16string run;
      // Sizes and offsets count bytes, and a text unit takes two.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        run += ReadTextUnit(content.Data(), offset);
      out.AppendText(run);
      continue;
    }
    const TContentToken& token = item.token;
    // Tags below kCharPropCount are character properties; the value is also remembered, or the
    // return to around at the end would start from the wrong state.
    if (token.tag < kCharPropCount) {
      AppendContentToken(out, token.tag, token.value);
      current[token.tag] = token.value;
      continue;
    }
    // A picture or field counts as the first character, so the label must be written before the
    // object's token is copied.
    if (token.tag == ttShape || token.tag == ttFieldStart) beforeCharacter();
    if (objects.CopyObjectToken(token, out)) continue;
    if (token.tag != ttSpecialChar) continue;
    // The low byte tells which special character it is; the token is passed on with its whole
    // value.
    const int32_t special = token.value & 0xFF;
    // Skipped before the label is triggered, since neither leaves a character in the entry.
    if (special == scNoteNumber || special == scParagraphMark) continue;
    beforeCharacter();
    if (special >= scColumnBreak && special <= scTab) out.AppendText(u" ");
    else AppendContentToken(out, ttSpecialChar, token.value);
  }
  // A numbered heading without text has not triggered the label yet; its entry consists of the
  // label alone.
  beforeCharacter();
  AppendCharPropTokens(out, around, &current);
}

// The document the options name for their TOC styles; null when none is named or it cannot be
// read (the loader has said why).
std::unique_ptr<TDoc> LoadStyleSource(const std::u16string& path) {
  // With a null result EnsureTocStyles leaves out this source and goes on to the format template
  // and the defaults.
  if (path.empty()) return nullptr;
  std::unique_ptr<TDoc> source = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  opening.fileName = std::filesystem::path(path);
  if (!source->Load(opening)) return nullptr;
  return source;
}

// Style indices belong to one document's list, so a built-in id is looked up again at the point of
// use instead of being kept.
int StyleIndexOr(TDoc& doc, int builtIn, int fallback) {
  const int index = doc.Styles().IndexOfBuiltIn(builtIn);
  return index < 0 ? fallback : index;
}

// The level a paragraph's outline gives it (1..levels), 0 for none.
int LevelOf(TDoc& doc, int32_t par, int levels) {
  // Outline levels count from 0: with levels 3, outline 0 gives 1, outline 2 gives 3, and outline
  // 3 is left out.
  const int32_t outline = OutlineLevelOf(doc, par);
  return outline < levels ? outline + 1 : 0;
}

// The start and end tokens carry the same handle, which pairs them and ties the text between them
// to the field.
void AppendField(TMemory& text, TField* field, std::u16string_view inner) {
  AppendContentToken(text, ttFieldStart, static_cast<int32_t>(field->Handle()));
  text.AppendText(inner);
  AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(field->Handle()));
}

// The unique_ptr gives the field up here, so from now on the field travels by the handle written
// into the text that is to be inserted.
TField* NewField(uint8_t type, std::u16string code) {
  TField* field = CreateField(type).release();
  field->text = std::move(code);
  return field;
}

// A paragraph of the TOC in the style; in a table cell it stays a paragraph of the cell.
TParFormat StyledFormat(int style, const TPar& place) {
  // Starts from the defaults, so indents, tabs and the like of the paragraph at the insertion
  // point do not leak into the entries.
  TParFormat format = DefaultParFormat();
  SetParProp(format, ppStyle, style);
  CopyParProp(format, ppInTable, place.Format());
  return format;
}

// Paragraphs scanned: the main text, or the bookmark's range.
bool ScanRange(TDoc& doc, const TTocOptions& options, int32_t& first, int32_t& last) {
  // A false result leaves the main text's range in first and last, so the caller must test it
  // before scanning. A bookmark counts by whole paragraphs, even when it starts or ends inside
  // one.
  first = doc.StoryFirstPar(TStory::Main);
  last = doc.StoryLastPar(TStory::Main);
  if (options.bookmark.empty()) return true;
  TField* bookmark = FindBookmark(doc, options.bookmark);
  if (bookmark == nullptr) return false;
  const TTextRange range = FieldRange(doc, *bookmark);
  first = range.start.paragraph;
  last = range.end.paragraph;
  return true;
}

// Checks the nine level styles whatever number of levels the options ask for; the title's style
// does not count.
bool IsTocLevelStyle(TDoc& doc, int32_t style) {
  for (int level = 0; level < 9; ++level)
    if (style == doc.Styles().IndexOfBuiltIn(kStyleToc1 + level)) return true;
  return false;
}

// Where right-aligned page numbers stand: at the inner width of the cell that holds the TOC,
// else at the text width (of the first column when there are several).
int32_t TocTabPosition(TDoc& doc, int32_t par) {
  if (IsTablePar(doc, par))
    if (const std::optional<int32_t> width = CellInnerWidth(doc, par)) return *width;
  const TSection& section = doc.SectionOfPar(par);
  return section.format.columnCount > 1 ? section.GetColumnBounds(0).width : section.pageSettings.textWidth;
}

// Entries with right-aligned page numbers: a right tab at the tab position with the options'
// leader, or with 255 the leader of the paragraph's last stop. A paragraph whose one right stop
// already suits keeps its table.
void AlignPageNumbers(TDoc& doc, const TTocOptions& options, int32_t first, int32_t last) {
  // The tab position depends on the section found by paragraph number, and the insertion has just
  // changed those numbers.
  doc.UpdateSectionRanges();
  for (int32_t par = first; par <= last; ++par) {
    const TParFormat& format = doc.Par(par).Format();
    if (!IsTocLevelStyle(doc, GetParProp(format, ppStyle))) continue;
    const int32_t position = TocTabPosition(doc, par);
    const TTabTable& own = TabManager().Table(GetParProp(format, ppTabTable));
    // The cap at 3 keeps the cast within the leaders; it would also turn 255 into 3, which is why
    // the next line overrides that case.
    TTabLeader leader = static_cast<TTabLeader>(std::min<int>(options.tabLeader, 3));
    if (options.tabLeader == 255) leader = own.Count() > 0 ? UnpackTabStop(own[own.Count() - 1]).leader : TTabLeader::Dots;
    if (own.Count() == 1) {
      const TTabStop stop = UnpackTabStop(own[0]);
      // A stop short of the tab position is accepted, so a narrower column of numbers is kept; a
      // stop beyond it would put the numbers outside the width and is replaced.
      if (stop.alignment == TTabAlign::Right && stop.position <= position && stop.leader == leader) continue;
    }
    TTabTable table;
    table.AddTabStop(position, TTabAlign::Right, leader);
    // With everything else unset, the formatting call changes the tab table and leaves the
    // paragraph's other properties as they are.
    TParFormat tabs = AllUnsetParFormat();
    SetParProp(tabs, ppTabTable, TabManager().InternTable(table));
    TTextRange range;
    SetRangeInPar(range, par, 0, 0);
    FormatParagraphs(doc, nullptr, &range, tabs);
  }
}

// The title's and each level's style take the look of their first paragraph in the TOC, so
// that the next build keeps what the user gave the entries.
void RedefineTocStyles(TDoc& doc, const TTextRange& toc) {
  std::vector<int> builtIns{kStyleTocTitle};
  for (int level = 0; level < 9; ++level) builtIns.push_back(kStyleToc1 + level);
  for (const int builtIn : builtIns) {
    const int style = doc.Styles().IndexOfBuiltIn(builtIn);
    if (style < 0) continue;
    int32_t example = -1;
    // The first paragraph in the style serves as the example; later ones that look different have
    // no say. The paragraph count is tested too, as the range may end at the document's end.
    for (int32_t p = toc.start.paragraph; p <= toc.end.paragraph && p < doc.ParCount() && example < 0; ++p)
      if (GetParProp(doc.Par(p).Format(), ppStyle) == style) example = p;
    if (example < 0) continue;
    // The redefinition reads the caret's paragraph format and the typing attributes.
    const TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
    const TTextPos caret = doc.caret;
    const TCharProps typing = doc.typingAttrs;
    doc.Selection().Clear();
    doc.caret = TextPosAt(example, 0);
    // The style's character look comes from the example's first character.
    CharPropsAt(doc.Par(example), 0, doc.typingAttrs);
    UpdateStyle(doc, style, TKeepFormats::No);
    // The selection, caret and typing attributes were borrowed for UpdateStyle and go back before
    // the next style, so the caller finds them unchanged.
    doc.Selection().Assign(*selection);
    doc.caret = caret;
    doc.typingAttrs = typing;
  }
}

// Missing headings or an unknown bookmark do not make this fail: the message becomes the content
// of the TOC field, and the result is still true.
bool BuildTableOfContents(TDoc& doc, const TOperationArgs& args) {
  const TTocOptions* given = std::get<TTableOfContentsArgs>(args).options;
  TTocOptions options = given ? *given : TTocOptions{};
  TTextPos at = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().Current().end;
  std::u16string keptCode;

  // An old TOC at the place goes; its code stays when asked.
  TTextPos probe = at;
  // Looks one character back so that a caret just behind a table's last character still finds that
  // table.
  if (probe.character > 0) --probe.character;
  if (TField* old = FieldOfTypeAt(doc, probe, kFieldTypeToc)) {
    TTextRange range = FieldRange(doc, *old);
    if (options.keepCode != 0) {
      // Must run before the deletion, because changes the user made to the entries exist only in
      // these paragraphs until the styles take them over.
      RedefineTocStyles(doc, range);
      keptCode = old->text;
      // The old field's code replaces the options passed in; ReadTocLayout then sets the page
      // number and tab options from what the old entries show.
      options = ParseTocField(keptCode);
      ReadTocLayout(doc, range, options);
    }
    // The range is widened to whole paragraphs, so that no empty paragraph is left where the table
    // stood. At the document's last paragraph there is no next start to move to, and the end
    // stays.
    SetParStartPos(range.start, range.start.paragraph);
    if (range.end.character >= doc.Par(range.end.paragraph).CharCount() && range.end.paragraph + 1 < doc.ParCount())
      SetParStartPos(range.end, range.end.paragraph + 1);
    RemoveField(doc, *old);
    DeleteRange(doc, nullptr, range.start, 0, range.end);
    at = range.start;
  }
  const int levels = std::clamp<int>(options.levels, 1, 9);
  // The table goes in front of the paragraph at the place, so that paragraph is not split and
  // follows the table.
  SetParStartPos(at, at.paragraph);

  std::u16string message;
  std::vector<TTocEntry> entries;
  int32_t first = 0;
  int32_t last = -1;
  if (!ScanRange(doc, options, first, last)) {
    message = u"The \"" + options.bookmark + u"\" bookmark could not be found in this document.";
  } else {
    for (int32_t p = first; p <= last; ++p) {
      const int level = LevelOf(doc, p, levels);
      if (level == 0) continue;
      TPar& par = doc.Par(p);
      std::u16string label = GetListLabelText(par);
      // A count of 1 is just the paragraph mark. Such a heading is listed only when it has a list
      // label to show.
      if (par.CharCount() <= 1 && label.empty()) continue;
      entries.push_back({p, level, {}, std::move(label)});
    }
  }
  if (entries.empty() && message.empty())
    message = options.bookmark.empty()
                  ? std::u16string(kMsgNoHeadings)
                  : u"No heading paragraphs can be found in the document fragment marked with bookmark \"" +
                        options.bookmark + u"\".";
  if (!entries.empty()) message.clear();

  // Headings keep their first bookmark; the others get one from their first non-blank character.
  for (TTocEntry& entry : entries) {
    if (TField* bookmark = FirstBookmarkOf(doc, entry.par)) {
      entry.bookmark = bookmark->text;
      continue;
    }
    TPar& par = doc.Par(entry.par);
    std::u16string text;
    par.BuildText(text);
    int32_t start = 0;
    // Stops before the paragraph mark. For two spaces, "Intro" and the mark, the count is 8, start
    // becomes 2 and the bookmark covers 2 to 7.
    while (start + 1 < par.CharCount() && (text[static_cast<size_t>(start)] == u' ' || text[static_cast<size_t>(start)] == 9))
      ++start;
    TTextRange range;
    // For a heading with nothing but its mark, start and end are both 0, and max keeps the end
    // from falling before the start.
    SetRangeInPar(range, entry.par, start, std::max(start, par.CharCount() - 1));
    entry.bookmark = MakeBookmarkName(doc, range);
    InsertFieldAt(doc, CreateBookmark(entry.bookmark), range.start, range.end, TMarkPlacement::Enclosing);
  }

  if (!entries.empty()) {
    const bool rebuilding = !keptCode.empty();
    // A rebuild skips the named style source, which would otherwise overwrite styles that were
    // just redefined from the old entries.
    const std::unique_ptr<TDoc> styleSource = rebuilding ? nullptr : LoadStyleSource(options.styleSource);
    const std::shared_ptr<TDoc> formatTemplate = doc.IsTemplateDocument() ? nullptr : DocShell().FormatTemplate(doc);
    EnsureTocStyles(doc, styleSource.get(), formatTemplate.get(), levels, rebuilding);
  }
  const TPar& place = doc.Par(at.paragraph);
  TCharProps around;
  // Taken after the deletion, from the paragraph that will follow the table; entry texts return to
  // these properties when they end.
  CharPropsAt(place, at.character, around);
  // A rebuild writes the old code back word for word instead of composing it again from the parsed
  // options.
  TField* toc = NewField(kFieldTypeToc, keptCode.empty() ? BuildTocFieldCode(options) : keptCode);
  TMemory text;
  AppendContentToken(text, ttFieldStart, static_cast<int32_t>(toc->Handle()));
  int32_t parEnds = 0;
  auto endParagraph = [&](int style, bool last) {
    AppendContentToken(text, ttSpecialChar, scParagraphMark);
    // The TOC field closes behind the last paragraph's mark but ahead of its paragraph end, so the
    // end token still belongs to the table's last paragraph.
    if (last) AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(toc->Handle()));
    AppendParagraphEnd(text, StyledFormat(style, place));
    ++parEnds;
  };
  if (!message.empty()) {
    AppendContentToken(text, cpBold, 1);
    AppendContentToken(text, cpColor, 0x0000C0);
    text.AppendText(message + std::u16string(kMsgCreateHeadings));
    endParagraph(StyleIndexOr(doc, kStyleNormal, 0), true);
  } else {
    if (options.showTitle != 0 && !options.title.empty()) {
      text.AppendText(options.title);
      // Not the last paragraph: an empty entry list has set a message and taken the other branch,
      // so at least one entry follows and closes the field.
      endParagraph(StyleIndexOr(doc, kStyleTocTitle, 0), false);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      const TTocEntry& entry = entries[i];
      THyperlinkTarget target;
      target.bookmark = entry.bookmark;
      TField* link = NewField(kFieldTypeHyperlink, BuildHyperlinkField(target));
      // The link encloses the heading text and not the number. An entry reads: link start, "1.
      // Intro", link end, tab, page reference "?", paragraph mark.
      AppendContentToken(text, ttFieldStart, static_cast<int32_t>(link->Handle()));
      TContentObjectCopies objects(doc, doc, entry.par, entry.par, TCopiedRangeObjects::FieldsOnly);
      AppendEntryText(text, doc.Par(entry.par), entry.label, around, objects);
      AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(link->Handle()));
      if (options.pageNumbers != 0) {
        if (options.rightAligned != 0) AppendContentToken(text, ttSpecialChar, scTab);
        else text.AppendText(u" ");
        AppendField(text, NewField(kFieldTypePageRef, u"PAGEREF " + entry.bookmark), u"?");
      }
      AppendContentToken(text, ttSpecialChar, scParagraphMark);
      if (i + 1 == entries.size()) AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(toc->Handle()));
      AppendParagraphEnd(text, StyledFormat(StyleIndexOr(doc, kStyleToc1 + entry.level - 1, 0), place));
      ++parEnds;
    }
  }
  // parEnds must equal the paragraph ends written above. With a title and five entries inserted at
  // paragraph 4 it is 6, after lies in paragraph 10, and the table's last paragraph is 9.
  const TTextPos after = InsertFragment(doc, text, at, 0, doc.StoryOfPar(at.paragraph), parEnds);
  if (!entries.empty()) {
    // The entries take their styles' look, the right tab where numbers align, and the styles
    // then follow the entries.
    const int32_t last = after.paragraph - 1;
    TTextRange entryRange;
    SetTextRange(entryRange, at.paragraph, 0, last, doc.Par(last).CharCount());
    // The resets come before the tabs, since they would drop a tab stop set directly on the
    // paragraph. The styles are redefined last so that they take in the new stop.
    ResetToStyleFormat(doc, nullptr, &entryRange, TResetTarget::Paragraphs);
    ResetToStyleFormat(doc, nullptr, &entryRange, TResetTarget::Characters);
    if (options.pageNumbers != 0 && options.rightAligned != 0) AlignPageNumbers(doc, options, at.paragraph, last);
    RedefineTocStyles(doc, entryRange);
  }

  // A bookmark over the whole TOC.
  TTextRange whole;
  MakeTextRange(whole, at, after);
  const std::u16string base(kTocBookmarkName.begin(), kTocBookmarkName.end());
  InsertFieldAt(doc, CreateBookmark(UniqueBookmarkName(doc, SanitizeBookmarkName(base))), whole.start, whole.end,
                TMarkPlacement::Enclosing);
  doc.Selection().Clear();
  // UpdateTocPageNumbers depends on this position: it steps back one character from the caret to
  // land inside the table.
  doc.caret = after;
  doc.CurrentPostActions().caret = after;
  return true;
}

}  // namespace

// The first paragraph in a level style decides the layout. Without one, rightAligned and tabLeader
// keep the values they came with, and pageNumbers can only be switched on.
void ReadTocLayout(TDoc& doc, const TTextRange& toc, TTocOptions& options) {
  for (int32_t p = toc.start.paragraph; p <= toc.end.paragraph && p < doc.ParCount(); ++p) {
    const TParFormat& format = doc.Par(p).Format();
    const int style = GetParProp(format, ppStyle);
    bool tocStyled = false;
    for (int level = 0; level < 9 && !tocStyled; ++level) tocStyled = style == doc.Styles().IndexOfBuiltIn(kStyleToc1 + level);
    if (!tocStyled) continue;
    options.pageNumbers = 0;
    options.rightAligned = 0;
    std::u16string text;
    doc.Par(p).BuildText(text);
    const TTabTable& tabs = TabManager().Table(GetParProp(format, ppTabTable));
    for (int i = 0; i < tabs.Count(); ++i) {
      const TTabStop stop = UnpackTabStop(tabs[i]);
      // A right stop counts only when the entry's text has a tab to use it; otherwise the number
      // merely follows the text.
      if (stop.alignment != TTabAlign::Right || text.find(u'\t') == std::u16string::npos) continue;
      options.rightAligned = 1;
      options.tabLeader = static_cast<uint8_t>(stop.leader);
    }
    break;
  }
  std::vector<TField*> fields;
  CollectFields(doc, toc, fields, kFieldTypePageRef, static_cast<uint8_t>(TFieldKind::Field));
  for (TField* field : fields)
    if (PosInRange(FieldRange(doc, *field).start, toc)) options.pageNumbers = 1;
}

// Fills missing styles from the style source first, then the format template, then the defaults or
// the level above. Styles are gathered in info and reach the document in the last step, as one
// change.
void EnsureTocStyles(TDoc& doc, const TDoc* styleSource, const TDoc* formatTemplate, int levels, bool rebuilding) {
  levels = std::clamp(levels, 1, 9);
  std::vector<int> ids{kStyleTocTitle};
  for (int n = 1; n <= levels; ++n) ids.push_back(kStyleToc1 + n - 1);
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  bool changed = false;
  // On a first build the named source wins over styles the document already has; the template
  // below only fills gaps.
  if (styleSource != nullptr)
    changed |= ImportBuiltinStyles(doc, *info, styleSource->Styles(), ids,
                                   rebuilding ? TExistingStyles::Keep : TExistingStyles::Replace);
  if (formatTemplate != nullptr)
    changed |= ImportBuiltinStyles(doc, *info, formatTemplate->Styles(), ids, TExistingStyles::Keep);

  TStyleList& styles = *info->Styles;
  const TStyleList& defaults = StyleManager().Styles();
  // The built-in id set here is what later lookups go by, including the next level's search for
  // the level before it.
  auto copyNames = [&](TStyle& style, int builtIn) {
    const int source = defaults.IndexOfBuiltIn(builtIn);
    if (source < 0) return;
    style.Name = defaults[source].Name;
    style.DisplayName = defaults[source].DisplayName;
    style.BuiltInId = builtIn;
  };
  if (styles.IndexOfBuiltIn(kStyleTocTitle) < 0) {
    const int source = defaults.IndexOfBuiltIn(kStyleTocTitle);
    auto title = source >= 0 ? std::make_unique<TStyle>(styles, defaults[source]) : std::make_unique<TStyle>(styles);
    // A copied base index would refer to the default list, where positions may differ, so the
    // title is based on this list's style 0.
    title->BaseIndex = 0;
    TStyle& added = styles.AddStyle(std::move(title));
    added.NextIndex = styles.IndexOfBuiltIn(kStyleNormal);
    copyNames(added, kStyleTocTitle);
    changed = true;
  }
  // Goes upwards so that a level created in one round can be the model for the next.
  for (int n = 1; n <= levels; ++n) {
    if (styles.IndexOfBuiltIn(kStyleToc1 + n - 1) >= 0) continue;
    auto style = std::make_unique<TStyle>(styles);
    const int previous = n > 1 ? styles.IndexOfBuiltIn(kStyleToc1 + n - 2) : -1;
    TParFormat effective;
    if (previous >= 0) {
      const TStyle& before = styles[previous];
      style->BaseIndex = before.BaseIndex;
      style->CharProps = before.CharProps;
      style->ParFormat = before.ParFormat;
      // The model's own format may leave the indent to its base style, so the resolved value is
      // used. From an indent of 0 at level 1, level 2 gets 240 and level 3 gets 480.
      ResolveStyleFormats(before, nullptr, &effective);
      SetParProp(style->ParFormat, ppLeftIndent, GetParProp(effective, ppLeftIndent) + kTocIndentStep);
    } else {
      style->BaseIndex = 0;
      ResolveStyleFormats(styles[0], nullptr, &effective);
      // Without a level above, the indent counts from style 0; for level 1 the added part is 0.
      SetParProp(style->ParFormat, ppLeftIndent, GetParProp(effective, ppLeftIndent) + (n - 1) * kTocIndentStep);
    }
    TStyle& added = styles.AddStyle(std::move(style));
    // Takes over the following style of the level above, except when that level is followed by
    // itself; then, as for level 1, Normal comes next.
    added.NextIndex = previous >= 0 && styles[previous].NextIndex != previous ? styles[previous].NextIndex
                                                                              : styles.IndexOfBuiltIn(kStyleNormal);
    copyNames(added, kStyleToc1 + n - 1);
    changed = true;
  }
  if (changed) FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
}

namespace {

// A new table shows "?" for its page numbers: once the headings are laid out up to the last one it
// names, the page references get their numbers in the same undo step.
void UpdateTocPageNumbers(TDoc& doc, const TOperationArgs&, bool) {
  // The caret ends up after the table: the character before it is the table's last.
  const TTextPos& caret = doc.caret;
  // With the caret at character 0 of paragraph 10 and 21 characters in paragraph 9, this gives
  // character 20 of paragraph 9.
  const TTextPos before = caret.character > 0 || caret.paragraph == 0
                              ? TextPosAt(caret.paragraph, std::max(caret.character - 1, 0))
                              : TextPosAt(caret.paragraph - 1, std::max(doc.Par(caret.paragraph - 1).CharCount() - 1, 0));
  TTextRange toc;
  if (!FindInnermostField(doc, before, &toc, nullptr, kFieldTypeToc, static_cast<uint8_t>(TFieldKind::Field))) return;
  std::vector<TField*> references;
  CollectFields(doc, toc, references, kFieldTypePageRef, static_cast<uint8_t>(TFieldKind::Field));
  if (references.empty()) return;
  // Entries are written in document order, so the last reference names the heading furthest down,
  // and layout up to it covers the earlier ones.
  const TField* bookmark = FindBookmark(doc, ParsePageRefField(references.back()->text).bookmark);
  if (!bookmark) return;
  PaginateToPar(doc, bookmark->range.start.paragraph);
  TUpdateFieldsArgs update;
  update.range = &toc;
  // Limited to page references in this table, so the surrounding TOC field is not itself updated
  // and built again.
  update.fieldTypes.set(kFieldTypePageRef);
  // Set before the operation runs, so that it goes under the table's undo name and not that of a
  // field update.
  doc.nameOverride = unTableOfContents;
  PerformOperation(doc, TOperationKind::UpdateFields, update);
  ChainLastOperation(doc);
}

}  // namespace

// The page numbers need the finished, committed text for layout, hence a second function after the
// commit instead of a step inside the build.
void InstallTableOfContentsMethods() {
  SetOperationMethods(TOperationKind::BuildTableOfContents,
                      {.method = BuildTableOfContents, .afterCommit = UpdateTocPageNumbers});
}
