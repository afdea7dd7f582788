/*
 * Joins fixed beginnings with a caller's suffix to form the names used in DOCX parts, and looks
 * namespaces up by prefix. Table entries under the schemas base are stored without it and
 * completed on lookup by OpenXmlSchemaUri, which RelationshipUri uses too. Arguments are joined as
 * they come, without a check.
 */
#include "base/DocxNames.h"

#include <array>
#include <utility>

namespace {

// No slash at the end, as the shortened table entries bring their own.
constexpr std::string_view kSchemasBase = "http://schemas.openxmlformats.org";

// The names the published standards give the prefixes; a leading "/" stands for the schemas base.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kNamespaces = {{
    {"cp", "/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcmitype", "http://purl.org/dc/dcmitype/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"m", "/officeDocument/2006/math"},
    {"mc", "/markup-compatibility/2006"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"r", "/officeDocument/2006/relationships"},
    {"sl", "/schemaLibrary/2006/main"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"ve", "/markup-compatibility/2006"},
    {"vt", "/officeDocument/2006/docPropsVTypes"},
    {"w", "/wordprocessingml/2006/main"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"wp", "/drawingml/2006/wordprocessingDrawing"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
}};

}  // namespace

std::string OpenXmlSchemaUri(std::string_view suffix) {
  std::string uri(kSchemasBase);
  uri += suffix;
  return uri;
}

// "styles" gives a type ending in "wordprocessingml.styles+xml"; the caller passes neither the dot
// before it nor the "+xml".
std::string OpenXmlContentType(std::string_view partName) {
  std::string type = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  type += partName;
  type += "+xml";
  return type;
}

// No separator is added, so the suffix needs its leading slash.
std::string RelationshipUri(std::string_view suffix) {
  return OpenXmlSchemaUri("/officeDocument/2006/relationships") + std::string(suffix);
}

std::string OpenXmlNamespace(std::string_view prefix) {
  // The match is exact, case included. "mc" and "ve" share one name, so a name does not lead back
  // to a single prefix.
  for (const auto& [name, uri] : kNamespaces)
    if (name == prefix) return uri.starts_with('/') ? OpenXmlSchemaUri(uri) : std::string(uri);
  return {};
}
