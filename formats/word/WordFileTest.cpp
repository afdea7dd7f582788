#include "formats/word/WordFileTest.h"

#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/CompoundFile.h"
#include "platform/FileHandle.h"

namespace {

constexpr uint16_t kWordIdentWord6 = 0xA5DC;
// Word 6/95 as made for East Asian languages: the Word 6 layout, with double-byte text.
constexpr uint16_t kWordIdentWord6EastAsian[] = {0xA697, 0xA699};
constexpr uint16_t kWordIdentWord97 = 0xA5EC;
constexpr uint16_t kLowestWordFib = 101;

// The whole file, read from its start; the file position is then put back after the first
// window, where the readers of other formats go on.
bool ReadWholeSource(TDocLoadContext& context, std::vector<uint8_t>& bytes) {
  const uint64_t resume = static_cast<uint64_t>(context.ConsumedBefore + (context.WindowEnd - context.ReadPos));
  try {
    bytes.resize(static_cast<size_t>(context.FileSize));
    context.File->Seek(0);
    size_t done = 0;
    while (done < bytes.size()) {
      const size_t read = context.File->Read(bytes.data() + done, bytes.size() - done);
      if (read == 0) break;
      done += read;
    }
    context.File->Seek(resume);
    return done == bytes.size();
  } catch (const platform::EFileError&) {
    return false;
  }
}

}  // namespace

bool TestWordFile(TDocLoadContext& context) {
  if (context.WordTest != TWordTest::Untested) return context.WordTest == TWordTest::Word;
  context.WordTest = TWordTest::NotWord;
  if (context.File == nullptr || context.WindowEnd - context.ReadPos < 8 ||
      !platform::HasCompoundSignature(context.ReadPos, static_cast<size_t>(context.WindowEnd - context.ReadPos)))
    return false;
  // The compound file is read whole into memory through the document's own handle, which keeps
  // the file and its lock; nothing is written, so a read-only file needs no copy.
  std::vector<uint8_t> bytes;
  if (!ReadWholeSource(context, bytes)) return false;
  platform::TCompoundStatus status = platform::TCompoundStatus::Ok;
  std::unique_ptr<platform::TCompoundFile> storage = platform::TCompoundFile::FromBytes(std::move(bytes), status);
  if (!storage) return false;
  std::vector<uint8_t> stream;
  if (storage->ReadStream(u"WordDocument", stream) != platform::TCompoundStatus::Ok || stream.size() < kWordHeaderSize)
    return false;
  const uint16_t ident = platform::ReadU16LE(stream.data());
  const uint16_t fib = platform::ReadU16LE(stream.data() + 2);
  const bool known = ident == kWordIdentWord6 || ident == kWordIdentWord97 ||
                     std::ranges::find(kWordIdentWord6EastAsian, ident) != std::end(kWordIdentWord6EastAsian);
  if (!known || fib < kLowestWordFib) return false;
  std::copy_n(stream.begin(), kWordHeaderSize, context.WordHeader.begin());
  context.WordStream = std::move(stream);
  context.WordStorage = std::move(storage);
  context.WordTest = TWordTest::Word;
  return true;
}
