#include "proofing/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <string>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/KeyboardLayouts.h"
#include "platform/UserPrompt.h"
#include "document/model/SelectionFragments.h"
#include "tests/support/TextDocument.h"

namespace {

struct TConversionCase {
  std::u16string text;
  TConversionMode mode;
  int32_t first;  // the selection; first == end: the caret alone
  int32_t end;
  std::string result;
};

// The mode is narrowed to the byte the arguments hold. Option 0 is the plain conversion; the tests
// below pass other values to select the converted range or to name a keyboard layout.
TConvertTextArgs ConvertArgs(TConversionMode mode, int32_t option = 0) {
  return TConvertTextArgs{{}, static_cast<uint8_t>(mode), option};
}

// The caret is set as well as the range: when first equals end the range is empty, and the caret
// alone decides which word or sentence is converted.
std::string Convert(const TConversionCase& c) {
  InstallTextConversionMethods();
  TTextDoc d({{Text(c.text).Mark()}});
  SelectRange(d.doc(), At(0, c.first), At(0, c.end), sfReplace);
  d.doc().caret = At(0, c.first);
  return d.PerformUndoRedo(TOperationKind::ConvertText, ConvertArgs(c.mode));
}

}  // namespace

// Text wholly in capitals is lowered before sentence or heading case is applied, but in mixed text
// words in capitals stay, as "NASA" and "PROBE" do. In the last row the caret at 7 stands inside
// "TWO", so only the second sentence changes.
TEST(TextConversion, ConvertsTheCaseOfTheSelectionOrTheWordAtTheCaret) {
  using enum TConversionMode;
  const TConversionCase cases[] = {
      {u"Word 42", InvertCase, 0, 7, "0|wORD 42<mark>\n"},
      {u"abc D\u00C9F", UpperCase, 0, 7, "0|ABC D\\u201F<mark>\n"},
      {u"ABC D\u00C9F", LowerCase, 0, 7, "0|abc d\\u233f<mark>\n"},
      {u"THIS IS LOUD. SO IS THIS.", SentenceCase, 0, 25, "0|This is loud. So is this.<mark>\n"},
      {u"the NASA probe was LAUNCHED Today", SentenceCase, 0, 33, "0|The NASA probe was LAUNCHED Today<mark>\n"},
      {u"the nasa PROBE is here", HeadingCase, 0, 22, "0|The Nasa PROBE Is Here<mark>\n"},
      {u"ALL CAPS HEADING", HeadingCase, 0, 16, "0|All Caps Heading<mark>\n"},
      {u"(hello) 3rd", HeadingCase, 0, 11, "0|(Hello) 3rd<mark>\n"},
      // Only the selected part, even inside a word.
      {u"abcdef", UpperCase, 2, 4, "0|abCDef<mark>\n"},
      // No selection: the word at the caret, or the sentence for sentence case.
      {u"hello world", InvertCase, 2, 2, "0|HELLO world<mark>\n"},
      {u"one. TWO THREE. four", SentenceCase, 7, 7, "0|one. Two three. four<mark>\n"},
  };
  for (const TConversionCase& c : cases) {
    SCOPED_TRACE(std::string(c.result));
    EXPECT_EQ(Convert(c), c.result);
  }
}

TEST(TextConversion, SeparatesElidedArticlesInFrenchAndItalian) {
  InstallTextConversionMethods();
  // The same text runs in two languages. In French the elided article is set apart and the letter
  // after the apostrophe gets its own capital, code 201; in English "l'" belongs to the word and
  // that letter stays small, code 233.
  for (const auto& [language, result] : {std::pair{1036, "0|<22:1036>L'\\u201cole Est Ferm\\u233e<mark>\n"},
                                         std::pair{1033, "0|L'\\u233cole Est Ferm\\u233e<mark>\n"}}) {
    SCOPED_TRACE(language);
    TTextDoc d({{TContentBuilder().Token(cpLanguage, language).Text(u"l'\u00E9cole est ferm\u00E9e").Mark()}});
    SelectRange(d.doc(), At(0, 0), At(0, 18), sfReplace);
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::ConvertText, ConvertArgs(TConversionMode::HeadingCase)), result);
  }
}

