#pragma once
// The larger picture preview of the file dialogs: a sizeable window that shows the picture
// stretched in proportion, keeps the picture's proportions while its edges are dragged, and
// closes on a click or Esc.

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "shell/FilePreview.h"

// The client size while an edge is dragged: the dimension the user changed leads, the other
// follows the picture's proportions; the width is at least 120 pixels.
TPixelSize ProportionalClientSize(TPixelSize picture, TPixelSize before, TPixelSize requested);
// The first client size: the picture fitted into the screen less 50 pixels, at least 120 wide;
// shrunk says whether the picture had to be made smaller for it.
TPixelSize FirstImagePreviewSize(TPixelSize picture, TPixelSize screen, bool& shrunk);

class TImagePreviewForm : public QWidget {
 public:
  TImagePreviewForm(const QImage& picture, const std::filesystem::path& path, QWidget* owner);

  // The shown width against the picture's, in percent.
  int ZoomPercent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect PictureRect() const;

  QImage m_picture;
  QSize m_lastSize;
  bool m_adjusting = false;
};

// Opens the window over the owner, which it blocks until it closes.
void ShowImagePreview(const QImage& picture, const std::filesystem::path& path, QWidget* owner);
