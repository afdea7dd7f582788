#pragma once
// The bits of the spell-check options ("SCFlags" of "General", TGeneralOptions::spellCheckFlags).

#include <cstdint>

namespace spellcheck_flags {
constexpr uint32_t kIgnoreCapitalized = 0x01;
constexpr uint32_t kIgnoreAllCaps = 0x02;
constexpr uint32_t kIgnoreWithNumbers = 0x04;
constexpr uint32_t kIgnoreMixedCase = 0x08;
constexpr uint32_t kIgnoreAddresses = 0x10;
constexpr uint32_t kCaseMustFit = 0x20;  // set whenever the options are read
constexpr uint32_t kReportDoubledWords = 0x40;
constexpr uint32_t kCheckAsYouType = 0x80;
constexpr uint32_t kUnderlineMisspellings = 0x100;
}  // namespace spellcheck_flags

// Bits of "Edit" "Flags": Davaz Uvez is on; it was switched off together with
// Spellcheck-As-You-Type; it leaves password-protected documents out.
constexpr uint32_t kEditFlagWordCompletion = 0x1000;
constexpr uint32_t kEditFlagWordCompletionOffWithSpellcheck = 0x2000;
constexpr uint32_t kEditFlagWordCompletionExcludeProtected = 0x4000;
