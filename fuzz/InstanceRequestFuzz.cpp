// Requests reach a running copy of the program over its local socket from any process of the
// user, a piece at a time: any bytes, however split, must give one complete request of exactly
// the announced length, wait for more, or be refused, without a read past what arrived.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ByteOrder.h"
#include "platform/InstanceChannel.h"

using platform::TInstanceFrame;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 21)) return 0;
  // The first byte sets the size of the pieces the rest arrives in.
  const size_t piece = 1 + data[0] % 16;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  for (size_t received = 0;;) {
    received = std::min(bytes.size(), received + piece);
    platform::TInstanceRequest request;
    const TInstanceFrame frame = platform::ReadInstanceRequest(bytes.first(received), request);
    if (frame == TInstanceFrame::Complete &&
        (received < 8 || request.payload.size() != platform::ReadU32LE(bytes.data() + 4) ||
         request.code != platform::ReadU32LE(bytes.data())))
      __builtin_trap();
    if (frame != TInstanceFrame::Incomplete || received == bytes.size()) break;
  }
  return 0;
}
