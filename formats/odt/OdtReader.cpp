/*
 * Reads an unpacked ODT package into the program's document. ReadOdtFile owns the run: it unpacks
 * the package, parses the content as a stream and hands each body element to ReadOdtElement, which
 * dispatches on the tag and recurses through ReadOdtElements. Styles and settings are read at the
 * first body element, since paragraphs need them, and the metadata comes last. One TOdtReadContext
 * carries the shared state. Text goes to Load.CurPar, the empty last paragraph of the block, which
 * ReadOdtParagraph fills and EndOdtParagraph replaces with a new one. Sections, open ranges and
 * table-of-contents links are settled after the package is read.
 */
#include "formats/odt/OdtReader.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/DateTime.h"
#include "base/FormatRecords.h"
#include "base/TempFiles.h"
#include "base/Xml.h"
#include "base/XmlScope.h"
#include "base/Zip.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/ops/PictureShapeLoader.h"
#include "formats/FormatDetection.h"
#include "formats/odt/OdtFields.h"
#include "formats/odt/OdtKeywords.h"
#include "formats/odt/OdtLists.h"
#include "formats/odt/OdtPackagePaths.h"
#include "formats/odt/OdtPages.h"
#include "formats/odt/OdtReadContext.h"
#include "formats/odt/OdtStyles.h"
#include "platform/Utf.h"

namespace {

// The largest "text:c" that ReadSpaces accepts. A larger count is dropped, not clamped, so one
// short attribute cannot ask for a huge string.
constexpr int32_t kMaxSpaceCount = 65535;

// Stops the reading of a package whose content cannot be had.
struct EOdtNoContent {};

// The "config:config-item" of that name among the children; empty node when none.
TXML* ConfigItem(const TXML* set, std::u16string_view name) {
  return set->FindChildByAttribute("config:config-item", "config:name", name);
}

// A missing item gives the default. The same default is passed on to the conversion of an item
// that is there.
int32_t ConfigInt(const TXML* set, std::u16string_view name, int32_t defaultValue) {
  const TXML* item = ConfigItem(set, name);
  return item == XmlEmptyNode() ? defaultValue : item->TextAsInt(defaultValue);
}

// A look-up that finds nothing gives the empty node, so the chained searches need no checks and a
// file without settings ends in the defaults: fixed zoom, 100, and tabs relative to the indent.
void ReadSettings(TXML* root, TOdtReadContext& context) {
  TXML* settings = root->FindChild("office:settings");
  TXML* view = settings->FindChildByAttribute("config:config-item-set", "config:name", u"ooo:view-settings");
  TXML* views = view->FindChildByAttribute("config:config-item-map-indexed", "config:name", u"Views");
  TXML* first = views->FindChild("config:config-item-map-entry");
  TDocFileSettings& file = context.Doc.fileSettings;
  switch (ConfigInt(first, u"ZoomType", 0)) {
    case 1: file.zoomMode = static_cast<uint8_t>(TZoomMode::TextWidth); break;
    case 2: file.zoomMode = static_cast<uint8_t>(TZoomMode::WholePage); break;
    case 3: file.zoomMode = static_cast<uint8_t>(TZoomMode::PageWidth); break;
    default: file.zoomMode = static_cast<uint8_t>(TZoomMode::Fixed); break;
  }
  // The factor is stored for every zoom type, not just the fixed one.
  file.zoom = ConfigInt(first, u"ZoomFactor", 100);
  TXML* configuration =
      settings->FindChildByAttribute("config:config-item-set", "config:name", u"ooo:configuration-settings");
  const TXML* relative = ConfigItem(configuration, u"TabsRelativeToIndent");
  // Only the exact text "false" turns this off; a missing item or any other text leaves it on.
  context.TabsRelativeToIndent = relative == XmlEmptyNode() || relative->text != u"false";
}

// "yyyy-mm-ddThh:mm:ss" with an optional fraction and "Z"; none for any other text.
bool ParseOdfDateTime(std::u16string_view text, TDateParts& parts) {
  // Dashes and colons are left out while the text before a "." or "Z" is gathered:
  // "2024-03-05T14:30:00" becomes "20240305T143000", 15 characters with the T at index 8.
  std::u16string digits;
  size_t i = 0;
  for (; i < text.size() && text[i] != u'.' && text[i] != u'Z'; ++i)
    if (text[i] != u'-' && text[i] != u':') digits += text[i];
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
  }
  if (i < text.size() && text[i] == u'Z') ++i;
  // Text left over after the fraction and the "Z" fails the whole value. A date alone, such as
  // "2024-03-05", gives 8 characters and fails here too; the size is tested before index 8 is
  // looked at.
  if (i != text.size() || digits.size() != 15 || digits[8] != u'T') return false;
  // With the T gone, 14 digits remain at fixed places: year at 0, month at 4, day at 6, hour at 8,
  // minute at 10, second at 12.
  digits.erase(8, 1);
  for (char16_t c : digits)
    if (c < u'0' || c > u'9') return false;
  auto number = [&](size_t at, size_t count) {
    int value = 0;
    for (size_t k = at; k < at + count; ++k) value = value * 10 + (digits[k] - u'0');
    return value;
  };
  // The parts are written only on success, and the fraction is dropped: the last part is 0. A "Z"
  // is accepted but shifts nothing.
  parts = TDateParts{number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2), 0};
  return true;
}

