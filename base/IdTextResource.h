#pragma once
// Texts keyed by numeric identifiers (command hints, help pages, sound-event names) in one
// binary layout: a count n, n increasing identifiers, n entries of offset * 1024 + length,
// then the texts. Damaged data gives empty texts, never a read outside the data.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The text of the identifier; empty when the table has none or its entry points outside the data.
std::string FindIdTableText(std::span<const uint8_t> resource, uint32_t id);
// Every text in table order with its identifier; an entry outside the data gives an empty text.
void LoadIdTableStrings(std::span<const uint8_t> resource, std::vector<std::pair<uint32_t, std::string>>& strings);
