/*
 * Finds the smallest margins the default printer allows, in twips, by asking Qt and keeping the
 * answers. MinMargins takes the orientation from the page's shape and goes through the cache,
 * which runs Query only for a size it does not hold. An installed replacement is returned instead
 * of the system object, whose cache then stays as it was.
 */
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

int32_t PointsToTwips(double points) { return static_cast<int32_t>(std::lround(points * kTwipsPerPoint)); }

class TSystemMarginQuery : public TPrinterMarginQuery {
 public:
  std::string DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
  TPrinterMargins Query(const std::string& name, int32_t pageWidth, int32_t pageHeight, bool landscape) override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull() || pageWidth <= 0 || pageHeight <= 0) return {};
    QPrinter printer(info, QPrinter::ScreenResolution);
    // Qt takes the size upright and turns it by the orientation set next, so the smaller side goes
    // first: 16838 x 11906 twips becomes 595.3 x 841.9 points.
    const QSizeF portrait(std::min(pageWidth, pageHeight) / kTwipsPerPoint, std::max(pageWidth, pageHeight) / kTwipsPerPoint);
    printer.setPageSize(QPageSize(portrait, QPageSize::Point));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageLayout layout = printer.pageLayout();
    // minimumMargins answers in the layout's units, so points must be set before it is read.
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.minimumMargins();
    return {PointsToTwips(margins.left()), PointsToTwips(margins.top()), PointsToTwips(margins.right()),
            PointsToTwips(margins.bottom())};
  }
};

// Painting pages and dialogs ask often; the system is asked once per page size.
class TSystemPrinterInfo : public TPrinterInfo {
 public:
  TPrinterMargins MinMargins(int32_t pageWidth, int32_t pageHeight) override {
    return m_cache.Get(m_query, pageWidth, pageHeight, pageWidth > pageHeight);
  }

 private:
  TSystemMarginQuery m_query;
  TMinMarginsCache m_cache;
};

TPrinterInfo*& InstalledPrinterInfo() {
  static TPrinterInfo* installed = nullptr;
  return installed;
}

}  // namespace

TPrinterMargins TMinMarginsCache::Get(TPrinterMarginQuery& query, int32_t pageWidth, int32_t pageHeight, bool landscape) {
  const std::string printer = query.DefaultPrinterName();
  if (printer.empty()) return {};
  // The name is fetched on each call, even for a kept size, because a changed default printer is
  // noticed only here.
  if (printer != m_printer) {
    m_entries.clear();
    m_printer = printer;
  }
  for (const TCachedMinMargins& entry : m_entries)
    if (entry.pageWidth == pageWidth && entry.pageHeight == pageHeight && entry.landscape == landscape)
      return entry.margins;
  // Zero margins from a failed query are kept too, so that size is not asked again until the
  // printer changes.
  const TPrinterMargins margins = query.Query(printer, pageWidth, pageHeight, landscape);
  m_entries.push_back({pageWidth, pageHeight, landscape, margins});
  return margins;
}

TPrinterInfo& DefaultPrinterInfo() {
  static TSystemPrinterInfo system;
  TPrinterInfo* installed = InstalledPrinterInfo();
  return installed ? *installed : system;
}

TPrinterInfo* SetDefaultPrinterInfo(TPrinterInfo* info) {
  TPrinterInfo* previous = InstalledPrinterInfo();
  // Only the pointer is stored: the caller keeps ownership and the object must live while
  // installed.
  InstalledPrinterInfo() = info;
  return previous;
}

}  // namespace platform
