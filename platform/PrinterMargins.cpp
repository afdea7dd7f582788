#include "platform/PrinterMargins.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kTwipsPerPoint = 20.0;

int32_t PointsToTwips(double points) { return static_cast<int32_t>(std::lround(points * kTwipsPerPoint)); }

class TSystemPrinterInfo : public TPrinterInfo {
 public:
  TPrinterMargins MinMargins(int32_t pageWidth, int32_t pageHeight) override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || pageWidth <= 0 || pageHeight <= 0) return {};
    QPrinter printer(info, QPrinter::ScreenResolution);
    const bool landscape = pageWidth > pageHeight;
    const QSizeF portrait(std::min(pageWidth, pageHeight) / kTwipsPerPoint, std::max(pageWidth, pageHeight) / kTwipsPerPoint);
    printer.setPageSize(QPageSize(portrait, QPageSize::Point));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.minimumMargins();
    return {PointsToTwips(margins.left()), PointsToTwips(margins.top()), PointsToTwips(margins.right()),
            PointsToTwips(margins.bottom())};
  }
};

TPrinterInfo*& InstalledPrinterInfo() {
  static TPrinterInfo* installed = nullptr;
  return installed;
}

}  // namespace

TPrinterInfo& DefaultPrinterInfo() {
  static TSystemPrinterInfo system;
  TPrinterInfo* installed = InstalledPrinterInfo();
  return installed ? *installed : system;
}

TPrinterInfo* SetDefaultPrinterInfo(TPrinterInfo* info) {
  TPrinterInfo* previous = InstalledPrinterInfo();
  InstalledPrinterInfo() = info;
  return previous;
}

}  // namespace platform
