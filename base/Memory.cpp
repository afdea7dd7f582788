/*
 * Implements a byte buffer on malloc, realloc and free, with the length in use kept apart from the
 * capacity. Growth runs through SetLength and Reserve in powers of two, so a run of small appends
 * seldom reallocates. Growing may move the block, so addresses from Data or Extend must be taken
 * again afterwards. Words, integers and UTF-16 text are written low byte first, whatever the
 * machine.
 */
#include "base/Memory.h"

#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/ByteOrder.h"
#include "platform/FileIo.h"

namespace {

constexpr int32_t kMinCapacity = 64;
// The largest power of two a signed 32-bit capacity can hold.
constexpr int32_t kMaxCapacity = int32_t{1} << 30;

int32_t CapacityFor(int32_t n) {
  // Checked first, because the next power of two would not fit a signed 32-bit capacity. Below
  // that, 10 gives 64 and 65 gives 128.
  if (n > kMaxCapacity) throw std::bad_alloc();
  return std::max(kMinCapacity, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(n))));
}

}  // namespace

TMemory::~TMemory() { std::free(m_data); }

void TMemory::SetLength(int32_t n) {
  assert(n >= 0 && "TMemory length cannot be negative");
  // Also means that clearing an empty buffer keeps room made earlier by Reserve.
  if (n == m_length) return;
  if (n == 0) {
    std::free(m_data);
    m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
    return;
  }
  Reserve(n);
  // Bytes gained by growing are not initialised; the caller must write them. Shortening to a
  // nonzero length keeps the capacity.
  m_length = n;
}

void TMemory::Reserve(int32_t n) {
  if (n <= m_capacity) return;
  // Record the new size only once the block exists, so a failure leaves the buffer intact.
  const int32_t capacity = CapacityFor(n);
  // With no block yet, realloc acts as malloc; otherwise it carries the old bytes over.
  void* block = std::realloc(m_data, static_cast<size_t>(capacity));
  if (!block) throw std::bad_alloc();
  m_data = static_cast<uint8_t*>(block);
  m_capacity = capacity;
}

void TMemory::ShrinkToLength() {
  if (m_length == m_capacity) return;
  // Handled apart because realloc with size 0 does not behave the same on all platforms.
  if (m_length == 0) {
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    return;
  }
  // A shrinking realloc that fails leaves the block as it was, which is as good.
  if (void* block = std::realloc(m_data, static_cast<size_t>(m_length))) {
    m_data = static_cast<uint8_t*>(block);
    // The capacity need not be a power of two now: 100 bytes in 128 shrink to 100, and one more
    // byte brings back 128.
    m_capacity = m_length;
  }
}

void TMemory::EnsureLength(int32_t n) {
  if (m_length < n) SetLength(n);
}

uint8_t* TMemory::Extend(int32_t n) {
  const int32_t offset = m_length;
  SetLength(m_length + n);
  // Computed from m_data after the growth, since the block may have moved.
  return m_data + offset;
}

void TMemory::Attach(uint8_t* block, int32_t n) {
  Clear();
  // Ownership passes even for an empty block, which is freed here, so the caller does not free it
  // in either case.
  if (n <= 0) {
    std::free(block);
    return;
  }
  m_data = block;
  m_length = n;
  m_capacity = n;
}

uint8_t* TMemory::Detach() {
  uint8_t* block = m_data;
  m_data = nullptr;
  m_length = 0;
  m_capacity = 0;
  return block;
}

void TMemory::Assign(const TMemory& other) {
  if (&other == this) return;
  SetData(other.Data(), other.Length());
}

std::unique_ptr<TMemory> TMemory::Clone() const {
  auto copy = NewMemory();
  // The copy is a plain TMemory, so it receives the bytes but no fields of a subclass.
  copy->Assign(*this);
  return copy;
}

void TMemory::SetAnsiText(std::string_view text) { SetData(text.data(), static_cast<int32_t>(text.size())); }

void TMemory::SetText(std::u16string_view text) {
  SetLength(0);
  AppendText(text);
}

void TMemory::SetData(const void* data, int32_t n) {
  SetLength(n);
  // With n of 0 the data pointer is not read, so it may be null.
  if (n > 0) std::memmove(m_data, data, static_cast<size_t>(n));
}

