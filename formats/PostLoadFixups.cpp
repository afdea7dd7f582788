/*
 * Passes that turn what a format reader left in a freshly loaded document into the form the rest
 * of the program expects. Each entry function takes the load context and changes its document in
 * place: bookmarks that carry data are read and removed, names are cleaned, and styles, shapes,
 * notes, tables, lists and links are brought into order. The passes share the document's range
 * objects, whose positions follow from tokens inside the paragraph contents. Code that moves or
 * deletes such tokens therefore raises the RangeObjectsStale flag, and the field list is refreshed
 * before positions are asked for again. Paragraph and style properties name lists by handle and
 * styles by index, so a merge or move here also rewrites the references to them.
 */
#include "formats/PostLoadFixups.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "base/TempFiles.h"
#include "base/Urls.h"
#include "document/model/AutoList.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/PictureShapeLoader.h"
#include "document/ops/TextDeletion.h"
#include "formats/TableReaderWords.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/LocaleServices.h"
#include "platform/PrivateFiles.h"
#include "platform/Utf.h"

namespace {

// Stands between the base and the counter of a made name. RenamingBase looks for the same text, so
// a name renamed in an earlier load gets a new number instead of a second suffix.
constexpr std::u16string_view kRenamedSuffix = u"_qel";
constexpr uint8_t kFieldTypeIncludePicture = 67;
// An explicit "in no list", as distinct from kUnsetProp, which says that nothing was decided.
constexpr int32_t kNoList = static_cast<int32_t>(kNoHandle);
// A linked picture larger than this is not read: a document must not make the load read
// without end.
constexpr std::uintmax_t kMaxLinkedPictureBytes = 64u << 20;

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  // The length test comes first, so a text shorter than the prefix is refused without a
  // comparison.
  return text.size() >= prefix.size() && platform::CompareTextNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The name split at every "_": "_CursorPos_12_34" gives "", "CursorPos", "12", "34".
std::vector<std::u16string_view> NameParts(std::u16string_view name) {
  // The parts are views into the caller's string and hold good only while that string lives
  // unchanged. ReadHiddenBookmarks has to finish with them before it frees the bookmark that owns
  // the name.
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t at = name.find(u'_'); at != std::u16string_view::npos; at = name.find(u'_', start)) {
    parts.push_back(name.substr(start, at - start));
    start = at + 1;
  }
  // What follows the last underscore, even when empty, so n underscores give n + 1 parts and a
  // name without any gives itself as the one part. Callers rely on this count to recognise a
  // well-formed name.
  parts.push_back(name.substr(start));
  return parts;
}

// A signed decimal, 0 when the text is no number.
int32_t NumberOf(std::u16string_view text) {
  const std::string ascii = platform::Utf16ToUtf8(text);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The whole text must be used up: "-3" gives -3, while "12a", "+5", an empty text and a number
  // too large for 32 bits give 0.
  return error == std::errc() && end == ascii.data() + ascii.size() ? value : 0;
}

// Takes both tokens of the object out of the text and frees it; its text stays.
void RemoveRangeObject(TDoc& doc, TField* field) {
  // The handle and the range are taken while both tokens still stand in the text and the object
  // still exists; the loop below works from these copies.
  const THandle handle = field->Handle();
  const TTextRange range = FieldRange(doc, *field);
  // The paragraphs between start and end are walked too, though the tokens are expected at the two
  // ends.
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    TMemory& content = par.EditContent();
    for (int32_t offset = 0; offset < content.Length();) {
      // A new walker starts at each step because a deletion shifts the bytes behind it. Item
      // offsets are relative to this start, hence offset + item.offset.
      TContentWalker walker(content.Data() + offset, content.Length() - offset);
      TContentItem item;
      if (!walker.Next(item)) break;
      const bool mark = item.isToken && (item.token.tag == ttFieldStart || item.token.tag == ttFieldEnd) &&
                        static_cast<THandle>(item.token.value) == handle;
      if (mark) {
        // The offset stays where it is: the bytes behind the token have moved up to it and are
        // looked at next.
        content.Delete(offset + item.offset, kTokenSize);
      } else {
        offset += item.offset + item.size;
      }
    }
    par.ContentChanged(0);
  }
  // The document gives up its ownership first, then the object is freed. The caller's pointer is
  // dead after this call.
  doc.TakeRangeObject(field);
  delete field;
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
}

std::vector<TField*> Bookmarks(TDoc& doc) {
  // The refresh brings the object list up to date with the text. The bookmarks are then copied
  // into a vector of their own, so that callers can remove objects from the document while they
  // loop.
  RefreshFieldList(doc);
  std::vector<TField*> bookmarks;
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::Bookmark) bookmarks.push_back(field);
  return bookmarks;
}

bool NameIn(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::any_of(names.begin(), names.end(), [name](const std::u16string& n) { return platform::CompareTextNoCase(n, name) == 0; });
}

// "Intro_qel7" has the base "Intro"; a name that is only the suffix keeps it.
std::u16string RenamingBase(std::u16string_view name) {
  // The last suffix counts, so "A_qel2_qel7" gives "A_qel2". A suffix at index 0 would leave an
  // empty base, and such a name is returned whole.
  const size_t at = name.rfind(kRenamedSuffix);
  if (at == std::u16string_view::npos || at == 0) return std::u16string(name);
  const std::u16string_view digits = name.substr(at + kRenamedSuffix.size());
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return std::u16string(name);
  // NumberOf gives 0 for digits that overflow, so both "Intro_qel0" and "Intro_qel99999999999"
  // keep their full name as base.
  if (NumberOf(digits) <= 0) return std::u16string(name);
  return std::u16string(name.substr(0, at));
}

struct TRenaming {
  std::u16string oldName;
  std::u16string newName;
};

const TRenaming* RenamingOf(const std::vector<TRenaming>& renamings, std::u16string_view name) {
  // The first entry that matches wins. The result points into the vector and is good only until
  // that vector changes.
  for (const TRenaming& renaming : renamings)
    if (platform::CompareTextNoCase(renaming.oldName, name) == 0) return &renaming;
  return nullptr;
}

// The reference's bookmark name replaced at its first place after a blank, else after a quote.
void ReplaceReferencedName(std::u16string& code, const TRenaming& renaming) {
  // The whole code is searched for the name after a blank before the quote is tried at all, and
  // one replacement ends the work.
  for (const char16_t before : {u' ', u'"'}) {
    for (size_t at = code.find(renaming.oldName); at != std::u16string::npos; at = code.find(renaming.oldName, at + 1)) {
      // Hits inside a longer word are passed over. With the name "REF" in "PAGEREF REF", the hit
      // at 4 follows an "E" and is skipped, and the one at 8 follows a blank and is replaced. The
      // test for 0 keeps at - 1 inside the text.
      if (at == 0 || code[at - 1] != before) continue;
      code.replace(at, renaming.oldName.size(), renaming.newName);
      return;
    }
  }
}

void RenameReferences(TDoc& doc, const std::vector<TRenaming>& renamings) {
  // Only the texts of the fields change here; no object is added or removed, so the list can be
  // walked directly.
  for (TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::Field) continue;
    switch (field->FieldType()) {
      case kFieldTypePageRef:
      case kFieldTypeNoteRef: {
        const TRefFieldTarget target =
            field->FieldType() == kFieldTypePageRef ? ParsePageRefField(field->text) : ParseNoteRefField(field->text);
        if (const TRenaming* renaming = RenamingOf(renamings, target.bookmark)) ReplaceReferencedName(field->text, *renaming);
        break;
      }
      case kFieldTypeHyperlink: {
        THyperlinkTarget target = ParseHyperlinkField(field->text);
        // A link with an address leads out of this document, so its bookmark is not one of those
        // renamed here.
        if (!target.address.empty()) break;
        if (const TRenaming* renaming = RenamingOf(renamings, target.bookmark)) {
          target.bookmark = renaming->newName;
          // The code is built anew from its parsed parts, so no search for the old name in the
          // text is needed.
          field->text = BuildHyperlinkField(target);
        }
        break;
      }
      default: break;
    }
  }
}

// A picture rendered white in its top and bottom thirds stands in for one still to be fetched.
bool IsBlankPlaceholder(TShape& shape) {
  const std::unique_ptr<platform::TBitmap> bitmap = shape.Graphic().CreateBitmap();
  // Without a bitmap to look at, the picture counts as a real one, and IncludePicture then keeps
  // it.
  if (!bitmap || bitmap->Height() <= 0) return false;
  const int third = bitmap->Height() / 3;
  // Only the bytes that hold pixels are compared, without padding at the end of a scan line: 10
  // pixels of 24 bits give 30 bytes.
  const size_t rowBytes = static_cast<size_t>(bitmap->Width()) * static_cast<size_t>(bitmap->BitsPerPixel()) / 8;
  for (int y = 0; y < bitmap->Height(); ++y) {
    // The middle rows are free to show something. With a height of 10 a third is 3, so rows 0 to 2
    // and 7 to 9 are tested and rows 3 to 6 are skipped.
    if (y >= third && y < bitmap->Height() - third) continue;
    const uint8_t* row = bitmap->ScanLine(y);
    if (!std::all_of(row, row + rowBytes, [](uint8_t b) { return b == 0xFF; })) return false;
  }
  return true;
}

