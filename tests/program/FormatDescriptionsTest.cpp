// Formats told in words name what the user gave them: a style's description ends with its hot
// key, a paragraph's description tells its kind of list and its borders.

#include <gtest/gtest.h>

#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "commands/HotKeys.h"
#include "commands/ListCommands.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

using FormatDescriptions = testsupport::TShownProgramFixture;

// The tests set up a style, a list paragraph or a bare format record, have it described in words
// and look for the expected phrases. This helper describes the paragraph format of a document's
// first paragraph with no character format, so a test must put its formatting on paragraph 0. The
// border test calls DescribeFormat itself, because its format belongs to no document.
std::string ParagraphDescription(const TDoc& doc) { return DescribeFormat(nullptr, &doc.Par(0).Format(), "; ", TDescribeFlags::None); }

TEST_F(FormatDescriptions, AStyleDescriptionEndsWithItsHotKey) {
  const int32_t heading = doc->Styles().IndexOfDisplayName(u"Heading 1");
  ASSERT_GE(heading, 0);
  // A reference, so the hot key is set on the document's own style.
  TStyle& style = doc->Styles()[heading];
  constexpr uint8_t kCtrlShift = 5;
  style.HotKey = MakeHotKey(kCtrlShift, '1');
  const std::string description = style.GetDescription(true);
  EXPECT_TRUE(description.ends_with("\r\nHot key: Ctrl+Shift+1")) << description;
}

TEST_F(FormatDescriptions, AParagraphDescriptionTellsItsKindOfList) {
  const std::pair<int32_t, std::string> cases[] = {
      {kCommandBullets, "simple bulleted list"},
      {kCommandNumbering, "simple numbered list"},
      {kCommandOutlineList, "outline list (level 1)"},
  };
  for (const auto& [command, kind] : cases) {
    SCOPED_TRACE(kind);
    // Each case gets a fresh document, so the list made by one command cannot affect the next and
    // paragraph 0 is the one the command formats.
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    TDoc& listed = *ActiveDocument();
    ExecuteCommand(command);
    EXPECT_NE(ParagraphDescription(listed).find(kind), std::string::npos) << ParagraphDescription(listed);
  }
}

TEST_F(FormatDescriptions, AParagraphDescriptionTellsItsBorders) {
  TBorderSet borders;
  InitBorderSet(borders);
  borders.borders[bsBottom] = {.width = 15, .style = kBorderStyleSingle, .color = 0x0000FF, .spacing = 0};
  // Starting from a format with everything unset leaves the border set as the only property given
  // a value.
  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppBorderSet, InternBorderSet(borders));
  const std::string description = DescribeFormat(nullptr, &format, "; ", TDescribeFlags::None);
  // Only the bottom border was filled in, so the other three sides read "no border"; the phrase
  // stops before the bottom border's own wording.
  EXPECT_NE(description.find("paragraph borders: left - no border, top - no border, right - no border, bottom - "),
            std::string::npos)
      << description;
  // The width is in twips, 20 to the point: 15 / 20 = 3/4 pt.
  EXPECT_NE(description.find("3/4 pt"), std::string::npos) << description;
}

}  // namespace
