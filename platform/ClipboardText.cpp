#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void SetClipboardText(std::string_view text) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace platform