// The picture character at the position, with its shape.
struct TPictureAt {
  // A byte offset into the paragraph content, not a character position. It can be set although the
  // shape is null, when the token's handle finds no shape, so callers test the shape.
  int32_t offset = -1;
  TShape* shape = nullptr;
};
TPictureAt PictureAt(TDoc& doc, const TTextPos& pos) {
  const TMemory& content = doc.Par(pos.paragraph).Content();
  const auto location = LocateChar(content.Data(), content.Length(), pos.character, 0);
  if (!location || !location->isToken) return {};
  const TContentToken token = ReadContentToken(content.Data() + location->offset);
  // A position that holds text or another kind of token gives the empty result, which callers
  // treat as no picture.
  if (token.tag != ttShape) return {};
  return {location->offset, ShapeHandles().Find(static_cast<THandle>(token.value))};
}

// Only a regular file of bounded size: a document could name a device or a pipe.
bool IsReadablePictureFile(const std::filesystem::path& path) {
  std::error_code error;
  // The overloads with an error code do not throw, so a missing or unreadable file just gives
  // false. status follows symbolic links, so a link is judged by what it leads to.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size <= kMaxLinkedPictureBytes;
}

// The style list has no reordering of its own: every field but the owner moves.
void MoveStyleContents(TStyle& to, const TStyle& from) {
  // Assign copies the general contents and the lines below the rest. A field added to TStyle has
  // to be copied in one of the two places, else it stays behind when styles change places.
  to.Assign(from);
  to.FileNumber = from.FileNumber;
  to.ReaderValue1 = from.ReaderValue1;
  to.ReaderValue2 = from.ReaderValue2;
  to.ReaderValue3 = from.ReaderValue3;
  to.SourceId = from.SourceId;
  to.SourceBaseId = from.SourceBaseId;
  to.SourceNextId = from.SourceNextId;
  to.MasterPageName = from.MasterPageName;
  to.IsCharStyle = from.IsCharStyle;
  to.OwnCharProps = from.OwnCharProps;
  to.OwnParFormat = from.OwnParFormat;
}

// "Normal" moves from its place to index 0; every style index in the document follows.
void MoveNormalStyleFirst(TDoc& doc, int normal) {
  TStyleList& styles = doc.Styles();
  // With "Normal" at 3, index 3 becomes 0, 0 to 2 become 1 to 3, and 4 and above stay. Negative
  // values pass unchanged. The caller guarantees that normal is above 0.
  const auto remap = [normal](int32_t index) {
    if (index == normal) return 0;
    return index >= 0 && index < normal ? index + 1 : index;
  };
  // Complete copies are needed because the styles are overwritten in place below; without them a
  // style would be lost before its new place is filled.
  std::vector<std::unique_ptr<TStyle>> copies;
  for (int i = 0; i < styles.Count(); ++i) {
    copies.push_back(std::make_unique<TStyle>(styles, styles[i]));
    MoveStyleContents(*copies.back(), styles[i]);
  }
  // Only the part up to "Normal" turns: A, B, Normal, C becomes Normal, A, B, C. The others keep
  // their order, which is what remap assumes.
  std::rotate(copies.begin(), copies.begin() + normal, copies.begin() + normal + 1);
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    MoveStyleContents(style, *copies[static_cast<size_t>(i)]);
    // The contents just copied still hold indexes in the old order. Each style is remapped once,
    // right after its copy; a second remap would shift the indexes again.
    style.BaseIndex = remap(style.BaseIndex);
    style.NextIndex = remap(style.NextIndex);
    SetParProp(style.ParFormat, ppStyle, remap(GetParProp(style.ParFormat, ppStyle)));
  }
  // Paragraphs name their style by index as well, and would otherwise show the style that now
  // stands at the old index.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TParFormat& format = doc.Par(p).Format();
    SetParProp(format, ppStyle, remap(GetParProp(format, ppStyle)));
  }
}

// Styles read without their inherited values taken out keep only what differs from their base.
void RemoveInheritedStyleFormats(TStyleList& styles) {
  // Effective formats are worked out for the whole list before the first style is reduced. If a
  // base were stripped first, the styles built on it would resolve to too little and be compared
  // with wrong values.
  std::vector<TCharProps> effectiveChars(static_cast<size_t>(styles.Count()));
  std::vector<TParFormat> effectivePars(static_cast<size_t>(styles.Count()));
  for (int i = 0; i < styles.Count(); ++i)
    ResolveStyleFormats(styles[i], &effectiveChars[static_cast<size_t>(i)], &effectivePars[static_cast<size_t>(i)],
                        TResolveFlags::StartUnset | TResolveFlags::KeepLanguage);
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    // The reader marked this style as one whose own values need no reduction, so it is left as
    // read.
    if (style.ReaderValue1 == kStyleReadInFull) continue;
    // A missing base or a style that names itself counts as no base, and the defaults take its
    // place. The converted index below is used only when this holds.
    const bool hasBase = styles.IsValidIndex(style.BaseIndex) && style.BaseIndex != i;
    const size_t base = static_cast<size_t>(style.BaseIndex);
    TCharProps baseChars = hasBase ? effectiveChars[base] : DefaultCharProps();
    TParFormat basePar = hasBase ? effectivePars[base] : DefaultParFormat();
    // The base's own index and list say nothing about this style.
    for (const int prop : {ppStyle, ppList, ppListLevel}) SetParProp(basePar, prop, kUnsetProp);
    // If the base is bold and the style is bold and italic, only italic remains as the style's own
    // value.
    RemoveEqualCharProps(style.CharProps, baseChars);
    RemoveEqualParProps(style.ParFormat, basePar);
  }
}

// A row end (one character) carries nothing but the row end itself.
void TidyRowEnd(TPar& par) {
  // The paragraph's earlier format is given up whole, its style and list included, in favour of
  // the one shared by table cells.
  par.Format() = TableCellParFormat();
  TMemory& content = par.EditContent();
  for (int32_t offset = 0; offset < content.Length();) {
    TContentWalker walker(content.Data() + offset, content.Length() - offset);
    TContentItem item;
    // The walk ends at the row end token, so whatever stands behind it stays.
    if (!walker.Next(item) || (item.isToken && item.token.tag == ttRowEnd)) break;
    // Tokens with a tag below ttSpecialChar are dropped, and the offset then stays for what moves
    // up. Text and other tokens, such as range marks, are stepped over and kept.
    if (item.isToken && item.token.tag < ttSpecialChar) {
      content.Delete(offset + item.offset, kTokenSize);
    } else {
      offset += item.offset + item.size;
    }
  }
  par.ContentChanged(0);
}

// A wrap polygon without repeated points: none equal to the next, and with at least two
// points, no last point repeating the first.
void RemoveRepeatedPolygonPoints(TMemory& polygon) {
  std::vector<std::pair<int32_t, int32_t>> points;
  // A point takes eight bytes, x and then y, each a little-endian 32-bit number. Trailing bytes
  // that make no full point are not read.
  for (int32_t at = 0; at + 8 <= polygon.Length(); at += 8)
    points.emplace_back(platform::ReadI32LE(polygon.Data() + at), platform::ReadI32LE(polygon.Data() + at + 4));
  const size_t before = points.size();
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // (0,0) (0,0) (5,0) (5,5) (0,0) loses its second point above and its last one here, leaving
  // three. One removal is enough: after the step above, the point before the last differs from it
  // and so from the first.
  if (points.size() >= 2 && points.back() == points.front()) points.pop_back();
  // Nothing was repeated, so the stored bytes stay exactly as they were.
  if (points.size() == before) return;
  polygon.Clear();
  for (const auto& [x, y] : points) {
    polygon.AppendInt(x);
    polygon.AppendInt(y);
  }
}

TField* RangeObjectOf(const TContentItem& item, uint8_t tag, TFieldKind kind) {
  // Null for a text item, another tag, a handle that finds no object, or an object of another
  // kind, so callers can test all of this with one call.
  if (!item.isToken || item.token.tag != tag) return nullptr;
  TField* field = FieldHandles().Find(static_cast<THandle>(item.token.value));
  return field && field->Kind() == kind ? field : nullptr;
}

