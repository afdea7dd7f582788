// The rules that reshape a paragraph the user ended with Enter: manual bullets and numbers to an
// automatic list, a "+" and "|" line to a table, and dashes to a horizontal line.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/ops/ListGallery.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/ShapeProps.h"
#include "document/ops/ListOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/TableInsertion.h"
#include "proofing/AutoFormatRules.h"

namespace {

// Counted in UTF-16 units before the first blank or tab: a marker of 12 units still passes, one of
// 13 does not.
constexpr size_t kMaxMarkerLength = 12;
constexpr int32_t kCellMargin = 108;
// Twips by which one tab moves a cell edge once the tab table has no further stop.
constexpr int32_t kEdgeWithoutStops = 180;
// A line with 64 or more groups of tabs stays plain text.
constexpr int kMaxTableGroups = 63;

// Shared by the bullet test and the horizontal-line test, so a character added here becomes both a
// possible bullet and a piece of a typed line.
bool IsDashChar(char16_t c) {
  return c == u'-' || c == 12 || c == 15 || c == u'\u2010' || c == u'\u2011' || c == u'\u2013' || c == u'\u2014' ||
         c == u'\u2015';
}
bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// Refuses a paragraph that already has a list, directly or through its style, so that the rule
// puts no second list over the first. Text inside a table-of-contents field is refused as well.
bool IsListCandidate(TAutoFormatContext& c, int32_t par) {
  if (ListOfPar(c.doc.Par(par)) != nullptr || StyleLinksList(c.doc.Par(par))) return false;
  return FindInnermostField(c.doc, TextPosAt(par, 0), nullptr, nullptr, kFieldTypeToc) == nullptr;
}

// The paragraphs of the list's level 0 from the document's start up to par.
int32_t ListParsUpTo(TDoc& doc, const TAutoList& list, int32_t par) {
  // The paragraph par counts too when it belongs to the list, so for the item at p the result is
  // that item's place, starting from 1.
  int32_t count = 0;
  for (int32_t p = 0; p <= par; ++p)
    if (ListOfPar(doc.Par(p)) == &list) ++count;
  return count;
}

// An earlier list of the story that the typed number continues.
TAutoList* ContinuedList(TAutoFormatContext& c, int32_t par, const std::u16string& pattern,
                         const std::vector<int32_t>& formats, const std::vector<int32_t>& values) {
  // The walk goes upwards, so each list is judged once, at its item nearest above par. Without
  // this memory every further item of a rejected list would repeat the count from the document's
  // start.
  std::vector<const TAutoList*> tried;
  const int32_t first = c.doc.StoryFirstPar(c.doc.StoryOfPar(par));
  for (int32_t p = par - 1; p >= first; --p) {
    TAutoList* list = ListOfPar(c.doc.Par(p));
    if (!list || std::ranges::find(tried, list) != tried.end()) continue;
    tried.push_back(list);
    if (IsListUsedByStyle(c.doc, *list) || !list->IsNumberedLevel(0)) continue;
    const TListLevel& level = list->EffectiveLevel(0);
    if (level.numberText != pattern) continue;
    // The two vectors run in parallel, one pair for each reading of the marker. The number
    // expected next is the start number plus the items so far: a list that starts at 1 and has
    // three items up to p expects 1 + 3 = 4, so a typed 4 continues it and a typed 5 does not.
    for (size_t r = 0; r < formats.size(); ++r)
      if (formats[r] == level.numberFormat && level.startNumber + ListParsUpTo(c.doc, *list, p) == values[r])
        return list;
  }
  return nullptr;
}

// A new numbered list for the reading of value 1 (else 0).
std::unique_ptr<TAutoList> NewNumberedList(TDoc& doc, const std::u16string& pattern, const std::vector<int32_t>& formats,
                                           const std::vector<int32_t>& values) {
  // The size of values stands for "no reading found". A reading of 1 wins over one of 0: values
  // {9, 1} give index 1, {0} gives index 0, and {5} gives no list, so a lone typed 5 starts
  // nothing.
  size_t reading = values.size();
  for (int32_t wanted : {1, 0}) {
    const auto at = std::ranges::find(values, wanted);
    if (at != values.end()) {
      reading = static_cast<size_t>(at - values.begin());
      break;
    }
  }
  if (reading == values.size()) return nullptr;
  std::unique_ptr<TAutoList> list = CopyDefaultGalleryList(TListKind::Numbered, doc);
  if (!list) return nullptr;
  // Only the first level takes on the typed look; the deeper levels stay as the gallery has them.
  TListLevel& level = list->levels[0];
  level.numberFormat = formats[reading];
  level.startNumber = values[reading];
  level.numberText = pattern;
  return list;
}

// A bulleted list for a typed bullet character: the gallery's, or with that character.
std::unique_ptr<TAutoList> NewBulletList(TAutoFormatContext& c, int32_t par, char16_t bullet, bool symbolFont) {
  std::unique_ptr<TAutoList> list = CopyDefaultGalleryList(TListKind::Bulleted, c.doc);
  if (!list) return nullptr;
  // These two characters stand for the standard bullet, so the gallery's list is used as it is.
  if (bullet == u'*' || bullet == u'\u2022') return list;
  TListLevel& level = list->levels[0];
  TCharProps props;
  // Character 0 is the typed bullet itself, so these are the properties the user gave the bullet,
  // not those of the text after it.
  CharPropsAt(c.doc.Par(par), 0, props);
  level.numberText = bullet == u'>' ? std::u16string(1, u'\u00D8') : std::u16string(1, bullet);
  // In a symbol font the bullet takes over all the typed character's properties; otherwise just
  // the font is taken and the gallery's other properties stay.
  if (symbolFont) {
    level.charProps = props;
  } else {
    level.charProps[cpFont] = props[cpFont];
  }
  return list;
}

// Puts the paragraph, and in typing mode the new one after it, into the list; a document list of
// the same bulleted format serves instead of a new one.
void ApplyListTo(TAutoFormatContext& c, int32_t par, TAutoList& given, bool bulleted) {
  // The caller keeps ownership of the given list and must hold it until this method returns. When
  // several document lists qualify, the last one found is used.
  TAutoList* list = &given;
  if (bulleted) {
    for (const auto& own : c.doc.AutoLists())
      if (own->SameFormat(given) && !IsListUsedByStyle(c.doc, *own)) list = own.get();
  }
  // Taken before the list is applied, because the difference afterwards tells how many characters
  // went away. The count includes the paragraph mark, hence the -1 in the selection's end.
  const int32_t before = c.doc.Par(par).CharCount();
  SelectRange(c.doc, TextPosAt(par, 0), TextPosAt(par, before - 1), sfReplace);
  ApplyList(c.doc, *list);
  // Read back from the paragraph and not taken from the local pointer, so that the test below also
  // notices when no list was applied.
  TAutoList* applied = ListOfPar(c.doc.Par(par));
  const int32_t removed = before - c.doc.Par(par).CharCount();
  // Keeps the position on the same text: if a marker of 3 characters went away, position 5 becomes
  // 2. A position inside the removed marker stops at 0.
  if (c.pos.paragraph == par) c.pos.character = std::max(0, c.pos.character - removed);
  if (c.Typing() && applied && par + 1 < c.doc.ParCount() && ListOfPar(c.doc.Par(par + 1)) == nullptr) {
    // Everything but these three properties stays unset, so the new paragraph gets the list and
    // its indents and keeps the rest of its own formatting. One that already has a list is left
    // alone.
    TParFormat format = AllUnsetParFormat();
    for (int prop : {ppList, ppFirstIndent, ppLeftIndent}) CopyParProp(format, prop, c.doc.Par(par).Format());
    const TTextRange next{TextPosAt(par + 1, 0), TextPosAt(par + 1, 0)};
    RunOperationMethod(c.doc, TOperationKind::FormatParagraphs, TFormatParagraphsArgs{{nullptr, &next}, &format});
  }
  c.doc.Selection().Clear();
  AutoCorrectLastChange().range = {TextPosAt(par, 0), TextPosAt(par, c.doc.Par(par).CharCount() - 1)};
  AutoCorrectLastChange().rule = acrAutomaticLists;
  c.changed = true;
}

// The right edges of the groups of tabs between the "+" and "|" marks, by the paragraph's tab
// stops; empty when the text is no table line.
std::vector<int32_t> TableLineEdges(TAutoFormatContext& c, int32_t par, std::u16string_view text) {
  const auto isMark = [](char16_t ch) { return ch == u'+' || ch == u'|'; };
  // Four characters are the least accepted, and both ends must be marks. The closing mark also
  // guarantees that the loop below finishes with no tabs pending.
  if (text.size() <= 3 || !isMark(text[0]) || !isMark(text.back())) return {};
  std::vector<int32_t> tabCounts;
  int32_t tabs = 0;
  // Collects the number of tabs before each mark: "+", two tabs, "+", one tab, "|" gives {2, 1}.
  // Two marks side by side, or any other character, a space included, make the line ordinary text.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == u'\t') {
      ++tabs;
    } else if (isMark(text[i]) && tabs > 0) {
      tabCounts.push_back(tabs);
      tabs = 0;
    } else {
      return {};
    }
  }
  if (tabCounts.empty() || tabCounts.size() > kMaxTableGroups) return {};
  const TParFormat& format = c.doc.Par(par).Format();
  // Fills the manager's shared work table, which the next line refers to; the call has to come
  // first, and another paragraph must not be prepared while the stops are in use.
  TabManager().PrepareTabs(c.doc.defaultTabWidth, format);
  const TTabTable& stops = TabManager().WorkTable();
  // The first tab is measured from where the paragraph's first line starts.
  int32_t edge = GetParProp(format, ppLeftIndent) + GetParProp(format, ppFirstIndent);
  std::vector<int32_t> edges;
  for (int32_t count : tabCounts) {
    // Each tab moves the edge to the next stop. With counts {2, 1}, a start of 0 and stops at 720,
    // 1440 and 2160, the edges are 1440 and 2160; with no stops at all they are 360 and 540.
    for (int32_t n = 0; n < count; ++n) {
      const TTabStop next = UnpackTabStop(stops.NextTabStop(edge));
      edge = next.position >= kNoTabPosition ? edge + kEdgeWithoutStops : next.position;
    }
    edges.push_back(edge);
  }
  return edges;
}

