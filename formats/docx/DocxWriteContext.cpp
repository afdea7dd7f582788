/*
 * Keeps the state of one DOCX package while it is written: the XML parts, their content types and
 * relationships, the media files and the temporary files. AddPart creates and registers a part,
 * and AddRelationship relies on that registration to place the part's relationships beside it.
 * AddMedia builds on both relationships and default extensions, and stores equal pictures once.
 * The context owns the part trees and its temporary folder, and both go away with it, so the
 * package has to be finished before then. Small helpers for adding property elements follow at the
 * end.
 */
#include "formats/docx/DocxWriteContext.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/Colors.h"
#include "base/DocxNames.h"
#include "base/FileMessage.h"
#include "base/FormatRecords.h"
#include "base/TempFiles.h"
#include "base/Xml.h"
#include "formats/WriterFrame.h"
#include "platform/PrivateFiles.h"
#include "platform/Utf.h"

namespace {

// AddDefaultExtension and AddMedia index this table by the number of a TDocxExtension, so the
// order must match that enumeration.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kExtensions = {{
    {"emf", "image/x-emf"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
    {"svg", "image/svg+xml"},
    {"wmf", "image/x-wmf"},
    {"xml", "application/xml"},
}};

// The namespace prefixes each kind of root declares, in order.
std::vector<std::string_view> RootNamespaces(std::string_view tag) {
  if (tag == "w:document" || tag == "w:hdr" || tag == "w:ftr" || tag == "w:footnotes" || tag == "w:endnotes")
    return {"mc", "o", "r", "m", "v", "wp14", "wp", "w10", "w", "wne", "w15"};
  if (tag == "w:settings") return {"o", "r", "m", "v", "w10", "w", "sl"};
  if (tag == "w:numbering") return {"ve", "o", "r", "m", "v", "wp", "w10", "w", "wne"};
  if (tag == "w:styles") return {"r", "w"};
  if (tag == "cp:coreProperties") return {"cp", "dc", "dcterms", "dcmitype", "xsi"};
  return {};
}

// A root with an unlisted tag gets no declarations. Package-level roots use a default namespace,
// the others prefixed ones.
void DeclareNamespaces(TXML* root) {
  const std::string_view tag = root->tag;
  if (tag == "Types") {
    root->AddUriAttribute("xmlns", "/package/2006/content-types");
    return;
  }
  if (tag == "Relationships") {
    root->AddUriAttribute("xmlns", "/package/2006/relationships");
    return;
  }
  if (tag == "Properties") {
    root->AddUriAttributes({{"xmlns", "/officeDocument/2006/extended-properties"},
                            {"xmlns:vt", "/officeDocument/2006/docPropsVTypes"}});
    return;
  }
  const std::vector<std::string_view> prefixes = RootNamespaces(tag);
  for (const std::string_view prefix : prefixes) root->AddAttribute("xmlns:" + std::string(prefix), OpenXmlNamespace(prefix));
  // The attribute needs both the "mc" and "w15" prefixes declared; the list that starts with "mc"
  // has both.
  if (!prefixes.empty() && prefixes.front() == "mc") root->AddAttribute("mc:Ignorable", "w15");
}

// Compares block by block. The last, short read ends the loop only after its bytes were compared,
// and two empty files count as equal. A file that can't be opened counts as different.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  if (!first || !second) return false;
  std::array<char, 16384> left{};
  std::array<char, 16384> right{};
  while (first && second) {
    first.read(left.data(), left.size());
    second.read(right.data(), right.size());
    if (first.gcount() != second.gcount()) return false;
    if (!std::equal(left.begin(), left.begin() + first.gcount(), right.begin())) return false;
  }
  return true;
}

}  // namespace

TDocxWriteContext::TDocxWriteContext(TDocWriteContext& write, const std::filesystem::path& folder)
    : Write(write), Doc(write.doc), Folder(folder) {}