// The shapes whose picture character or anchor stands in a header or footer.
std::set<THandle> ShapesInHeadersAndFooters(TDoc& doc) {
  std::set<THandle> shapes;
  // Returns before the first and last paragraph of an empty story are asked for.
  if (doc.StoryParCount(TStory::HeadersFooters) == 0) return shapes;
  for (int32_t p = doc.StoryFirstPar(TStory::HeadersFooters); p <= doc.StoryLastPar(TStory::HeadersFooters); ++p) {
    const TMemory& content = doc.Par(p).Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      if (!item.isToken) continue;
      if (item.token.tag == ttShape) shapes.insert(static_cast<THandle>(item.token.value));
      // A floating shape has no picture character of its own in the text; the start token of its
      // anchor leads to it.
      if (const TField* anchor = RangeObjectOf(item, ttFieldStart, TFieldKind::ShapeAnchor)) shapes.insert(anchor->AnchoredShape());
    }
  }
  return shapes;
}

void NormalizePictureFrame(TShapeProps& props, bool lockAspectRatio) {
  const platform::TRect& at = props.position;
  // One missing edge is enough to discard the whole rectangle, since position and size are made
  // together below.
  const bool positionUnset = at.left == kUnsetRectValue || at.top == kUnsetRectValue || at.right == kUnsetRectValue ||
                             at.bottom == kUnsetRectValue;
  if (props.wrapKind != swInline && positionUnset) {
    // The size comes from the natural size and the scale in percent: 2000 wide at 50 gives 1000,
    // with fractions cut off. The picture is placed at 0, 0.
    props.position = {0, 0, props.naturalWidth * props.scaleX / 100, props.naturalHeight * props.scaleY / 100};
    // Only given when the file said nothing; a value that was read stays.
    if (!props.HasProp(kShapePropLayoutInCell)) props.SetProp(kShapePropLayoutInCell, 1);
  }
  if (props.wrapKind == swTight || props.wrapKind == swThrough) {
    props.SetProp(kShapePropBehindDocument, 1);
  } else {
    // The contour matters only to the two wrap kinds above, so the others lose it. With swNone the
    // behind-document property stays as read.
    props.wrapPolygon.Clear();
    if (props.wrapKind != swNone) props.DeleteProp(kShapePropBehindDocument);
  }
  RemoveRepeatedPolygonPoints(props.wrapPolygon);
  if (lockAspectRatio && !props.HasProp(kShapePropLockAspectRatio)) props.SetProp(kShapePropLockAspectRatio, 1);
}

// Resolves the links of one load against the place the document came from. It owns the files it
// downloads until it is destroyed, so pictures have to be loaded from them while it lives.
class TLinkResolver {
 public:
  explicit TLinkResolver(TDoc& doc) : m_doc(doc), m_base(DocShell().PasteSourceLocation()) {}
  ~TLinkResolver() {
    // An empty path stands for a failed download, whose file was already removed at the time.
    for (const auto& [address, file] : m_downloads)
      if (!file.empty()) platform::RemoveTreeNoFollow(file);
  }
  // A copy would hold the same paths, and both destructors would remove the same files.
  TLinkResolver(const TLinkResolver&) = delete;
  TLinkResolver& operator=(const TLinkResolver&) = delete;

  // Tries to replace the field by the picture it names. When a picture is already there or gets
  // loaded, the field is freed and the caller must not touch it again; otherwise it stays in the
  // document.
  void IncludePicture(TField& field) {
    const TTextRange range = FieldRange(m_doc, field);
    TPictureAt placeholder = PictureAt(m_doc, range.start);
    // A real picture already stands at the start of the field, so only the field around it goes
    // and nothing is fetched.
    if (placeholder.shape && !IsBlankPlaceholder(*placeholder.shape)) {
      RemoveRangeObject(m_doc, &field);
      return;
    }
    std::u16string address;
    // Words that begin with a backslash are switches; the first other word is taken as the
    // address.
    for (const std::u16string& word : SplitFieldCode(field.text))
      if (!word.starts_with(u'\\')) {
        address = word;
        break;
      }
    if (address.empty()) return;
    TURLComponents parts;
    // With a base, resolving also fills the parts; without one, the address stands as it is and is
    // split on the next line. Either way the parts belong to the resolved address.
    const std::u16string resolved = m_base.empty() ? address : ResolveRelativeUrl(m_base, address, &parts);
    if (m_base.empty()) parts = SplitUrl(resolved);
    // Written before the attempt to load, so that a field whose picture cannot be had keeps the
    // full address. The switches of the old code are not carried over.
    field.text = u"INCLUDEPICTURE \"" + EscapeFieldArgument(resolved) + u"\"";
    TShape* picture = nullptr;
    // An address without a scheme is taken as a plain path, like a file address.
    if (parts.Scheme.empty() || parts.IsFile) {
      const std::filesystem::path path = LocalPath(parts, resolved);
      // Comparing the first four letters admits "http" and "https" alike. Nothing is downloaded
      // unless the load options ask for it.
      if (IsReadablePictureFile(path)) picture = LoadPictureShape(m_doc, path, kDetectPictureKind, plNoErrorMessage);
    } else if (platform::CompareTextNoCase(parts.Scheme.substr(0, 4), u"http") == 0 && (LoadSaveOptions().flags & kLoadSaveFlagDownloadPictures) != 0) {
      const std::filesystem::path file = Download(resolved, parts);
      if (!file.empty()) picture = LoadPictureShape(m_doc, file, kDetectPictureKind, plNoErrorMessage);
    }
    // Up to here only the field's code has changed, so after a failure the placeholder and the
    // text remain as they were.
    if (!picture) return;
    // The picture takes the place of the placeholder, or of the field's first character.
    TPar& par = m_doc.Par(range.start.paragraph);
    // A byte offset when there was a placeholder; otherwise it is worked out below from the
    // character position.
    int32_t offset = placeholder.offset;
    int32_t removed = 0;
    if (placeholder.shape) {
      removed = kTokenSize;
      m_doc.RemoveShape(placeholder.shape);
    } else {
      offset = par.CharToOffset(range.start.character);
      // An empty field has no character to give up; its picture is then inserted and nothing is
      // removed.
      const bool holdsText = range.end.paragraph > range.start.paragraph || range.end.character > range.start.character;
      const auto location = LocateChar(par.Content().Data(), par.Content().Length(), range.start.character, 0);
      // A text character takes two bytes in the content. Example: a field around "abc" loses the
      // "a" and gets the picture in front of "bc".
      if (holdsText && location && !location->isToken) removed = 2;
      // A token that is a character is replaced as well, unless it ends the paragraph, because the
      // paragraph needs its end.
      if (holdsText && location && location->isToken &&
          !IsParagraphEndToken(ReadContentToken(par.Content().Data() + location->offset)))
        removed = kTokenSize;
    }
    TMemory& content = par.EditContent();
    if (removed > 0) content.Delete(offset, removed);
    InsertContentToken(content, offset, ttShape, static_cast<int32_t>(picture->Handle()));
    // The character count grows by one only when the picture was inserted without taking the place
    // of another character.
    par.ContentChanged(removed > 0 ? 0 : 1);
    // Comes last because the code above still needs the field; this takes its tokens out of the
    // changed text and frees it.
    RemoveRangeObject(m_doc, &field);
  }

  void Hyperlink(TField& field) {
    // Without a base there is nothing to resolve against, and a link with only a bookmark stays
    // inside the document, so both are left alone.
    if (m_base.empty()) return;
    THyperlinkTarget target = ParseHyperlinkField(field.text);
    if (target.address.empty()) return;
    target.address = ResolveRelativeUrl(m_base, target.address);
    field.text = BuildHyperlinkField(target);
  }

 private:
  static std::filesystem::path LocalPath(const TURLComponents& parts, const std::u16string& address) {
    if (!parts.IsFile) return std::filesystem::path(platform::Utf16ToUtf8(address));
    // With a host "srv" and a path "a/b.png" this gives "//srv/a/b.png", and without a host
    // "/a/b.png".
    std::u16string path = parts.Host.empty() ? u"" : u"//" + parts.Host;
    path += u"/" + parts.Path;
    return std::filesystem::path(platform::Utf16ToUtf8(path));
  }

  // Each address once per load, into a private temporary file; empty when it failed.
  std::filesystem::path Download(const std::u16string& address, const TURLComponents& parts) {
    // A failed attempt is remembered too, so an address used by many fields costs one try per
    // load.
    if (const auto done = m_downloads.find(address); done != m_downloads.end()) return done->second;
    std::filesystem::path file = MakeTempFileName(".tmp");
    if (!file.empty() && !DocShell().DownloadFile(parts.Scheme, parts.Host, parts.Path, file)) {
      // A download that broke off may have left part of a file. It is removed here because the
      // destructor skips the empty path recorded for it.
      platform::RemoveTreeNoFollow(file);
      file.clear();
    }
    m_downloads.emplace(address, file);
    return file;
  }

  TDoc& m_doc;
  const std::u16string m_base;
  // The resolved address leads to the file, or to an empty path when the download failed.
  std::map<std::u16string, std::filesystem::path> m_downloads;
};

