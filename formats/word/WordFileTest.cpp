#include "formats/word/WordFileTest.h"

#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/CompoundFile.h"

namespace {

constexpr uint16_t kWordIdentWord6 = 0xA5DC;
constexpr uint16_t kWordIdentWord97 = 0xA5EC;
constexpr uint16_t kLowestWordFib = 101;

}  // namespace

bool TestWordFile(TDocLoadContext& context) {
  if (context.WordTest != TWordTest::Untested) return context.WordTest == TWordTest::Word;
  context.WordTest = TWordTest::NotWord;
  if (context.File == nullptr || context.WindowEnd - context.ReadPos < 8 ||
      !platform::HasCompoundSignature(context.ReadPos, static_cast<size_t>(context.WindowEnd - context.ReadPos)))
    return false;
  // The compound file is read whole into memory from a read-only open: the document's own
  // handle and its lock stay as they are, and a read-only file needs no copy.
  platform::TCompoundStatus status = platform::TCompoundStatus::Ok;
  std::unique_ptr<platform::TCompoundFile> storage = platform::TCompoundFile::Open(context.OpenedPath, status);
  if (!storage) return false;
  std::vector<uint8_t> stream;
  if (storage->ReadStream(u"WordDocument", stream) != platform::TCompoundStatus::Ok || stream.size() < kWordHeaderSize)
    return false;
  const uint16_t ident = platform::ReadU16LE(stream.data());
  const uint16_t fib = platform::ReadU16LE(stream.data() + 2);
  if ((ident != kWordIdentWord6 && ident != kWordIdentWord97) || fib < kLowestWordFib) return false;
  std::copy_n(stream.begin(), kWordHeaderSize, context.WordHeader.begin());
  context.WordStream = std::move(stream);
  context.WordStorage = std::move(storage);
  context.WordTest = TWordTest::Word;
  return true;
}
