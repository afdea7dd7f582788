/*
 * Maps a regular file read-only and gives each mapping one owner: moves empty the source, and Map
 * and the destructor release the old view through Unmap.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

TMappedFile::~TMappedFile() { Unmap(); }

TMappedFile::TMappedFile(TMappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

TMappedFile& TMappedFile::operator=(TMappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
  }
  return *this;
}

void TMappedFile::Unmap() {
  if (m_data) ::munmap(const_cast<uint8_t*>(m_data), m_size);
  m_data = nullptr;
  m_size = 0;
}

bool TMappedFile::Map(int fd) {
  Unmap();
  struct stat st {};
  // mmap refuses a length of zero, so an empty file stops here; the old mapping is already gone,
  // and Data stays null.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  const auto size = static_cast<size_t>(st.st_size);
  void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) return false;
  m_data = static_cast<const uint8_t*>(view);
  m_size = size;
  return true;
}

bool TMappedFile::Map(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Map(fd) drops the old mapping itself; when open fails it never runs, so it is dropped here.
    Unmap();
    return false;
  }
  // The mapping stays valid after the descriptor is closed.
  const bool mapped = Map(fd);
  ::close(fd);
  return mapped;
}

}  // namespace platform
