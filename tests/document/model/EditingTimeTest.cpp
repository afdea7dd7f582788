#include "document/model/EditingTime.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/model/MainLanguage.h"
#include "platform/TickClock.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class EditingTimeTest : public testing::Test {
 protected:
  void SetUp() override { previous = platform::SetTickSource([this] { return now; }); }
  void TearDown() override { platform::SetTickSource(previous); }

  TShownDocument shown;
  uint32_t now = 5000;
  platform::TTickSource previous;
};

TEST_F(EditingTimeTest, PausesOfMoreThanThirtySecondsCountOneSecond) {
  struct TStep {
    uint32_t after;  // ms since the step before
    double total;    // editing time afterwards, ms
  };
  // The first activity counts one second; so does every pause over 30 s, whatever its length.
  const std::vector<TStep> steps = {{0, 1000}, {10000, 11000}, {40000, 12000}, {30000, 42000}, {30001, 43000}};
  TDoc& doc = *shown.doc;
  for (const TStep& step : steps) {
    now += step.after;
    AccountEditingTime(doc);
    EXPECT_DOUBLE_EQ(EditingTimeOf(doc).milliseconds, step.total) << step.after;
  }
  EXPECT_EQ(EditingSeconds(EditingTimeOf(doc)), 43u);
  // The tick count wraps without losing the difference.
  now = 0xFFFFF000u;
  AccountEditingTime(doc);
  now += 0x2000;
  AccountEditingTime(doc);
  EXPECT_DOUBLE_EQ(EditingTimeOf(doc).milliseconds, 43000 + 1000 + 0x2000);
}

TEST_F(EditingTimeTest, EachDocumentKeepsItsOwnTimeAndTypedCharacters) {
  TShownDocument other;
  AccountEditingTime(*shown.doc);
  CountTypedCharacters(*shown.doc, 3);
  CountTypedCharacters(*shown.doc, -5);
  CountTypedCharacters(*other.doc, 2);
  EXPECT_EQ(EditingTimeOf(*shown.doc).typedCharacters, 0);
  EXPECT_EQ(EditingTimeOf(*other.doc).typedCharacters, 2);
  EXPECT_DOUBLE_EQ(EditingTimeOf(*other.doc).milliseconds, 0);
  // A new document never inherits a freed one's record.
  const int32_t freed = other.doc->Number();
  other.doc.reset();
  TShownDocument next;
  EXPECT_NE(next.doc->Number(), freed);
  EXPECT_EQ(EditingTimeOf(*next.doc).typedCharacters, 0);
}

TEST_F(EditingTimeTest, MainLanguageCountsParagraphsAndTiesGoToTheLanguageMetLaterWalkingBack) {
  constexpr int32_t kEnglish = 1033, kGerman = 1031, kFrench = 1036;
  struct TCase {
    const char* name;
    std::vector<int32_t> languages;  // of the paragraphs in order
    int32_t expected;
  };
  const TCase cases[] = {
      {"the most paragraphs win", {kGerman, kEnglish, kEnglish, kFrench}, kEnglish},
      // The backward walk meets the French paragraph first, the German one later.
      {"a tie goes to the language met later walking back", {kGerman, kFrench}, kGerman},
      {"two each: English is met first walking back", {kEnglish, kFrench, kFrench, kEnglish}, kFrench},
      {"one language", {kFrench}, kFrench},
  };
  for (const TCase& c : cases) {
    std::vector<TParDescription> pars;
    for (const int32_t language : c.languages)
      pars.push_back({TContentBuilder().Token(cpLanguage, language).Text(u"text").Mark()});
    FillParagraphs(*shown.doc, pars);
    EXPECT_EQ(MainLanguage(*shown.doc), c.expected) << c.name;
  }
}

}  // namespace
