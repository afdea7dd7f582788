#pragma once
// A whole file mapped read-only into memory, so readers can keep pointers into it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

class TMappedFile {
 public:
  TMappedFile() = default;
  ~TMappedFile();
  TMappedFile(TMappedFile&& other) noexcept;
  TMappedFile& operator=(TMappedFile&& other) noexcept;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // Maps the file open for reading at the descriptor (which stays the caller's); false when it
  // is empty, not a regular file or cannot be mapped.
  [[nodiscard]] bool Map(int fd);
  // Opens and maps the file; false as above or when it cannot be opened.
  [[nodiscard]] bool Map(const std::filesystem::path& path);

  const uint8_t* Data() const { return m_data; }
  size_t Size() const { return m_size; }

 private:
  void Unmap();

  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
};

}  // namespace platform
