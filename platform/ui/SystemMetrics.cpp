/*
 * Answers each measure from one of three sources: the scaled metrics, the current style's pixel
 * metrics or the style hints. Nothing is cached here.
 */
#include "platform/ui/SystemMetrics.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

#include "base/ScaledMetrics.h"

namespace platform::ui {
namespace {

constexpr int kDefaultCaretBlinkTime = 500;

// Call it only while a QApplication exists, since the style belongs to it.
int StyleMetric(QStyle::PixelMetric metric) { return QApplication::style()->pixelMetric(metric); }

}  // namespace

int DragDistance() { return ScaledMetrics().dragWidth; }

int DoubleClickTime() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

int WheelScrollLines() { return QGuiApplication::styleHints()->wheelScrollLines(); }

int VerticalScrollBarWidth() { return ScaledMetrics().verticalScrollBarWidth; }

int HorizontalScrollBarHeight() { return ScaledMetrics().horizontalScrollBarHeight; }

int FrameSize() { return StyleMetric(QStyle::PM_MdiSubWindowFrameWidth); }

int CaptionHeight() { return StyleMetric(QStyle::PM_TitleBarHeight); }

int CaretBlinkTime() {
  // A flash is one on phase and one off phase, so 1000 ms gives 500.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  return flash > 0 ? flash / 2 : kDefaultCaretBlinkTime;
}

}  // namespace platform::ui
