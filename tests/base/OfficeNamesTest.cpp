/*
 * Checks the text forms written into HTML and Open XML output: colour names or hex codes, schema
 * and relationship addresses, and content types. Each function is called directly with literals,
 * and the whole string is compared.
 */
#include <gtest/gtest.h>

#include "base/DocxNames.h"
#include "base/HtmlNames.h"

TEST(OfficeNames, HtmlColoursByNameOrHex) {
  // Colours hold red in the low byte and blue in the third, the reverse of HTML order: 0xA0B0C0 is
  // written as #c0b0a0. A colour without a name expects hex.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x0000FF, "red"},     {0x0000FE, "#fe0000"}, {0xFF0000, "blue"},    {0x000000, "black"},
      {0xFFFFFF, "white"},   {0x00FFFF, "yellow"},  {0x808000, "teal"},    {0xA0B0C0, "#c0b0a0"},
      {0x01000000, "#000000"},  // the high byte only spoils the name
  };
  for (const auto& [color, name] : cases) EXPECT_EQ(HtmlColorName(color), name) << std::hex << color;
  EXPECT_EQ(ColorToHtmlHex(0x0000FF), "#ff0000");
}

TEST(OfficeNames, OpenXmlNamespacesAndContentTypes) {
  EXPECT_EQ(OpenXmlSchemaUri("/wordprocessingml/2006/main"), "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
  EXPECT_EQ(OpenXmlContentType("styles"), "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
  EXPECT_EQ(OpenXmlContentType("document.main"),
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
  EXPECT_EQ(RelationshipUri("/styles"), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
}