// Stores one metadata element in the document's properties. A date that does not parse leaves the
// property as it was, while a text property is overwritten even by empty text.
void ReadDocumentProperty(TXML* element, int keyword, TOdtReadContext& context) {
  TDoc& doc = context.Doc;
  std::u16string text;
  // In a part parsed with mixed content the text lies in "content:qel" children; an element
  // without children holds it itself.
  for (const TXML* child : element->Children())
    if (child->tag == "content:qel") text += child->text;
  if (element->Count() == 0) text = element->text;
  TDateParts parts;
  switch (keyword) {
    case Kw("dc:title"): doc.properties.title = text; break;
    case Kw("dc:subject"): doc.properties.subject = text; break;
    case Kw("dc:description"): doc.properties.comments = text; break;
    case Kw("meta:initial-creator"): doc.properties.author = text; break;
    case Kw("meta:keyword"):
      // Each keyword has its own element, so they are joined: "red" and then "blue" give "red,
      // blue".
      if (!doc.properties.keywords.empty()) doc.properties.keywords += u", ";
      doc.properties.keywords += text;
      break;
    case Kw("dc:creator"):
      doc.properties.autoProps.lastSavedBy = text;
      doc.properties.autoProps.lastSavedBySet = 1;
      break;
    case Kw("meta:creation-date"):
      // The creation time is kept as Unix seconds; the revision and print times below stay in the
      // EncodeDateTime form.
      if (ParseOdfDateTime(text, parts)) doc.creationTime = UnixSecondsFromLocalDateTime(EncodeDateTime(parts));
      break;
    case Kw("dc:date"):
      if (ParseOdfDateTime(text, parts)) doc.properties.autoProps.revisionTime = EncodeDateTime(parts);
      break;
    default:
      // ReadOdtElement sends one more keyword here than the cases above name, "meta:print-date",
      // so that is what the default handles. A new keyword sent here needs a case of its own, or
      // it would overwrite the print time.
      if (ParseOdfDateTime(text, parts)) doc.properties.autoProps.printTime = EncodeDateTime(parts);
      break;
  }
}

// ---- Body elements.

bool AddsNoCharacter(const TOdtReadContext& context, const TPar* par, int32_t count) {
  // The paragraph is compared as well as the count: if reading has moved on to another paragraph,
  // something was read even when the old one's count is unchanged.
  return context.Load.CurPar == par && par->CharCount() == count;
}

// Lays a text style over the wanted values while the children are read, then puts the old values
// back. Automatic styles are searched before the common ones, so an automatic style wins over a
// common one found by the same name. A span whose style is not found still keeps its text.
void ReadSpan(TXML* element, TOdtReadContext& context) {
  const std::u16string name = OdfAttribute(element, "text:style-name");
  const TStyle* style = nullptr;
  const int automatic = FindOdtStyle(*context.AutoTextStyles, true, name, context);
  if (automatic >= 0) {
    style = &(*context.AutoTextStyles)[automatic];
  } else if (const int common = FindOdtStyle(*context.Load.SourceStyles, false, name, context); common >= 0) {
    style = &(*context.Load.SourceStyles)[common];
  }
  if (!style) {
    ReadOdtElements(element, context);
    return;
  }
  const TCharProps savedBase = context.Base;
  const TCharProps savedWanted = context.Wanted;
  // Taken before the style is applied, because a relative size refers to the size around the span.
  const int32_t sizeInEffect = context.Wanted[cpSize];
  ApplyCharProps(context.Wanted, style->OwnCharProps);
  // A negative size is a percentage: with 24 in effect and -50 from the style, the new size is
  // PercentOfSize(24, 50). It has to be resolved before the flush, which would write the negative
  // number as a size.
  if (context.Wanted[cpSize] != kUnsetProp && context.Wanted[cpSize] < 0 && sizeInEffect != kUnsetProp)
    context.Wanted[cpSize] = PercentOfSize(sizeInEffect, -context.Wanted[cpSize]);
  FlushOdtCharProps(context);
  ReadOdtElements(element, context);
  context.Base = savedBase;
  context.Wanted = savedWanted;
  // Flushing after the restore writes the values that return to what they were, so the text after
  // the span does not go on in its formatting.
  FlushOdtCharProps(context);
}

// Encloses the link's content between a field's start and end tokens. An anchor without a target
// is read as plain content.
void ReadHyperlink(TXML* element, TOdtReadContext& context) {
  if (!HasOdfAttribute(element, "xlink:href")) {
    ReadOdtElements(element, context);
    return;
  }
  const std::u16string href = OdfAttribute(element, "xlink:href");
  THyperlinkTarget target;
  // The first "#" splits the target: "page.htm#top" gives the address "page.htm" and the bookmark
  // "top", and "#top" gives an empty address. Without one the whole text is the address.
  const size_t hash = href.find(u'#');
  target.address = href.substr(0, hash);
  if (hash != std::u16string::npos) target.bookmark = href.substr(hash + 1);
  TField* field = CreateField(kFieldTypeHyperlink).release();
  field->text = BuildHyperlinkField(target);
  // The level is noted now because TocLevel changes as reading goes on; LinkOdtTocEntries gets the
  // list once everything is read.
  context.LinkTocLevels.emplace_back(field, context.TocLevel);
  context.Doc.AddRangeObject(field);
  context.Load.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
  const TCharProps savedBase = context.Base;
  const TCharProps savedWanted = context.Wanted;
  // Links inside a table of contents keep the look of their entry; elsewhere the program's
  // hyperlink format is laid over the wanted values.
  if (!context.InToc) ApplyCharProps(context.Wanted, NavigationOptions().hyperlinkFormat);
  FlushOdtCharProps(context);
  TPar* par = context.Load.CurPar;
  // Counted after the start token and the format tokens, so that only what the children add makes
  // a difference.
  const int32_t count = par->CharCount();
  ReadOdtElements(element, context);
  // A link that showed nothing gets one space, so its field has a character between its two
  // tokens.
  if (AddsNoCharacter(context, par, count)) AppendOdtText(u" ", context);
  context.Base = savedBase;
  context.Wanted = savedWanted;
  FlushOdtCharProps(context);
  // The end goes into whatever paragraph is current by now, which need not be the one that holds
  // the start.
  context.Load.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
}

// Tells whether the field's start lies in this paragraph. Content is walked in steps of one 16-bit
// unit; a token begins with a zero unit, so units of text are passed over without being decoded.
bool HoldsStartToken(const TPar& par, const TField& field) {
  const TMemory& content = par.Content();
  const uint8_t* data = content.Data();
  for (int32_t offset = 0; offset + kTokenSize <= content.Length(); offset += 2) {
    if (data[offset] != 0 || data[offset + 1] != 0) continue;
    const TContentToken token = ReadContentToken(data + offset);
    if (token.tag == ttFieldStart && token.value == static_cast<int32_t>(field.Handle())) return true;
  }
  return false;
}

