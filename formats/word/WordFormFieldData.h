#pragma once
// A legacy form field's data in a Word file's "Data" stream: a block that starts with a picture
// header (only its length and the header's length count), then the form field's own record: its
// type, state, size and name, then texts whose kind depends on the type. A character inside the
// field's code, marked as carrying data, names the block's position.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "document/model/Field.h"

// The record of the block at the position; none when the block or the record does not lie
// wholly inside the stream or is not a form field's.
std::optional<TFormFieldRecord> ReadWordFormFieldData(std::span<const uint8_t> dataStream, int64_t position);
// The block for the record, as Word stores it.
std::vector<uint8_t> WordFormFieldDataBlock(const TFormFieldRecord& record);
