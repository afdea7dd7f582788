/*
 * Finds parts inside a DOCX package and parses them when asked. A part is reached by content type,
 * by relationship id or by entry name, and all three ways end in OpenPartByEntry, which parses the
 * part together with its relationships. Names taken from the content types or from relationships
 * go through ResolvePackageTarget before they are used as entry names. FindRelationship searches
 * only the relationships of context.CurrentPart, so the caller has to set that part before using
 * an id. Failures come back as an empty part or an absent value.
 */
#include "formats/docx/DocxPackage.h"

#include <vector>

#include "base/Xml.h"
#include "base/Zip.h"
#include "formats/FormatDetection.h"

namespace {

constexpr std::string_view kOfficeTypePrefix = "application/vnd.openxmlformats-officedocument.";
constexpr std::string_view kPackageTypePrefix = "application/vnd.openxmlformats-package.";

bool IsSeparator(char16_t unit) { return unit == u'/' || unit == u'\\'; }

// "http:", "file:", "C:": a colon before the first separator.
bool HasSchemeOrDrive(std::u16string_view target) {
  for (const char16_t unit : target) {
    if (IsSeparator(unit)) return false;
    if (unit == u':') return true;
  }
  return false;
}

std::u16string FolderOf(std::u16string_view entry) {
  const size_t slash = entry.rfind(u'/');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(entry.substr(0, slash));
}

// For "word/document.xml" this gives "word/_rels/document.xml.rels"; for a name without a folder,
// "_rels/" simply goes in front.
std::u16string RelationshipsEntryOf(std::u16string_view entry) {
  const size_t slash = entry.rfind(u'/');
  const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  return std::u16string(entry.substr(0, nameStart)) + u"_rels/" + std::u16string(entry.substr(nameStart)) + u".rels";
}

TXML* ParseEntry(TDocxReadContext& context, std::u16string_view entry, TDocxSpace space,
                 const TXmlChildStream* stream = nullptr) {
  // Without a package or a name the result is the shared empty node, not null, so callers compare
  // against it and can still search it.
  if (context.Load.Package == nullptr || entry.empty()) return XmlEmptyNode();
  context.Scope.trimText = space == TDocxSpace::Trim;
  return ParsePackagePart(context.Load, entry, context.Trees, stream);
}

}  // namespace

// Works on a stack of segments that starts with the part's folder. From "word/document.xml",
// "media/a.png" gives "word/media/a.png", "../media/a.png" gives "media/a.png", and "/docs/b.xml"
// gives "docs/b.xml" because a leading separator leaves the stack empty at the start.
// "../../a.png" gives none: the second ".." finds nothing to take off.
std::optional<std::u16string> ResolvePackageTarget(std::u16string_view partEntry, std::u16string_view target) {
  if (target.empty() || HasSchemeOrDrive(target)) return std::nullopt;
  std::vector<std::u16string> segments;
  if (!IsSeparator(target.front())) {
    const std::u16string folder = FolderOf(partEntry);
    size_t start = 0;
    while (start < folder.size()) {
      size_t end = folder.find(u'/', start);
      if (end == std::u16string::npos) end = folder.size();
      if (end > start) segments.emplace_back(folder.substr(start, end - start));
      start = end + 1;
    }
  }
  size_t start = 0;
  while (start <= target.size()) {
    size_t end = start;
    while (end < target.size() && !IsSeparator(target[end])) ++end;
    const std::u16string_view segment = target.substr(start, end - start);
    if (segment == u"..") {
      // Above the package root is outside it.
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != u".") {
      // Empty segments, from doubled or trailing separators, and "." add nothing to the stack.
      segments.emplace_back(segment);
    }
    start = end + 1;
  }
  // A target such as "/" or "." seen from the root names the root itself, which is no entry.
  if (segments.empty()) return std::nullopt;
  std::u16string entry;
  for (const std::u16string& segment : segments) {
    if (!entry.empty()) entry += u'/';
    entry += segment;
  }
  return entry;
}

