/*
 * Fills the document model with the values that hold for the whole package: settings, theme fonts
 * and file properties. ReadDocxSettings copies the first section's note options into the context,
 * lets the settings elements change them and copies them back, so the two end up equal.
 * ReadDocxProperties runs the core part and then the extended part through one table of element
 * names, so the extended part wins where both carry the same element. An element that is absent
 * leaves the model's value as it was. ReadDocxNoteOptions and ParseDocxDateTime work only on their
 * arguments.
 */
#include "formats/docx/DocxSettings.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/TabTable.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "formats/docx/DocxKeywords.h"
#include "formats/docx/DocxPackage.h"

namespace {

// The limits to which ReadDocxSettings clamps the default tab width: a stored 0 becomes 15 and a
// stored 50000 becomes 31680, so the model never receives a zero or negative distance from here.
constexpr int32_t kMinDefaultTab = 15;
constexpr int32_t kMaxDefaultTab = 31680;
// Applies when the hyphenation zone element is there without a usable "w:val". When the whole
// element is absent, the zone already in the model stays.
constexpr int32_t kDefaultHyphenationZone = 360;

// A value outside the three cases gives 0, and the caller assigns the result without a test. An
// unknown word therefore replaces a placement set earlier instead of keeping it.
uint8_t NotePlacement(TDocxValue value) {
  switch (value) {
    case dvBeneathText: return 2;
    case dvDocEnd: return 3;
    case dvPageBottom: return 1;
    default: return 0;
  }
}

// The results are the model's own codes and do not follow the order of the cases: upper Roman is
// 1, lower Roman 2, upper letters 3, lower letters 4. A format that is not listed is stored as 0.
uint8_t NoteNumberFormat(TDocxValue value) {
  switch (value) {
    case dvLowerLetter: return 4;
    case dvLowerRoman: return 2;
    case dvUpperLetter: return 3;
    case dvUpperRoman: return 1;
    case dvChicago: return 9;
    default: return 0;
  }
}

uint8_t NoteRestart(TDocxValue value) {
  switch (value) {
    case dvEachPage: return 2;
    case dvEachSect: return 1;
    default: return 0;
  }
}

TDocxValue WVal(const TXML* node) { return DocxValue(DocxAttribute(node, "w:val")); }

// Both lookups go down through elements that may be missing; the chain needs no tests because a
// failed FindChild gives the shared empty node. A font name is replaced only when its "typeface"
// attribute exists, so a theme without a minor or major Latin font leaves the context's earlier
// name.
void ReadThemeFonts(TDocxReadContext& context) {
  const TDocxPart theme = OpenPartByType(context, "theme+xml", TDocxSpace::Trim);
  const TXML* scheme = theme.root->FindChild("a:themeElements")->FindChild("a:fontScheme");
  std::u16string typeface;
  if (scheme->FindChild("a:minorFont")->FindChild("a:latin")->GetAttributeW("typeface", typeface))
    context.MinorFont = typeface;
  if (scheme->FindChild("a:majorFont")->FindChild("a:latin")->GetAttributeW("typeface", typeface))
    context.MajorFont = typeface;
}

// The property elements, matched without regard to case.
enum class TPropElement : uint8_t {
  Title, Subject, Creator, Manager, Company, Category, Keywords, Description, LastModifiedBy,
  Created, Modified, LastPrinted, Characters, CharactersWithSpaces, Words, Pages, Revision, Version,
  CaretPar, CaretChar, TableSelection, WritingTarget, WritingTargetBase, WritingTargetUnit,
};

// The names must be written in lower case here, because PropElement lowers the tag from the file
// and then compares for exact equality. An entry with a capital letter would never match.
constexpr std::array<std::pair<std::string_view, TPropElement>, 24> kPropElements = {{
    {"dc:title", TPropElement::Title},
    {"dc:subject", TPropElement::Subject},
    {"dc:creator", TPropElement::Creator},
    {"manager", TPropElement::Manager},
    {"company", TPropElement::Company},
    {"cp:category", TPropElement::Category},
    {"cp:keywords", TPropElement::Keywords},
    {"dc:description", TPropElement::Description},
    {"cp:lastmodifiedby", TPropElement::LastModifiedBy},
    {"dcterms:created", TPropElement::Created},
    {"dcterms:modified", TPropElement::Modified},
    {"cp:lastprinted", TPropElement::LastPrinted},
    {"characters", TPropElement::Characters},
    {"characterswithspaces", TPropElement::CharactersWithSpaces},
    {"words", TPropElement::Words},
    {"pages", TPropElement::Pages},
    {"cp:revision", TPropElement::Revision},
    {"cp:version", TPropElement::Version},
    {"qel:caretpospar", TPropElement::CaretPar},
    {"qel:caretposchar", TPropElement::CaretChar},
    {"qel:tblseltype", TPropElement::TableSelection},
    {"qel:wrttarg", TPropElement::WritingTarget},
    {"qel:wrttargrelto", TPropElement::WritingTargetBase},
    {"qel:wrttargtype", TPropElement::WritingTargetUnit},
}};

// Only A to Z are lowered, by hand, so the result does not depend on the program's locale.
// "cp:lastModifiedBy" becomes "cp:lastmodifiedby" and is found; a tag that is not in the table
// gives no value and its element is skipped.
std::optional<TPropElement> PropElement(std::string_view tag) {
  std::string lower(tag);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  for (const auto& [name, element] : kPropElements)
    if (name == lower) return element;
  return std::nullopt;
}

// The target keeps its old value both when the text is no date-time and when the conversion gives
// 0, which counts as "no time" here. Callers can therefore pass a model field directly.
void ReadTime(const TXML* node, TDateTime& target) {
  TDateParts parts;
  if (!ParseDocxDateTime(node->text, parts)) return;
  // The file's times are UTC; the program keeps local times.
  const TDateTime local = LocalDateTimeFromUtcParts(parts);
  if (local != 0) target = local;
}

void ReadProperty(TDocxReadContext& context, const TXML* node, TPropElement element) {
  TDoc& doc = context.Doc;
  TDocProps& props = doc.properties;
  TAutoDocProps& autoProps = props.autoProps;
  TDocFileSettings& settings = doc.fileSettings;
  switch (element) {
    case TPropElement::Title: props.title = node->text; break;
    case TPropElement::Subject: props.subject = node->text; break;
    case TPropElement::Creator: props.author = node->text; break;
    case TPropElement::Manager: props.manager = node->text; break;
    case TPropElement::Company: props.company = node->text; break;
    case TPropElement::Category: props.category = node->text; break;
    case TPropElement::Keywords: props.keywords = node->text; break;
    case TPropElement::Description: props.comments = node->text; break;
    case TPropElement::LastModifiedBy:
      autoProps.lastSavedBy = node->text;
      autoProps.lastSavedBySet = 1;
      break;
    // The creation time is kept in Unix seconds, unlike the other two times, so it is read into a
    // local first. The local starts at 0, and a date that cannot be read leaves the document's
    // creation time alone.
    case TPropElement::Created: {
      TDateTime created = 0;
      ReadTime(node, created);
      if (created != 0) doc.creationTime = UnixSecondsFromLocalDateTime(created);
      break;
    }
    case TPropElement::Modified: ReadTime(node, autoProps.revisionTime); break;
    case TPropElement::LastPrinted: ReadTime(node, autoProps.printTime); break;
    case TPropElement::Characters: autoProps.charCount = node->TextAsInt(0); break;
    case TPropElement::CharactersWithSpaces: autoProps.charCountWithSpaces = node->TextAsInt(0); break;
    case TPropElement::Words: autoProps.wordCount = node->TextAsInt(0); break;
    case TPropElement::Pages: autoProps.pageCount = node->TextAsInt(0); break;
    case TPropElement::Revision: autoProps.revisionNumber = node->TextAsInt(1); break;
    // The model keeps no version text of its own.
    case TPropElement::Version: break;
    case TPropElement::CaretPar: context.Load.CaretPar = node->TextAsInt(0); break;
    case TPropElement::CaretChar: context.Load.CaretChar = node->TextAsInt(0); break;
    case TPropElement::TableSelection: settings.tableSelectionKind = static_cast<uint8_t>(node->TextAsInt(-1)); break;
    // A target amount of 0 means that no target is set. The base and the unit arrive in elements
    // of their own and are stored regardless of this flag, so the order of the three elements does
    // not matter.
    case TPropElement::WritingTarget:
      settings.writingTarget.amount = node->TextAsInt(0);
      settings.writingTarget.set = settings.writingTarget.amount != 0;
      break;
    case TPropElement::WritingTargetBase: settings.writingTarget.relativeTo = node->TextAsInt(0); break;
    case TPropElement::WritingTargetUnit: settings.writingTarget.kind = static_cast<uint8_t>(node->TextAsInt(0)); break;
  }
}

void ReadPropertiesPart(TDocxReadContext& context, const TXML* root) {
  // From the last child to the first, so that of two equal elements the first wins.
  const std::vector<TXML*>& children = root->Children();
  // Later calls overwrite earlier ones, and walking backwards makes the first element the last to
  // be written. With two titles "A" and "B" in the file, "B" is stored first and then replaced by
  // "A". For the times this holds only if the first one can be read; otherwise the later element's
  // time remains.
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (const std::optional<TPropElement> element = PropElement((*child)->tag)) ReadProperty(context, *child, *element);
}

}  // namespace

