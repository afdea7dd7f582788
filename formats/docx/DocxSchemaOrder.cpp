/*
 * Gives the children of WordprocessingML and DrawingML elements a numeric rank, and uses it to
 * sort a tree or to find a pair out of sequence. The constant arrays hold the sequences, and
 * Sequences() turns them once into a lookup table where a child's rank is its index.
 * DocxSchemaRank reads that table, and both PutInDocxSchemaOrder and FirstDocxSchemaOrderFault
 * compare children through it, so a tree sorted by the one passes the other. Supporting a new
 * element means adding its sequence to the table; a parent without one keeps its children as they
 * stand.
 */
#include "formats/docx/DocxSchemaOrder.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "base/Xml.h"

namespace {

// Where a sequence ends in open content (block or run content, the row's cells): the children
// it does not name go there.
constexpr std::string_view kOpenContent = "*";

struct TSequence {
  std::string_view parent;
  std::initializer_list<std::string_view> children;
};

// The sequences of the transitional WordprocessingML and DrawingML schemas for the elements the
// writer makes, each child where its sequence puts it; "left"/"start" and "right"/"end" are the
// two editions' names of one place.
constexpr std::string_view kParagraphProperties[] = {
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl", "w:numPr",
    "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap",
    "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi", "w:adjustRightInd",
    "w:snapToGrid", "w:spacing", "w:ind", "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc",
    "w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
    "w:sectPr", "w:pPrChange"};
// Order is the data here: the index of a name becomes its rank, so a name in the wrong spot moves
// that element in the files written. In this array "w:rStyle" gets 4, "w:rFonts" 5 and "w:b" 6,
// whatever order they were added in.
constexpr std::string_view kRunProperties[] = {
    "w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps",
    "w:smallCaps", "w:strike", "w:dstrike", "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof",
    "w:snapToGrid", "w:vanish", "w:webHidden", "w:color", "w:spacing", "w:w", "w:kern", "w:position", "w:sz",
    "w:szCs", "w:highlight", "w:u", "w:effect", "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs",
    "w:em", "w:lang", "w:eastAsianLayout", "w:specVanish", "w:oMath", "w:rPrChange"};
constexpr std::string_view kTableProperties[] = {
    "w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize", "w:tblStyleColBandSize",
    "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd", "w:tblBorders", "w:shd", "w:tblLayout", "w:tblCellMar",
    "w:tblLook", "w:tblCaption", "w:tblDescription", "w:tblPrChange"};
constexpr std::string_view kRowProperties[] = {
    "w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter", "w:cantSplit", "w:trHeight",
    "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden", "w:ins", "w:del", "w:trPrChange"};
constexpr std::string_view kCellProperties[] = {
    "w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd", "w:noWrap", "w:tcMar",
    "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark", "w:headers", "w:cellIns", "w:cellDel",
    "w:cellMerge", "w:tcPrChange"};
// Header references rank 0 and footer references 1, so they come first, all headers before all
// footers, each kind in the order it was added.
constexpr std::string_view kSectionProperties[] = {
    "w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz", "w:pgMar",
    "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols", "w:formProt", "w:vAlign", "w:noEndnote",
    "w:titlePg", "w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings", "w:sectPrChange"};
constexpr std::string_view kSettings[] = {
    "w:writeProtection", "w:view", "w:zoom", "w:removePersonalInformation", "w:removeDateAndTime",
    "w:doNotDisplayPageBoundaries", "w:displayBackgroundShape", "w:printPostScriptOverText",
    "w:printFractionalCharacterWidth", "w:printFormsData", "w:embedTrueTypeFonts", "w:embedSystemFonts",
    "w:saveSubsetFonts", "w:saveFormsData", "w:mirrorMargins", "w:alignBordersAndEdges",
    "w:bordersDoNotSurroundHeader", "w:bordersDoNotSurroundFooter", "w:gutterAtTop", "w:hideSpellingErrors",
    "w:hideGrammaticalErrors", "w:activeWritingStyle", "w:proofState", "w:formsDesign", "w:attachedTemplate",
    "w:linkStyles", "w:stylePaneFormatFilter", "w:stylePaneSortMethod", "w:documentType", "w:mailMerge",
    "w:revisionView", "w:trackRevisions", "w:doNotTrackMoves", "w:doNotTrackFormatting", "w:documentProtection",
    "w:autoFormatOverride", "w:styleLockTheme", "w:styleLockQFSet", "w:defaultTabStop", "w:autoHyphenation",
    "w:consecutiveHyphenLimit", "w:hyphenationZone", "w:doNotHyphenateCaps", "w:showEnvelope", "w:summaryLength",
    "w:clickAndTypeStyle", "w:defaultTableStyle", "w:evenAndOddHeaders", "w:bookFoldRevPrinting",
    "w:bookFoldPrinting", "w:bookFoldPrintingSheets", "w:drawingGridHorizontalSpacing",
    "w:drawingGridVerticalSpacing", "w:displayHorizontalDrawingGridEvery", "w:displayVerticalDrawingGridEvery",
    "w:doNotUseMarginsForDrawingGridOrigin", "w:drawingGridHorizontalOrigin", "w:drawingGridVerticalOrigin",
    "w:doNotShadeFormData", "w:noPunctuationKerning", "w:characterSpacingControl", "w:printTwoOnOne",
    "w:strictFirstAndLastChars", "w:noLineBreaksAfter", "w:noLineBreaksBefore", "w:savePreviewPicture",
    "w:doNotValidateAgainstSchema", "w:saveInvalidXml", "w:ignoreMixedContent", "w:alwaysShowPlaceholderText",
    "w:doNotDemarcateInvalidXml", "w:saveXmlDataOnly", "w:useXSLTWhenSaving", "w:saveThroughXslt",
    "w:showXMLTags", "w:alwaysMergeEmptyNamespace", "w:updateFields", "w:hdrShapeDefaults", "w:footnotePr",
    "w:endnotePr", "w:compat", "w:docVars", "w:rsids", "m:mathPr", "w:attachedSchema", "w:themeFontLang",
    "w:clrSchemeMapping", "w:doNotIncludeSubdocsInStats", "w:doNotAutoCompressPictures", "w:forceUpgrade",
    "w:captions", "w:readModeInkLockDown", "w:smartTagType", "sl:schemaLibrary", "w:shapeDefaults",
    "w:doNotEmbedSmartTags", "w:decimalSymbol", "w:listSeparator"};
// Shared by the borders of tables, cells and pages and by the cell margins. Margins of top, start,
// bottom and end get 0, 2, 3 and 5; the gaps do no harm because ranks are only compared.
constexpr std::string_view kBorders[] = {"w:top",  "w:left",    "w:start",   "w:bottom", "w:right",
                                         "w:end",  "w:insideH", "w:insideV", "w:tl2br",  "w:tr2bl"};
constexpr std::string_view kParagraphBorders[] = {"w:top", "w:left", "w:bottom", "w:right", "w:between", "w:bar"};
constexpr std::string_view kNoteProperties[] = {"w:pos", "w:numFmt", "w:numStart", "w:numRestart", "*"};
constexpr std::string_view kStyle[] = {
    "w:name", "w:aliases", "w:basedOn", "w:next", "w:link", "w:autoRedefine", "w:hidden", "w:uiPriority",
    "w:semiHidden", "w:unhideWhenUsed", "w:qFormat", "w:locked", "w:personal", "w:personalCompose",
    "w:personalReply", "w:rsid", "w:pPr", "w:rPr", "w:tblPr", "w:trPr", "w:tcPr", "w:tblStylePr"};
constexpr std::string_view kLevel[] = {"w:start",  "w:numFmt",         "w:lvlRestart", "w:pStyle", "w:isLgl", "w:suff",
                                       "w:lvlText", "w:lvlPicBulletId", "w:legacy",     "w:lvlJc",  "w:pPr",   "w:rPr"};
constexpr std::string_view kAbstractNumbering[] = {"w:nsid",        "w:multiLevelType", "w:tmpl", "w:name",
                                                   "w:styleLink",   "w:numStyleLink",   "w:lvl"};
constexpr std::string_view kAnchor[] = {
    "wp:simplePos", "wp:positionH",   "wp:positionV",    "wp:extent",           "wp:effectExtent",
    "wp:wrapNone",  "wp:wrapSquare",  "wp:wrapTight",    "wp:wrapThrough",      "wp:wrapTopAndBottom",
    "wp:docPr",     "wp:cNvGraphicFramePr", "a:graphic"};
constexpr std::string_view kShapeProperties[] = {
    "a:xfrm",      "a:custGeom",  "a:prstGeom",  "a:noFill", "a:solidFill", "a:gradFill", "a:blipFill",
    "a:pattFill",  "a:grpFill",   "a:ln",        "a:effectLst", "a:effectDag", "a:scene3d", "a:sp3d", "a:extLst"};

// Two maps filled together, with one entry per parent in each. The keys are views, not copies, so
// the text given to Add must outlive the table, as the string literals used here do.
struct TSequenceTable {
  std::unordered_map<std::string_view, std::unordered_map<std::string_view, int>> ranks;
  std::unordered_map<std::string_view, int> openContentRanks;

