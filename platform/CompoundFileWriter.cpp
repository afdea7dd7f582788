/*
 * Collects storages and streams in a flat list and lays them out as a complete compound file in
 * memory. Bytes first gives every part its sector numbers, then fills the sector table, and only
 * then allocates the output and writes header, contents and directory, since each of these refers
 * to positions settled earlier. A node's place in the list is also its directory entry number, so
 * parents, start sectors and tree links all use the same index.
 */
#include "platform/CompoundFileWriter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cassert>
#include <functional>

#include "platform/ByteOrder.h"
#include "platform/CompoundFileFormat.h"

namespace platform {

namespace {

using namespace compound;

constexpr uint32_t kMiniSectorSize = 64;
constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

uint32_t SectorCountFor(uint64_t bytes, uint32_t sectorSize) { return static_cast<uint32_t>(SectorsFor(bytes, sectorSize)); }

// Directory order: shorter names first, then by upper-cased units.
bool NameBefore(const std::u16string& a, const std::u16string& b) {
  // Length outranks spelling, so "B" comes before "aa". Names that differ only in case count as
  // equal, with neither before the other.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    const UChar32 ua = u_toupper(a[i]);
    const UChar32 ub = u_toupper(b[i]);
    if (ua != ub) return ua < ub;
  }
  return false;
}

// Appends a chain of count consecutive sectors from first to a sector table.
void MarkChain(std::vector<uint32_t>& table, uint32_t first, uint32_t count) {
  // Three sectors from 5 give slot 5 the value 6, slot 6 the value 7 and slot 7 the end mark. The
  // table must already be long enough; a count of zero writes nothing.
  for (uint32_t i = 0; i < count; ++i) table[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
}

}  // namespace

TCompoundFileWriter::TCompoundFileWriter(uint32_t sectorSize) : m_sectorSize(sectorSize) {
  assert((sectorSize == 512 || sectorSize == 4096) && "compound files have 512- or 4096-byte sectors");
  // The root must be the first node, because kRoot is 0 and the directory starts with it.
  m_nodes.push_back({u"Root Entry", kTypeRoot, kNoEntry, {}});
}

uint32_t TCompoundFileWriter::AddStorage(uint32_t parent, std::u16string name) {
  assert(name.size() <= 31 && "compound-file names hold at most 31 characters");
  m_nodes.push_back({std::move(name), kTypeStorage, parent, {}});
  return static_cast<uint32_t>(m_nodes.size() - 1);
}

void TCompoundFileWriter::AddStream(uint32_t parent, std::u16string name, std::vector<uint8_t> bytes) {
  assert(name.size() <= 31 && "compound-file names hold at most 31 characters");
  m_nodes.push_back({std::move(name), kTypeStream, parent, std::move(bytes)});
}

std::vector<uint8_t> TCompoundFileWriter::Bytes() const {
  const uint32_t ss = m_sectorSize;
  const uint32_t perTable = ss / 4;
  const size_t nodeCount = m_nodes.size();

  // Small streams go into the mini stream, the others into sectors of their own.
  std::vector<uint32_t> start(nodeCount, kEndOfChain);
  std::vector<uint8_t> miniStream;
  std::vector<uint32_t> miniFat;
  uint32_t sectors = 0;
  for (size_t i = 0; i < nodeCount; ++i) {
    const TNode& node = m_nodes[i];
    // An empty stream takes no sector and keeps the end mark as its start.
    if (node.type != kTypeStream || node.bytes.empty()) continue;
    if (node.bytes.size() < kMiniStreamCutoff) {
      const auto first = static_cast<uint32_t>(miniStream.size() / kMiniSectorSize);
      const uint32_t count = SectorCountFor(node.bytes.size(), kMiniSectorSize);
      start[i] = first;
      miniStream.insert(miniStream.end(), node.bytes.begin(), node.bytes.end());
      // Padding to whole 64-byte sectors makes the next stream start on a boundary: 100 bytes take
      // two small sectors, 128 bytes in all.
      miniStream.resize(static_cast<size_t>(first + count) * kMiniSectorSize, 0);
      miniFat.resize(first + count);
      MarkChain(miniFat, first, count);
    } else {
      start[i] = sectors;
      sectors += SectorCountFor(node.bytes.size(), ss);
    }
  }
  // From here the running count hands out positions in file order, so each start must be taken
  // before its own sectors are added.
  const uint32_t miniStreamStart = miniStream.empty() ? kEndOfChain : sectors;
  const uint32_t miniStreamSectors = SectorCountFor(miniStream.size(), ss);
  sectors += miniStreamSectors;
  const uint32_t miniFatStart = miniFat.empty() ? kEndOfChain : sectors;
  const uint32_t miniFatSectors = SectorCountFor(miniFat.size() * 4, ss);
  sectors += miniFatSectors;
  const uint32_t directoryStart = sectors;
  const uint32_t directorySectors = SectorCountFor(nodeCount * kEntrySize, ss);
  sectors += directorySectors;
  // The sector table covers its own sectors and those of its extension.
  uint32_t fatSectors = 0;
  uint32_t difatSectors = 0;
  // The table also needs slots for its own sectors, so its size is raised until it fits. With
  // 512-byte sectors one table sector has 128 slots: 127 other sectors fit with it, while 128 need
  // a second one.
  while (true) {
    // Each extension sector gives up four bytes to the link to the next, hence the sector size
    // less 4.
    difatSectors = fatSectors > kHeaderDifatCount ? SectorCountFor((fatSectors - kHeaderDifatCount) * 4, ss - 4) : 0;
    if (static_cast<uint64_t>(fatSectors) * perTable >= sectors + fatSectors + difatSectors) break;
    ++fatSectors;
  }
  const uint32_t fatStart = sectors;
  const uint32_t difatStart = fatStart + fatSectors;
  const uint32_t totalSectors = difatStart + difatSectors;

  std::vector<uint32_t> fat(static_cast<size_t>(fatSectors) * perTable, kFreeSector);
  for (size_t i = 0; i < nodeCount; ++i) {
    const TNode& node = m_nodes[i];
    if (node.type == kTypeStream && node.bytes.size() >= kMiniStreamCutoff) {
      MarkChain(fat, start[i], SectorCountFor(node.bytes.size(), ss));
    }
  }
  if (miniStreamSectors > 0) MarkChain(fat, miniStreamStart, miniStreamSectors);
  if (miniFatSectors > 0) MarkChain(fat, miniFatStart, miniFatSectors);
  MarkChain(fat, directoryStart, directorySectors);
  for (uint32_t i = 0; i < fatSectors; ++i) fat[fatStart + i] = kFatSector;
  for (uint32_t i = 0; i < difatSectors; ++i) fat[difatStart + i] = kDifatSector;

  // The additional sector is the header's, which is why sectorAt adds one to every index.
  std::vector<uint8_t> out(static_cast<size_t>(totalSectors + 1) * ss, 0);
  auto sectorAt = [&](uint32_t index) { return out.data() + static_cast<size_t>(index + 1) * ss; };

  // Header.
  uint8_t* header = out.data();
  std::copy(std::begin(kSignature), std::end(kSignature), header);
  WriteU16LE(header + 24, 0x3E);
  WriteU16LE(header + 26, ss == 512 ? 3 : 4);
  WriteU16LE(header + 28, 0xFFFE);
  WriteU16LE(header + 30, ss == 512 ? 9 : 12);
  WriteU16LE(header + 32, 6);
  // This field counts directory sectors only in files with 4096-byte sectors; with 512 it stays
  // zero.
  WriteU32LE(header + 40, ss == 512 ? 0 : directorySectors);
  WriteU32LE(header + 44, fatSectors);
  WriteU32LE(header + 48, directoryStart);
  WriteU32LE(header + 56, kMiniStreamCutoff);
  WriteU32LE(header + 60, miniFatStart);
  WriteU32LE(header + 64, miniFatSectors);
  WriteU32LE(header + 68, difatSectors > 0 ? difatStart : kEndOfChain);
  WriteU32LE(header + 72, difatSectors);
  for (size_t i = 0; i < kHeaderDifatCount; ++i) {
    WriteU32LE(header + 76 + 4 * i, i < fatSectors ? fatStart + static_cast<uint32_t>(i) : kFreeSector);
  }
  // The extension: the rest of the sector table's sectors, each extension sector ending in the
  // next one's number.
  const uint32_t perDifat = perTable - 1;
  for (uint32_t d = 0; d < difatSectors; ++d) {
    uint8_t* sector = sectorAt(difatStart + d);
    for (uint32_t i = 0; i < perDifat; ++i) {
      // Continues where the header's 109 slots end: with 512-byte sectors the second extension
      // sector starts at table sector 109 + 127 = 236.
      const uint64_t fatIndex = kHeaderDifatCount + static_cast<uint64_t>(d) * perDifat + i;
      WriteU32LE(sector + 4 * i, fatIndex < fatSectors ? fatStart + static_cast<uint32_t>(fatIndex) : kFreeSector);
    }
    WriteU32LE(sector + 4 * perDifat, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
  }
  // The table's sectors lie next to each other, so it can be written as one run from the first.
  for (size_t i = 0; i < fat.size(); ++i) WriteU32LE(sectorAt(fatStart) + 4 * i, fat[i]);

  // Contents.
  for (size_t i = 0; i < nodeCount; ++i) {
    const TNode& node = m_nodes[i];
    if (node.type == kTypeStream && node.bytes.size() >= kMiniStreamCutoff) {
      std::copy(node.bytes.begin(), node.bytes.end(), sectorAt(start[i]));
    }
  }
  if (!miniStream.empty()) std::copy(miniStream.begin(), miniStream.end(), sectorAt(miniStreamStart));
  std::vector<uint32_t> miniFatPadded = miniFat;
  // The unused tail needs the free mark, as a zero there would read as a link to small sector 0.
  miniFatPadded.resize(static_cast<size_t>(miniFatSectors) * perTable, kFreeSector);
  for (size_t i = 0; i < miniFatPadded.size(); ++i) WriteU32LE(sectorAt(miniFatStart) + 4 * i, miniFatPadded[i]);

  // Directory: each storage's children as a balanced binary tree in name order, all black.
  std::vector<uint32_t> left(nodeCount, kNoEntry);
  std::vector<uint32_t> right(nodeCount, kNoEntry);
  std::vector<uint32_t> child(nodeCount, kNoEntry);
  // Streams go through this too; with no node naming them as parent, their child link stays empty.
  for (uint32_t parent = 0; parent < nodeCount; ++parent) {
    std::vector<uint32_t> kids;
    for (uint32_t i = 1; i < nodeCount; ++i) {
      if (m_nodes[i].parent == parent) kids.push_back(i);
    }
    std::sort(kids.begin(), kids.end(), [&](uint32_t a, uint32_t b) { return NameBefore(m_nodes[a].name, m_nodes[b].name); });
    std::function<uint32_t(size_t, size_t)> build = [&](size_t from, size_t to) -> uint32_t {
      if (from >= to) return kNoEntry;
      // Halving the sorted range keeps the tree shallow and its in-order walk sorted: of three
      // children the second becomes the top, with the first on its left and the third on its
      // right.
      const size_t middle = from + (to - from) / 2;
      const uint32_t node = kids[middle];
      left[node] = build(from, middle);
      right[node] = build(middle + 1, to);
      return node;
    };
    child[parent] = build(0, kids.size());
  }
  uint8_t* directory = sectorAt(directoryStart);
  for (size_t i = 0; i < directorySectors * (ss / kEntrySize); ++i) {
    uint8_t* entry = directory + i * kEntrySize;
    // The directory fills whole sectors, so five nodes in 512-byte sectors leave three of eight
    // entries unused. Their links must be set, because zero would point at the root.
    if (i >= nodeCount) {
      WriteU32LE(entry + 68, kNoEntry);
      WriteU32LE(entry + 72, kNoEntry);
      WriteU32LE(entry + 76, kNoEntry);
      continue;
    }
    const TNode& node = m_nodes[i];
    for (size_t c = 0; c < node.name.size(); ++c) WriteU16LE(entry + 2 * c, node.name[c]);
    // The length is in bytes and includes the terminator, which the zero-filled buffer already
    // supplies: "Root Entry" gives 22.
    WriteU16LE(entry + 64, static_cast<uint16_t>((node.name.size() + 1) * 2));
    entry[66] = node.type;
    entry[67] = 1;  // black
    WriteU32LE(entry + 68, left[i]);
    WriteU32LE(entry + 72, right[i]);
    WriteU32LE(entry + 76, child[i]);
    // The root has no stream of its own; its start and size describe the mini stream, padding
    // included.
    if (node.type == kTypeRoot) {
      WriteU32LE(entry + 116, miniStreamStart);
      WriteU32LE(entry + 120, static_cast<uint32_t>(miniStream.size()));
    } else if (node.type == kTypeStream) {
      WriteU32LE(entry + 116, start[i]);
      WriteU32LE(entry + 120, static_cast<uint32_t>(node.bytes.size()));
      WriteU32LE(entry + 124, static_cast<uint32_t>(static_cast<uint64_t>(node.bytes.size()) >> 32));
    }
  }
  return out;
}

}  // namespace platform
