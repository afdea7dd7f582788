/*
 * Turns the bytes of a compound file into a list of entries and hands out their streams on
 * request. Loading checks the header, then reads the sector table, then the directory; the order
 * matters because the directory is itself a chain through that table. One routine collects the
 * sector numbers of a chain and another joins their bytes, for the directory, the mini stream and
 * ordinary streams alike. A header or sector table that cannot be read fails the load, while a
 * broken chain in one stream only shortens what reading it returns.
 */
#include "platform/CompoundFile.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/ByteOrder.h"
#include "platform/CompoundFileFormat.h"
#include "platform/FileIo.h"

namespace platform {

namespace {

using namespace compound;

// The limit for a chain whose length is stated nowhere: it is followed to its end mark.
constexpr uint64_t kWholeChain = UINT64_MAX;

uint32_t U32(const uint8_t* p) { return ReadU32LE(p); }
uint16_t U16(const uint8_t* p) { return ReadU16LE(p); }

// Folds one UTF-16 unit at a time, so letters stored as surrogate pairs match only when their
// units are identical.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (u_toupper(a[i]) != u_toupper(b[i])) return false;
  }
  return true;
}

}  // namespace

bool HasCompoundSignature(const uint8_t* data, size_t size) {
  return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

std::unique_ptr<TCompoundFile> TCompoundFile::Open(const std::filesystem::path& path, TCompoundStatus& status) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const std::exception&) {
    status = TCompoundStatus::ReadError;
    return nullptr;
  }
  return FromBytes(std::move(bytes), status);
}

// The object is handed out only after Load succeeds, so callers never hold a partly read file.
std::unique_ptr<TCompoundFile> TCompoundFile::FromBytes(std::vector<uint8_t> bytes, TCompoundStatus& status) {
  std::unique_ptr<TCompoundFile> file(new TCompoundFile);
  file->m_bytes = std::move(bytes);
  status = file->Load();
  if (status != TCompoundStatus::Ok) return nullptr;
  return file;
}

TCompoundStatus TCompoundFile::Load() {
  // The signature is tested before the length, so a short file of another kind is NotCompound, and
  // only one that carries the signature but lacks a full header is Damaged.
  if (!HasCompoundSignature(m_bytes.data(), m_bytes.size())) return TCompoundStatus::NotCompound;
  if (m_bytes.size() < kHeaderSize) return TCompoundStatus::Damaged;
  const uint8_t* header = m_bytes.data();
  if (U16(header + 28) != 0xFFFE) return TCompoundStatus::Damaged;
  const uint16_t sectorShift = U16(header + 30);
  const uint16_t miniSectorShift = U16(header + 32);
  // Sizes are stored as powers of two: 9 means 512 bytes and 12 means 4096. Both shifts are
  // checked before they are used, because all later offsets and divisions rest on these sizes.
  if (sectorShift != 9 && sectorShift != 12) return TCompoundStatus::Damaged;
  if (miniSectorShift < 6 || miniSectorShift >= sectorShift) return TCompoundStatus::Damaged;
  m_sectorSize = 1u << sectorShift;
  m_miniSectorSize = 1u << miniSectorShift;
  m_miniStreamCutoff = U32(header + 56);
  // Writers may stop the file inside its last sector; the rest reads as zeros.
  const size_t sectorBytes = m_bytes.size() > m_sectorSize ? m_bytes.size() - m_sectorSize : 0;
  // The header occupies one whole sector, and the rest is rounded up to full ones. With 512-byte
  // sectors a 1300-byte file has 788 bytes after the header, which makes two sectors and 1536
  // bytes in all. Sector can then return a full sector for any index below SectorCount.
  m_bytes.resize(m_sectorSize + (sectorBytes + m_sectorSize - 1) / m_sectorSize * m_sectorSize, 0);

  if (TCompoundStatus status = ReadFat(); status != TCompoundStatus::Ok) return status;
  return ReadDirectory();
}

uint64_t TCompoundFile::SectorCount() const { return (m_bytes.size() - m_sectorSize) / m_sectorSize; }