// The character-style numbers that the loaded text gives note marks, footnotes first.
struct TNoteStyles {
  std::array<std::optional<int32_t>, 2> numbers;
  bool Any() const { return numbers[0] || numbers[1]; }
  // An empty optional equals no number, so a note style missing from the file matches nothing.
  bool IsNoteStyle(int32_t value) const { return value == numbers[0] || value == numbers[1]; }
};

bool IsCharStyleToken(const TContentItem& item) { return item.isToken && item.token.tag == cpCharStyle; }
bool IsRangeMarkItem(const TContentItem& item) {
  return item.isToken && (item.token.tag == ttFieldStart || item.token.tag == ttFieldEnd);
}
// Text counts as characters as it stands; for a token its tag decides.
bool IsCharacterItem(const TContentItem& item) { return !item.isToken || TokenCountsAsCharacter(item.token.tag); }

// The offsets in front of and after the first run of superscript characters; none when the
// paragraph has none.
std::optional<std::pair<int32_t, int32_t>> FirstSuperscriptRun(const TMemory& content) {
  // The walk carries the vertical position along, since a token sets it for the characters that
  // follow; 1 is superscript.
  int32_t position = kUnsetProp;
  std::optional<std::pair<int32_t, int32_t>> run;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken && item.token.tag == cpVerticalPosition) position = item.token.value;
    if (!IsCharacterItem(item)) continue;
    if (position == 1) {
      // The run begins at its first character, not at the token that raised the text, so that
      // token stays in front of what is wrapped.
      if (!run) run.emplace(item.offset, 0);
      run->second = item.offset + item.size;
    } else if (run) {
      // The first character that is not superscript ends the search. Tokens that are no characters
      // neither end the run nor lengthen it.
      break;
    }
  }
  return run;
}

// In a note text: the note number marks, or else the first superscript run of the paragraph
// where the note starts, go into the note style, and out of it after.
void WrapNoteNumbers(TPar& par, int32_t styleNumber) {
  // Has to come before the walk, because the offsets collected below belong to the content as it
  // is after this call.
  NormalizeParContent(par);
  TMemory& content = par.EditContent();
  std::vector<std::pair<int32_t, int32_t>> marks;
  bool noteStarts = false;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken && item.token.tag == ttSpecialChar && item.token.value == scNoteNumber)
      marks.emplace_back(item.offset, item.offset + item.size);
    noteStarts = noteStarts || RangeObjectOf(item, ttFieldStart, TFieldKind::NoteText) != nullptr;
  }
  // The superscript run is only a fallback, for notes whose number was typed as plain text.
  // Without the start of a note in the paragraph, superscript is ordinary text and left alone.
  if (marks.empty() && noteStarts) {
    if (const auto run = FirstSuperscriptRun(content)) marks.push_back(*run);
  }
  // Last mark first, and its end before its start, so that an insertion does not shift an offset
  // still to be used. For marks at 0 to 6 and 20 to 26 the insertions go to 26, 20, 6 and 0.
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    InsertContentToken(content, it->second, cpCharStyle, kNoCharStyle);
    InsertContentToken(content, it->first, cpCharStyle, styleNumber);
  }
  if (!marks.empty()) par.ContentChanged(0);
}

// A note reference that is no automatic number starts where the superscript text in front of it
// starts, before the range marks there, so that it covers all of its own mark.
void ExtendReferenceOverItsMark(TPar& par, const TField& reference) {
  // One forward walk remembers where the superscript text last met began and moves the start token
  // there. In "abc", then a bookmark start, then superscript "1", then the reference, the start
  // goes in front of the bookmark start.
  TMemory& content = par.EditContent();
  int32_t position = kUnsetProp;
  int32_t runStart = -1;   // where the superscript characters last met begin, marks before included
  int32_t marksFrom = -1;  // where the range marks directly in front of the next character begin
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken && item.token.tag == ttFieldStart && static_cast<THandle>(item.token.value) == reference.Handle()) {
      // No superscript text directly in front: the reference already starts where it should.
      if (runStart < 0 || runStart >= item.offset) return;
      const TContentToken start = item.token;
      // The deletion lies behind runStart, so that offset still holds for the insertion. The
      // return below is needed because the walker stands in content that has now changed.
      content.Delete(item.offset, kTokenSize);
      InsertContentToken(content, runStart, start.tag, start.value);
      par.ContentChanged(0);
      return;
    }
    if (item.isToken && item.token.tag == cpVerticalPosition) position = item.token.value;
    if (IsRangeMarkItem(item)) {
      if (marksFrom < 0) marksFrom = item.offset;
      continue;
    }
    if (!IsCharacterItem(item)) continue;
    if (position != 1) {
      // An ordinary character breaks the run, so superscript text further back is not drawn into
      // the mark.
      runStart = -1;
    } else if (runStart < 0) {
      runStart = marksFrom >= 0 ? marksFrom : item.offset;
    }
    // Marks count only when they stand directly before the next character, so each character
    // clears them.
    marksFrom = -1;
  }
}

// A change to a paragraph's content at an offset, made after the walk that found it.
struct TContentEdit {
  int32_t offset = 0;
  bool insert = false;  // else the token there is deleted
  uint8_t tag = 0;
  int32_t value = 0;
};

// Every run of the paragraph in a note style becomes a note object: the reference that starts
// right in front of it, or a new note number mark.
void MakeNoteObjectsOfRuns(TDoc& doc, TPar& par, const TNoteStyles& styles) {
  // Offsets are collected from the normalized content; edits are only noted during the walk and
  // applied after it, since the walker reads the same bytes.
  NormalizeParContent(par);
  TMemory& content = par.EditContent();
  std::vector<TContentEdit> edits;
  std::vector<TField*> references;

  // A stretch of text in one note style. Its start is the offset of the style token, and the
  // reference is null when the run needs a mark of its own.
  struct TRun {
    int32_t number = kNoCharStyle;
    int32_t start = 0;
    TField* reference = nullptr;
    bool hasCharacters = false;
  };
  std::optional<TRun> run;
  // A run with a reference gets that reference's end here. One without gets a new mark around it
  // if it holds characters, and a run with neither leaves no trace.
  const auto closeRun = [&](int32_t at) {
    if (run->reference) {
      edits.push_back({at, true, ttFieldEnd, static_cast<int32_t>(run->reference->Handle())});
      references.push_back(run->reference);
    } else if (run->hasCharacters) {
      TField* mark = CreateFieldOfKind(TFieldKind::NoteNumberMark).release();
      // From here on the document owns the new mark, and the tokens noted below name it by handle.
      doc.AddRangeObject(mark);
      edits.push_back({run->start, true, ttFieldStart, static_cast<int32_t>(mark->Handle())});
      edits.push_back({at, true, ttFieldEnd, static_cast<int32_t>(mark->Handle())});
    }
    run.reset();
  };

  std::optional<TContentItem> previous;
  // References taken over by a run get a new end where the run closes. Their old end token must
  // go, or the text would hold two ends for one object.
  std::set<THandle> endsToDrop;
  int32_t end = content.Length();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken && item.token.tag == ttFieldEnd && endsToDrop.erase(static_cast<THandle>(item.token.value)) > 0) {
      edits.push_back({item.offset, false});
      // Leaves before the test for range marks, so the old end neither closes the run nor counts
      // as the item before the next one.
      continue;
    }
    if (IsCharStyleToken(item)) {
      // A repeated token with the same number lets the run go on. One with another number closes
      // it, and if that is the other note style, the same token opens the next run.
      if (run && item.token.value != run->number) closeRun(item.offset);
      if (!run && styles.IsNoteStyle(item.token.value)) {
        run.emplace();
        run->number = item.token.value;
        run->start = item.offset;
        // The reference's start has to be the item right before the style token; with anything in
        // between, the run gets a mark of its own.
        if (previous) run->reference = RangeObjectOf(*previous, ttFieldStart, TFieldKind::NoteReference);
        if (run->reference) endsToDrop.insert(run->reference->Handle());
      }
    } else if (IsRangeMarkItem(item)) {
      // A run does not reach across the start or end of another object. What follows belongs to no
      // run until the next token with a note style.
      if (run) closeRun(item.offset);
    } else if (IsCharacterItem(item)) {
      if (run) run->hasCharacters = true;
      // Where a run still open at the end is closed: behind the last character but in front of the
      // paragraph end, which stays outside the note object.
      end = item.isToken && IsParagraphEndToken(item.token) ? item.offset : item.offset + item.size;
    }
    previous = item;
  }
  if (run) closeRun(end);
  // Paragraphs without note runs return here and are not marked as changed.
  if (edits.empty()) return;
  // From the last, so that the offsets found stay right; at one offset a run's end goes in front
  // of the next run's start.
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    if (it->insert) {
      InsertContentToken(content, it->offset, it->tag, it->value);
    } else {
      content.Delete(it->offset, kTokenSize);
    }
  }
  par.ContentChanged(0);
  // Only after all edits, as this step walks the finished content anew and moves tokens itself.
  for (const TField* reference : references)
    if ((reference->flags & ffAutoNumber) == 0) ExtendReferenceOverItsMark(par, *reference);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
}

