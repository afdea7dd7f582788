// The Index dialog's rules: the code built for the document, the preview and the next new index,
// the controls run-in and right-align enable, the columns field and the checks of OK; and the
// font-scaling percentage.

#include <gtest/gtest.h>

#include <string>

#include "commands/FontDialogs.h"
#include "dialogs/IndexDialogModel.h"
#include "platform/Utf.h"

namespace {

// Checks the index dialog's model without a form: choices are set on it, and the field code it
// builds is compared as text, whole or by single switches. The reverse path starts from an
// existing code and reads the choices back. Each model is built from a code, a flag that allows
// columns, a default language, and the known identifiers and bookmarks. The last test covers the
// parser of the scaling percentage, which shares nothing with the model.
std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

TEST(IndexDialogModel, TheCodeFollowsTheChoices) {
  TIndexDialogModel model(u"INDEX", true, 1033, {}, {u"Part"});
  model.SetColumnsText("2");
  model.SetHeadings(true);
  model.SetRightAligned(true);
  model.SetLeader(1);
  // The number after \y is the leader plus one: leader 1 is written as \y2, and the next test
  // reads \y3 back as leader 2.
  EXPECT_EQ(Utf8(model.BuildCode(TIndexCodeUse::Document)), "INDEX \\c \"2\" \\h \"A\" \\e \"\t\" \\y2 \\z \"1033\"");

  model.SetColumnsText("Auto");
  EXPECT_EQ(model.Columns(), 0);
  EXPECT_EQ(Utf8(model.BuildCode(TIndexCodeUse::Document)).find("\\c"), std::string::npos) << "automatic columns";
  EXPECT_NE(Utf8(model.BuildCode(TIndexCodeUse::Preview, 3)).find("\\c \"3\""), std::string::npos)
      << "the preview takes the section's columns";
  // An empty field counts as automatic, just like "Auto".
  model.SetColumnsText("");
  EXPECT_EQ(model.Columns(), 0);

  // Right alignment and a leader are still set from above, but run-in disables both, so their
  // switches must vanish from the code.
  model.SetRunIn(true);
  EXPECT_FALSE(model.RightAlignEnabled());
  EXPECT_FALSE(model.LeaderEnabled());
  const std::string runIn = Utf8(model.BuildCode(TIndexCodeUse::Document));
  EXPECT_NE(runIn.find(" \\r"), std::string::npos);
  EXPECT_EQ(runIn.find("\\e"), std::string::npos);
  EXPECT_EQ(runIn.find("\\y"), std::string::npos);

  model.SetIdentifier(u" a\"b ");
  model.SetBookmark(u"Part");
  const std::string targeted = Utf8(model.BuildCode(TIndexCodeUse::Document));
  // The identifier loses its outer spaces and its inner quote gets a backslash.
  EXPECT_NE(targeted.find("\\f \"a\\\"b\""), std::string::npos) << targeted;
  EXPECT_NE(targeted.find("\\b Part"), std::string::npos) << targeted;
  EXPECT_EQ(Utf8(model.BuildCode(TIndexCodeUse::Memory)).find("\\f"), std::string::npos) << "not remembered";
  EXPECT_EQ(Utf8(model.BuildCode(TIndexCodeUse::Memory)).find("\\b"), std::string::npos);
}

TEST(IndexDialogModel, ACodeIsReadBackAndOkChecksColumnsAndBookmark) {
  TIndexDialogModel model(u"INDEX \\c \"3\" \\h \"A\" \\e \"\t\" \\y3 \\f \"x\" \\z \"1031\"", true, 1033, {u"x", u"x", u"a"}, {});
  EXPECT_EQ(model.Columns(), 3);
  EXPECT_TRUE(model.Headings());
  EXPECT_TRUE(model.RightAligned());
  EXPECT_EQ(model.Leader(), 2);
  // The language in the code wins over the 1033 passed in.
  EXPECT_EQ(model.Language(), 1031);
  EXPECT_EQ(model.Identifiers().size(), 2u) << "distinct identifiers";

  struct TCase {
    const char* columns;
    const char16_t* bookmark;
    TIndexDialogModel::TProblem problem;
  };
  // Four columns pass, as that row gets as far as the bookmark check, while five are too many. An
  // empty bookmark is no problem, but a name missing from the list, here empty, is.
  const TCase cases[] = {
      {"5", u"", TIndexDialogModel::TProblem::InvalidColumns},
      {"two", u"", TIndexDialogModel::TProblem::InvalidColumns},
      {"4", u" Nowhere ", TIndexDialogModel::TProblem::UnknownBookmark},
      {"auto", u"", TIndexDialogModel::TProblem::None},
  };
  for (const TCase& c : cases) {
    model.SetColumnsText(c.columns);
    model.SetBookmark(c.bookmark);
    EXPECT_EQ(model.Check(), c.problem) << c.columns;
  }

  // With columns disallowed, the \c "3" of the code is dropped.
  TIndexDialogModel inCell(u"INDEX \\c \"3\"", false, 1033, {}, {});
  EXPECT_EQ(inCell.ColumnsText(), "Auto") << "no columns in a table cell";
  EXPECT_EQ(Utf8(inCell.BuildCode(TIndexCodeUse::Document)), "INDEX \\z \"1033\"");
}

TEST(ScalePercent, AWholeNumberFromOneToAThousand) {
  // The percent sign and surrounding spaces are optional. Fractions, a lone sign and values
  // outside 1 to 1000 give no value.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"150", 150}, {"150%", 150}, {" 80 % ", 80}, {"1", 1}, {"1000", 1000}, {"0", std::nullopt},
      {"1001", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt}, {"%", std::nullopt},
  };
  for (const auto& [text, percent] : cases) EXPECT_EQ(ParseScalePercent(text), percent) << text;
}

}  // namespace