// A point bookmark gets both tokens at once. A start waits in OpenRanges until an end of the same
// name is met; one whose end never comes is left to CloseOpenRanges.
void ReadBookmark(TXML* element, int keyword, TOdtReadContext& context) {
  if (!HasOdfAttribute(element, "text:name")) return;
  const std::u16string name = OdfAttribute(element, "text:name");
  TDocLoadContext& load = context.Load;
  if (keyword == Kw("text:bookmark-end")) {
    // Searched from the newest, so of two open bookmarks with the same name the later one is
    // closed first. Other kinds of open range are passed over, and an end without a start is
    // ignored.
    for (auto it = load.OpenRanges.rbegin(); it != load.OpenRanges.rend(); ++it) {
      TField* open = *it;
      if (open->Kind() != TFieldKind::Bookmark || open->text != name) continue;
      TPar* par = load.CurPar;
      TPar* previous = context.ParBeforeCurrent();
      // An end met before any text of a new paragraph belongs to the end of the paragraph before,
      // or the bookmark would reach into the next one. It stays here when the start is here too,
      // or when there is no earlier paragraph.
      if (par->CharCount() == 0 && !HoldsStartToken(*par, *open) && previous) par = previous;
      par->AppendToken(ttFieldEnd, static_cast<int32_t>(open->Handle()));
      // A reverse iterator's base points one element past the one it names, hence the step forward
      // to erase exactly the bookmark just closed.
      load.OpenRanges.erase(std::next(it).base());
      return;
    }
    return;
  }
  // No bookmark is created in headers and footers. The test comes after the handling of ends, so
  // ends are still matched there.
  if (context.Phase == TOdtPhase::HeaderFooter) return;
  TField* bookmark = CreateBookmark(name).release();
  context.Doc.AddRangeObject(bookmark);
  load.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(bookmark->Handle()));
  if (keyword == Kw("text:bookmark"))
    load.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(bookmark->Handle()));
  else
    load.OpenRanges.push_back(bookmark);
}

// Adds the frame's picture to the current paragraph. A frame without both sizes, without an image
// link, or with a link that names no package entry adds nothing.
void ReadPicture(TXML* frame, TOdtReadContext& context) {
  if (!HasOdfAttribute(frame, "svg:width") || !HasOdfAttribute(frame, "svg:height")) return;
  const TXML* image = frame->FindChild("draw:image");
  if (!HasOdfAttribute(image, "xlink:href")) return;
  const std::optional<std::u16string> entry = OdfPackageEntryName(OdfAttribute(image, "xlink:href"));
  if (!entry) return;
  TShape* shape = LoadOdtPackagePicture(*entry, context.Load);
  if (!shape) return;
  TShapeProps& props = shape->Props();
  // The picture keeps its natural size and is scaled to the frame's: each direction has its own
  // scale, so a frame of other proportions stretches the picture.
  props.scaleX = OdtPictureScale(OdfLengthToTwips(OdfAttribute(frame, "svg:width")), props.naturalWidth);
  props.scaleY = OdtPictureScale(OdfLengthToTwips(OdfAttribute(frame, "svg:height")), props.naturalHeight);
  context.Load.CurPar->AppendToken(ttShape, static_cast<int32_t>(shape->Handle()));
}

// A frame may hold a picture, a text box or both. Paragraphs of a box anchored inside a paragraph
// are not read on the spot: ReadOdtParagraph puts them in Pending, and they follow once the
// surrounding paragraph has ended.
void ReadFrame(TXML* frame, TOdtReadContext& context) {
  ReadPicture(frame, context);
  ReadOdtElements(frame->FindChild("draw:text-box"), context);
}

// A table that starts on a new page, or names a master page, starts that page.
void ReadTableElement(TXML* element, TOdtReadContext& context) {
  // Handles rows, cells and columns as well as whole tables. The page is only noted here;
  // SettleMasterPage starts it at the next body paragraph. A master page named by the style takes
  // precedence over a plain page break, which starts the default one.
  if (HasOdfAttribute(element, "table:style-name")) {
    const std::u16string name = OdfAttribute(element, "table:style-name");
    const TXML* style = context.ContentAutomaticStyle(name);
    if (HasOdfAttribute(style, "style:master-page-name")) {
      context.PendingMasterPage = OdfAttribute(style, "style:master-page-name");
    } else if (OdfAttribute(style->FindChild("style:table-properties"), "fo:break-before") == u"page") {
      context.PendingMasterPage = kOdtDefaultMasterPage;
    }
  }
  ReadOdtElements(element, context);
}

// Without "text:c" the element is one space, and "3" gives three. A count that is no number, is
// below 1 or is above the limit gives none.
void ReadSpaces(TXML* element, TOdtReadContext& context) {
  int64_t count = 1;
  if (HasOdfAttribute(element, "text:c") && (!ParseOdfInt(OdfAttribute(element, "text:c"), count) || count < 1 ||
                                             count > kMaxSpaceCount))
    count = 0;
  if (count > 0) AppendOdtText(std::u16string(static_cast<size_t>(count), u' '), context);
}

bool TextHoldsTab(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  return text.find(static_cast<char16_t>(scTab)) != std::u16string::npos;
}

// A tab is added only when the paragraph is justified, has no tab table and holds no tab yet, so a
// second break in the same paragraph does not add another.
void ReadLineBreak(TOdtReadContext& context) {
  TPar& par = *context.Load.CurPar;
  const TParFormat& format = par.Format();
  // A justified line that ends in a break would be stretched; a tab keeps it as typed.
  const bool justified = GetParProp(format, ppAlignment) == 3;
  const int32_t tabs = GetParProp(format, ppTabTable);
  if (justified && (tabs == 0 || tabs == kUnsetProp) && !TextHoldsTab(par)) RtfReaderAppendSpecial(context.Load, scTab);
  RtfReaderAppendSpecial(context.Load, scLineBreak);
}

