#pragma once
// Comparison of texts as the user's language sorts them (ICU collation of the system locale),
// for sorting paragraphs and index entries.

#include <string_view>

namespace platform {

// < 0, 0 or > 0. Texts the collation rates equal but that differ compare by their UTF-16 code
// units, so that the order is total and antisymmetric, as sorting needs.
int CompareTextCollated(std::u16string_view a, std::u16string_view b);

}  // namespace platform