// ---- Table repair.

constexpr int32_t kMergedRowHeight = 180;
// A pattern shading of this value shows only the pattern colour, which is then taken as the plain
// shading.
constexpr int32_t kSolidShading = 10000;
constexpr int32_t kThinnestBorder = 5;
constexpr int32_t kThinBorderWidth = 10;
constexpr int32_t kWidestBorder = 120;
// The order is that of the border groups in the row's extra words, and the last name is the number
// of sides.
enum TRowBorderSide : int { rbLeft, rbTop, rbRight, rbBottom, rbInsideHorizontal, rbInsideVertical, kRowBorderSides };

bool HasBorderStyle(const TBorder& border) { return border.style != 0 && border.style != kUnsetProp; }

// Kinds the program draws: none, or single between 10 and 120 twips wide (thinner ones as 10);
// a border without style takes the default when there is one.
void NormalizeBorder(TBorder& border, const TBorder* defaultBorder) {
  // The default may lack a style too, so the test is made again on the next line and such a border
  // ends as none.
  if (!HasBorderStyle(border) && defaultBorder) border = *defaultBorder;
  if (!HasBorderStyle(border) || border.style == kBorderStyleNone) {
    border.style = kBorderStyleNone;
    border.width = 0;
    return;
  }
  border.style = kBorderStyleSingle;
  // A width of 3 becomes 10 and one of 200 becomes 120; widths from 5 to 120 stay as they are.
  if (border.width < kThinnestBorder) border.width = kThinBorderWidth;
  border.width = std::min(border.width, kWidestBorder);
}

TBorder RowBorder(const TRowFormat& format, int side) {
  // Each side takes four words: width, style, colour and spacing. The right side, 2, starts eight
  // words after the first. SetRowBorder writes the same layout.
  const int32_t* words = format.extra2.data() + TRowReaderWords::kBorders + side * 4;
  return {words[0], words[1], static_cast<uint32_t>(words[2]), words[3]};
}

void SetRowBorder(TRowFormat& format, int side, const TBorder& border) {
  int32_t* words = format.extra2.data() + TRowReaderWords::kBorders + side * 4;
  words[0] = border.width;
  words[1] = border.style;
  words[2] = static_cast<int32_t>(border.color);
  words[3] = border.spacing;
}

bool IsSetPatternColor(int32_t color) { return color != kUnsetProp && static_cast<uint32_t>(color) != kColorAuto; }

// The cell's four borders, each taking its row's border on that side of the table, or the
// inside border, when it has none of its own.
void NormalizeCellBorders(TRowFormat& format, int32_t cell, bool firstRow, bool lastRow) {
  const bool firstCell = cell == 0;
  const bool lastCell = cell == format.cellCount - 1;
  // Left, top, right and bottom, in the order of the cell's own borders. A middle cell in the
  // first row of several takes inside vertical, top, inside vertical and inside horizontal.
  const std::array<int, 4> defaults = {firstCell ? rbLeft : rbInsideVertical, firstRow ? rbTop : rbInsideHorizontal,
                                       lastCell ? rbRight : rbInsideVertical, lastRow ? rbBottom : rbInsideHorizontal};
  std::array<TCellBorder, 4>& borders = format.cells[static_cast<size_t>(cell)].borders;
  for (size_t side = 0; side < borders.size(); ++side) {
    const TBorder fallback = RowBorder(format, defaults[side]);
    NormalizeBorder(borders[side].border, &fallback);
  }
}

bool ContinuesMerge(const TCellFormat& cell) { return cell.merged && !cell.mergeStart; }

// The first cell of a vertical merge ends with the bottom border of the merge's last cell, and
// the cells that continue it take its borders.
void JoinMergeBorders(std::vector<TTableRow*>& rows, size_t rowIndex, int32_t cell) {
  // Walks down from the row where the merge starts and collects the cells that continue it,
  // stopping at the first row that does not.
  TCellFormat& first = rows[rowIndex]->format.cells[static_cast<size_t>(cell)];
  std::vector<TCellFormat*> continuation;
  for (size_t below = rowIndex + 1; below < rows.size(); ++below) {
    TRowFormat& format = rows[below]->format;
    TCellFormat* match = nullptr;
    for (int32_t c = 0; c < std::min(format.cellCount, kMaxTableCells); ++c)
      if (IsNearlyEqual(format.cells[static_cast<size_t>(c)].rightBoundary, first.rightBoundary)) {
        match = &format.cells[static_cast<size_t>(c)];
        // The row below has not had its turn in RepairTableRows, so the cell's borders are settled
        // here before they are taken over.
        NormalizeCellBorders(format, c, false, below + 1 == rows.size());
        break;
      }
    if (!match || !ContinuesMerge(*match)) break;
    // Overwritten with each row further down, so in the end the last cell of the merge decides.
    first.borders[bsBottom] = match->borders[bsBottom];
    continuation.push_back(match);
  }
  // Done after the walk, because the first cell's bottom border is final only then.
  for (TCellFormat* next : continuation) next->borders = first.borders;
}

// Rows of one table made consistent with each other and with what the program draws.
void RepairTableRows(std::vector<TTableRow*>& rows, const std::vector<int32_t>& boundaries) {
  const TRowFormat& top = rows.front()->format;
  // Copied out before the loop, as top refers to the first row and the loop rewrites it. The
  // caller passes at least one row.
  const std::array<int32_t, 4> paddings = top.paddings;
  const int32_t topCells = std::clamp(top.cellCount, 0, kMaxTableCells);
  const int32_t topWidth = topCells > 0 ? top.cells[static_cast<size_t>(topCells - 1)].rightBoundary - top.leftEdge : 0;
  const int32_t topPreferredWidth = top.preferredWidth;
  for (size_t r = 0; r < rows.size(); ++r) {
    TRowFormat& format = rows[r]->format;
    rows[r]->layoutStale = true;
    const int32_t cellCount = std::clamp(format.cellCount, 0, kMaxTableCells);
    format.paddings = paddings;
    // Edges that differ slightly between rows are drawn to one shared list of boundaries, so that
    // the columns line up.
    format.leftEdge = SnapToListValue(format.leftEdge, boundaries);
    for (int32_t c = 0; c < cellCount; ++c) {
      int32_t& right = format.cells[static_cast<size_t>(c)].rightBoundary;
      if (right != kUnsetProp) right = SnapToListValue(right, boundaries);
    }
    const auto begin = format.cells.begin();
    // Without a height, a row made only of merged cells gets a fixed one.
    if (format.height == 0 && cellCount > 0 &&
        std::all_of(begin, begin + cellCount, [](const TCellFormat& cell) { return cell.merged != 0; }))
      format.height = kMergedRowHeight;
    if (r > 0) {
      // The row above is already settled, so one row that is no header ends the header for all
      // rows below. With header values 1, 0, 1 the third row loses its own.
      const bool aboveIsHeader = rows[r - 1]->format.headerRow != 0;
      if (!aboveIsHeader) {
        format.headerRow = 0;
      } else if (std::any_of(begin, begin + cellCount, ContinuesMerge)) {
        format.headerRow = 1;
      }
    }
    if (format.extra2[TRowReaderWords::kShading] == kSolidShading && IsSetPatternColor(format.extra2[TRowReaderWords::kPatternColor]))
      format.shading = static_cast<uint32_t>(format.extra2[TRowReaderWords::kPatternColor]);
    for (int32_t c = 0; c < cellCount; ++c) {
      TCellFormat& cell = format.cells[static_cast<size_t>(c)];
      if (cell.working[TCellReaderWords::kShading] == kSolidShading && IsSetPatternColor(cell.working[TCellReaderWords::kPatternColor]))
        cell.shading = static_cast<uint32_t>(cell.working[TCellReaderWords::kPatternColor]);
    }
    // The row's borders are settled before the cells below take them as defaults. They have no
    // default themselves, so a missing one becomes none.
    for (int side = 0; side < kRowBorderSides; ++side) {
      TBorder border = RowBorder(format, side);
      NormalizeBorder(border, nullptr);
      SetRowBorder(format, side, border);
    }
    for (int32_t c = 0; c < cellCount; ++c) NormalizeCellBorders(format, c, r == 0, r + 1 == rows.size());
    // A loop of its own, because joining copies borders that the loop above must have settled for
    // the first cell.
    for (int32_t c = 0; c < cellCount; ++c)
      if (format.cells[static_cast<size_t>(c)].mergeStart) JoinMergeBorders(rows, r, c);
    const int32_t width = cellCount > 0 ? format.cells[static_cast<size_t>(cellCount - 1)].rightBoundary - format.leftEdge : 0;
    // Rows as wide as the first one take its preferred width too.
    if (width == topWidth) format.preferredWidth = topPreferredWidth;
  }
}

