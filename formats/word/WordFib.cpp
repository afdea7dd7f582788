#include "formats/word/WordFib.h"

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

struct TFibOffsets {
  uint32_t word6;
  uint32_t word97;
};

// By TWordTable; 0 where the version has no such table.
constexpr std::array<TFibOffsets, static_cast<size_t>(TWordTable::Count)> kTableOffsets = {{
    {0x0060, 0x00A2},  // Stshf
    {0x0068, 0x00AA},  // PlcffndRef
    {0x0070, 0x00B2},  // PlcffndTxt
    {0x0088, 0x00CA},  // PlcfSed
    {0x00B0, 0x00F2},  // PlcfHdd
    {0x00B8, 0x00FA},  // PlcfBteChpx
    {0x00C0, 0x0102},  // PlcfBtePapx
    {0x00D0, 0x0112},  // SttbfFfn
    {0x00D8, 0x011A},  // PlcfFldMom
    {0x00E0, 0x0122},  // PlcfFldHdr
    {0x00E8, 0x012A},  // PlcfFldFtn
    {0x0100, 0x0142},  // SttbfBkmk
    {0x0108, 0x014A},  // PlcfBkf
    {0x0110, 0x0152},  // PlcfBkl
    {0x0150, 0x0192},  // Dop
    {0x0158, 0x019A},  // SttbfAssoc
    {0x0160, 0x01A2},  // Clx
    {0x01D2, 0x020A},  // PlcfendRef
    {0x01DA, 0x0212},  // PlcfendTxt
    {0x01E2, 0x021A},  // PlcfFldEdn
    {0x0222, 0x025A},  // PlcftxbxTxt
    {0x022A, 0x0262},  // PlcfFldTxbx
    {0x0232, 0x026A},  // PlcfHdrtxbxTxt
    {0x023A, 0x0272},  // PlcfFldHdrTxbx
    {0, 0x01DA},       // PlcSpaMom
    {0, 0x01E2},       // PlcSpaHdr
    {0, 0x022A},       // DggInfo
    {0, 0x02E2},       // PlfLst
    {0, 0x02EA},       // PlfLfo
    {0, 0x034A},       // PlcfBteLvc
    {0, 0x0372},       // SttbListNames
}};

// ccpText, ccpFtn, ccpHdd, ccpAtn, ccpEdn, ccpTxbx, ccpHdrTxbx; the story order skips ccpMcr.
constexpr std::array<uint32_t, kWordStoryCount> kStoryOffsetsWord6 = {0x34, 0x38, 0x3C, 0x44, 0x48, 0x4C, 0x50};
constexpr std::array<uint32_t, kWordStoryCount> kStoryOffsetsWord97 = {0x4C, 0x50, 0x54, 0x5C, 0x60, 0x64, 0x68};

uint32_t U32At(std::span<const uint8_t> bytes, uint32_t offset) {
  return offset + 4 <= bytes.size() ? platform::ReadU32LE(bytes.data() + offset) : 0;
}

}  // namespace

uint32_t Word97TableOffset(TWordTable table) { return kTableOffsets[static_cast<size_t>(table)].word97; }

uint32_t Word97StoryLengthOffset(TWordStory story) { return kStoryOffsetsWord97[static_cast<size_t>(story)]; }

uint32_t TWordFib::StoryStart(TWordStory story) const {
  uint64_t start = 0;
  for (size_t i = 0; i < static_cast<size_t>(story); ++i) start += storyLength[i];
  return static_cast<uint32_t>(std::min<uint64_t>(start, UINT32_MAX));
}

uint32_t TWordFib::PlainTextLength() const {
  const uint64_t length = static_cast<uint64_t>(storyLength[0]) + storyLength[1] + storyLength[2] + storyLength[4];
  return static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
}

TWordFib ParseWordFib(std::span<const uint8_t> header) {
  TWordFib fib;
  if (header.size() < 0x20) return fib;
  fib.version = platform::ReadU16LE(header.data()) == kWordIdentWord97 ? TWordVersion::Word97 : TWordVersion::Word6;
  fib.lid = platform::ReadU16LE(header.data() + 6);
  fib.flags = platform::ReadU16LE(header.data() + 0x0A);
  const bool word97 = fib.IsWord97();
  if (!word97) fib.fcMin = U32At(header, 0x18);
  const auto& storyOffsets = word97 ? kStoryOffsetsWord97 : kStoryOffsetsWord6;
  for (size_t i = 0; i < kWordStoryCount; ++i) {
    // Lengths are signed in the file; a negative one counts as an empty story.
    const auto length = static_cast<int32_t>(U32At(header, storyOffsets[i]));
    fib.storyLength[i] = length > 0 ? static_cast<uint32_t>(length) : 0;
  }
  for (size_t i = 0; i < kTableOffsets.size(); ++i) {
    const uint32_t offset = word97 ? kTableOffsets[i].word97 : kTableOffsets[i].word6;
    if (offset == 0) continue;
    const auto lcb = static_cast<int32_t>(U32At(header, offset + 4));
    if (lcb <= 0) continue;
    fib.tables[i] = {U32At(header, offset), static_cast<uint32_t>(lcb)};
  }
  return fib;
}