// The user's default horizontal-line properties with the rule flag; stored properties that do
// not read as a shape are left out.
std::string HorizontalLineProps() {
  const std::string rule = "{\\sp{\\sn fHorizRule}{\\sv 1}}";
  TShapeProps props;
  // The flag is appended to the user's properties, so a stored line style still counts as a
  // horizontal rule. If the joined text cannot be loaded, the flag alone is used.
  if (props.LoadPictureProps(GeneralOptions().horizontalRuleProps + rule)) return props.GetRtfText();
  return rule;
}

// A row whose cells end at the edges: plain cells with 108 twips of margin, or the row settings
// and the cells' borders and shading of the first row of the user's default table.
TRowFormat TypedRowFormat(const std::vector<int32_t>& edges) {
  const auto columns = static_cast<int32_t>(edges.size());
  TRowFormat row = FreshRowFormat(columns);
  row.paddings[0] = row.paddings[2] = kCellMargin;
  const TDefaultTable defaults = LoadDefaultTableFormat(TWithCellFormats::No);
  if (!defaults.rows.empty() && defaults.rows.front().cellCount > 0) {
    const TRowFormat& model = defaults.rows.front();
    row.alignment = model.alignment;
    row.leftEdge = model.leftEdge;
    row.height = model.height;
    row.paddings = model.paddings;
    row.keepTogether = model.keepTogether;
    row.headerRow = model.headerRow;
    const int32_t last = model.cellCount - 1;
    for (int32_t i = 0; i < columns; ++i) {
      // The outer columns copy the model's outer cells and the inner ones its inner cells, the
      // last inner cell being repeated. A model of 3 cells spread over 5 columns gives 0, 1, 1, 1,
      // 2; a model of one cell gives 0 throughout.
      const int32_t from = i == 0 ? 0 : i == columns - 1 ? last : std::min(i, std::max(last - 1, 0));
      const TCellFormat& cell = model.cells[static_cast<size_t>(from)];
      row.cells[static_cast<size_t>(i)].borders = cell.borders;
      row.cells[static_cast<size_t>(i)].shading = cell.shading;
    }
  }
  row.preferredWidth = 0;  // the edges, not the text width, decide the cells' widths
  for (int32_t i = 0; i < columns; ++i) row.cells[static_cast<size_t>(i)].rightBoundary = edges[static_cast<size_t>(i)];
  return row;
}

