/*
 * Shows a picture in an application-modal window whose client area keeps the picture's
 * proportions. The constructor works out the first size from the screen's work area, and
 * resizeEvent corrects later sizes through ProportionalClientSize, measuring against m_lastSize.
 * Painting and the zoom in the title both rest on PictureRect, so they agree.
 */
#include "shell/ImagePreviewForm.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Screen.h"
#include "platform/ui/FileTypeIcon.h"

namespace {

constexpr int kMinClientWidth = 120;
// Taken once from the width and once from the height, for both sides together.
constexpr int kScreenRoom = 50;
constexpr int kBorder = 3;

}  // namespace

TPixelSize ProportionalClientSize(TPixelSize picture, TPixelSize before, TPixelSize requested) {
  if (picture.width <= 0 || picture.height <= 0) return requested;
  const double ratio = static_cast<double>(picture.height) / picture.width;
  // The side that changed more leads, and the width wins a tie. For a 400 x 200 picture, going
  // from 400 x 200 to 600 x 210 gives 600 x 300; going to 410 x 300 lets the height lead and gives
  // 600 x 300 too.
  const bool widthLeads = std::abs(requested.width - before.width) >= std::abs(requested.height - before.height);
  int width = widthLeads ? requested.width : static_cast<int>(std::lround(requested.height / ratio));
  // The height is worked out after this limit, so the proportions hold at the smallest width as
  // well.
  width = std::max(width, kMinClientWidth);
  return {width, static_cast<int>(std::lround(width * ratio))};
}

TPixelSize FirstImagePreviewSize(TPixelSize picture, TPixelSize screen, bool& shrunk) {
  // At least 1 pixel each way, however small the screen is.
  const TPixelSize room{std::max(1, screen.width - kScreenRoom), std::max(1, screen.height - kScreenRoom)};
  const TPixelSize fitted = FittedPictureSize(picture, room);
  shrunk = fitted.width < picture.width || fitted.height < picture.height;
  if (fitted.width >= kMinClientWidth) return fitted;
  // The height is passed unchanged, so the width leads: a fitted size of 40 x 100 becomes 120 x
  // 300.
  return ProportionalClientSize(picture, fitted, {kMinClientWidth, fitted.height});
}

TImagePreviewForm::TImagePreviewForm(const QImage& picture, const std::filesystem::path& path, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_picture(picture) {
  setObjectName("ImagePreviewForm");
  // Closing deletes the window; ShowImagePreview keeps no pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowIcon(QIcon(platform::ui::SmallFileTypeIcon(path, 0xFFFFFF)));
  const platform::TScreenRect screen = platform::WorkArea();
  bool shrunk = false;
  const TPixelSize first =
      FirstImagePreviewSize({picture.width(), picture.height()}, {screen.width, screen.height}, shrunk);
  resize(first.width, first.height);
  m_lastSize = size();
  // A picture too large for the work area starts maximised.
  if (shrunk) setWindowState(Qt::WindowMaximized);
  setWindowTitle(QString::fromUtf8("Preview (zoom: %1%)").arg(ZoomPercent()));
}

QRect TImagePreviewForm::PictureRect() const {
  const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  if (m_picture.isNull() || inner.isEmpty()) return inner;
  // Enlarges as well as shrinks: a 100 x 50 picture in a 400 x 400 area becomes 400 x 200, with
  // 100 pixels free above and below.
  const QSize shown = m_picture.size().scaled(inner.size(), Qt::KeepAspectRatio);
  return {inner.left() + (inner.width() - shown.width()) / 2, inner.top() + (inner.height() - shown.height()) / 2,
          shown.width(), shown.height()};
}

int TImagePreviewForm::ZoomPercent() const {
  // Avoids a division by zero for an empty picture.
  if (m_picture.width() <= 0) return 100;
  return static_cast<int>(std::lround(PictureRect().width() * 100.0 / m_picture.width()));
}

void TImagePreviewForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(PictureRect(), m_picture);
}

void TImagePreviewForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Maximised, the window keeps the screen's size and the picture is centred in proportion.
  if (!m_adjusting && !isMaximized() && !isFullScreen()) {
    const TPixelSize kept = ProportionalClientSize({m_picture.width(), m_picture.height()},
                                                   {m_lastSize.width(), m_lastSize.height()}, {width(), height()});
    if (kept.width != width() || kept.height != height()) {
      // The resize can call this handler again before it returns; the flag keeps that inner call
      // from correcting the size once more.
      m_adjusting = true;
      resize(kept.width, kept.height);
      m_adjusting = false;
    }
  }
  // Stored when maximised too, as the size that the next change is measured from.
  m_lastSize = size();
  setWindowTitle(QString::fromUtf8("Preview (zoom: %1%)").arg(ZoomPercent()));
}

void TImagePreviewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TImagePreviewForm::mousePressEvent(QMouseEvent*) { close(); }

void ShowImagePreview(const QImage& picture, const std::filesystem::path& path, QWidget* owner) {
  if (picture.isNull()) return;
  auto* form = new TImagePreviewForm(picture, path, owner);
  form->show();
}
