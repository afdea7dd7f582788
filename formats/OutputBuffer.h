#pragma once
// The output every writer appends to: a program-wide 64 KB block flushed to the file being
// written (enciphered block by block for protected documents), or a growable memory target.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TMemory;

// A cancelled write: the save fails without a further message.
struct ESaveAborted {};

// Writes one flushed block to the file; throws platform::EFileError on failure.
using TBlockWriter = std::function<void(const uint8_t* data, size_t size)>;

class TOutputBuffer {
 public:
  static constexpr int32_t kBlockSize = 65536;

  // Into memory: every byte is appended to target.
  explicit TOutputBuffer(TMemory& target);
  // Into a file: full blocks go to writer; fileName names the file in the error box. With
  // encipher the blocks pass the document cipher first, the first headerSize bytes left plain.
  TOutputBuffer(TBlockWriter writer, std::u16string fileName, bool encipher, int32_t headerSize);
  TOutputBuffer(const TOutputBuffer&) = delete;
  TOutputBuffer& operator=(const TOutputBuffer&) = delete;

  bool ToMemory() const { return m_target != nullptr; }

  // Both clear the pending delimiter.
  void WriteOutByte(uint8_t b);
  void WriteOutWord(uint16_t value);  // low byte first
  // Leaves the pending delimiter as it is.
  void WriteOutBytes(const void* data, size_t n);
  // Sends the buffered bytes to the file. A write error asks Retry or Cancel; Cancel throws
  // ESaveAborted.
  void FlushOutput();

  // Room left in the block before the next flush (memory targets: unlimited).
  size_t FreeSpace() const;

  int32_t BufferedBytes() const { return m_buffered; }
  uint64_t FlushedBytes() const { return m_flushed; }
  // The last output was a control word that plain text must be delimited from.
  bool delimiterPending = false;

 private:
  void Reserve(size_t n);

  TMemory* m_target = nullptr;
  TBlockWriter m_writer;
  std::u16string m_fileName;
  bool m_encipher = false;
  int32_t m_headerSize = 0;
  int32_t m_buffered = 0;
  uint64_t m_flushed = 0;
};
