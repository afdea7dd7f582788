#pragma once
// Random bytes from the system's cryptographic source, for keys that must not be guessable.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace platform {

// The system's random source failed; whatever depended on the bytes must stop.
class ERandomUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills the buffer from getrandom, retrying interrupted and short reads; throws
// ERandomUnavailable instead of ever returning fewer (or zero) bytes.
void FillSecureRandom(uint8_t* data, size_t size);

}  // namespace platform
