/*
 * Fills a buffer by calling getrandom until no byte is outstanding, or throws.
 */
#include "platform/SecureRandom.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/random.h>

namespace platform {

void FillSecureRandom(uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::getrandom(data, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ERandomUnavailable(std::string("the system's random source failed: ") + std::strerror(errno));
    }
    // After a short read only the rest is asked for: 256 of 300 bytes leave 44.
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace platform
