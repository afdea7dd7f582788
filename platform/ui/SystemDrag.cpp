/*
 * Runs a drag and reports how it ended, through an installed runner or else through QDrag.
 * RunSystemDrag records the source and clears the returned flag for the length of the run;
 * EndSystemDragReturned may set that flag meanwhile, and it then overrides whatever effect the
 * runner reports.
 */
#include "platform/ui/SystemDrag.h"

#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <map>
#include <utility>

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

// The drag's data: each format rendered when a target first asks for it.
class TRenderedMimeData : public QMimeData {
 public:
  explicit TRenderedMimeData(std::vector<TDragOffer> offers) : m_offers(std::move(offers)) {}

  QStringList formats() const override {
    QStringList formats;
    for (const TDragOffer& offer : m_offers) formats.append(QString::fromStdString(offer.format));
    return formats;
  }
  bool hasFormat(const QString& mimeType) const override { return Find(mimeType) != nullptr; }
  // A target may ask for the data after the drop has returned, when the source has already
  // changed (deleted what it moved): what was not asked for yet is rendered now.
  void RenderRemaining() const {
    for (const TDragOffer& offer : m_offers) (void)retrieveData(QString::fromStdString(offer.format), QMetaType());
  }

 protected:
  // Each format is rendered at most once and then served from m_rendered, so later requests get
  // the same bytes even if the source has changed. An offer without a render function gives empty
  // data.
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    const TDragOffer* offer = Find(mimeType);
    if (offer == nullptr) return {};
    auto rendered = m_rendered.find(mimeType);
    if (rendered == m_rendered.end()) {
      const std::string bytes = offer->render ? offer->render() : std::string();
      rendered = m_rendered.emplace(mimeType, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))).first;
    }
    return rendered->second;
  }

 private:
  // The first offer of a format wins; a later duplicate is never rendered.
  const TDragOffer* Find(const QString& mimeType) const {
    const std::string format = mimeType.toStdString();
    for (const TDragOffer& offer : m_offers)
      if (offer.format == format) return &offer;
    return nullptr;
  }

  std::vector<TDragOffer> m_offers;
  // Mutable because QMimeData asks for its data through const methods.
  mutable std::map<QString, QByteArray> m_rendered;
};

TDropEffect RunDesktopDrag(QWidget* source, const std::vector<TDragOffer>& offers) {
  auto* data = new TRenderedMimeData(offers);
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  // The drag owns the data from setMimeData on, so it may be gone when exec returns.
  const QPointer<TRenderedMimeData> dropped(data);
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  // An ignored drop has no taker, so nothing more is rendered for it.
  if (action != Qt::IgnoreAction && dropped) dropped->RenderRemaining();
  if (g_returned) return TDropEffect::Returned;
  switch (action) {
    case Qt::MoveAction: return TDropEffect::Move;
    case Qt::CopyAction: return TDropEffect::Copy;
    default: return TDropEffect::None;
  }
}

}  // namespace

TSystemDragRunner SetSystemDragRunner(TSystemDragRunner runner) {
  // The old runner is handed back so that the caller can restore it; installing an empty one
  // brings back the desktop drag.
  TSystemDragRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

TDropEffect RunSystemDrag(QWidget* source, const std::vector<TDragOffer>& offers) {
  Source() = source;
  // Cleared first, or the return of an earlier drag would be reported for this one.
  g_returned = false;
  const TDropEffect effect = Runner() ? Runner()(source, offers) : RunDesktopDrag(source, offers);
  Source() = nullptr;
  // Checked here as well for installed runners, which do not see the flag: one that answers None
  // after the drag was returned still gives Returned.
  return g_returned ? TDropEffect::Returned : effect;
}

QWidget* SystemDragSource() { return Source(); }

void EndSystemDragReturned() {
  // Outside a drag the source is null, and the call has no effect.
  if (!Source()) return;
  // Set before cancelling, so that the cancelled drag reads as returned and not as None.
  g_returned = true;
  QDrag::cancel();
}

}  // namespace platform::ui