// Reads what was put off while a paragraph was open, in the order it was met. The elements read
// here come back to this method through ReadOdtParagraph; the ReadingPending test makes those
// inner calls return, so the outer loop alone does the work.
void ReadPendingElements(TOdtReadContext& context) {
  if (context.Pending.empty() || context.ReadingPending) return;
  context.ReadingPending = true;
  TAutoList* savedList = context.List;
  // Put-off paragraphs must not join the list around the paragraph they came from; the list is put
  // back when all of them are read.
  context.List = nullptr;
  // Reading may add more pending elements; they are read in turn.
  for (size_t i = 0; i < context.Pending.size(); ++i) {
    // Reached by index and copied out, because reading may append to Pending and move its storage,
    // which would break an iterator or a reference.
    TXML* element = context.Pending[i];
    if (element->tag == "text:list")
      ReadOdtList(element, context);
    else
      ReadOdtParagraph(element, context);
  }
  context.Pending.clear();
  context.List = savedList;
  context.ReadingPending = false;
}

// Step 8: the master page this paragraph starts, if any.
void SettleMasterPage(const TStyle& style, bool hasPageBreakBefore, TOdtReadContext& context) {
  // Notes, headers and footers cannot start a page, and neither can a document flagged as a story
  // fragment.
  if (context.Phase != TOdtPhase::Body || context.Doc.Flags().Test(TDocFlag::StoryFragment)) return;
  // A page already noted by a table wins, then the style's own master page. Failing both, the
  // default page starts at the first paragraph of the text, or at a page break within a section
  // that was set up from a master page.
  if (context.PendingMasterPage.empty()) {
    if (!style.MasterPageName.empty()) {
      context.PendingMasterPage = style.MasterPageName;
    } else if (context.BlockParCount() == 1 ||
               (hasPageBreakBefore && context.MasterPageOf(context.LastSection()) != nullptr)) {
      context.PendingMasterPage = kOdtDefaultMasterPage;
    }
  }
  if (context.PendingMasterPage.empty()) return;
  StartOdtMasterPage(context.PendingMasterPage, context);
  // Cleared only after the call, which takes the name by reference; left set, it would start the
  // page again at the next paragraph.
  context.PendingMasterPage.clear();
}

}  // namespace

// ---- The reading context.

TOdtReadContext::TOdtReadContext(TDocLoadContext& load)
    : Load(load),
      Doc(load.Doc),
      AutoParStyles(std::make_unique<TStyleList>(TStyleListContents::Empty, &load.Doc)),
      AutoTextStyles(std::make_unique<TStyleList>(TStyleListContents::Empty, &load.Doc)) {}

// StoryList chooses the block: null means the document's main text, otherwise the list of the
// note, header or footer being read. The methods below make the same choice.
int32_t TOdtReadContext::BlockParCount() const {
  return StoryList ? static_cast<int32_t>(StoryList->size()) : Doc.StoryParCount(TStory::Main);
}

TPar& TOdtReadContext::BlockPar(int32_t index) const {
  return StoryList ? *(*StoryList)[static_cast<size_t>(index)] : Doc.Par(index);
}

TPar& TOdtReadContext::AddBlockPar(std::unique_ptr<TPar> par) {
  // The plain pointer is taken first, since the move empties the owning one.
  TPar* added = par.get();
  if (StoryList)
    StoryList->push_back(std::move(par));
  else
    Doc.InsertPar(Doc.StoryParCount(TStory::Main), std::move(par), TStory::Main);
  Load.CurPar = added;
  return *added;
}

// Gives the paragraph to the caller and needs a block that is not empty. Load.CurPar is left
// alone, so a caller that takes away the current paragraph has to set it anew.
std::unique_ptr<TPar> TOdtReadContext::RemoveLastBlockPar() {
  if (!StoryList) return Doc.RemovePar(Doc.StoryParCount(TStory::Main) - 1);
  std::unique_ptr<TPar> last = std::move(StoryList->back());
  StoryList->pop_back();
  return last;
}

// Needs Content to be set. The index is built once and not refreshed, so a call before all
// automatic styles are parsed would hide the later ones for good. An unknown name gives the empty
// node, which callers can ask for attributes as they would a real style.
const TXML* TOdtReadContext::ContentAutomaticStyle(const std::u16string& name) {
  if (!m_contentAutomaticStylesIndexed) {
    // The first of a name wins, as a search in document order would find it.
    for (const TXML* style : OdfChildren(Content->FindChild("office:automatic-styles"), "style:style"))
      m_contentAutomaticStyles.emplace(OdfAttribute(style, "style:name"), style);
    m_contentAutomaticStylesIndexed = true;
  }
  const auto found = m_contentAutomaticStyles.find(name);
  return found != m_contentAutomaticStyles.end() ? found->second : XmlEmptyNode();
}

int TOdtReadContext::LastStyleNamed(const TStyleList& styles, const std::u16string& name) const {
  TStyleNames& names = m_styleNames[&styles];
  // A list shorter than what was indexed has lost styles, so its index is started afresh.
  if (names.indexed > styles.Count()) names = {};
  // Later entries overwrite earlier ones: for styles A, B, A the index of A ends as 2. A name is
  // taken in once, so a style must have its final name by the first look-up after it was added.
  for (; names.indexed < styles.Count(); ++names.indexed) names.last[styles[names.indexed].Name] = names.indexed;
  const auto found = names.last.find(name);
  return found != names.last.end() ? found->second : -1;
}

// Relies on the current paragraph being the last of the block: with 5 paragraphs it returns the
// one at index 3.
TPar* TOdtReadContext::ParBeforeCurrent() const {
  const int32_t count = BlockParCount();
  return count >= 2 ? &BlockPar(count - 2) : nullptr;
}

