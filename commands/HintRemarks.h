#pragma once
// The remarks that extended hints add on the current state: how the Zorida Vuro is saved, and
// what a format command will act on now (the Format Brush, a mode, the selection, mixed
// formatting). Each remark comes with its leading paragraph breaks; empty when none applies.

#include <cstdint>
#include <string>

// 180 and 220 while the active document is the Zorida Vuro.
std::string ZoridaVuroSaveRemark(int32_t id);
// The remarks of an enabled command's mode, selection and formatting.
std::string CommandModeRemarks(int32_t id);
