/*
 * Puts UTF-8 text on the system clipboard, alone or together with a 16-bit program word.
 */
#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/Clipboard.h"

namespace platform {

void SetClipboardText(std::string_view text) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void SetClipboardTextWithProgramWord(std::string_view text, uint16_t word) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  // Text and word share one data object, since a second clipboard call would replace the first.
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // Low byte first, as TMimeReader::ProgramWord reads it.
  const char bytes[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
  data->setData(kMimeProgramWord, QByteArray(bytes, 2));
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
}

}  // namespace platform
