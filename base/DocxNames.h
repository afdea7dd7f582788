#pragma once
// The fixed namespace, content-type and relationship strings of Office Open XML (ECMA-376).

#include <string>
#include <string_view>

// The schemas base ("http://schemas.openxmlformats.org") followed by the suffix.
std::string OpenXmlSchemaUri(std::string_view suffix);
// "application/vnd.openxmlformats-officedocument.wordprocessingml.<part>+xml".
std::string OpenXmlContentType(std::string_view partName);
// The relationships namespace followed by the suffix (for example "/styles").
std::string RelationshipUri(std::string_view suffix);
// The namespace name a DOCX part declares for the prefix ("w", "r", "dc", ...); empty for an
// unknown prefix.
std::string OpenXmlNamespace(std::string_view prefix);