// Pointers returned by AddPart and paths from NewTemporaryFile are invalid after this.
TDocxWriteContext::~TDocxWriteContext() {
  for (TXML* part : m_parts) FreeXmlTree(part);
  if (!m_temporaryFolder.empty()) platform::RemoveTreeNoFollow(m_temporaryFolder);
}

// A content type adds an entry below ContentTypes, which therefore has to be set before the first
// such call. With an empty one the part gets no override, as for relationship parts.
TXML* TDocxWriteContext::AddPart(std::string_view tag, std::u16string_view path, std::string_view contentType,
                                 bool documentText) {
  TXML* root = NewXmlNode();
  root->tag = tag;
  root->fileName = Folder / std::filesystem::path(path);
  root->preserve = documentText;
  DeclareNamespaces(root);
  m_parts.push_back(root);
  // Kept relative to the package folder, because AddRelationship derives the name of the
  // relationships part from it.
  m_partPaths.emplace(root, std::filesystem::path(path));
  if (!contentType.empty()) AddContentTypeOverride("/" + platform::Utf16ToUtf8(path), contentType);
  return root;
}

void TDocxWriteContext::AddContentTypeOverride(std::string_view partName, std::string_view contentType) {
  TXML* node = ContentTypes->AddChild("Override");
  node->AddAttribute("PartName", partName);
  node->AddAttribute("ContentType", contentType);
}

void TDocxWriteContext::AddDefaultExtension(TDocxExtension row) {
  // One bit for each extension, held in 8 bits: the seven rows fit, but the bit of a ninth would
  // be cut to 0 and its entry repeated on each call.
  const auto bit = static_cast<uint8_t>(1U << static_cast<unsigned>(row));
  if ((m_extensionsWritten & bit) != 0) return;
  m_extensionsWritten |= bit;
  const auto& [extension, type] = kExtensions[static_cast<size_t>(row)];
  TXML* node = ContentTypes->AddChild("Default");
  node->AddAttribute("Extension", extension);
  node->AddAttribute("ContentType", type);
}

TXML* TDocxWriteContext::RelationshipsOf(const TXML* part) const {
  const auto it = m_relationships.find(part);
  return it == m_relationships.end() ? nullptr : it->second;
}

// An internal target already related to the part gets its existing id back, with the type not
// compared; an external one gets a new entry each time.
std::string TDocxWriteContext::AddRelationship(TXML* part, std::string_view type, std::u16string_view target,
                                               bool external) {
  TXML* relationships = RelationshipsOf(part);
  if (relationships == nullptr) {
    // Throws std::out_of_range for a part that AddPart didn't register.
    const std::filesystem::path& partPath = m_partPaths.at(part);
    // For a part "word/document.xml" this gives "word/_rels/document.xml.rels".
    const std::filesystem::path relative = partPath.parent_path() / "_rels" / (partPath.filename().string() + ".rels");
    relationships = AddPart("Relationships", relative.u16string(), {}, false);
    m_relationships.emplace(part, relationships);
  }
  if (!external) {
    const std::vector<TXML*>& existing = relationships->Children();
    // Searches from the newest entry back. An entry with a target mode is external and is not
    // reused, even if its target text is the same.
    for (auto it = existing.rbegin(); it != existing.rend(); ++it) {
      std::u16string existingTarget;
      std::u16string mode;
      std::string id;
      if ((*it)->GetAttributeW("Target", existingTarget) && existingTarget == target &&
          !(*it)->GetAttributeW("TargetMode", mode) && (*it)->GetAttribute("Id", id))
        return id;
    }
  }
  // The counter is shared by the parts, so an id is not repeated in another part's relationships.
  const std::string id = "rId" + std::to_string(m_relationshipCounter++);
  TXML* node = relationships->AddChild("Relationship");
  node->AddAttribute("Id", id);
  node->AddAttribute("Type", type);
  node->AddAttributeW("Target", target);
  if (external) node->AddAttribute("TargetMode", "External");
  return id;
}

