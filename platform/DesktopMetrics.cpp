/*
 * Takes a snapshot of the desktop's measures from the widget style, the style hints and the fonts
 * set for particular widget classes. Every call reads them anew, so a copy kept by a caller does
 * not follow a later change of style.
 */
#include "platform/DesktopMetrics.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleHints>

namespace platform {
namespace {

// QFontInfo describes the font really used and gives pixels even where the font was set in points,
// for which QFont's own pixelSize is -1.
int EmHeight(const char* widgetClass) { return QFontInfo(QApplication::font(widgetClass)).pixelSize(); }

}  // namespace

TDesktopMetrics ReadDesktopMetrics() {
  TDesktopMetrics metrics;
  // The cast fails without an application and for one without widgets, which has no QStyle to ask.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return metrics;
  const QStyle* style = QApplication::style();
  metrics.verticalScrollBarWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Qt's style has a single extent for both directions of scroll bar.
  metrics.horizontalScrollBarHeight = metrics.verticalScrollBarWidth;
  metrics.menuCheckWidth = style->pixelMetric(QStyle::PM_IndicatorWidth);
  metrics.menuCheckHeight = style->pixelMetric(QStyle::PM_IndicatorHeight);
  metrics.dragWidth = QGuiApplication::styleHints()->startDragDistance();
  metrics.dragHeight = metrics.dragWidth;
  metrics.menuFontHeight = EmHeight("QMenuBar");
  // A menu bar line: the font's line and the bar's margins above and below it.
  metrics.menuHeight = QFontMetrics(QApplication::font("QMenuBar")).height() +
                       2 * (style->pixelMetric(QStyle::PM_MenuBarVMargin) + style->pixelMetric(QStyle::PM_MenuBarPanelWidth));
  metrics.captionFontHeight = EmHeight("QMdiSubWindowTitleBar");
  metrics.statusFontHeight = EmHeight("QStatusBar");
  metrics.messageFontHeight = EmHeight("QMessageBox");
  metrics.caretWidth = style->pixelMetric(QStyle::PM_TextCursorWidth);
  return metrics;
}

}  // namespace platform