// The bullet and its separator come again right after a break in the paragraph: the text is no
// manual list.
bool RepeatsAfterBreak(std::u16string_view text) {
  // The bound leaves two characters after a break, so the comparison has a full bullet and
  // separator to look at. "- a", a break and "- b" is a list typed by hand inside one paragraph.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const char16_t c = text[i];
    const bool isBreak = c == 3 || c == 6 || c == 7 || c == 8;
    if (isBreak && text.substr(i + 1, 2) == text.substr(0, 2)) return true;
  }
  return false;
}

}  // namespace

// Tries the bullet first and the number second. The tests read the paragraph without touching it,
// and the document changes only in ApplyListTo, so a false result leaves the text as typed.
bool AutomaticListsRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  if (!IsListCandidate(c, par)) return false;
  const std::u16string text = ParTextOf(c.doc, par);
  if (text.size() < 3) return false;
  TCharProps first;
  CharPropsAt(c.doc.Par(par), 0, first);
  const bool symbolFont = IsSymbolFont(static_cast<THandle>(first[cpFont]));
  const char16_t bullet = text[0];
  // In a symbol font any character may be the bullet. The third character must be above a space,
  // so a bullet followed by two blanks is no list item here and goes on to the number test.
  if ((symbolFont || bullet == u'*' || bullet == u'>' || bullet == u'\u2022' || IsDashChar(bullet)) &&
      IsBlankOrTab(text[1]) && text[2] > u' ' && !RepeatsAfterBreak(text)) {
    std::unique_ptr<TAutoList> list = NewBulletList(c, par, bullet, symbolFont);
    if (!list) return false;
    ApplyListTo(c, par, *list, true);
    return true;
  }
  // The index of the first blank is also the marker's length: in "1. Text" it is 2 and the marker
  // is "1.". Index 0 means that the paragraph starts with a blank and has no marker.
  const size_t blank = text.find_first_of(u" \t");
  if (blank == std::u16string::npos || blank == 0 || blank > kMaxMarkerLength) return false;
  std::u16string pattern;
  std::vector<int32_t> formats;
  std::vector<int32_t> values;
  if (!ParseListMarker(std::u16string_view(text).substr(0, blank), &pattern, formats, values)) return false;
  // An earlier list is looked for before a new one is made, because a new list can start only at 1
  // or 0, while a continued one accepts whatever number comes next.
  if (TAutoList* earlier = ContinuedList(c, par, pattern, formats, values)) {
    ApplyListTo(c, par, *earlier, false);
    return true;
  }
  std::unique_ptr<TAutoList> list = NewNumberedList(c.doc, pattern, formats, values);
  if (!list) return false;
  ApplyListTo(c, par, *list, false);
  return true;
}

