#pragma once
// Running a batch conversion: each listed document loaded into a windowless document, converted
// in memory and written under the target folder, or exported as an eBook.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/BatchConversionModel.h"

struct TBatchConversionServices {
  std::function<void(const std::string& text)> showStatus;  // painted at once
  std::function<void()> clearStatus;
  std::function<void()> refreshInterface;
};

struct TBatchRunResult {
  int converted = 0;
  bool stopped = false;  // a load, the password or a save failed; the documents done so far stay
};

// Converts the documents in order, skipping those gone since the listing and those whose
// target is the document itself. A stop names the document and how many were converted.
TBatchRunResult ConvertBatch(const TBatchConversionChoice& choice, const std::vector<std::filesystem::path>& documents,
                             const TBatchConversionServices& services);