// The caret at 5 lies inside "two", which covers characters 4 to 6. The new selection therefore
// runs from 4 to 7, its end being one past the last letter.
TEST(TextConversion, SelectsTheWordAtTheCaretWhenAsked) {
  InstallTextConversionMethods();
  TTextDoc d({{Text(u"one two").Mark()}});
  d.doc().caret = At(0, 5);
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::ConvertText,
                               ConvertArgs(TConversionMode::UpperCase, kConvertSelectsRanges)));
  EXPECT_EQ(DumpDocument(d.doc()), "0|one TWO<mark>\n");
  ASSERT_TRUE(HasSelection(d.doc()));
  EXPECT_EQ(d.doc().Selection().GetRange(0).start.character, 4);
  EXPECT_EQ(d.doc().Selection().GetRange(0).end.character, 7);
}

// The tab token stands between two pieces of text; both are converted and the token keeps its
// place. The second paragraph has a style of its own, so a change to it or a mix-up of formats
// would show.
TEST(TextConversion, KeepsTokensMarksAndParagraphFormats) {
  InstallTextConversionMethods();
  TTextDoc d({{Text(u"ab").Token(ttSpecialChar, scTab).Text(u"cd").Mark(), TStory::Main, false, 0},
              {Text(u"ef").Mark(), TStory::Main, false, 2}});
  // A selection ending on the first paragraph's mark converts that paragraph only.
  SelectRange(d.doc(), At(0, 0), At(1, 0), sfReplace);
  const std::string result =
      d.PerformUndoRedo(TOperationKind::ConvertText, ConvertArgs(TConversionMode::UpperCase));
  EXPECT_EQ(result, "0|AB<23:9>CD<mark>\n0|ef<mark> {15=2}\n");
  EXPECT_EQ(GetParProp(d.doc().Par(0).Format(), ppStyle), 0);
  EXPECT_EQ(GetParProp(d.doc().Par(1).Format(), ppStyle), 2);
}

// Capitals, a blank and digits have no other upper-case form, so the operation reports false.
TEST(TextConversion, RecordsNothingWhenNothingChanges) {
  InstallTextConversionMethods();
  TTextDoc d({{Text(u"ABC 12").Mark()}});
  SelectRange(d.doc(), At(0, 0), At(0, 6), sfReplace);
  EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::ConvertText,
                                ConvertArgs(TConversionMode::UpperCase)));
}

namespace {

// The desktop's keyboard layouts for the test's lifetime.
struct TDesktopLayouts {
  // The final 1 lets setenv replace a value already present. The environment belongs to the whole
  // process, so the destructor removes the variable before later tests run.
  explicit TDesktopLayouts(const char* layouts) { setenv("XKB_DEFAULT_LAYOUT", layouts, 1); }
  ~TDesktopLayouts() { unsetenv("XKB_DEFAULT_LAYOUT"); }
};

// The empty request names no layout, which stands for the previous one.
const TConvertTextArgs kToPreviousLayout = ConvertArgs(TConversionMode::KeyboardLayout, EncodeLayoutRequest({}));

}  // namespace

// Each letter is replaced by the one on the same key of the Russian layout: G, h, b become the
// letters 1055, 1088, 1080. The blank and digits stay as they are. The new text is marked as
// language 1049, and 1033 is set again before the paragraph mark.
TEST(TextConversion, RetypesTextByKeyPositionInThePreviousLayout) {
  InstallTextConversionMethods();
  TDesktopLayouts layouts("us,ru");
  TTextDoc d({{Text(u"Ghbdtn vbh 42").Mark()}});
  SelectRange(d.doc(), At(0, 0), At(0, 13), sfReplace);
  EXPECT_EQ(d.PerformUndoRedo(TOperationKind::ConvertText, kToPreviousLayout),
            "0|<22:1049>\\u1055\\u1088\\u1080\\u1074\\u1077\\u1090 \\u1084\\u1080\\u1088 42<22:1033><mark>\n");
  // The conversion also switches the current layout, so that typing goes on in the language of the
  // converted text.
  EXPECT_EQ(KeyboardLayoutLanguageId(LayoutManager().Layouts()[static_cast<size_t>(LayoutManager().CurrentIndex)]), 1049);
}

// With a single layout there is none to convert to, so the operation returns false, gives one
// message and leaves the text alone.
TEST(TextConversion, RefusesTheLayoutConversionWithOneLayout) {
  InstallTextConversionMethods();
  TDesktopLayouts layouts("us");
  TTextDoc d({{Text(u"Ghbdtn").Mark()}});
  SelectRange(d.doc(), At(0, 0), At(0, 6), sfReplace);
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::ConvertText, kToPreviousLayout));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The \"convert between keyboard layouts\" operation requires at least two keyboard layouts to be installed.");
  EXPECT_EQ(DumpDocument(d.doc()), "0|Ghbdtn<mark>\n");
}
