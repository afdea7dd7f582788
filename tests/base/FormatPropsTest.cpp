/*
 * Pins down the packed paragraph record byte by byte: where attributes lie, how values of one, two
 * and four bytes survive a write and a read, and which bytes a write may change. The last test
 * covers the shared clipboard that holds a copied paragraph format.
 */
#include "base/FormatProps.h"

#include <gtest/gtest.h>

#include "base/Memory.h"

TEST(FormatProps, TablesPackTheRecordWithoutGaps) {
  int offset = 0;
  // Each attribute must begin where the previous one ended, so a changed width shifts all later
  // offsets and the record size.
  for (int n = 0; n < kParPropCount; ++n) {
    EXPECT_EQ(kParPropOffset[n], offset) << "attribute " << n;
    offset += kParPropWidth[n];
  }
  EXPECT_EQ(offset, kParFormatSize);
}

TEST(FormatProps, ReadsSignExtendAndMapMarkersToUnset) {
  struct Case {
    const char* name;
    int n;
    int32_t stored;
    int32_t read;
  };
  // Narrow attributes are truncated on writing and sign-extended on reading: 70000 comes back as
  // 4464. The unset marker must survive at each width.
  const Case cases[] = {
      {"space before automatic", ppSpaceBefore, -20, -20},
      {"hanging indent", ppFirstIndent, -360, -360},
      {"byte 0xFF reads -1", ppAlignment, 0xFF, -1},
      {"word keeps low 16 bits", ppFirstIndent, 70000, 70000 - 65536},
      {"list reference keeps 32 bits", ppList, 0x12345678, 0x12345678},
      {"shading none", ppShading, static_cast<int32_t>(0xFF000000), static_cast<int32_t>(0xFF000000)},
      {"unset byte", ppKeepWithNext, kUnsetProp, kUnsetProp},
      {"unset word", ppStyle, kUnsetProp, kUnsetProp},
      {"unset int", ppList, kUnsetProp, kUnsetProp},
  };
  for (const Case& c : cases) {
    TParFormat format;
    SetParProp(format, c.n, c.stored);
    EXPECT_EQ(GetParProp(format, c.n), c.read) << c.name;
    EXPECT_EQ(IsParPropUnset(format, c.n), c.read == kUnsetProp) << c.name;
  }
}

TEST(FormatProps, WritesTouchOnlyTheAttributesBytes) {
  TParFormat format;
  // A filler that is neither zero nor the unset pattern makes a stray write to a neighbour
  // visible.
  format.bytes.fill(0x11);
  SetParProp(format, ppAlignment, kUnsetProp);
  EXPECT_EQ(format.bytes[10], 0x80);
  EXPECT_EQ(format.bytes[9], 0x11);
  EXPECT_EQ(format.bytes[11], 0x11);

  SetParProp(format, ppTabTable, 0x0203);  // at an odd offset
  // Words are stored low byte first.
  EXPECT_EQ(format.bytes[25], 0x03);
  EXPECT_EQ(format.bytes[26], 0x02);
  EXPECT_EQ(format.bytes[24], 0x11);
  EXPECT_EQ(format.bytes[27], 0x11);

  ClearParProp(format, ppSpaceAfter);
  // An unset word is 0x8000, an unset byte 0x80.
  EXPECT_EQ(format.bytes[18], 0x00);
  EXPECT_EQ(format.bytes[19], 0x80);

  // A fresh record reads as zeros, not as unset, so anything copied besides the tab table would
  // show.
  TParFormat other;
  CopyParProp(other, ppTabTable, format);
  EXPECT_EQ(GetParProp(other, ppTabTable), 0x0203);
  EXPECT_EQ(GetParProp(other, ppOutlineLevel), 0);
  EXPECT_EQ(GetParProp(other, ppList), 0);
}

TEST(FormatProps, ClipboardDropsWhatTiesAFormatToItsPlace) {
  TParFormat format;
  const int32_t values[kParPropCount] = {-100, 720, 360, 1, 50, 3, 1, 1, 1, 1, 1, 120,
                                         -20, 1, 1, 4, 2, 5, 0x01020304, 3, 1, 1, 6, 0x00FF00};
  for (int n = 0; n < kParPropCount; ++n) SetParProp(format, n, values[n]);
  SetParFormatClipboard(format, u"Heading 3");

  // The reference stays valid across copies; the second copy below is checked through it.
  const TParFormatClipboard& clipboard = ParFormatClipboard();
  EXPECT_TRUE(clipboard.valid);
  EXPECT_EQ(clipboard.styleName, u"Heading 3");
  ASSERT_NE(clipboard.rowFormats, nullptr);
  EXPECT_EQ(clipboard.rowFormats->Length(), 0);
  for (int n = 0; n < kParPropCount; ++n) {
    const bool dropped = n == ppStyle || n == ppOutlineLevel || n == ppList || n == ppListLevel ||
                         n == ppInTable || n == ppCollapsed;
    EXPECT_EQ(GetParProp(clipboard.format, n), dropped ? kUnsetProp : values[n]) << "attribute " << n;
  }
  clipboard.rowFormats->AppendByte(1);
  SetParFormatClipboard(format, u"Normal");
  EXPECT_EQ(clipboard.rowFormats->Length(), 0) << "the row buffer is emptied on every copy";
}