// Only the options named by a child element change, so the caller must pass options that already
// hold the values to fall back on. A start number without a usable "w:val" becomes 1.
void ReadDocxNoteOptions(const TXML* node, TNoteOptions& options) {
  for (const TXML* child : node->Children()) {
    switch (DocxElement(child->tag)) {
      case dePos: options.placement = NotePlacement(WVal(child)); break;
      case deNumFmt: options.numberFormat = NoteNumberFormat(WVal(child)); break;
      case deNumStart: options.startNumber = DocxIntAttribute(child, "w:val", 1); break;
      case deNumRestart: options.restart = NoteRestart(WVal(child)); break;
      default: break;
    }
  }
}

void ReadDocxSettings(TDocxReadContext& context) {
  TDoc& doc = context.Doc;
  // Some settings belong to a section in the model, and the first section receives them. A
  // document without sections still gets the note options in the context, but its header and
  // margin switches are dropped.
  TSection* first = doc.Sections().empty() ? nullptr : doc.Sections().front();
  if (first != nullptr) {
    // The section's options are the starting point, so that a settings part which names only the
    // number format keeps the section's placement, start number and restart.
    context.FootnoteOptions = first->footnotes;
    context.EndnoteOptions = first->endnotes;
  }
  THyphenationSettings& hyphenation = doc.layoutState.hyphenation;
  const TDocxPart settings = OpenPartByType(context, "wordprocessingml.settings+xml", TDocxSpace::Trim);
  for (const TXML* child : settings.root->Children()) {
    switch (DocxElement(child->tag)) {
      case deAutoHyphenation: hyphenation.automatic = DocxOnOff(child); break;
      case deDefaultTabStop:
        doc.defaultTabWidth = std::clamp(DocxIntAttribute(child, "w:val", kDefaultTabWidth), kMinDefaultTab, kMaxDefaultTab);
        break;
      // The file says "do not hyphenate capitals" and the model says "hyphenate capitals", hence
      // the negation: an element that is on stores false.
      case deDoNotHyphenateCaps: hyphenation.capitals = !DocxOnOff(child); break;
      case deHyphenationZone: hyphenation.zone = DocxIntAttribute(child, "w:val", kDefaultHyphenationZone); break;
      case deEvenAndOddHeaders:
        if (first != nullptr) first->pageSettings.facingPages = DocxOnOff(child) ? 1 : 0;
        break;
      case deMirrorMargins:
        if (first != nullptr) first->pageSettings.mirrorMargins = DocxOnOff(child) ? 1 : 0;
        break;
      case deFootnotePr: ReadDocxNoteOptions(child, context.FootnoteOptions); break;
      case deEndnotePr: ReadDocxNoteOptions(child, context.EndnoteOptions); break;
      case deZoom: {
        const TDocxValue kind = WVal(child);
        // Any zoom kind other than the three named ones gives mode 0. The percentage is stored
        // beside the mode in every case, with 100 when the file gives none.
        doc.fileSettings.zoomMode = kind == dvBestFit ? 1 : kind == dvTextFit ? 2 : kind == dvFullPage ? 3 : 0;
        doc.fileSettings.zoom = DocxIntAttribute(child, "w:percent", 100);
        break;
      }
      default: break;
    }
  }
  if (first != nullptr) {
    first->footnotes = context.FootnoteOptions;
    first->endnotes = context.EndnoteOptions;
  }
  ReadThemeFonts(context);
}

