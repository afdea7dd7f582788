#pragma once
// The one dialog that edits a list of texts, asked through the prompt seam: the list goes out one
// entry a line and comes back the same way, each entry checked by the caller's rule.

#include <functional>
#include <string>
#include <vector>

struct TStringListRequest {
  std::string caption;  // UTF-8
  std::string label;    // above the list, with its "&" accelerator
  int helpTopic = 0;
  // Whether an entry may go into the list; empty: any entry that is not empty.
  std::function<bool(const std::u16string&)> accepts;
};

// Edits the list; true on OK, when the list holds the accepted entries in the order given.
[[nodiscard]] bool EditStringList(const TStringListRequest& request, std::vector<std::u16string>& items);
