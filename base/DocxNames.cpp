#include "base/DocxNames.h"

namespace {

constexpr std::string_view kSchemasBase = "http://schemas.openxmlformats.org";

}  // namespace

std::string OpenXmlSchemaUri(std::string_view suffix) {
  std::string uri(kSchemasBase);
  uri += suffix;
  return uri;
}

std::string OpenXmlContentType(std::string_view partName) {
  std::string type = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  type += partName;
  type += "+xml";
  return type;
}

std::string RelationshipUri(std::string_view suffix) {
  return OpenXmlSchemaUri("/officeDocument/2006/relationships") + std::string(suffix);
}