bool EndsWithRowEnd(const TPar& par) { return par.GetEndObject(ttRowEnd) != kNoHandle; }

// A row-end paragraph that ends its story, or behind which a note text or a header or footer
// ends, gets a paragraph after it to hold that end; then the row end stands alone.
void RepairRowEnd(TDoc& doc, int32_t index) {
  TPar& par = doc.Par(index);
  // Taken before the insertion below shifts the paragraph indexes.
  const TStory story = doc.StoryOfPar(index);
  TMemory& content = par.EditContent();
  TCharProps props = DefaultCharProps();
  int32_t charsSeen = 0;
  std::optional<int32_t> containerEnd;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (IsCharacterItem(item)) charsSeen += item.isToken ? 1 : item.size / 2;
    // Gathers the character format in force where the container ends, for the mark of the new
    // paragraph. Tokens behind that point no longer count.
    if (item.isToken && item.token.tag < kCharPropCount && !containerEnd) props[item.token.tag] = item.token.value;
    // The end of a note text or a header counts only once all characters, the row end included,
    // have been passed; an end further forward needs no paragraph after it.
    const bool endsContainer = charsSeen == par.CharCount() && (RangeObjectOf(item, ttFieldEnd, TFieldKind::NoteText) ||
                                                                RangeObjectOf(item, ttFieldEnd, TFieldKind::HeaderFooter));
    if (endsContainer && !containerEnd) containerEnd = item.offset;
  }
  if (containerEnd || index == doc.StoryLastPar(story)) {
    std::unique_ptr<TPar> after = NewPar(doc);
    after->Format() = par.Format();
    // The new paragraph copies the row end's format but stands outside the table.
    SetParProp(after->Format(), ppInTable, 0);
    const TCharProps defaults = DefaultCharProps();
    AppendCharPropTokens(after->EditContent(), props, &defaults);
    after->AppendToken(ttSpecialChar, scParagraphMark);
    if (containerEnd) {
      // Everything from the container's end on moves to the new paragraph, and the row end's
      // content is cut at the same offset, so no token is doubled or lost.
      after->EditContent().Append(content.Data() + *containerEnd, content.Length() - *containerEnd);
      content.SetLength(*containerEnd);
    }
    // The content was put together by hand, so the character count is made right before the
    // document takes the paragraph over.
    after->RecountChars();
    doc.InsertPar(index + 1, std::move(after), story);
  }
  // More than the row end itself stands here. The handle is read before the content is cleared,
  // and the paragraph is then rebuilt from that one token.
  if (par.CharCount() >= 2) {
    const THandle row = par.GetEndObject(ttRowEnd);
    content.Clear();
    AppendContentToken(content, ttRowEnd, static_cast<int32_t>(row));
  }
  par.RecountChars();
  par.ContentChanged(0);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  doc.ResetTableCaches();
}

// From a paragraph in a cell, in a whole document: every row up to where the cells end has its
// row end repaired, and cells after the last row end are cells no more.
void CheckRowEnds(TDoc& doc, int32_t first) {
  const TStory story = doc.StoryOfPar(first);
  for (int32_t p = first; p <= doc.StoryLastPar(story) && IsTablePar(doc, p);) {
    int32_t rowEnd = p;
    while (rowEnd <= doc.StoryLastPar(story) && IsTablePar(doc, rowEnd) && !EndsWithRowEnd(doc.Par(rowEnd))) ++rowEnd;
    // False when the table paragraphs or the story ran out before a row end was found.
    const bool closed = rowEnd <= doc.StoryLastPar(story) && IsTablePar(doc, rowEnd);
    if (!closed || rowEnd == p) {
      // A row end with no cells before it is no row; cells that no row end closes are no cells.
      for (int32_t q = p; q < (closed ? p + 1 : rowEnd); ++q) SetParProp(doc.Par(q).Format(), ppInTable, 0);
      doc.ResetTableCaches();
      if (!closed) return;
      ++p;
      continue;
    }
    RepairRowEnd(doc, rowEnd);
    // If the repair inserted a paragraph, this lands on it. It is outside the table, so the loop
    // then ends.
    p = rowEnd + 1;
  }
}

}  // namespace

void ReadPictureBulletsBookmark(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  RefreshFieldList(doc);
  TField* bookmark = FindBookmark(doc, u"_PictureBullets");
  if (!bookmark) return;
  const TTextRange range = FieldRange(doc, *bookmark);
  if (range.start.paragraph < 0 || range.start.paragraph >= doc.ParCount()) return;
  // Only the first paragraph of the bookmark is searched; a bookmark that reaches further is read
  // up to that paragraph's end.
  const int32_t lastChar = range.end.paragraph == range.start.paragraph ? range.end.character
                                                                         : doc.Par(range.start.paragraph).CharCount();
  // Taken out of the text from the last, so that the deletion below leaves them to the lists.
  std::vector<THandle> pictures;
  TPar& par = doc.Par(range.start.paragraph);
  // From the last character back, so that a deletion does not shift the positions still to be
  // visited. Inserting at the front restores text order, and pictures[0] is the first picture, as
  // pictureIndex expects.
  for (int32_t c = lastChar - 1; c >= range.start.character; --c) {
    const TPictureAt picture = PictureAt(doc, TextPosAt(range.start.paragraph, c));
    if (!picture.shape) continue;
    pictures.insert(pictures.begin(), picture.shape->Handle());
    par.EditContent().Delete(picture.offset, kTokenSize);
  }
  if (!pictures.empty()) {
    par.ContentChanged(0);
    // The tokens that mark the bookmark have shifted. Without the refresh, the range asked for
    // again below would still be the old one.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
    RefreshFieldList(doc);
  }
  for (const TDocLoadContext::TPictureBulletLevel& marked : context.PictureBulletLevels) {
    // A list no longer there, a level out of range or an index beyond the pictures found leaves
    // the level as it is.
    TAutoList* list = AutoListHandles().Lookup(marked.list);
    if (!list || marked.level < 0 || marked.level >= list->UsedLevelCount()) continue;
    if (marked.pictureIndex >= 0 && marked.pictureIndex < static_cast<int32_t>(pictures.size()))
      list->levels[static_cast<size_t>(marked.level)].pictureBullet = pictures[static_cast<size_t>(marked.pictureIndex)];
  }
  const TTextRange rest = FieldRange(doc, *bookmark);
  // With nothing left between the tokens only the bookmark goes; otherwise the remaining text is
  // deleted as a range.
  if (rest.start.paragraph == rest.end.paragraph && rest.start.character == rest.end.character) {
    RemoveRangeObject(doc, bookmark);
  } else {
    DeleteRange(doc, nullptr, rest.start, dfNoObjects, rest.end);
  }
}

void ReadHiddenBookmarks(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  bool collapsed = false;
  for (TField* bookmark : Bookmarks(doc)) {
    // The name and its parts refer to the bookmark's own text, so they are used up before the
    // bookmark is freed at the end of the loop.
    const std::u16string& name = bookmark->text;
    const std::vector<std::u16string_view> parts = NameParts(name);
    if (StartsWithNoCase(name, u"_CursorPos_")) {
      // "_CursorPos_12_34" splits into four parts and sets paragraph 12 and character 34. A name
      // with another count sets nothing, but its bookmark is removed all the same.
      if (parts.size() == 4) {
        context.CaretPar = NumberOf(parts[2]);
        context.CaretChar = NumberOf(parts[3]);
      }
    } else if (StartsWithNoCase(name, u"_WritingTarget_")) {
      if (parts.size() == 5) {
        TWritingTarget& target = doc.fileSettings.writingTarget;
        target.set = true;
        target.kind = static_cast<uint8_t>(NumberOf(parts[2]));
        target.amount = NumberOf(parts[3]);
        target.relativeTo = NumberOf(parts[4]);
      }
    } else if (StartsWithNoCase(name, u"_collapsedh_")) {
      // Here the place of the bookmark is the information, not its name: the paragraph where it
      // starts is collapsed.
      const int32_t heading = FieldRange(doc, *bookmark).start.paragraph;
      if (heading >= 0 && heading < doc.ParCount()) SetParProp(doc.Par(heading).Format(), ppCollapsed, 1);
      collapsed = true;
    } else {
      // Ordinary bookmarks skip the removal below and stay in the document.
      continue;
    }
    RemoveRangeObject(doc, bookmark);
  }
  if (collapsed) doc.Flags().Set(TDocFlag::HasCollapsedHeadings);
}

