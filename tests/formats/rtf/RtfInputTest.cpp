/*
 * Drives the RTF input cursor over short texts held in memory and checks both what it reads and
 * where it stops. A TInputOver builds the chain the cursor needs, from bytes through options and
 * load context to the cursor itself, and each table row gets a fresh one. The first test looks at
 * the word that opens a group and expects the cursor not to move. The second runs one reading step
 * per row and then compares the text still unread, so a step that takes a byte too many or too few
 * shows up.
 */
#include "formats/rtf/RtfInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/Document.h"

namespace {

// The input over an exactly sized heap block, so that any read past its end is caught.
struct TInputOver {
  explicit TInputOver(std::string_view rtf) : bytes(rtf.begin(), rtf.end()), doc(CreateWindowlessDocument()) {
    InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
    context = std::make_unique<TDocLoadContext>(*doc, options);
    StartInputWindow(*context);
    input = std::make_unique<TRtfInput>(*context);
  }
  std::string Rest() {
    std::string rest;
    // A negative Peek ends the loop, so a zero byte still counts as text. The loop uses the input
    // up, so a second call gives an empty string.
    for (int c = input->Peek(0); c >= 0; c = input->Peek(0)) {
      rest.push_back(static_cast<char>(c));
      input->Advance(1);
    }
    return rest;
  }

  // Members are destroyed in reverse order: the input goes first and the bytes last, so nothing
  // outlives what it was built from.
  std::vector<uint8_t> bytes;
  std::unique_ptr<TDoc> doc;
  TDocOpeningOptions options;
  std::unique_ptr<TDocLoadContext> context;
  std::unique_ptr<TRtfInput> input;
};

}  // namespace

TEST(RtfInput, GroupWords) {
  struct TCase {
    std::string_view rtf;
    int keyword;
    bool ignorable;
    size_t openingLength;
  };
  const TCase cases[] = {
      {"{\\fonttbl{\\f0 A;}}", kwFonttbl, false, 9},
      {"{\\*\\ud x}", kwUd, true, 7},  // the space that ends a word belongs to it
      {"{\\*\\unknownword x}", kNoRtfKeyword, true, 16},
      {"{x}", kNoRtfKeyword, false, 0},
      {"{\\", kNoRtfKeyword, false, 0},
  };
  for (const TCase& c : cases) {
    TInputOver over(c.rtf);
    const TRtfGroupWord word = over.input->GroupWord();
    EXPECT_EQ(word.keyword, c.keyword) << c.rtf;
    EXPECT_EQ(word.ignorable, c.ignorable) << c.rtf;
    // Without a keyword the length is not compared. Where it is, it counts the brace: "{\fonttbl"
    // is 1 + 1 + 7 = 9.
    if (c.keyword != kNoRtfKeyword) {
      EXPECT_EQ(word.openingLength, c.openingLength) << c.rtf;
    }
    EXPECT_EQ(over.input->Peek(0), '{') << "the group word is not read past: " << c.rtf;
  }
}

TEST(RtfInput, SkipsGroupsAndReadsEscapes) {
  const auto skip = [](TRtfInput& input) {
    input.SkipGroup();
    return std::string();
  };
  const auto hex = [](TRtfInput& input) { return input.ReadHexEscapes(); };
  // The end of the group comes back as -1, and its brace is used up; an ordinary byte such as "a"
  // comes back as 97 and stays.
  const auto inGroup = [](TRtfInput& input) { return std::to_string(input.PeekInGroup()); };
  const struct {
    const char* what;
    std::string_view rtf;
    std::function<std::string(TRtfInput&)> step;
    std::string answer;
    std::string rest;
  } cases[] = {
      {"escaped braces do not count", "{a\\}{b}\\{c}d", skip, "", "d"},
      {"an unclosed group ends at the end", "{a{b}", skip, "", ""},
      {"escapes in a row", "\\'41\\'42x", hex, "AB", "x"},
      {"an escape with one digit ends the run", "\\'4x\\'42", hex, "\x04", "x\\'42"},
      {"no digit reads nothing", "\\'xy", hex, "", "\\'xy"},
      {"a group's end is read past", "}x", inGroup, "-1", "x"},
      {"other bytes stay", "ab", inGroup, "97", "ab"},
  };
  for (const auto& c : cases) {
    TInputOver over(c.rtf);
    EXPECT_EQ(c.step(*over.input), c.answer) << c.what;
    // Must follow the step, since Rest drains the input.
    EXPECT_EQ(over.Rest(), c.rest) << c.what;
  }
}
