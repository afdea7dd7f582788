#pragma once
// What the default printer cannot print on: the smallest margins it allows for a page size. The
// printer is a seam: tests install one that answers fixed margins.

#include <cstdint>

namespace platform {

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

// The installed printer information, or the one that asks the system's default printer.
TPrinterInfo& DefaultPrinterInfo();
// Installs printer information (nullptr: the system's again) and returns the one it replaces.
TPrinterInfo* SetDefaultPrinterInfo(TPrinterInfo* info);

}  // namespace platform