void RenameClashingBookmarks(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  std::vector<TRenaming> renamings;
  const std::vector<TField*> bookmarks = Bookmarks(doc);
  for (auto it = bookmarks.rbegin(); it != bookmarks.rend(); ++it) {
    std::u16string name = (*it)->text;
    if (!ReplaceBadBookmarkChars(name)) continue;
    // The old name is recorded before it is overwritten, as the references still use it.
    renamings.push_back({(*it)->text, name});
    (*it)->text = std::move(name);
  }
  if (!renamings.empty()) doc.Flags().Set(TDocFlag::RangeObjectsStale);

  const std::vector<std::u16string>& avoid = context.Options.bookmarkNamesToAvoid;
  if (!avoid.empty()) {
    // One counter serves all bookmarks: clashing "Intro" and "Notes" become "Intro_qel1" and
    // "Notes_qel2". It also rises with each candidate that is refused, so the loop moves on to a
    // new name.
    int32_t counter = 0;
    for (TField* bookmark : Bookmarks(doc)) {
      if (!NameIn(avoid, bookmark->text)) continue;
      std::u16string base = RenamingBase(bookmark->text);
      std::u16string candidate;
      do {
        const std::string digits = std::to_string(++counter);
        const std::u16string number = kRenamedSuffix.data() + std::u16string(digits.begin(), digits.end());
        // A name that is too long loses characters from its base, not from its number, which keeps
        // it unique. The minimum stops the unsigned subtraction from wrapping around.
        if (base.size() + number.size() > kMaxMadeBookmarkName)
          base.resize(kMaxMadeBookmarkName - std::min(number.size(), kMaxMadeBookmarkName));
        candidate = base + number;
      } while (NameIn(avoid, candidate) || FindBookmark(doc, candidate) != nullptr);
      renamings.push_back({bookmark->text, candidate});
      bookmark->text = std::move(candidate);
      doc.Flags().Set(TDocFlag::RangeObjectsStale);
    }
  }
  // References are changed in one go after the bookmarks have their names.
  if (!renamings.empty()) RenameReferences(doc, renamings);
}

void NormalizeLoadedStyles(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  TStyleList& styles = doc.Styles();
  styles.AddNormalStyle();
  // Neither 0, already in place, nor a negative result for a name not found calls for a move. It
  // comes before the steps below, which work by style index.
  if (const int normal = styles.IndexOfName(u"Normal"); normal > 0) MoveNormalStyleFirst(doc, normal);
  if (!context.StylesAreFull) RemoveInheritedStyleFormats(styles);

  // Lists the reader names by their list id until they are merged.
  const TDocFormat format = context.Options.format;
  const bool listsById = context.ListsMerged && (format == TDocFormat::Rtf || format == TDocFormat::Protected);
  // Searches the override numbers of each list and gives the list's handle. An id that no list
  // carries gives kNoList, so the style ends in no list.
  const auto listById = [&doc](int32_t id) -> int32_t {
    for (const std::unique_ptr<TAutoList>& list : doc.AutoLists())
      if (std::find(list->overrideNumbers.begin(), list->overrideNumbers.end(), id) != list->overrideNumbers.end())
        return static_cast<int32_t>(list->Handle());
    return kNoList;
  };
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    style.CharProps[cpLanguage] = kUnsetProp;
    // Outline levels count from 0: built-in style 1 gets level 0.
    if (style.IsHeading()) SetParProp(style.ParFormat, ppOutlineLevel, style.BuiltInId - 1);
    const int32_t list = GetParProp(style.ParFormat, ppList);
    if (list == kUnsetProp) {
      SetParProp(style.ParFormat, ppList, kNoList);
      continue;
    }
    if (listsById) SetParProp(style.ParFormat, ppList, listById(list));
    // Read again, because the line above may have turned the id into a handle or into no list.
    if (GetParProp(style.ParFormat, ppList) != kNoList) {
      const int32_t level = GetParProp(style.ParFormat, ppListLevel);
      // A level that is unset or out of range becomes 0, so a style in a list has a usable level.
      SetParProp(style.ParFormat, ppListLevel, level >= 0 && level < kListLevelCount ? level : 0);
    } else {
      SetParProp(style.ParFormat, ppListLevel, kUnsetProp);
    }
  }

  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    // Remembered before the special value is replaced, since kNoList alone would later look like a
    // paragraph without a choice and let the style's list back in.
    const bool listSwitchedOff = GetParProp(par.Format(), ppList) == kParListSwitchedOff;
    if (listSwitchedOff) SetParProp(par.Format(), ppList, kNoList);
    // Row ends are only tidied; they take neither list nor outline level from a style.
    if (IsRowEnd(doc, p)) {
      TidyRowEnd(par);
      continue;
    }
    const int32_t index = GetParProp(par.Format(), ppStyle);
    if (!styles.IsValidIndex(index)) continue;
    const TStyle& style = styles[index];
    // A paragraph's own list and level go before its style's.
    const int32_t ownList = GetParProp(par.Format(), ppList);
    const bool hasOwnList = listSwitchedOff || (ownList != kNoList && ownList != kUnsetProp);
    // The styles were finished above, so their list value is already a handle. List and level are
    // taken together, as a level means something only within its list.
    if (const int32_t list = GetParProp(style.ParFormat, ppList);
        !context.ParListsResolved && !hasOwnList && list != kNoList && list != kUnsetProp) {
      SetParProp(par.Format(), ppList, list);
      SetParProp(par.Format(), ppListLevel, GetParProp(style.ParFormat, ppListLevel));
    }
    if (style.IsHeading()) SetParProp(par.Format(), ppOutlineLevel, style.BuiltInId - 1);
  }
}

void NormalizeShapeProps(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const TDocFormat format = context.Options.format;
  const bool lockAspectRatio = format == TDocFormat::Rtf || format == TDocFormat::Protected;
  std::vector<TShape*>& shapes = doc.EditShapes();
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    TShapeProps& props = (*it)->Props();
    // A shape without a type counts as a picture frame, and the type is written back so that later
    // code finds it set.
    const int32_t type = props.FindProp(kShapePropShapeType).value_or(kShapeTypePictureFrame);
    props.SetProp(kShapePropShapeType, type);
    if (type == kShapeTypePictureFrame) NormalizePictureFrame(props, lockAspectRatio);
  }
  // Header and footer shapes first, then by z-order; the floating ones are numbered in this
  // order, from 0 again after the last header or footer shape.
  const std::set<THandle> inHeaders = ShapesInHeadersAndFooters(doc);
  const auto inHeader = [&inHeaders](const TShape* shape) { return inHeaders.contains(shape->Handle()); };
  // Stable, so shapes with equal z-order keep the order in which they were read.
  std::stable_sort(shapes.begin(), shapes.end(), [&inHeader](const TShape* a, const TShape* b) {
    if (inHeader(a) != inHeader(b)) return inHeader(a);
    return a->Props().zOrder < b->Props().zOrder;
  });
  int32_t next = 0;
  bool numberingHeaders = true;
  for (TShape* shape : shapes) {
    if (numberingHeaders && !inHeader(shape)) {
      numberingHeaders = false;
      next = 0;
    }
    // Floating header shapes with 5 and 9 become 0 and 1, and body shapes with 2 and 7 also become
    // 0 and 1. Inline shapes use up no number.
    if (shape->IsFloating()) shape->Props().zOrder = next++;
  }
}

void ConvertNoteReferenceStyles(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const TStyleList& sources = *context.SourceStyles;
  const TDocFormat format = context.Options.format;
  // Tells what the style tokens in the text hold: the number the style had in the file for these
  // formats, else its index in the source list.
  const bool byFileNumber =
      format == TDocFormat::Rtf || format == TDocFormat::Protected || format == TDocFormat::WordBinary;
  const std::array<std::u16string_view, 2> names = {u"Footnote Reference", u"Endnote Reference"};
  const std::array<TCharProps*, 2> formats = {&doc.footnoteReferenceFormat, &doc.endnoteReferenceFormat};
  TNoteStyles styles;
  for (int i = 0; i < sources.Count(); ++i) {
    for (size_t k = 0; k < names.size(); ++k) {
      // The first style with the name wins; later ones of the same name are ignored.
      if (styles.numbers[k] || platform::CompareTextNoCase(sources[i].Name, names[k]) != 0) continue;
      *formats[k] = sources[i].CharProps;
      styles.numbers[k] = byFileNumber ? sources[i].FileNumber : i;
    }
  }
  const std::array<TStory, 2> stories = {TStory::Footnotes, TStory::Endnotes};
  if (!styles.Any() || (doc.StoryParCount(stories[0]) == 0 && doc.StoryParCount(stories[1]) == 0)) return;

  for (size_t k = 0; k < stories.size(); ++k) {
    if (!styles.numbers[k] || doc.StoryParCount(stories[k]) == 0) continue;
    // Runs before the pass below. It puts the numbers in the note texts into the note style, and
    // MakeNoteObjectsOfRuns then turns those runs into number marks.
    for (int32_t p = doc.StoryLastPar(stories[k]); p >= doc.StoryFirstPar(stories[k]); --p)
      WrapNoteNumbers(doc.Par(p), *styles.numbers[k]);
  }
  for (int32_t p = 0; p < doc.ParCount(); ++p) MakeNoteObjectsOfRuns(doc, doc.Par(p), styles);
  RefreshFieldList(doc);
}

