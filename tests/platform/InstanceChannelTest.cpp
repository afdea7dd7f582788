// Requests between running copies as they arrive on a connection, piece by piece.

#include <gtest/gtest.h>

#include <string>

#include "platform/InstanceChannel.h"

using platform::TInstanceFrame;

namespace {

std::string Frame(uint32_t code, uint32_t length, const std::string& payload) {
  std::string bytes;
  // Shifts of 0, 8, 16 and 24 put the lowest byte first, so a length of 3 goes out as 03 00 00 00.
  for (const uint32_t value : {code, length})
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  return bytes + payload;
}

TEST(InstanceChannel, RequestsAreReadOnlyWhenWholeAndRefusedWhenTooLong) {
  struct TCase {
    const char* name;
    std::string received;
    TInstanceFrame frame;
  };
  // The header is eight bytes, so seven are too few to know the length. The "too long" case sends
  // no text at all: the announced length alone must get it refused.
  const TCase cases[] = {
      {"header cut", Frame(1, 3, "").substr(0, 7), TInstanceFrame::Incomplete},
      {"text cut", Frame(1, 3, "ab"), TInstanceFrame::Incomplete},
      {"whole", Frame(1, 3, "abc"), TInstanceFrame::Complete},
      {"bytes beyond", Frame(1, 3, "abcdef"), TInstanceFrame::Complete},
      {"too long", Frame(1, platform::kMaxInstancePayload + 1, ""), TInstanceFrame::Refused},
  };
  for (const TCase& c : cases) {
    platform::TInstanceRequest request;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.received.data());
    EXPECT_EQ(platform::ReadInstanceRequest({bytes, c.received.size()}, request), c.frame) << c.name;
    // Only a complete frame has contents to compare. With "abcdef" received and a length of 3, the
    // payload must end at "abc".
    if (c.frame != TInstanceFrame::Complete) continue;
    EXPECT_EQ(request.code, 1u) << c.name;
    EXPECT_EQ(request.payload, "abc") << c.name;
  }
}

}  // namespace