// Sector 0 follows the header's sector, so with 512-byte sectors sector 2 starts at byte 1536. The
// index is not checked here; callers compare it with SectorCount first.
const uint8_t* TCompoundFile::Sector(uint32_t index) const {
  return m_bytes.data() + (static_cast<uint64_t>(index) + 1) * m_sectorSize;
}

TCompoundStatus TCompoundFile::ReadFat() {
  const uint8_t* header = m_bytes.data();
  const uint32_t fatSectorCount = U32(header + 44);
  const uint32_t difatSectorCount = U32(header + 72);
  const uint64_t sectors = SectorCount();
  // Both counts come from the file, so they are held to the sectors really present before memory
  // is reserved by them.
  if (fatSectorCount > sectors || difatSectorCount > sectors) return TCompoundStatus::Damaged;

  // The FAT's own sectors: 109 in the header, the rest in the chain of DIFAT sectors.
  std::vector<uint32_t> fatSectors;
  fatSectors.reserve(fatSectorCount);
  for (size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatSectorCount; ++i) {
    fatSectors.push_back(U32(header + 76 + 4 * i));
  }
  // The last slot of each extension sector holds the number of the next one, which leaves 127
  // usable slots in 512 bytes.
  const uint32_t perDifatSector = m_sectorSize / 4 - 1;
  uint32_t difatSector = U32(header + 68);
  std::vector<bool> seen(sectors, false);
  for (uint32_t n = 0; fatSectors.size() < fatSectorCount; ++n) {
    // The loop ends in error if the list runs out before the promised number of sectors is found,
    // or if it leaves the file or returns to a sector already read.
    if (n >= difatSectorCount || difatSector >= sectors || seen[difatSector]) return TCompoundStatus::Damaged;
    seen[difatSector] = true;
    const uint8_t* sector = Sector(difatSector);
    for (uint32_t i = 0; i < perDifatSector && fatSectors.size() < fatSectorCount; ++i) {
      fatSectors.push_back(U32(sector + 4 * i));
    }
    difatSector = U32(sector + 4 * perDifatSector);
  }

  m_fat.clear();
  m_fat.reserve(static_cast<size_t>(fatSectorCount) * (m_sectorSize / 4));
  // The order of this list is the order of the table: slot n of the joined result describes sector
  // n, so no table sector may be skipped or moved.
  for (uint32_t fatSector : fatSectors) {
    if (fatSector >= sectors) return TCompoundStatus::Damaged;
    const uint8_t* sector = Sector(fatSector);
    for (uint32_t i = 0; i < m_sectorSize / 4; ++i) m_fat.push_back(U32(sector + 4 * i));
  }
  return TCompoundStatus::Ok;
}

// On Damaged, chain keeps the sectors gathered before the break, and the stream readers rely on
// that. A start equal to the end mark gives an empty chain and Ok. The limit is tested before the
// next number is examined, so a bad link after the last needed sector does no harm.
TCompoundStatus TCompoundFile::FollowChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t sectorCount,
                                           uint64_t limit, std::vector<uint32_t>& chain) const {
  chain.clear();
  std::vector<bool> seen(sectorCount, false);
  // Free and special sector numbers lie beyond every real sector.
  for (uint32_t sector = start; sector != kEndOfChain && chain.size() < limit; sector = table[sector]) {
    if (sector >= sectorCount || sector >= table.size() || seen[sector]) return TCompoundStatus::Damaged;
    seen[sector] = true;
    chain.push_back(sector);
  }
  return TCompoundStatus::Ok;
}

