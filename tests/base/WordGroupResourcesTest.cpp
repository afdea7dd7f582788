// The English inflection and homophone groups as the program carries them: zlib-compressed lines
// of comma-separated items, each item front-coded against the one before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/WordLists.h"

namespace {

// Expands the items of the lines; false when a code stands anywhere but at an item's start or
// asks for more than the item before it has.
bool ExpandItems(std::vector<std::string>& lines) {
  std::string previous;
  for (std::string& line : lines) {
    std::string expanded;
    size_t start = 0;
    while (start <= line.size()) {
      const size_t comma = std::min(line.find(',', start), line.size());
      std::string item = line.substr(start, comma - start);
      if (!item.empty() && item[0] >= 14 && item[0] <= 31) {
        const size_t shared = static_cast<size_t>(item[0] - 13);
        if (shared > previous.size()) return false;
        item = previous.substr(0, shared) + item.substr(1);
      }
      if (std::ranges::any_of(item, [](char c) { return c >= 0 && c < 32; })) return false;
      expanded += (start > 0 ? "," : "") + item;
      previous = item;
      start = comma + 1;
    }
    line = expanded;
  }
  return true;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::ranges::find(lines, line) != lines.end();
}

TEST(WordGroupResources, EnglishGroupsAreFrontCodedItemByItem) {
  std::vector<std::string> inflections;
  LoadFromZippedTxtResource(inflections, "INFLECTEDFORMS_9");
  ASSERT_GT(inflections.size(), 8000u);
  EXPECT_TRUE(std::ranges::any_of(inflections, [](const std::string& l) { return l.find('\x10') != std::string::npos; }))
      << "items share beginnings, so some are coded";
  ASSERT_TRUE(ExpandItems(inflections));
  for (const char* group : {"go,going,gone,went,goes", "bad,worse,worst", "child,children", "walk,walking,walked,walks",
                            "sing,singing,sings,sang,sung"})
    EXPECT_TRUE(HasLine(inflections, group)) << group;

  std::vector<std::string> homophones;
  LoadFromZippedTxtResource(homophones, "HOMOPHONES_9");
  ASSERT_TRUE(ExpandItems(homophones));
  EXPECT_TRUE(HasLine(homophones, "accept,except,accepts,excepts"));
  EXPECT_TRUE(HasLine(homophones, "their,there,they're"));
}

}  // namespace