// Null means the section was never set up from a master page, which SettleMasterPage takes as a
// reason not to start a page at a mere page break.
const std::u16string* TOdtReadContext::MasterPageOf(const TSection& section) const {
  for (const auto& [owner, name] : SectionMasterPages)
    if (owner == &section) return &name;
  return nullptr;
}

// Keeps one entry per section: a second call replaces the name.
void TOdtReadContext::SetMasterPage(const TSection& section, std::u16string name) {
  for (auto& [owner, existing] : SectionMasterPages) {
    if (owner != &section) continue;
    existing = std::move(name);
    return;
  }
  SectionMasterPages.emplace_back(&section, std::move(name));
}

// An attribute that is there but empty looks the same as a missing one; where that matters, ask
// HasOdfAttribute.
std::u16string OdfAttribute(const TXML* element, std::string_view name) {
  std::u16string value;
  (void)element->GetAttributeW(name, value);
  return value;
}

bool HasOdfAttribute(const TXML* element, std::string_view name) {
  std::u16string value;
  return element->GetAttributeW(name, value);
}

// Looks at direct children alone, not at deeper descendants.
std::vector<TXML*> OdfChildren(const TXML* element, std::string_view tag) {
  std::vector<TXML*> children;
  for (TXML* child : element->Children())
    if (child->tag == tag) children.push_back(child);
  return children;
}

// ---- Text and character properties.

void AppendOdtText(std::u16string_view text, TOdtReadContext& context) {
  // Plain text goes out in runs between special characters. With one at index 2 of "ab?cd", the
  // run is "ab", then comes its token, and runStart becomes 3 so that the tail is "cd".
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int code = SpecialCharCode(text[i]);
    if (code == 0) continue;
    RtfReaderAppendText(context.Load, text.substr(runStart, i - runStart));
    RtfReaderAppendSpecial(context.Load, code);
    runStart = i + 1;
  }
  RtfReaderAppendText(context.Load, text.substr(runStart));
}

// Settles each wanted value and writes a token for the ones that changed. A value comes from
// Wanted, else from the character style, else from the paragraph style in Base. Call it after
// changing Wanted and before appending text, or the text takes the old formatting.
void FlushOdtCharProps(TOdtReadContext& context) {
  const int32_t charStyle = context.Wanted[cpCharStyle];
  const TStyleList& charStyles = *context.Load.SourceStyles;
  for (int i = kCharPropCount - 1; i >= 0; --i) {
    int32_t value = context.Wanted[static_cast<size_t>(i)];
    if (value == kUnsetProp && i != cpCharStyle && charStyles.IsValidIndex(charStyle))
      value = charStyles[charStyle].CharProps[static_cast<size_t>(i)];
    // The two range tests depend on the order of the property constants: a property placed between
    // their ends becomes a toggle. Toggles are reduced to 0 or 1, so differing nonzero values do
    // not count as a change.
    const bool toggle = (i >= cpBold && i <= cpDoubleStrike) || (i >= cpSmallCaps && i <= cpEngrave);
    if (toggle && value != kUnsetProp) value = value != 0 ? 1 : 0;
    if (value == kUnsetProp) value = context.Base[static_cast<size_t>(i)];
    // The settled value is written back, so Wanted holds what is in effect; ReadSpan reads the
    // surrounding size from it.
    context.Wanted[static_cast<size_t>(i)] = value;
    // The character style is the reader's own bookkeeping, never a property of the text.
    if (i == cpCharStyle || value == context.Emitted[static_cast<size_t>(i)]) continue;
    // A character property's slot number doubles as its token tag.
    context.Load.CurPar->AppendToken(static_cast<uint8_t>(i), value);
    context.Emitted[static_cast<size_t>(i)] = value;
  }
}

namespace {

// The drop cap of a paragraph style, or of the style it is based on.
const TOdtDropCap* OdtDropCapOf(const TStyle* style, const TOdtReadContext& context) {
  // The nearest style in the chain that has a drop cap decides. The limit of 16 steps ends the
  // walk when styles are based on each other in a circle.
  for (int depth = 0; style != nullptr && depth < 16; ++depth) {
    if (const auto it = context.DropCaps.find(style); it != context.DropCaps.end()) return &it->second;
    const int base = FindOdtStyle(context.Doc.Styles(), false, platform::Utf8ToUtf16(style->SourceBaseId), context);
    style = base >= 0 ? &context.Doc.Styles()[base] : nullptr;
  }
  return nullptr;
}

// The paragraph's first characters (or first word) become its drop cap, as the other readers
// make them: only in the main text, outside tables, with text after it.
void MakeOdtDropCap(const TStyle* style, TOdtReadContext& context) {
  const TOdtDropCap* dropCap = OdtDropCapOf(style, context);
  TPar& par = *context.Load.CurPar;
  if (dropCap == nullptr || context.Phase != TOdtPhase::Body || context.StoryList != nullptr ||
      GetParProp(par.Format(), ppInTable) == 1)
    return;
  // A length of 0 stands for the first word: in "Once upon a time" the count stops at the space,
  // giving 4.
  int32_t length = dropCap->length;
  if (length == 0) {
    while (length < par.CharCount() && GetParChar(par, length) != u' ') ++length;
  }
  // A control character among the chosen characters means no drop cap; a tab, code 9, is the one
  // below 14 that is let through.
  for (int32_t i = 0; i < length && i < par.CharCount(); ++i) {
    const char16_t c = GetParChar(par, i);
    if (c <= 8 || (c >= 10 && c <= 13)) return;
  }
  // Some text must follow: a drop cap of 1 in a paragraph of one character is not made, nor is one
  // for a paragraph that starts with a space when the first word is asked for.
  if (length <= 0 || length >= par.CharCount()) return;
  std::unique_ptr<TField> owned = CreateFieldOfKind(TFieldKind::DropCap);
  owned->dropCap = dropCap->record;
  TField* field = owned.release();
  context.Doc.AddRangeObject(field);
  const auto handle = static_cast<int32_t>(field->Handle());
  // The end goes in first. Inserting the start at offset 0 moves all content along, and the offset
  // of the end would then be wrong.
  InsertContentToken(par.EditContent(), par.CharToOffset(length), ttFieldEnd, handle);
  InsertContentToken(par.EditContent(), 0, ttFieldStart, handle);
  par.ContentChanged(0);
}

}  // namespace

