/*
 * Writes the header, the RTF and a hashed check value, in that order, through one output buffer
 * and the shared encryption manager. The header comes first because building it sets up the cipher
 * for what follows.
 */
#include "formats/protected/ProtectedWriter.h"

#include <algorithm>
#include <exception>
#include <string>

#include "base/Encryption.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfWriter.h"

uint8_t WriteProtectedDocument(TDocWriteContext& context) {
  TOutputBuffer& output = context.output;
  if (output.ToMemory()) return WriteRtf(context);
  TEncryptionManager& manager = EncryptionManager();
  try {
    uint8_t header[kDocumentHeaderSize];
    std::string password = manager.UnprotectPassword(context.doc.storedPassword);
    manager.BuildDocumentHeader(header, password);
    std::fill(password.begin(), password.end(), '\0');
    // The output enciphers everything after the header as it flushes.
    output.WriteOutBytes(header, sizeof header);
  } catch (const std::exception&) {
    return 2;
  }
  const uint8_t result = WriteRtf(context);
  // After a failed RTF write no check value is appended.
  if (result != 0) return result;
  try {
    // CheckProtectedFile hashes its own running value the same way. The temporary array lives
    // until the end of this statement, so the pointer stays valid during the hash.
    const TCipherKey checkValue = manager.Hash(manager.CheckValue().data(), kCheckValueSize);
    output.WriteOutBytes(checkValue.data(), checkValue.size());
    output.FlushOutput();
  } catch (const ESaveAborted&) {
    return 2;
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}
