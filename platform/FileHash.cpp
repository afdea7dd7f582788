/*
 * Feeds the file through Qt's hash as a stream, without loading it whole; a failed open or read
 * gives an empty string.
 */
#include "platform/FileHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace platform {

std::string FileSha256(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex().toStdString();
}

}  // namespace platform