// Leaves the block with an empty last paragraph for the next element to fill. The format is copied
// before AddBlockPar, which moves CurPar on to the new paragraph.
void EndOdtParagraph(TOdtReadContext& context) {
  RtfReaderAppendSpecial(context.Load, scParagraphMark);
  std::unique_ptr<TPar> par = NewPar(context.Doc);
  par->Format() = context.Load.CurPar->Format();
  context.AddBlockPar(std::move(par));
}

// ---- Paragraphs.

void ReadOdtParagraph(TXML* element, TOdtReadContext& context) {
  // Paragraphs do not nest, so one met inside another waits for ReadPendingElements.
  if (context.InParagraph) {
    context.Pending.push_back(element);
    context.FirstParOfItem = false;
    return;
  }
  TPar& par = *context.Load.CurPar;
  const bool heading = element->tag == "text:h";
  // The file counts levels from 1, the program from 0: "1" gives 0, "0" also gives 0, "12" is held
  // at 9. A value that is no number makes it body text; without the attribute a heading is level
  // 0.
  int32_t level = heading ? 0 : kOdtBodyTextLevel;
  if (HasOdfAttribute(element, "text:outline-level")) {
    int64_t value = 0;
    level = ParseOdfInt(OdfAttribute(element, "text:outline-level"), value)
                ? static_cast<int32_t>(std::clamp<int64_t>(value - 1, 0, kOdtBodyTextLevel))
                : kOdtBodyTextLevel;
  }
  std::u16string styleName = OdfAttribute(element, "text:style-name");
  // A heading without a style gets the one for its level: level 2 looks for "Heading 3". The test
  // against 9 keeps the number to one digit.
  if (heading && styleName.empty() && level < kOdtBodyTextLevel)
    styleName = u"Heading " + std::u16string(1, static_cast<char16_t>(u'1' + level));

  TStyleList& styles = context.Doc.Styles();
  const TStyle* style = nullptr;
  // Here the common styles come before the automatic ones, the other way round from ReadSpan. A
  // name found in neither falls back to the first style, so there is always a style to use.
  if (const int common = FindOdtStyle(styles, false, styleName, context); common >= 0)
    style = &styles[common];
  else if (const int automatic = FindOdtStyle(*context.AutoParStyles, true, styleName, context); automatic >= 0)
    style = &(*context.AutoParStyles)[automatic];
  else
    style = &styles[0];
  par.Format() = style->ParFormat;
  // Set after the style's format is copied, so the element's level replaces the style's.
  SetParProp(par.Format(), ppOutlineLevel, level);
  context.Base = style->CharProps;

  ApplyOdtListToParagraph(*style, par.Format(), context);

  // The new paragraph holds no formatting yet, so it counts as having the defaults, and the flush
  // writes just what the style does differently.
  context.Emitted = DefaultCharProps();
  context.Wanted = context.Base;
  FlushOdtCharProps(context);

  // The mark is used once, by the first paragraph of a note, and follows the formatting just
  // written so that it takes it on. A first-line indent adds a tab between the mark and the text.
  if (context.HasNoteMark) {
    par.EditContent().Append(context.NoteMark.data(), static_cast<int32_t>(context.NoteMark.size()));
    par.ContentChanged(context.NoteMarkChars);
    const int32_t firstIndent = GetParProp(par.Format(), ppFirstIndent);
    if (firstIndent != 0 && firstIndent != kUnsetProp) RtfReaderAppendSpecial(context.Load, scTab);
    context.HasNoteMark = false;
    context.NoteMark.clear();
  }

  // Done before the children are read, so the paragraph's text already falls under the new page's
  // section.
  SettleMasterPage(*style, GetParProp(style->ParFormat, ppPageBreakBefore) == 1, context);

  context.InParagraph = true;
  ReadOdtElements(element, context);
  context.InParagraph = false;
  // Has to come before EndOdtParagraph: until then CurPar is still this paragraph, and its mark
  // does not yet count as text after the drop cap.
  MakeOdtDropCap(style, context);
  EndOdtParagraph(context);
  // Comes after InParagraph is cleared and a new paragraph is there; any earlier, the elements
  // would be put off again.
  ReadPendingElements(context);
}