void RepairTables(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const TFlagGuard repairing(doc.Flags(), {TDocFlag::TableRepairWaits, TDocFlag::CellEndsDeletable});
  const bool wholeDocument = doc.Flags().Test(TDocFlag::EndWithParagraphMark);
  // The count is asked for at each step, since the repair of a row end can insert paragraphs.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    if (!IsTablePar(doc, p)) continue;
    // Only a whole document is held to closed rows; the check and its changes to paragraphs are
    // left out for other content.
    if (wholeDocument) {
      CheckRowEnds(doc, p);
      // The check may have taken this paragraph out of the table, and then there are no rows to
      // collect.
      if (!IsTablePar(doc, p)) continue;
    }
    std::vector<TTableRow*> rows;
    const TTextRange table = GetTableRows(doc, p, rows);
    if (!rows.empty())
      RepairTableRows(rows, GetTableColumnBoundaries(doc, p, &rows, TMergeGrid::MergeNearlyEqual));
    // Goes on behind the table. The maximum keeps the loop from stepping back when the range ends
    // before p.
    p = std::max(p, table.end.paragraph);
  }
  doc.ResetTableCaches();
  doc.Flags().Clear(TDocFlag::NeedsTableRepair);
}

void MergeLoadedLists(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  auto& lists = doc.AutoLists();
  const int codePage = doc.fileSettings.ansiCodePage;
  const auto partText = [codePage](const std::string& part) { return platform::DecodeCodePage(part, codePage); };
  // Readers keep the texts before and after the number as the level's two parts; a reader that
  // made the level's display text itself left them empty.
  const auto hasParts = [](const TListLevel& level) { return !level.extraText1.empty() || !level.extraText2.empty(); };
  for (const std::unique_ptr<TAutoList>& list : lists) {
    // Each list starts as single-level; the flag is cleared below once a paragraph uses a deeper
    // level.
    list->flags |= TAutoList::kSingleLevelFlag;
    for (TListLevel& level : list->levels)
      if (hasParts(level)) level.numberText = partText(level.extraText1 + level.extraText2);
  }
  // The level's own text: its parts around its number, or the text the reader made (copied from
  // the level above for a derived level), numbering this level.
  const auto ownText = [&](const TListLevel& level, int n) {
    if (!hasParts(level) && !level.numberText.empty()) {
      std::u16string text = level.numberText;
      for (char16_t& c : text)
        if (c < kListLevelCount) c = static_cast<char16_t>(n);
      return text;
    }
    std::u16string after = partText(level.extraText2);
    // A numbered level with no text at all gets a point after its number.
    if (level.extraText1.empty() && after.empty() && level.numberFormat != kListFormatNone) after = u".";
    return partText(level.extraText1) + static_cast<char16_t>(n) + after;
  };

  // Where each merged list went; chains are followed to the list that stays.
  std::map<TAutoList*, TAutoList*> mergedInto;
  const auto finalList = [&mergedInto](TAutoList* list) {
    // If A went into B and B later into C, a paragraph of A has to end up in C.
    for (auto it = mergedInto.find(list); it != mergedInto.end(); it = mergedInto.find(list)) list = it->second;
    return list;
  };
  const auto listOf = [](const TPar& par) { return AutoListHandles().Lookup(static_cast<THandle>(GetParProp(par.Format(), ppList))); };
  // Each story starts a new run, so lists in notes or headers are not joined with those of the
  // main text.
  for (const TStory story : {TStory::Main, TStory::Footnotes, TStory::Endnotes, TStory::HeadersFooters}) {
    TAutoList* run = nullptr;
    std::bitset<kListLevelCount> runLevels;  // the levels the run's paragraphs number
    for (int32_t p = doc.StoryFirstPar(story); p <= doc.StoryLastPar(story); ++p) {
      TPar& par = doc.Par(p);
      TAutoList* list = listOf(par);
      if (!list) {
        // A paragraph outside lists ends the run, and the next list starts one of its own.
        run = nullptr;
        continue;
      }
      const int32_t level = std::clamp(GetParProp(par.Format(), ppListLevel), 0, kListLevelCount - 1);
      const size_t slot = static_cast<size_t>(level);
      // Bullets at the top level neither join a run nor end it, so numbering goes on across them.
      if (level == 0 && list->levels[0].numberFormat >= kListFormatBullet) continue;
      if (list == run) runLevels.set(slot);
      // Nothing to merge a second time; later paragraphs of a list already merged are pointed to
      // their final list at the end.
      if (list == run || mergedInto.contains(list)) continue;
      if (!run) {
        run = list;
        runLevels.reset();
      } else {
        // A level the run numbers already keeps its start: files that number each paragraph
        // on its own give every later one its own start, and the run's numbers go on instead.
        if (!runLevels.test(slot)) run->levels[slot] = list->levels[slot];
        SetParProp(par.Format(), ppList, static_cast<int32_t>(run->Handle()));
        mergedInto[list] = run;
      }
      runLevels.set(slot);
      if (level > 0) run->flags &= static_cast<uint8_t>(~TAutoList::kSingleLevelFlag);
    }
  }

  std::vector<TAutoList*> kept;
  for (const std::unique_ptr<TAutoList>& owned : lists) {
    TAutoList& list = *owned;
    if (mergedInto.contains(&list)) continue;
    std::array<bool, kListLevelCount> derived{};
    if (!list.IsSingleLevel()) {
      for (size_t n = 1; n < list.levels.size(); ++n) {
        // Only levels without any text are derived. As n rises, each copies the level above when
        // that one is already filled in.
        if (!list.levels[n].numberText.empty()) continue;
        list.levels[n] = list.levels[n - 1];
        const int32_t indent = GetParProp(list.levels[n].parFormat, ppLeftIndent);
        // Each derived level stands 720 further in than the one above: 360 is followed by 1080 and
        // 1800.
        if (indent != kUnsetProp) SetParProp(list.levels[n].parFormat, ppLeftIndent, indent + 720);
        derived[n] = true;
      }
    }
    for (int n = 0; n < list.UsedLevelCount(); ++n) {
      if (!list.IsNumberedLevel(n)) continue;
      TListLevel& level = list.levels[static_cast<size_t>(n)];
      const bool isDerived = derived[static_cast<size_t>(n)];
      if (!isDerived && !hasParts(level) && !level.numberText.empty()) continue;  // the reader's own text
      // The text of the level above is complete by now because n rises. With level 0 as number 0
      // and a point, a derived level 1 becomes 0, point, 1, point, which puts both numbers on
      // show.
      const std::u16string above = isDerived ? list.levels[static_cast<size_t>(n) - 1].numberText : u"";
      level.numberText = above + ownText(level, n);
    }
    const bool singleBullets = list.IsSingleLevel() && list.IsBulletList();
    const auto same = std::find_if(kept.begin(), kept.end(), [&list](const TAutoList* earlier) { return earlier->SameFormat(list); });
    // Only single-level bullet lists are joined by equal format, as they have no count to keep
    // apart. Equal numbered lists stay separate so that each keeps its own numbers.
    if (singleBullets && same != kept.end()) mergedInto[&list] = *same;
    else kept.push_back(&list);
  }

  if (mergedInto.empty()) return;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    // Covers paragraphs skipped during the run and follows merges made after it, so no paragraph
    // names a list that is about to go.
    if (TAutoList* list = listOf(par); list && mergedInto.contains(list))
      SetParProp(par.Format(), ppList, static_cast<int32_t>(finalList(list)->Handle()));
  }
  // Frees the merged lists, so it has to come after the paragraphs were changed. The pointers in
  // mergedInto are only compared here, not followed.
  std::erase_if(lists, [&mergedInto](const std::unique_ptr<TAutoList>& list) { return mergedInto.contains(list.get()); });
}

void ClearUnsetListIndents(TDocLoadContext& context) {
  for (const std::unique_ptr<TAutoList>& list : context.Doc.AutoLists()) {
    for (TListLevel& level : list->levels) {
      for (const int prop : {ppFirstIndent, ppLeftIndent})
        if (GetParProp(level.parFormat, prop) == kUnsetProp) SetParProp(level.parFormat, prop, 0);
    }
  }
}

void ResolveLinksAfterLoad(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  RefreshFieldList(doc);
  // Lives to the end of the function, so downloaded files remain until the last field is done, and
  // repeated addresses share one download.
  TLinkResolver resolver(doc);
  // A copy of the list, because IncludePicture can remove fields from the document. It frees only
  // the field it was given, so the pointers still to be visited stay good.
  const std::vector<TField*> fields = doc.RangeObjects();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    TField& field = **it;
    if (field.Kind() != TFieldKind::Field) continue;
    if (field.FieldType() == kFieldTypeIncludePicture) resolver.IncludePicture(field);
    else if (field.FieldType() == kFieldTypeHyperlink) resolver.Hyperlink(field);
  }
}
