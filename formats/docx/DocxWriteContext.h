#pragma once
// What the DOCX writer's units share for one save: the part roots with their namespaces, the
// content types, one relationship-id counter for the whole package, the media files and their
// sources, the counters of headers, footers, notes and drawing objects, the style ids and the
// small XML builders every part uses. One object lives for one call of WriteDocxFile; it frees
// every tree it made.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/XmlScope.h"

class TDoc;
class TDocWriteContext;
class TXML;

// The rows of the package's "Default" content types, each written once when first needed.
enum class TDocxExtension : uint8_t { Emf = 0, Jpeg = 1, Png = 2, Rels = 3, Svg = 4, Wmf = 5, Xml = 6 };

// A drop cap the next paragraph's properties write as "w:framePr".
enum class TDocxDropCapKind : uint8_t { None = 0, Drop = 1, Margin = 2 };
struct TDocxPendingDropCap {
  TDocxDropCapKind kind = TDocxDropCapKind::None;
  int32_t lines = 0;
  int32_t distance = 0;  // from the text, twips
};

class TDocxWriteContext {
 public:
  // The package is built in the folder, which the caller made and removes.
  TDocxWriteContext(TDocWriteContext& write, const std::filesystem::path& folder);
  ~TDocxWriteContext();
  TDocxWriteContext(const TDocxWriteContext&) = delete;
  TDocxWriteContext& operator=(const TDocxWriteContext&) = delete;

  TDocWriteContext& Write;
  TDoc& Doc;
  const std::filesystem::path Folder;
  TXmlScope Scope;  // holds the attributes of every tree of the call

  TXML* ContentTypes = nullptr;
  TXML* MainPart = nullptr;   // "w:document"
  TXML* Body = nullptr;       // its "w:body"
  TXML* FootnotesPart = nullptr;  // made on first use by the body writer
  TXML* EndnotesPart = nullptr;

  // ---- Parts.
  // A new part root of that tag at the path relative to the package folder ("word/header1.xml",
  // "/" separators) with the namespaces its tag takes; an "Override" of the content type when
  // it is not empty. Parts holding document text preserve blanks at the ends of their texts.
  TXML* AddPart(std::string_view tag, std::u16string_view path, std::string_view contentType, bool documentText);
  void AddContentTypeOverride(std::string_view partName, std::string_view contentType);
  void AddDefaultExtension(TDocxExtension row);
  // The id of a relationship of the part ("rId" and the package-wide counter). An internal
  // target already related from that part is reused; an external one is always new.
  std::string AddRelationship(TXML* part, std::string_view type, std::u16string_view target, bool external);
  const std::vector<TXML*>& Parts() const { return m_parts; }
  // The relationships root of a part; none while it has no relationship.
  TXML* RelationshipsOf(const TXML* part) const;

  // ---- Media. The picture file is stored once per package whatever the number of its uses
  // (same size and same bytes share one media file); the relationship id of the part to it.
  // The file's extension gives the content type row ("png", "jpeg", "svg").
  std::string AddMedia(TXML* part, const std::filesystem::path& source, TDocxExtension extension);
  // A new empty file for data made during the write (a metafile as PNG); removed at the end.
  std::filesystem::path NewTemporaryFile(std::string_view extension);

  // ---- Counters.
  int32_t headerCounter = 0;     // the last header%d.xml made
  int32_t footerCounter = 0;
  int32_t footnoteId = 1;        // the last note id given; the first note gets 2
  int32_t endnoteId = 1;
  // A new id for "wp:docPr", unique in the package.
  int32_t NextDrawingObjectId() { return ++m_drawingObjectId; }

  // ---- Styles: the id of every style of the document's list (PrepareDocxStyles), and the
  // temporary note reference styles (-1 none).
  std::vector<std::string> styleIds;
  int32_t footnoteReferenceStyle = -1;
  int32_t endnoteReferenceStyle = -1;
  const std::string& StyleId(int32_t index) const;

  // ---- State of the property writers.
  bool inStyleDefinition = false;
  TDocxPendingDropCap dropCap;

 private:
  std::vector<TXML*> m_parts;
  std::map<const TXML*, std::filesystem::path> m_partPaths;  // relative to the package folder
  std::map<const TXML*, TXML*> m_relationships;
  int32_t m_relationshipCounter = 0;
  uint8_t m_extensionsWritten = 0;
  int32_t m_pictureCounter = 0;
  int32_t m_drawingObjectId = 0;
  int32_t m_temporaryCounter = 0;
  std::filesystem::path m_temporaryFolder;  // of NewTemporaryFile, made on first use
  struct TMediaFile {
    std::u16string target;  // "media/image1.png"
    std::filesystem::path source;
    uintmax_t size = 0;
  };
  std::vector<TMediaFile> m_media;
};

// ---- Small builders.

// "auto" for the automatic colour, else six lower-case hexadecimal digits RRGGBB.
std::string DocxColorText(uint32_t color);
// "w:" + name alone for true, with "w:val" "0" for false.
TXML* AddDocxOnOff(TXML* parent, std::string_view name, bool on);
// "w:" + name with "w:val" the value.
TXML* AddDocxValue(TXML* parent, std::string_view name, int64_t value);
TXML* AddDocxValue(TXML* parent, std::string_view name, std::string_view value);
// The program's own value, written as the comment "<!-- name=value -->" that its reader turns
// back into an element.
void AddOwnExtension(TXML* parent, std::string_view name, std::string_view value);