namespace {

// An element of no office namespace, such as another program's markup inside a paragraph. A
// program's own extensions (loext) are no office namespace either: readers of the standard show
// their text.
bool IsForeignElement(std::string_view tag) {
  static constexpr std::string_view kOfficePrefixes[] = {
      "anim", "calcext", "chart", "config", "db", "dc", "dom", "dr3d", "draw", "drawooo", "field", "fo", "form",
      "formx", "grddl", "manifest", "math", "meta", "number", "of", "office", "officeooo", "ooo", "oooc",
      "ooow", "presentation", "rpt", "script", "smil", "style", "svg", "table", "tableooo", "text", "xforms", "xhtml",
      "xlink"};
  // Only the prefix is compared: "draw:anything" belongs to the office, "loext:anything" does not,
  // and a tag without a colon counts as foreign.
  const size_t colon = tag.find(':');
  if (colon == std::string_view::npos) return true;
  return std::find(std::begin(kOfficePrefixes), std::end(kOfficePrefixes), tag.substr(0, colon)) == std::end(kOfficePrefixes);
}

// One element of a block, at the block's depth.
void ReadOdtElement(TXML* child, TOdtReadContext& context) {
  // A tag without a case below ends in the default, so a new element has to be listed here to be
  // read at all.
  const int keyword = FindOdfKeyword(child->tag);
  switch (keyword) {
    // Text between elements arrives as nodes of its own with this tag.
    case Kw("content:qel"): AppendOdtText(child->text, context); break;
    case Kw("dc:title"):
    case Kw("dc:subject"):
    case Kw("dc:description"):
    case Kw("dc:creator"):
    case Kw("dc:date"):
    case Kw("meta:initial-creator"):
    case Kw("meta:keyword"):
    case Kw("meta:creation-date"):
    case Kw("meta:print-date"): ReadDocumentProperty(child, keyword, context); break;
    case Kw("draw:frame"): ReadFrame(child, context); break;
    case Kw("text:a"):
    case Kw("draw:a"): ReadHyperlink(child, context); break;
    // No table is built: the cells' paragraphs become ordinary paragraphs, one after another in
    // document order.
    case Kw("table:table"):
    case Kw("table:table-row"):
    case Kw("table:table-cell"):
    case Kw("table:table-column"):
    case Kw("table:table-header-rows"): ReadTableElement(child, context); break;
    case Kw("text:bookmark"):
    case Kw("text:bookmark-start"):
    case Kw("text:bookmark-end"): ReadBookmark(child, keyword, context); break;
    case Kw("text:p"):
    case Kw("text:h"): ReadOdtParagraph(child, context); break;
    case Kw("text:span"): ReadSpan(child, context); break;
    case Kw("text:s"): ReadSpaces(child, context); break;
    case Kw("text:tab"): RtfReaderAppendSpecial(context.Load, scTab); break;
    case Kw("text:line-break"): ReadLineBreak(context); break;
    case Kw("text:list"): ReadOdtList(child, context); break;
    case Kw("text:list-item"): ReadOdtListItem(child, context); break;
    case Kw("text:list-header"): ReadOdtListHeader(child, context); break;
    case Kw("text:section"): ReadOdtSection(child, context); break;
    case Kw("text:note"): ReadOdtNote(child, context); break;
    case Kw("text:table-of-content"):
    case Kw("text:chapter"):
    case Kw("text:page-number"):
    case Kw("text:page-count"):
    case Kw("text:word-count"):
    case Kw("text:character-count"):
    case Kw("text:creation-date"):
    case Kw("text:creation-time"):
    case Kw("text:modification-date"):
    case Kw("text:modification-time"):
    case Kw("text:print-date"):
    case Kw("text:print-time"):
    case Kw("text:title"):
    case Kw("text:subject"):
    case Kw("text:description"):
    case Kw("text:creator"):
    case Kw("text:initial-creator"):
    case Kw("text:keywords"):
    case Kw("text:file-name"): ReadOdtField(child, keyword, context); break;
    // A fixed date or time never changes: its shown text is all it is.
    case Kw("text:date"):
    case Kw("text:time"):
      if (OdfAttribute(child, "text:fixed") == u"true")
        ReadOdtElements(child, context);
      else
        ReadOdtField(child, keyword, context);
      break;
    // Variables show their value, unless told to show nothing.
    case Kw("text:variable-get"):
    case Kw("text:variable-input"):
    case Kw("text:variable-set"):
    case Kw("text:user-field-input"):
      if (OdfAttribute(child, "text:display") != u"none") ReadOdtElements(child, context);
      break;
    // Fields and containers whose shown text is all the program keeps of them.
    case Kw("draw:g"):
    case Kw("table:table-rows"):
    case Kw("table:table-row-group"):
    case Kw("text:author-initials"):
    case Kw("text:author-name"):
    case Kw("text:bibliography-mark"):
    case Kw("text:bookmark-ref"):
    case Kw("text:conditional-text"):
    case Kw("text:drop-down"):
    case Kw("text:editing-cycles"):
    case Kw("text:editing-duration"):
    case Kw("text:expression"):
    case Kw("text:illustration-index"):
    case Kw("text:image-count"):
    case Kw("text:index-body"):
    case Kw("text:index-title"):
    case Kw("text:meta"):
    case Kw("text:note-ref"):
    case Kw("text:numbered-paragraph"):
    case Kw("text:object-count"):
    case Kw("text:page-continuation"):
    case Kw("text:paragraph-count"):
    case Kw("text:placeholder"):
    case Kw("text:printed-by"):
    case Kw("text:reference-ref"):
    case Kw("text:ruby"):
    case Kw("text:ruby-base"):
    case Kw("text:sender-city"):
    case Kw("text:sender-company"):
    case Kw("text:sender-country"):
    case Kw("text:sender-email"):
    case Kw("text:sender-fax"):
    case Kw("text:sender-firstname"):
    case Kw("text:sender-initials"):
    case Kw("text:sender-lastname"):
    case Kw("text:sender-phone-private"):
    case Kw("text:sender-phone-work"):
    case Kw("text:sender-position"):
    case Kw("text:sender-postal-code"):
    case Kw("text:sender-state-or-province"):
    case Kw("text:sender-street"):
    case Kw("text:sender-title"):
    case Kw("text:sequence"):
    case Kw("text:sequence-ref"):
    case Kw("text:table-count"):
    case Kw("text:table-index"):
    case Kw("text:template-name"):
    case Kw("text:text-input"):
    case Kw("text:user-defined"):
    case Kw("text:user-field-get"): ReadOdtElements(child, context); break;
    default:
      // Another program's markup in a paragraph keeps its text; every other unknown element goes
      // with its content: tracked changes, annotations, soft page breaks, ...
      if (context.InParagraph && IsForeignElement(child->tag)) ReadOdtElements(child, context);
      break;
  }
}

}  // namespace

void ReadOdtElements(TXML* element, TOdtReadContext& context) {
  ++context.Depth;
  for (TXML* child : element->Children()) ReadOdtElement(child, context);
  --context.Depth;
}

// ---- The package.