void TMemory::AppendMemory(const TMemory& other) {
  // other may be this buffer: take its length before growing.
  const int32_t n = other.Length();
  if (n == 0) return;
  const int32_t offset = m_length;
  SetLength(m_length + n);
  // other.Data() is asked after the growth, so appending a buffer to itself reads from the moved
  // block.
  std::memmove(m_data + offset, other.Data(), static_cast<size_t>(n));
}

void TMemory::AppendByte(uint8_t b) {
  // The quick path: with spare capacity the byte is stored without passing through SetLength.
  // AppendWord and AppendInt do the same.
  if (m_length + 1 <= m_capacity) {
    m_data[m_length++] = b;
    return;
  }
  *Extend(1) = b;
}

void TMemory::AppendWord(uint16_t w) {
  if (m_length + 2 <= m_capacity) {
    platform::WriteU16LE(m_data + m_length, w);
    m_length += 2;
    return;
  }
  platform::WriteU16LE(Extend(2), w);
}

void TMemory::AppendInt(int32_t i) {
  if (m_length + 4 <= m_capacity) {
    platform::WriteI32LE(m_data + m_length, i);
    m_length += 4;
    return;
  }
  platform::WriteI32LE(Extend(4), i);
}

void TMemory::AppendWordByte(uint16_t w, uint8_t b) {
  AppendWord(w);
  AppendByte(b);
}

void TMemory::AppendWords(uint16_t w1, uint16_t w2) {
  AppendWord(w1);
  AppendWord(w2);
}

void TMemory::AppendAnsiText(std::string_view text) { Append(text.data(), static_cast<int32_t>(text.size())); }

void TMemory::AppendText(std::u16string_view text) {
  if (text.empty()) return;
  // Two bytes for each UTF-16 unit, so a surrogate pair takes four.
  uint8_t* p = Extend(static_cast<int32_t>(text.size() * 2));
  for (char16_t unit : text) {
    platform::WriteU16LE(p, unit);
    p += 2;
  }
}

void TMemory::Append(const void* data, int32_t n) {
  if (n <= 0) return;
  std::memmove(Extend(n), data, static_cast<size_t>(n));
}

void TMemory::Insert(const void* data, int32_t offset, int32_t n) {
  assert(offset >= 0 && offset <= m_length && "TMemory::Insert offset out of range");
  if (n <= 0) return;
  const int32_t oldLength = m_length;
  SetLength(m_length + n);
  // The tail must move before the gap is filled, and with memmove because the ranges can overlap:
  // inserting 2 bytes at 1 of 5 moves 4 bytes from 1 to 3. The data must lie outside this buffer,
  // whose block may have moved.
  std::memmove(m_data + offset + n, m_data + offset, static_cast<size_t>(oldLength - offset));
  std::memcpy(m_data + offset, data, static_cast<size_t>(n));
}

void TMemory::Delete(int32_t offset, int32_t n) {
  assert(offset >= 0 && n >= 0 && offset + n <= m_length && "TMemory::Delete range out of bounds");
  if (n == 0) return;
  std::memmove(m_data + offset, m_data + offset + n, static_cast<size_t>(m_length - offset - n));
  // Shortened only after the tail has closed the gap. Deleting all bytes frees the block, as
  // SetLength(0) does.
  SetLength(m_length - n);
}

void TMemory::LoadFromFile(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(path);
  // Tested before the cast to 32 bits. The file is read into its own vector first, so a failed
  // read leaves the old bytes in place.
  if (bytes.size() > static_cast<size_t>(kMaxCapacity)) throw std::bad_alloc();
  SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TMemory::SaveToFile(const std::filesystem::path& path) const {
  platform::WriteFileAtomically(path, m_data, static_cast<size_t>(m_length));
}

std::unique_ptr<TMemory> NewMemory() { return std::make_unique<TMemory>(); }

std::unique_ptr<TMemory> NewMemoryOfSize(int32_t n) {
  auto memory = NewMemory();
  // The bytes are not set to zero; the caller fills them.
  memory->SetLength(n);
  return memory;
}

std::unique_ptr<TMemory> NewMemoryFromText(std::u16string_view text) {
  auto memory = NewMemory();
  memory->SetText(text);
  return memory;
}

std::unique_ptr<TMemory> NewMemoryFromFile(const std::filesystem::path& path) {
  auto memory = NewMemory();
  memory->LoadFromFile(path);
  return memory;
}
