/*
 * Checks lookups that turn names into numbers or enum values and, for shape properties, ids back
 * into names and defaults. The first test takes shape properties; the second takes field keywords
 * and translated format switches. Tables of pairs drive the longer lists. Misses are tested beside
 * hits, and each lookup reports a miss in its own way, such as -1, an empty string or
 * std::nullopt.
 */
#include <gtest/gtest.h>

#include "base/FieldNames.h"
#include "base/ShapePropNames.h"

TEST(NameLookups, ShapePropertiesByNameAndId) {
  EXPECT_EQ(FindShapePropName("POSRELH"), 912);
  EXPECT_EQ(GetShapePropName(912), "posrelh");
  EXPECT_EQ(FindShapePropName("fillcolor"), 385);
  EXPECT_EQ(FindShapePropName("shapeType"), 1);
  EXPECT_EQ(FindShapePropName("alignhr"), 916);
  EXPECT_EQ(FindShapePropName("pWrapPolygonVertices"), 899);
  // A prefix of a known name is a miss: "posrel" must not find "posrelh".
  EXPECT_EQ(FindShapePropName("posrel"), -1);
  EXPECT_EQ(FindShapePropName(""), -1);
  EXPECT_EQ(GetShapePropName(9999), "");

  // Id 1 has a name (shapeType) and 9999 has none, yet both expect kShapePropUnset, so that value
  // alone does not prove an id unknown.
  const std::pair<int, int32_t> defaults[] = {
      {120, 0},      {901, 0},      {903, 0}, {911, 0}, {913, 0}, {916, 0}, {954, 0}, {385, 0x00FFFFFF},
      {900, 114305}, {902, 114305}, {912, 2}, {914, 2}, {944, 1}, {1, kShapePropUnset}, {9999, kShapePropUnset},
  };
  for (const auto& [id, value] : defaults) EXPECT_EQ(ShapePropDefault(id), value) << id;
}

TEST(NameLookups, FieldTypesAndTranslatedSwitches) {
  const std::pair<std::u16string, int> types[] = {
      {u"PAGE", 33},      {u"page", 33},    {u"HYPERLINK", 88}, {u"E", 4},      {u"ex", 4},       {u"XE", 4},
      {u"=", 34},         {u"SHAPE", 95},   {u"BOOKMARK", 2},   {u"TOC", 13},   {u"symbol", 57},  {u"?", -1},
      {u"PAGES", -1},     {u"", -1},
  };
  for (const auto& [name, type] : types) EXPECT_EQ(FindFieldTypeByName(name), type);

  EXPECT_EQ(FindTranslatedFormatSwitch(u"Arábigo"), TFormatSwitch::Arabic);
  // Case picks the result here: capitals give AlphabeticUpper and small letters Alphabetic, so
  // folding the input before the lookup would merge the two.
  EXPECT_EQ(FindTranslatedFormatSwitch(u"ALPHABETISCH"), TFormatSwitch::AlphabeticUpper);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"alphabetisch"), TFormatSwitch::Alphabetic);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"FORMATVERBINDEN"), TFormatSwitch::MergeFormat);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"PrimeraMayús"), TFormatSwitch::FirstCap);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"Initial"), TFormatSwitch::Caps);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"initial"), std::nullopt);
  EXPECT_EQ(FindTranslatedFormatSwitch(u"MERGEFORMAT"), std::nullopt);
}