std::optional<std::filesystem::path> ExtractPackageEntry(TDocxReadContext& context, std::u16string_view entry) {
  TUnpackedZip* package = context.Load.Package.get();
  if (package == nullptr || entry.empty()) return std::nullopt;
  // Folder and entry are joined without a separator, so PackageFolder has to end in one. The same
  // string is looked up in the zip and returned as the path.
  const std::u16string listed = context.Load.PackageFolder.u16string() + std::u16string(entry);
  const TZipExtractResult result = package->ExtractEntry(listed);
  // A listed entry whose data is damaged is a part of the document lost.
  if (result == TZipExtractResult::Failed) context.Load.ReadPartially = true;
  if (result != TZipExtractResult::Extracted) return std::nullopt;
  return std::filesystem::path(listed);
}

TDocxPart OpenPartByEntry(TDocxReadContext& context, std::u16string_view entry, TDocxSpace space,
                          const TDocxPartStream* stream) {
  TDocxPart part;
  bool related = false;
  // Loads the relationships at most once: early, when the first streamed child needs them, or
  // after the part is parsed. The lambda fills the same part object that take receives.
  const auto relate = [&] {
    part.entry = entry;
    part.relationships = ParseEntry(context, RelationshipsEntryOf(entry), TDocxSpace::Trim);
    related = true;
  };
  TXmlChildStream children;
  if (stream) {
    children.streamsChildren = stream->streamsChildren;
    children.take = [&](const TXML& child, double shareRead) {
      // The children's references resolve through the relationships.
      if (!related) relate();
      stream->take(part, child, shareRead);
    };
  }
  TXML* root = ParseEntry(context, entry, space, stream ? &children : nullptr);
  // When the part cannot be parsed, the result is empty even if relationships were already read
  // for it.
  if (root == XmlEmptyNode()) return TDocxPart();
  part.root = root;
  if (!related) relate();
  return part;
}

TDocxPart OpenPartByType(TDocxReadContext& context, std::string_view suffix, TDocxSpace space, bool packagePrefix,
                         const TDocxPartStream* stream) {
  std::string type(packagePrefix ? kPackageTypePrefix : kOfficeTypePrefix);
  type += suffix;
  for (const TXML* child : context.ContentTypes->Children()) {
    // The first matching "Override" decides. One without a part name is skipped, but one whose
    // name does not resolve ends the search with an empty part.
    if (child->tag != "Override" || DocxAttribute(child, "ContentType") != type) continue;
    std::u16string partName;
    if (!child->GetAttributeW("PartName", partName)) continue;
    // Part names are absolute within the package.
    const std::optional<std::u16string> entry = ResolvePackageTarget(u"", partName);
    if (!entry) return TDocxPart();
    return OpenPartByEntry(context, *entry, space, stream);
  }
  return TDocxPart();
}

TDocxRelationship FindRelationship(const TDocxReadContext& context, std::u16string_view id) {
  TDocxRelationship relationship;
  if (id.empty()) return relationship;
  const TXML* node = context.CurrentPart.relationships->FindChildByAttribute("Relationship", "Id", id);
  if (node == XmlEmptyNode()) return relationship;
  // Set as soon as the id exists, so a caller can tell an unknown id from a relationship whose
  // target is missing or unusable.
  relationship.found = true;
  if (!node->GetAttributeW("Target", relationship.target)) return relationship;
  // A scheme or drive makes the target external even when TargetMode does not say so; entry then
  // stays empty, and OpenPartById opens nothing.
  relationship.external = DocxAttribute(node, "TargetMode") == "External" || HasSchemeOrDrive(relationship.target);
  if (relationship.external) return relationship;
  if (const std::optional<std::u16string> entry = ResolvePackageTarget(context.CurrentPart.entry, relationship.target))
    relationship.entry = *entry;
  return relationship;
}

TDocxPart OpenPartById(TDocxReadContext& context, std::u16string_view id, TDocxSpace space) {
  const TDocxRelationship relationship = FindRelationship(context, id);
  if (relationship.entry.empty()) return TDocxPart();
  return OpenPartByEntry(context, relationship.entry, space);
}
