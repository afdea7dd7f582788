#pragma once
// The two-sided settings kept per printer in "PrnDuplexInfoEx": lines in pairs of a printer's
// name and its three-digit code (kind, binding, paper handling), the most recently set first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/print/PrintOrder.h"

// "101" for a duplex book printer that prints on the front side; a short or bad code reads "000".
std::string EncodeDuplexSettings(const TDuplexSettings& settings);
TDuplexSettings DecodeDuplexSettings(std::string_view code);

class TPrinterDuplexList {
 public:
  TPrinterDuplexList() = default;
  // From the setting's stored text ("||" for each line break).
  static TPrinterDuplexList FromSetting(std::string_view stored);
  std::string ToSetting() const;

  // The printer's settings; none when it has no entry.
  std::optional<TDuplexSettings> Find(std::string_view printer) const;
  // Stores the printer's settings at the top, dropping its earlier pair.
  void Set(std::string_view printer, const TDuplexSettings& settings);
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
};