  template <size_t N>
  void Add(std::string_view parent, const std::string_view (&children)[N]) {
    Add(parent, std::vector<std::string_view>(children, children + N));
  }
  // Numbers the children by index, the star included, so names after it keep their own positions.
  // "w:p" has "w:pPr" at 0 and its star at 1. Without a star the open content rank is the length
  // of the list, which sends unnamed children behind the named ones: "w:numPr" names four, so an
  // unknown child gets 4. A name listed twice would keep its first place, since emplace does not
  // overwrite.
  void Add(std::string_view parent, const std::vector<std::string_view>& children) {
    auto& places = ranks[parent];
    int openContent = static_cast<int>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i] == kOpenContent) openContent = static_cast<int>(i);
      else places.emplace(children[i], static_cast<int>(i));
    }
    // Stored for a parent with or without a star, because DocxSchemaRank looks it up with at(),
    // which throws when the key is absent.
    openContentRanks[parent] = openContent;
  }
};

// The table is built on the first call and only read afterwards. C++ makes the initialization of a
// local static thread-safe, so callers need neither a setup step nor a lock.
const TSequenceTable& Sequences() {
  static const TSequenceTable table = [] {
    TSequenceTable t;
    t.Add("w:pPr", kParagraphProperties);
    t.Add("w:rPr", kRunProperties);
    t.Add("w:tblPr", kTableProperties);
    t.Add("w:tblPrEx", kTableProperties);
    t.Add("w:trPr", kRowProperties);
    t.Add("w:tcPr", kCellProperties);
    t.Add("w:sectPr", kSectionProperties);
    t.Add("w:settings", kSettings);
    for (const std::string_view borders : {"w:tblBorders", "w:tcBorders", "w:pgBorders", "w:tblCellMar", "w:tcMar"})
      t.Add(borders, kBorders);
    t.Add("w:pBdr", kParagraphBorders);
    t.Add("w:footnotePr", kNoteProperties);
    t.Add("w:endnotePr", kNoteProperties);
    t.Add("w:numPr", {"w:ilvl", "w:numId", "w:numberingChange", "w:ins"});
    t.Add("w:style", kStyle);
    t.Add("w:styles", {"w:docDefaults", "w:latentStyles", "w:style"});
    t.Add("w:docDefaults", {"w:rPrDefault", "w:pPrDefault"});
    t.Add("w:tblStylePr", {"w:pPr", "w:rPr", "w:tblPr", "w:trPr", "w:tcPr"});
    t.Add("w:numbering", {"w:numPicBullet", "w:abstractNum", "w:num", "w:numIdMacAtCleanup"});
    t.Add("w:abstractNum", kAbstractNumbering);
    t.Add("w:lvl", kLevel);
    t.Add("w:num", {"w:abstractNumId", "w:lvlOverride"});
    t.Add("w:lvlOverride", {"w:startOverride", "w:lvl"});
    t.Add("w:document", {"w:background", "w:body"});
    // The one sequence with its star in front: paragraphs and tables rank 0 and "w:sectPr" 1, so
    // the section properties go to the end of the body even when they were added earlier.
    t.Add("w:body", {"*", "w:sectPr"});
    t.Add("w:p", {"w:pPr", "*"});
    t.Add("w:r", {"w:rPr", "*"});
    t.Add("w:tbl", {"w:tblPr", "w:tblGrid", "*"});
    t.Add("w:tr", {"w:tblPrEx", "w:trPr", "*"});
    t.Add("w:tc", {"w:tcPr", "*"});
    t.Add("w:sdt", {"w:sdtPr", "w:sdtEndPr", "w:sdtContent"});
    t.Add("w:fldSimple", {"w:fldData", "*"});
    t.Add("wp:inline", {"wp:extent", "wp:effectExtent", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic"});
    t.Add("wp:anchor", kAnchor);
    // The "wp:lineTo" points share rank 1 and so keep the order they were added in, on which the
    // outline depends.
    t.Add("wp:wrapPolygon", {"wp:start", "wp:lineTo"});
    t.Add("pic:pic", {"pic:nvPicPr", "pic:blipFill", "pic:spPr"});
    t.Add("pic:nvPicPr", {"pic:cNvPr", "pic:cNvPicPr"});
    t.Add("pic:blipFill", {"a:blip", "a:srcRect", "a:tile", "a:stretch"});
    t.Add("pic:spPr", kShapeProperties);
    t.Add("a:xfrm", {"a:off", "a:ext"});
    return t;
  }();
  return table;
}

}  // namespace

// A parent without a sequence gives 0, a named child its index, and any other child the open
// content rank of the parent. For "w:p" that makes "w:pPr" 0 and "w:r" 1. A 0 does not tell an
// unknown parent from the first place in a known one, so ranks serve only to compare children of
// the same parent.
int DocxSchemaRank(std::string_view parentTag, std::string_view childTag) {
  const TSequenceTable& table = Sequences();
  const auto sequence = table.ranks.find(parentTag);
  if (sequence == table.ranks.end()) return 0;
  const auto place = sequence->second.find(childTag);
  return place != sequence->second.end() ? place->second : table.openContentRanks.at(parentTag);
}

// Walks the tree with a list of pending nodes instead of recursion, so deep nesting does not use
// up the call stack. The children of each node are sorted on their own, so the order of the walk
// does not affect the result. The root must not be null, as its tag is read at once.
void PutInDocxSchemaOrder(TXML* root) {
  std::vector<TXML*> pending{root};
  while (!pending.empty()) {
    TXML* node = pending.back();
    pending.pop_back();
    // Skips a sort that could change nothing: without a sequence every child ranks 0.
    if (Sequences().ranks.contains(node->tag))
      node->OrderChildren([&](const TXML* child) { return DocxSchemaRank(node->tag, child->tag); });
    // Children are visited even when their parent has no sequence, since a known element may sit
    // below an unknown one.
    pending.insert(pending.end(), node->Children().begin(), node->Children().end());
  }
}

// Comparing neighbours is enough: if no child ranks below the one before it, the whole list is in
// order, and equal ranks pass. A "w:p" holding "w:r" (1) and then "w:pPr" (0) returns "w:p: w:pPr
// after w:r". The node added last is taken first, so with several faults a parent is reported
// before its descendants, and the branch of a later sibling before that of an earlier one.
std::string FirstDocxSchemaOrderFault(const TXML* root) {
  std::vector<const TXML*> pending{root};
  while (!pending.empty()) {
    const TXML* node = pending.back();
    pending.pop_back();
    const std::vector<TXML*>& children = node->Children();
    for (size_t i = 1; i < children.size(); ++i)
      if (DocxSchemaRank(node->tag, children[i]->tag) < DocxSchemaRank(node->tag, children[i - 1]->tag))
        return node->tag + ": " + children[i]->tag + " after " + children[i - 1]->tag;
    pending.insert(pending.end(), children.begin(), children.end());
  }
  return {};
}