// A line inside an existing table is left alone, so the rule nests no tables.
bool TablesRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  if (GetParProp(c.doc.Par(par).Format(), ppInTable) > 0) return false;
  const std::u16string text = ParTextOf(c.doc, par);
  const std::vector<int32_t> edges = TableLineEdges(c, par, text);
  if (edges.empty()) return false;
  const int32_t columns = static_cast<int32_t>(edges.size());
  // The edges and the row are worked out before the deletion, while the typed line and its tab
  // stops are still there to measure.
  const std::vector<TRowFormat> rows{TypedRowFormat(edges)};
  DeleteSpan(c, {par, 0, static_cast<int32_t>(text.size())}, acrTables);
  c.doc.Selection().Clear();
  // The table goes in at the caret, so the caret has to stand in the emptied paragraph first.
  c.doc.caret = TextPosAt(par, 0);
  if (!InsertTable(c.doc, 1, columns, TTableSplit::NoSplit, &rows)) return false;
  c.pos = TextPosAt(par, 0);
  // A table is reported through its own flag; this rule does not set the changed flag itself.
  c.madeTable = true;
  return true;
}

bool HorizontalLinesRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  const std::u16string text = ParTextOf(c.doc, par);
  if (text.size() < 2 || !IsDashChar(text[0]) || !IsDashChar(text[1])) return false;
  const bool third = text.size() >= 3 && IsDashChar(text[2]);
  // Three dashes are enough whatever their kind. A pair counts only as the whole text and when it
  // does not begin with a plain hyphen: "--" stays, while two em dashes become a line.
  if (!third && !(text.size() == 2 && text[0] != u'-')) return false;
  DeleteSpan(c, {par, 0, static_cast<int32_t>(text.size())}, acrHorizontalLines);
  // The line travels as a small RTF document whose picture holds nothing but shape properties, so
  // it enters the document by the ordinary paste path.
  const std::string rtf = "{\\rtf1\\ansi{\\pict{\\*\\picprop" + HorizontalLineProps() + "}}}";
  TMemory payload;
  payload.SetAnsiText(rtf);
  TPasteData data;
  data.kind = TPasteKind::RtfBuffer;
  data.flags = pdAtCaretOnly;
  // The paste data points to the local buffer, which therefore has to live until Paste returns.
  data.payload = &payload;
  c.doc.Selection().Clear();
  c.doc.caret = TextPosAt(par, 0);
  if (!Paste(c.doc, data)) return false;
  // Places the position just before the paragraph mark, behind whatever the paste put in.
  c.pos = TextPosAt(par, c.doc.Par(par).CharCount() - 1);
  c.changed = true;
  return true;
}