void TCompoundFile::CopySectors(const uint8_t* sectors, uint32_t sectorSize, const std::vector<uint32_t>& chain,
                                uint64_t size, std::vector<uint8_t>& out) {
  out.clear();
  // Reserved once: a stream of megabytes grown sector by sector is copied over and over. A size
  // the chain cannot hold is never reserved.
  out.reserve(static_cast<size_t>(std::min<uint64_t>(size, static_cast<uint64_t>(chain.size()) * sectorSize)));
  for (uint32_t sector : chain) {
    // The last sector is cut to what is left: a 1000-byte stream in 512-byte sectors takes 512
    // bytes and then 488. Once size is reached nothing more is taken.
    const uint64_t take = std::min<uint64_t>(sectorSize, size - out.size());
    if (take == 0) break;
    const uint8_t* data = sectors + static_cast<uint64_t>(sector) * sectorSize;
    out.insert(out.end(), data, data + take);
  }
}

TCompoundStatus TCompoundFile::ReadDirectory() {
  const uint8_t* header = m_bytes.data();
  std::vector<uint32_t> chain;
  if (FollowChain(m_fat, U32(header + 48), SectorCount(), kWholeChain, chain) != TCompoundStatus::Ok || chain.empty()) {
    return TCompoundStatus::Damaged;
  }
  std::vector<uint8_t> directory;
  // No directory size is read from the header, so every byte of the chain is taken and cut into
  // 128-byte entries.
  CopySectors(m_bytes.data() + m_sectorSize, m_sectorSize, chain, static_cast<uint64_t>(chain.size()) * m_sectorSize, directory);
  const size_t entryCount = directory.size() / kEntrySize;
  m_entries.resize(entryCount);
  for (size_t i = 0; i < entryCount; ++i) {
    const uint8_t* raw = directory.data() + i * kEntrySize;
    TCompoundEntry& entry = m_entries[i];
    const uint16_t nameBytes = std::min<uint16_t>(U16(raw + 64), 64);
    // The stored length is in bytes and counts the terminator. "Root Entry" is stored as 22 bytes,
    // or 11 units, and the loop takes 10. A length below 4 gives an empty name, and the cap at 64
    // gives at most 31 units.
    for (size_t c = 0; c + 1 < nameBytes / 2u; ++c) entry.name.push_back(U16(raw + 2 * c));
    const uint8_t type = raw[66];
    const bool known = type == 1 || type == 2 || type == 5;
    entry.type = known ? static_cast<TCompoundEntryType>(type) : TCompoundEntryType::Empty;
    entry.left = U32(raw + 68);
    entry.right = U32(raw + 72);
    entry.child = U32(raw + 76);
    entry.startSector = U32(raw + 116);
    // Files with 512-byte sectors may leave garbage in the size's high half.
    entry.size = U32(raw + 120);
    if (m_sectorSize != 512) entry.size |= static_cast<uint64_t>(U32(raw + 124)) << 32;
  }
  // Find starts at entry 0 and LoadMiniStream takes the mini stream's place and size from it, so
  // both depend on this check.
  if (m_entries.empty() || m_entries[0].type != TCompoundEntryType::Root) return TCompoundStatus::Damaged;

  // Each storage's children are the in-order walk of its tree. Writers and fuzzers leave
  // indexes out of range and entries reached twice (cycles among them); both are passed over,
  // so the rest of the directory still reads.
  m_children.assign(entryCount, {});
  std::vector<bool> reached(entryCount, false);
  reached[0] = true;
  // The mark for no entry is larger than any index, so the range test also covers a missing link.
  auto usable = [&](uint32_t index) { return index < entryCount && !reached[index]; };
  // Storages and tree nodes wait in vectors instead of on the call stack, so a tree that has
  // degenerated into a long list cannot exhaust it.
  std::vector<uint32_t> storages = {0};
  while (!storages.empty()) {
    const uint32_t storage = storages.back();
    storages.pop_back();
    std::vector<uint32_t> pending;
    uint32_t node = m_entries[storage].child;
    if (!usable(node)) node = kNoEntry;
    while (node != kNoEntry || !pending.empty()) {
      while (node != kNoEntry) {
        // Marked before its links are looked at, so an entry that names itself as a sibling is not
        // entered twice.
        reached[node] = true;
        pending.push_back(node);
        node = usable(m_entries[node].left) ? m_entries[node].left : kNoEntry;
      }
      node = pending.back();
      pending.pop_back();
      m_children[storage].push_back(node);
      // Only storages are opened further; a child link on a stream entry is ignored.
      if (m_entries[node].type == TCompoundEntryType::Storage) storages.push_back(node);
      node = usable(m_entries[node].right) ? m_entries[node].right : kNoEntry;
    }
  }
  return TCompoundStatus::Ok;
}

