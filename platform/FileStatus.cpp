#include "platform/FileStatus.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// The clock counts nanoseconds and ends in 2262, but a file may carry any time: later or
// earlier ones stop at the clock's ends.
std::chrono::system_clock::time_point ToTimePoint(const struct statx_timestamp& t) {
  constexpr int64_t kLastSecond =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count() - 1;
  const int64_t seconds = std::clamp<int64_t>(t.tv_sec, -kLastSecond, kLastSecond);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(seconds) + std::chrono::nanoseconds(t.tv_nsec)));
}

}  // namespace

std::optional<TFileStatus> QueryFileStatus(const std::filesystem::path& path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
  TFileStatus status;
  status.size = st.stx_size;
  status.isFolder = S_ISDIR(st.stx_mode);
  status.modified = ToTimePoint(st.stx_mtime);
  if (st.stx_mask & STATX_BTIME) status.created = ToTimePoint(st.stx_btime);
  status.blockSize = st.stx_blksize;
  status.readOnly = (st.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return status;
}

}  // namespace platform