void ReadDocxProperties(TDocxReadContext& context) {
  ReadPropertiesPart(context, OpenPartByType(context, "core-properties+xml", TDocxSpace::Trim, true).root);
  ReadPropertiesPart(context, OpenPartByType(context, "extended-properties+xml", TDocxSpace::Trim).root);
}

// Separators are dropped first, so only the digits and the "T" count: "2024-03-05T14:07:09.5Z"
// becomes "20240305T140709.5", which splits into an 8-digit date and, with the fraction cut off, a
// 6-digit time. The parts stay untouched unless the whole text is accepted.
bool ParseDocxDateTime(std::u16string_view text, TDateParts& parts) {
  std::u16string compact;
  for (const char16_t unit : text)
    if (unit != u':' && unit != u'-') compact.push_back(unit);
  if (!compact.empty() && compact.back() == u'Z') compact.pop_back();
  const size_t t = compact.find(u'T');
  if (t == std::u16string::npos) return false;
  const std::u16string_view date = std::u16string_view(compact).substr(0, t);
  std::u16string_view time = std::u16string_view(compact).substr(t + 1);
  if (const size_t dot = time.find(u'.'); dot != std::u16string_view::npos) time = time.substr(0, dot);
  // The exact lengths also reject a time with a zone offset: "14:07:09+01:00" leaves
  // "140709+0100", 11 characters instead of 6. They also guarantee that the digit reads below stay
  // inside the text.
  if (date.size() != 8 || time.size() != 6) return false;
  // Gives -1 as soon as a character is not a digit. A real number here is never negative, so the
  // caller can find a bad field by its sign.
  auto digits = [](std::u16string_view part, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (part[i] < u'0' || part[i] > u'9') return -1;
      value = value * 10 + (part[i] - u'0');
    }
    return value;
  };
  const int values[] = {digits(date, 0, 4), digits(date, 4, 2), digits(date, 6, 2),
                        digits(time, 0, 2), digits(time, 2, 2), digits(time, 4, 2)};
  for (const int value : values)
    if (value < 0) return false;
  parts = TDateParts{values[0], values[1], values[2], values[3], values[4], values[5], 0};
  return true;
}
