#pragma once
// TMemory: the program's growable byte buffer. Paragraph content, selections, formatted text,
// undo and clipboard payloads and file images are built in it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

class TMemory {
 public:
  TMemory() = default;
  virtual ~TMemory();
  TMemory(const TMemory&) = delete;
  TMemory& operator=(const TMemory&) = delete;

  uint8_t* Data() { return m_data; }
  const uint8_t* Data() const { return m_data; }
  int32_t Length() const { return m_length; }
  int32_t Capacity() const { return m_capacity; }

  // Growth rule: capacity becomes the smallest power of two >= n (at least 64) and never shrinks
  // except to 0 when n is 0. On allocation failure std::bad_alloc is thrown and the buffer,
  // length and capacity stay exactly as they were.
  void SetLength(int32_t n);
  // SetLength(n) only when the buffer is shorter than n.
  void EnsureLength(int32_t n);
  // Grows the capacity to hold n bytes by the growth rule; length and bytes stay.
  void Reserve(int32_t n);
  // Gives back the room past the length, for buffers kept long after they were built; the next
  // growth follows the growth rule again.
  void ShrinkToLength();
  // Lengthens by n and returns the address of the n new bytes (valid until the next growth).
  uint8_t* Extend(int32_t n);
  // Frees the current block and adopts a malloc'ed block of n bytes: capacity = length = n.
  void Attach(uint8_t* block, int32_t n);
  // Gives up the block without freeing it; the caller owns it (free()). The buffer becomes empty.
  uint8_t* Detach();
  void Clear() { SetLength(0); }

  // Copies another buffer's bytes; subclasses add their own fields.
  virtual void Assign(const TMemory& other);
  std::unique_ptr<TMemory> Clone() const;

  void SetAnsiText(std::string_view text);
  void SetText(std::u16string_view text);
  void SetData(const void* data, int32_t n);

  void AppendMemory(const TMemory& other);
  void AppendByte(uint8_t b);
  void AppendWord(uint16_t w);
  void AppendInt(int32_t i);
  void AppendWordByte(uint16_t w, uint8_t b);
  void AppendWords(uint16_t w1, uint16_t w2);
  void AppendAnsiText(std::string_view text);
  void AppendText(std::u16string_view text);
  void Append(const void* data, int32_t n);

  // Opens a gap of n bytes at offset (0..length) and copies n bytes from data into it.
  void Insert(const void* data, int32_t offset, int32_t n);
  // Removes n bytes at offset; offset + n must lie within the length.
  void Delete(int32_t offset, int32_t n);

  // Replaces the bytes with the whole file; throws platform::EFileError and keeps the bytes
  // when the file cannot be read.
  void LoadFromFile(const std::filesystem::path& path);
  // Writes the bytes to the file, replacing it only when the write succeeded.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  uint8_t* m_data = nullptr;
  int32_t m_length = 0;
  int32_t m_capacity = 0;
};

std::unique_ptr<TMemory> NewMemory();
std::unique_ptr<TMemory> NewMemoryOfSize(int32_t n);
std::unique_ptr<TMemory> NewMemoryFromText(std::u16string_view text);
std::unique_ptr<TMemory> NewMemoryFromFile(const std::filesystem::path& path);
