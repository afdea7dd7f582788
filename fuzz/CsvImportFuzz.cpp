// CSV files come from other programs: any bytes must read as a table or be refused, and any
// choice and arrangement of its columns must give addresses within their limits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogs/envelopes/CsvAddressImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  // The first bytes choose the list separator and the moves; the rest is the file.
  const char16_t separator = data[0];
  const uint8_t tick = data[1];
  const uint8_t move = data[2];
  const uint8_t row = data[3];
  const std::optional<TCsvTable> table = ReadCsvTable(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), separator);
  if (!table) return 0;
  if (table->columns.size() < 2) __builtin_trap();
  TCsvImportModel model(*table, {}, {});
  const auto columns = static_cast<int32_t>(table->columns.size());
  for (int32_t column = 0; column < columns; ++column)
    if ((tick >> (column % 8) & 1) != 0) model.SetTicked(column, !model.IsTicked(column));
  if (!model.Selected().empty()) model.MoveColumn(move % static_cast<int32_t>(model.Selected().size()), row % 7, move / 16);
  if (model.Layout().size() != model.Selected().size() || (!model.Layout().empty() && model.Layout()[0] != '0'))
    __builtin_trap();
  for (const TEnvAddress& entry : model.Import())
    if (entry.name.empty() || entry.name.size() > kMaxAddressNameLength || entry.address.size() > kMaxAddressLength)
      __builtin_trap();
  (void)model.Sample();
  return 0;
}
