#pragma once
// What the default printer cannot print on: the smallest margins it allows for a page size. The
// printer is a seam: tests install one that answers fixed margins.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Qt's printer sizes are in points, ours in twips.
inline constexpr double kTwipsPerPoint = 20.0;

// Twips from each page edge.
struct TPrinterMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const TPrinterMargins&) const = default;
};

class TPrinterInfo {
 public:
  virtual ~TPrinterInfo() = default;
  // The unprintable margins for a page of that size in twips, as oriented; none without a printer.
  virtual TPrinterMargins MinMargins(int32_t pageWidth, int32_t pageHeight) = 0;
};

// The margins of one page size of the default printer, as asked once.
struct TCachedMinMargins {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  bool landscape = false;
  TPrinterMargins margins;
};

// What the cache asks: the system's printers, or a test's.
class TPrinterMarginQuery {
 public:
  virtual ~TPrinterMarginQuery() = default;
  // Empty without a default printer.
  virtual std::string DefaultPrinterName() = 0;
  virtual TPrinterMargins Query(const std::string& printer, int32_t pageWidth, int32_t pageHeight, bool landscape) = 0;
};

// The default printer's margins per page size and orientation, each asked once; a new default
// printer empties it; nothing is kept without a default printer.
class TMinMarginsCache {
 public:
  TPrinterMargins Get(TPrinterMarginQuery& query, int32_t pageWidth, int32_t pageHeight, bool landscape);
  const std::vector<TCachedMinMargins>& Entries() const { return m_entries; }
  const std::string& PrinterName() const { return m_printer; }

 private:
  std::string m_printer;
  std::vector<TCachedMinMargins> m_entries;
};

// The installed printer information, or the one that asks the system's default printer.
TPrinterInfo& DefaultPrinterInfo();
// A test seam whose default is the real behaviour; it registers no hook.
// Installs printer information (nullptr: the system's again) and returns the one it replaces.
TPrinterInfo* SetDefaultPrinterInfo(TPrinterInfo* info);

}  // namespace platform