void TCompoundFile::LoadMiniStream() const {
  if (m_miniLoaded) return;
  // Set before the work, so a damaged mini stream is read once and its partial result kept, not
  // appended to the table again at the next call.
  m_miniLoaded = true;
  // Broken chains leave what they hold: the small streams inside it still read.
  const TCompoundEntry& root = m_entries[0];
  std::vector<uint32_t> chain;
  (void)FollowChain(m_fat, root.startSector, SectorCount(), SectorsFor(root.size, m_sectorSize), chain);
  CopySectors(m_bytes.data() + m_sectorSize, m_sectorSize, chain, root.size, m_miniStream);
  const uint8_t* header = m_bytes.data();
  (void)FollowChain(m_fat, U32(header + 60), SectorCount(), U32(header + 64), chain);
  for (uint32_t sector : chain) {
    const uint8_t* data = Sector(sector);
    for (uint32_t i = 0; i < m_sectorSize / 4; ++i) m_miniFat.push_back(U32(data + 4 * i));
  }
}

std::vector<uint32_t> TCompoundFile::Children(uint32_t storage) const {
  if (storage >= m_children.size()) return {};
  return m_children[storage];
}

// An empty path gives the root. Entries other than storages and the root have no children listed,
// so a path that goes through a stream finds nothing.
std::optional<uint32_t> TCompoundFile::Find(const std::vector<std::u16string_view>& path) const {
  uint32_t current = 0;
  for (std::u16string_view name : path) {
    const auto& children = m_children[current];
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](uint32_t child) { return SameName(m_entries[child].name, name); });
    if (found == children.end()) return std::nullopt;
    current = *found;
  }
  return current;
}

TCompoundStatus TCompoundFile::ReadStream(std::u16string_view name, std::vector<uint8_t>& out) const {
  const std::optional<uint32_t> entry = Find({name});
  if (!entry || m_entries[*entry].type != TCompoundEntryType::Stream) return TCompoundStatus::NotFound;
  return ReadStream(*entry, out);
}

TCompoundStatus TCompoundFile::ReadStream(uint32_t index, std::vector<uint8_t>& out) const {
  out.clear();
  if (index >= m_entries.size() || m_entries[index].type != TCompoundEntryType::Stream) return TCompoundStatus::NotFound;
  const TCompoundEntry& entry = m_entries[index];
  if (entry.size == 0) return TCompoundStatus::Ok;
  // The size alone decides where a stream lives: with a cutoff of 4096, 4095 bytes are sought in
  // the mini stream and 4096 in ordinary sectors. The table, base address and sector count chosen
  // below must all belong to the same side.
  const bool mini = entry.size < m_miniStreamCutoff;
  if (mini) LoadMiniStream();
  const uint32_t sectorSize = mini ? m_miniSectorSize : m_sectorSize;
  const uint8_t* sectors = mini ? m_miniStream.data() : m_bytes.data() + m_sectorSize;
  // Only whole small sectors are counted, so each one copied lies fully inside the mini stream
  // that was read.
  const uint64_t sectorCount = mini ? m_miniStream.size() / m_miniSectorSize : SectorCount();
  // A chain that breaks off still gives the bytes up to the break.
  std::vector<uint32_t> chain;
  (void)FollowChain(mini ? m_miniFat : m_fat, entry.startSector, sectorCount, SectorsFor(entry.size, sectorSize), chain);
  CopySectors(sectors, sectorSize, chain, entry.size, out);
  return out.size() < entry.size ? TCompoundStatus::ShortRead : TCompoundStatus::Ok;
}

}  // namespace platform