namespace {

// A last paragraph that only follows a final section break is not part of the text.
void DropTrailingSectionBreak(TOdtReadContext& context) {
  // Applies when the last paragraph is empty and the one before it ends in the break of another
  // section. With text closed by section 1 and an empty paragraph in section 2, section 2 goes and
  // section 1 becomes the last.
  if (context.Sections.size() < 2) return;
  const int32_t count = context.Doc.StoryParCount(TStory::Main);
  if (count < 2 || context.Doc.Par(count - 1).CharCount() != 0) return;
  const THandle closed = context.Doc.Par(count - 2).GetSectionBreak();
  if (closed == kNoHandle) return;
  TSection* dropped = context.Sections.back();
  if (dropped->Handle() == closed) return;
  context.Sections.pop_back();
  // The section the break closed goes on to the end of the text.
  if (TSection* ending = SectionHandles().Lookup(closed)) {
    // Erased first, then appended, so the section appears once and at the end, where LastSection
    // and PutSectionsInOrder expect it.
    std::erase(context.Sections, ending);
    context.Sections.push_back(ending);
  }
  context.Load.CurPar = &EndTextWithParagraphMark(context.Load);
  // The document gives the section up before it is deleted, so that it keeps no pointer to it.
  context.Doc.TakeSection(dropped);
  delete dropped;
}

// The styles of both parts and the settings, read once the content's automatic styles are in.
void ReadStylesAndSettings(TOdtReadContext& context, std::vector<TXML*>& trees) {
  TXmlScope& scope = TXmlScope::Current();
  // Styles can hold the text of headers and footers, so text nodes are kept for that part; the
  // settings do not need them.
  scope.mixedContent = true;
  context.Styles = ParsePackagePart(context.Load, u"styles.xml", trees);
  scope.mixedContent = false;
  // Read before the styles, so that TabsRelativeToIndent is already set when ReadOdtStyles runs.
  ReadSettings(ParsePackagePart(context.Load, u"settings.xml", trees), context);

  // The list, contents level and phase start from their body values, whatever the context held
  // before.
  context.ListDepth = -1;
  context.TocLevel = 9;
  context.Phase = TOdtPhase::Body;
  ReadOdtStyles(context);
  context.Wanted = DefaultCharProps();
  context.Load.CurPar = &context.Doc.Par(0);
}

// The text of the content's first "office:body" is its first "office:text". Its elements are read
// as the content is parsed, so its whole tree is never held; everything before it in the content
// (the automatic styles) is there by then.
void ReadContent(TOdtReadContext& context, std::vector<TXML*>& trees) {
  const TXML* content = nullptr;
  const TXML* top = nullptr;
  const TXML* body = nullptr;
  bool textFound = false;
  bool stylesRead = false;
  TXmlChildStream text;
  // Answers true for one element alone, the first "office:text" in the first "office:body"; its
  // children then go to the take callback one by one. Everything else stays in the tree.
  text.streamsChildren = [&](const TXML& element, size_t depth) {
    if (depth == 0) content = &element;
    if (depth == 1) top = &element;
    if (depth == 1 && body == nullptr && element.tag == "office:body") body = &element;
    // A text in a second body fails because top is no longer the first body, and a second text
    // fails because of textFound.
    if (depth != 2 || textFound || top != body || element.tag != "office:text") return false;
    textFound = true;
    return content->tag == "office:document-content";
  };
  text.take = [&](TXML& element, double shareRead) {
    if (!stylesRead) {
      // The parse has not returned yet, so Content is set from the root seen on the way down; the
      // styles need it now.
      context.Content = content;
      ReadStylesAndSettings(context, trees);
      stylesRead = true;
    }
    if (ProgressOnLoad) DocShell().StepProgress(static_cast<int32_t>(static_cast<double>(context.Load.FileSize) * shareRead));
    // Streamed elements do not pass through ReadOdtElements, so the depth is raised here to match
    // what their children would see.
    ++context.Depth;
    ReadOdtElement(&element, context);
    --context.Depth;
  };
  TXmlScope::Current().mixedContent = true;
  context.Content = ParsePackagePart(context.Load, u"content.xml", trees, &text);
  // A content part with another root gives up the whole load rather than yielding an empty
  // document.
  if (context.Content->tag != "office:document-content") throw EOdtNoContent{};
  // A text without elements never calls take, so the styles and settings are read here instead.
  if (!stylesRead) ReadStylesAndSettings(context, trees);
}

void ReadPackage(TOdtReadContext& context, std::vector<TXML*>& trees) {
  ReadContent(context, trees);
  // ReadSpan and ReadOdtParagraph use these lists without a check, so no body text may be read
  // from here on.
  context.AutoParStyles.reset();
  context.AutoTextStyles.reset();
  ReadOdtElements(ParsePackagePart(context.Load, u"meta.xml", trees)->FindChild("office:meta"), context);
}

}  // namespace

// Returns false when the package cannot be unpacked or read. The document may then hold part of
// the text, so the caller must not use it as the file's content.
bool ReadOdtFile(TDocLoadContext& load) {
  if (!UnpackZipPackage(load)) return false;
  // Damage does not stop the reading: the load goes on and is marked as partial.
  if (load.Package->Damaged()) load.ReadPartially = true;
  TOdtReadContext context(load);
  // The document's own last section is where the text starts. LastSection needs the list to hold
  // at least one.
  context.Sections.push_back(load.Doc.Sections().back());
  std::vector<TXML*> trees;
  bool read = true;
  {
    TXmlScope scope;
    scope.odfWhitespace = true;
    try {
      ReadPackage(context, trees);
    } catch (const EOdtNoContent&) {
      read = false;
    } catch (const std::exception&) {
      // A part that fails midway leaves a document that is not the file's: the load fails.
      read = false;
    }
    // After an exception Pending may still point into the trees, so it is emptied before they are
    // freed.
    context.Pending.clear();
    for (TXML* tree : trees) FreeXmlTree(tree);
  }
  // Done on failure too, so no range stays open in the document.
  CloseOpenRanges(load);
  if (!read) return false;
  // Comes before the sections are put in order, because it changes the list that the next step
  // works from.
  DropTrailingSectionBreak(context);
  PutSectionsInOrder(load, context.Sections);
  // Waits until all text is read, since an entry may point to a place further on.
  LinkOdtTocEntries(context);
  if (context.ChapterFieldRead) RetargetOdtChapterFields(context);
  return true;
}
