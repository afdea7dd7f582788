#pragma once
// The why-disabled codes of the enabled tests and their reason texts; each text ends the
// sentence "This command is currently unavailable because %s.".

#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kDisabledReasonCount = 111;

// The bare text of a code ("%d" and "%s" unfilled); empty for a code outside the table.
std::string_view DisabledReasonText(uint8_t code);

// What four texts put in their placeholder.
struct TReasonArguments {
  int documentMapLevels = 0;     // the document map's levels setting, shown plus 1 (codes 57, 59)
  std::string chosenStyleName;   // the Control Board's chosen style (codes 65, 66)
};
std::string FormatDisabledReason(uint8_t code, const TReasonArguments& arguments);