// The source has to stay in place until the zip is written, since only its path is recorded. A
// source made by NewTemporaryFile also needs this context alive until then.
std::string TDocxWriteContext::AddMedia(TXML* part, const std::filesystem::path& source, TDocxExtension extension) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(source, error);
  if (error) throw EFileMessage(kMsgErrorReadingFile, source);
  // The size is compared first, so files are opened only when it agrees. A reused picture keeps
  // the target and extension of its first use; as that target is relative, parts sharing it must
  // lie in the same folder.
  for (const TMediaFile& media : m_media)
    if (media.size == size && SameBytes(media.source, source))
      return AddRelationship(part, RelationshipUri("/image"), media.target, false);
  const std::string_view name = kExtensions[static_cast<size_t>(extension)].first;
  const std::u16string target = u"media/image" + platform::Utf8ToUtf16(std::to_string(++m_pictureCounter)) + u"." +
                                platform::Utf8ToUtf16(name);
  // The package holds an empty file in the media file's place; the zip takes the source's bytes.
  const std::filesystem::path placeholder = part->fileName.parent_path() / std::filesystem::path(target);
  std::filesystem::create_directories(placeholder.parent_path());
  // Creation fails if the name is already taken, so an existing file is not silently replaced.
  if (!platform::CreateExclusiveFile(placeholder)) throw EFileMessage(kMsgErrorWritingFile, placeholder);
  Scope.zip.fileSubstitutes[placeholder] = source;
  m_media.push_back({target, source, size});
  AddDefaultExtension(extension);
  return AddRelationship(part, RelationshipUri("/image"), target, false);
}

// The folder is made on first use, and an empty path after that means it could not be created. The
// counter keeps names apart even for equal extensions: file1.png, then file2.png.
std::filesystem::path TDocxWriteContext::NewTemporaryFile(std::string_view extension) {
  if (m_temporaryFolder.empty()) m_temporaryFolder = CreateTempSubfolder();
  if (m_temporaryFolder.empty()) throw EFileMessage(kMsgErrorWritingFile, GetTempFolder());
  const std::filesystem::path path =
      m_temporaryFolder / ("file" + std::to_string(++m_temporaryCounter) + "." + std::string(extension));
  if (!platform::CreateExclusiveFile(path)) throw EFileMessage(kMsgErrorWritingFile, path);
  return path;
}

// Negative or too large indexes give an empty id. The static string lets that case return a
// reference too.
const std::string& TDocxWriteContext::StyleId(int32_t index) const {
  static const std::string kNone;
  return index >= 0 && static_cast<size_t>(index) < styleIds.size() ? styleIds[static_cast<size_t>(index)] : kNone;
}

// Six lower-case digits in the order red, green, blue: 255, 128, 0 becomes "ff8000". The buffer
// also has room for the closing zero.
std::string DocxColorText(uint32_t color) {
  if (color == kColorAuto) return "auto";
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%.2x%.2x%.2x", RedOf(color), GreenOf(color), BlueOf(color));
  return text.data();
}

// On is the bare element, whose missing value means true; off needs an explicit "0", which can
// also switch off an inherited property.
TXML* AddDocxOnOff(TXML* parent, std::string_view name, bool on) {
  TXML* node = parent->AddWChild(name);
  if (!on) node->AddWVal("0");
  return node;
}

TXML* AddDocxValue(TXML* parent, std::string_view name, int64_t value) {
  TXML* node = parent->AddWChild(name);
  node->AddAttributeInt("w:val", value);
  return node;
}

TXML* AddDocxValue(TXML* parent, std::string_view name, std::string_view value) {
  TXML* node = parent->AddWChild(name);
  node->AddWVal(value);
  return node;
}

// Takes the name with its prefix, such as "qel:tcRelativeWidth", and keeps the value as the
// element's text instead of a "w:val" attribute.
void AddOwnExtension(TXML* parent, std::string_view name, std::string_view value) {
  TXML* node = parent->AddChild(name);
  node->text = platform::Utf8ToUtf16(value);
  node->key = 1;
}
