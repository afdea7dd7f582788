#include "platform/ui/SystemDrag.h"

#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace platform::ui {
namespace {

TSystemDragRunner& Runner() {
  static TSystemDragRunner runner;
  return runner;
}

QPointer<QWidget>& Source() {
  static QPointer<QWidget> source;
  return source;
}

bool g_returned = false;

TDropEffect RunDesktopDrag(QWidget* source, const std::vector<TDragOffer>& offers) {
  auto* data = new QMimeData;
  for (const TDragOffer& offer : offers)
    data->setData(QString::fromStdString(offer.format), QByteArray(offer.bytes.data(), static_cast<qsizetype>(offer.bytes.size())));
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  if (g_returned) return TDropEffect::Returned;
  switch (action) {
    case Qt::MoveAction: return TDropEffect::Move;
    case Qt::CopyAction: return TDropEffect::Copy;
    default: return TDropEffect::None;
  }
}

}  // namespace

TSystemDragRunner SetSystemDragRunner(TSystemDragRunner runner) {
  TSystemDragRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

TDropEffect RunSystemDrag(QWidget* source, const std::vector<TDragOffer>& offers) {
  Source() = source;
  g_returned = false;
  const TDropEffect effect = Runner() ? Runner()(source, offers) : RunDesktopDrag(source, offers);
  Source() = nullptr;
  return g_returned ? TDropEffect::Returned : effect;
}

QWidget* SystemDragSource() { return Source(); }

void EndSystemDragReturned() {
  if (!Source()) return;
  g_returned = true;
  QDrag::cancel();
}

}  // namespace platform::ui
