/*
 * Gathers a writer's output in the caller's memory or in one static block that is passed on
 * whenever it fills. File output goes through Reserve, which calls FlushOutput before the block
 * would overflow. The block is shared but the fill count belongs to each object, so two file
 * buffers must not be in use at once. The last bytes reach the file only when the caller calls
 * FlushOutput.
 */
#include "formats/OutputBuffer.h"

#include <cstring>

#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "platform/FileIo.h"

namespace {
// Program-wide: saves never overlap, and one block serves them all.
TMemory& SharedBlock() {
  static TMemory block;
  return block;
}
}  // namespace

TOutputBuffer::TOutputBuffer(TMemory& target) : m_target(&target) {}

TOutputBuffer::TOutputBuffer(TBlockWriter writer, std::u16string fileName, bool encipher, int32_t headerSize)
    : m_writer(std::move(writer)), m_fileName(std::move(fileName)), m_encipher(encipher), m_headerSize(headerSize) {
  SharedBlock().EnsureLength(kBlockSize);
}

size_t TOutputBuffer::FreeSpace() const {
  if (ToMemory()) return SIZE_MAX;
  return static_cast<size_t>(SharedBlock().Length() - m_buffered);
}

void TOutputBuffer::Reserve(size_t n) {
  TMemory& block = SharedBlock();
  if (static_cast<size_t>(m_buffered) + n <= static_cast<size_t>(block.Length())) return;
  FlushOutput();
  // A piece larger than the block enlarges it, rounded up to an even length: 70001 bytes give
  // 70002. The flush above has emptied the block first.
  if (n > static_cast<size_t>(block.Length())) block.SetLength(static_cast<int32_t>(n + (n & 1)));
}

void TOutputBuffer::WriteOutByte(uint8_t b) {
  delimiterPending = false;
  if (ToMemory()) {
    m_target->AppendByte(b);
    return;
  }
  Reserve(1);
  SharedBlock().Data()[m_buffered++] = b;
}

void TOutputBuffer::WriteOutWord(uint16_t value) {
  // WriteOutBytes leaves the flag alone, so it is cleared here.
  delimiterPending = false;
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  WriteOutBytes(bytes, 2);
}

void TOutputBuffer::WriteOutBytes(const void* data, size_t n) {
  if (n == 0) return;
  if (ToMemory()) {
    m_target->Append(data, static_cast<int32_t>(n));
    return;
  }
  Reserve(n);
  std::memcpy(SharedBlock().Data() + m_buffered, data, n);
  m_buffered += static_cast<int32_t>(n);
}

void TOutputBuffer::FlushOutput() {
  if (m_buffered == 0 || ToMemory()) return;
  uint8_t* data = SharedBlock().Data();
  const size_t size = static_cast<size_t>(m_buffered);
  if (m_encipher) {
    // Only the first flush leaves bytes plain, so the whole header must be buffered before it.
    const size_t plain = m_flushed == 0 ? std::min(size, static_cast<size_t>(m_headerSize)) : 0;
    EncryptionManager().EncryptBuffer(data + plain, size - plain);
  }
  // Enciphering changes the block in place and stays outside this loop, so a retry sends the same
  // bytes instead of enciphering them twice.
  for (;;) {
    try {
      m_writer(data, size);
      break;
    } catch (const platform::EFileError& error) {
      const int answer = ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, m_fileName, error.OsError()),
                                        TMessageKind::Error, kMbRetry | kMbCancel);
      if (answer != kResultRetry) throw ESaveAborted{};
    }
  }
  m_flushed += size;
  m_buffered = 0;
}
