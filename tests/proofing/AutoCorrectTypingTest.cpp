/*
 * Types keys into small documents, one operation per character, and compares text dumps of the
 * document, so that both the words and the formatting tokens around them are checked. Most tests
 * go through TypeAndUndo, which places the caret before the paragraph mark, types, dumps, takes
 * one step back in the history and dumps again. The run mode tests at the end type nothing: they
 * apply one named rule at a given position. The options, flags and hooks belong to global
 * accessors, so the fixture saves them before a test and puts them back after it.
 */
#include "proofing/AutoCorrectTyping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/ProgramOptions.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ProofingHooks.h"
#include "platform/KeyboardToggles.h"
#include "proofing/AutocorrectManager.h"
#include "tests/support/TextDocument.h"

namespace {

// The spell checker knows a few words; the abbreviations are those of AutoCorrect.
class TFakeProofing : public TProofingHooks {
 public:
  // The language is ignored, and the comparison is exact: "THz" is known, "thz" or "THZ" is not.
  bool IsWordKnown(std::string_view word, int) const override {
    return std::ranges::find(known, std::string(word)) != known.end();
  }
  bool IsAbbreviation(std::u16string_view word, int language) const override {
    return AutocorrectManager().GetLangOptions(language).IsCapSentException(word);
  }
  // THz starts with two capitals, the shape that turns "THe" into "The", so its presence here is
  // what lets the matching case stay as typed.
  std::vector<std::string> known{"THz"};
};

// Keys typed into a shown document the way the typing path does it: each character inserted as
// its own operation, AutoCorrect after a character that ends a word; "\r" is Enter.
class AutoCorrectTypingTest : public ::testing::Test {
 protected:
  // SetProofingHooks hands back the hooks it replaces, which TearDown needs. The options are
  // copied whole because tests change the live object: pairs, exceptions and the quote style.
  void SetUp() override {
    previousProofing = SetProofingHooks(&proofing);
    savedOptions = std::make_unique<TAutocorrectLangOptions>(English());
    savedFlags = AutocorrectSectionOptions().flags;
  }
  // Assigns through the reference, so the live options get their old content back. The empty
  // toggles matter after the Caps Lock test, whose lambdas refer to a local variable that is gone
  // by then.
  void TearDown() override {
    English() = *savedOptions;
    AutocorrectSectionOptions().flags = savedFlags;
    SetProofingHooks(previousProofing);
    platform::SetKeyboardToggles({});
  }
  // Gives the live options, not a copy, so a change made through it acts on the very next key
  // typed. 1033 is the Windows identifier of US English.
  static TAutocorrectLangOptions& English() { return AutocorrectManager().GetLangOptions(1033); }

  // The apostrophe is named on its own, so that a typed one reaches AutoCorrect whatever
  // IsNonWordChar answers for it.
  static bool EndsWord(char16_t ch) { return IsNonWordChar(ch) || ch == u'\''; }

  // A failed insert ends this helper but not the calling test, which goes on to its own
  // comparisons.
  static void Type(TDoc& doc, std::u16string_view keys) {
    for (char16_t ch : keys) {
      const TTextPos before = doc.caret;
      ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(1, ch)}));
      // Enter begins a new paragraph, so the place passed is the caret from before the insert,
      // where the word ended. For the other characters it is the caret after the insert, just past
      // the typed character.
      if (ch == u'\r') AutoCorrectTypedChar(doc, 13, before);
      else if (EndsWord(ch)) AutoCorrectTypedChar(doc, ch, doc.caret);
    }
  }

  struct TResult {
    std::string typed;
    std::string undone;
  };
  // The document after typing the keys at the end of the text, and after one Undo.
  TResult TypeAndUndo(std::vector<TParDescription> pars, std::u16string_view keys) {
    TTextDoc d(pars);
    TDoc& doc = d.doc();
    const int32_t last = doc.ParCount() - 1;
    doc.caret = At(last, doc.Par(last).CharCount() - 1);
    Type(doc, keys);
    TResult result{DumpDocument(doc), {}};
    doc.History().Undo();
    result.undone = DumpDocument(doc);
    return result;
  }
  TResult TypeAndUndo(std::u16string_view text, std::u16string_view keys) {
    return TypeAndUndo({{Text(text).Mark()}}, keys);
  }

  // Registered by address, so it must live until TearDown has put the earlier hooks back; as a
  // member of the fixture it does.
  TFakeProofing proofing;
  TProofingHooks* previousProofing = nullptr;
  std::unique_ptr<TAutocorrectLangOptions> savedOptions;
  int32_t savedFlags = 0;
};

// The keys of a row must end with a character that ends a word, a space or a quote here, since
// AutoCorrect is not called after any other.
struct TTypingCase {
  const char* name;
  std::u16string text;  // already there
  std::u16string keys;
  std::string typed;
  std::string undone;
};

TEST_F(AutoCorrectTypingTest, CorrectsWordsAsTheyEnd) {
  // A key with capitals of its own matches as spelled or in all capitals. "ids" is neither and
  // stays, although it has the same letters.
  English().AddReplacement(u"IDs", u"identifiers");
  // This key is also the tail of the next one, so "1ab" offers two matches, and taking the shorter
  // would give "1short".
  English().AddReplacement(u"ab", u"short");
  English().AddReplacement(u"1ab", u"long");
  // The same word becomes an exception on the next line, and the exception has to win over the
  // pair.
  English().AddReplacement(u"tm", u"^^TM");
  English().OtherExceptions.push_back(u"tm");
  // The ^^ divides the replacement: "Reg" stays plain and "ister" is raised, between token 17 set
  // to 1 and token 17 set back to 0.
  English().AddReplacement(u"reg", u"Reg^^ister");
  const TTypingCase cases[] = {
      {"misspelt word", u"I saw ", u"teh ", "0|I saw the <mark>\n", "0|I saw teh <mark>\n"},
      {"capital first letter", u"I saw ", u"Teh ", "0|I saw The <mark>\n", "0|I saw Teh <mark>\n"},
      {"all capitals", u"I saw ", u"TEH ", "0|I saw THE <mark>\n", "0|I saw TEH <mark>\n"},
      // A replacement takes the capital of what it replaces.
      {"key with capitals, exact", u"the ", u"IDs ", "0|the Identifiers <mark>\n", "0|the IDs <mark>\n"},
      {"key with capitals, all capitals", u"the ", u"IDS ", "0|the IDENTIFIERS <mark>\n", "0|the IDS <mark>\n"},
      {"key with capitals, other spelling", u"the ", u"ids ", "0|the ids <mark>\n", "0|the ids<mark>\n"},
      {"longest key wins", u"I saw ", u"1ab ", "0|I saw long <mark>\n", "0|I saw 1ab <mark>\n"},
      {"shorter key alone", u"I saw ", u"ab ", "0|I saw short <mark>\n", "0|I saw ab <mark>\n"},
      {"other exception stays", u"I saw ", u"tm ", "0|I saw tm <mark>\n", "0|I saw tm<mark>\n"},
      {"superscript part", u"I saw ", u"reg ",
       "0|I saw Reg<17:1>ister<17:0> <mark>\n", "0|I saw reg <mark>\n"},
      {"two initial capitals", u"I saw ", u"THe ", "0|I saw The <mark>\n", "0|I saw THe <mark>\n"},
      {"two capitals the spell checker knows", u"at ", u"THz ", "0|at THz <mark>\n", "0|at THz<mark>\n"},
      {"sentence capital", u"It went. ", u"then ", "0|It went. Then <mark>\n", "0|It went. then <mark>\n"},
      {"no capital after an abbreviation", u"It is approx. ", u"ten ", "0|It is approx. ten <mark>\n",
       "0|It is approx. ten<mark>\n"},
  };
  // Rows get a fresh document but share the options set above, so a pair added for one row can
  // also act on the words of the others.
  for (const TTypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TResult result = TypeAndUndo(c.text, c.keys);
    EXPECT_EQ(result.typed, c.typed);
    EXPECT_EQ(result.undone, c.undone);
  }
}

TEST_F(AutoCorrectTypingTest, LeavesSymbolFontsAndFieldsAlone) {
  // The query below compares handles and never looks at the record, so a plain int will do behind
  // it. The handle is static so that the lambda can use it without a capture.
  static THandleTable<int> fonts(THandleKind::Font);
  static int fontRecord = 0;
  static const THandle kSymbolFont = fonts.Register(&fontRecord);
  TDoc probe;  // may start the font manager, which installs its own query
  SetSymbolFontQuery([](THandle font) { return font == kSymbolFont; });
  const TResult symbol = TypeAndUndo(
      {{TContentBuilder().Text(u"I saw ").Token(cpFont, static_cast<int32_t>(kSymbolFont)).Text(u"teh").Mark()}}, u" ");
  SetSymbolFontQuery(nullptr);
  // Looking for "the" is enough because the starting text does not contain it.
  EXPECT_EQ(symbol.typed.find("the"), std::string::npos) << symbol.typed;

  TField* field = CreateField(kFieldTypeHyperlink).release();
  field->text = u"HYPERLINK \"http://a.org\"";
  TTextDoc d({{TContentBuilder().Text(u"I saw ").Start(field->Handle()).Text(u"teh").End(field->Handle()).Mark()}},
             {field});
  d.doc().caret = At(0, 9);
  Type(d.doc(), u" ");
  EXPECT_EQ(DumpDocument(d.doc()).find("the"), std::string::npos) << DumpDocument(d.doc());
}

TEST_F(AutoCorrectTypingTest, InvertsWordsTypedWithCapsLockAndSwitchesItOff) {
  platform::TToggleState capsLock = platform::TToggleState::On;
  // Stands in for the keyboard with a local variable: the rule asks for the state, and switching
  // off changes what it is told the next time.
  platform::SetKeyboardToggles({.capsLockState = [&] { return capsLock; },
                                .switchCapsLockOff = [&] {
                                  capsLock = platform::TToggleState::Off;
                                  return true;
                                }});
  // Inverting the case of each letter turns "hELLO" into "Hello", the word as it would have come
  // out without Caps Lock.
  const TResult on = TypeAndUndo(u"I said ", u"hELLO ");
  EXPECT_EQ(on.typed, "0|I said Hello <mark>\n");
  EXPECT_EQ(on.undone, "0|I said hELLO <mark>\n");
  EXPECT_EQ(capsLock, platform::TToggleState::Off);
  // Without Caps Lock (or with its state unknown) typing leaves the word.
  for (platform::TToggleState state : {platform::TToggleState::Off, platform::TToggleState::Unknown}) {
    capsLock = state;
    EXPECT_EQ(TypeAndUndo(u"I said ", u"hELLO ").typed, "0|I said hELLO <mark>\n");
  }
}

TEST_F(AutoCorrectTypingTest, ReplacesQuotes) {
  // The dump writes characters beyond ASCII as decimal codes. In the first two rows two
  // corrections follow each other: the typed ' becomes the opening quote 8216 at once, and the
  // space after the word turns it into the apostrophe 8217. One Undo takes back the second alone,
  // so 8216 is left and not the plain '.
  const TTypingCase cases[] = {
      {"apostrophe before a year", u"in ", u"'99 ", "0|in \\u821799 <mark>\n", "0|in \\u821699 <mark>\n"},
      {"apostrophe of 'em", u"get ", u"'em ", "0|get \\u8217em <mark>\n", "0|get \\u8216em <mark>\n"},
      {"quote after a space opens", u"he said ", u"\"", "0|he said \\u8220<mark>\n", "0|he said \"<mark>\n"},
      {"quote after a letter closes", u"he said \u201Cyes", u"\"", "0|he said \\u8220yes\\u8221<mark>\n",
       "0|he said \\u8220yes\"<mark>\n"},
      {"single quote after a letter", u"so it", u"'", "0|so it\\u8217<mark>\n", "0|so it'<mark>\n"},
  };
  for (const TTypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TResult result = TypeAndUndo(c.text, c.keys);
    EXPECT_EQ(result.typed, c.typed);
    EXPECT_EQ(result.undone, c.undone);
  }
  // Set after the table, whose rows expect curly quotes. Here the opening quote is 187 and the
  // closing one 171, guillemets that point inwards.
  English().QuoteStyle = 3;
  EXPECT_EQ(TypeAndUndo(u"he said ", u"\"yes\"").typed, "0|he said \\u187yes\\u171<mark>\n");
}

TEST_F(AutoCorrectTypingTest, FormatsOrdinalsFractionsAndAddresses) {
  // These rules add tokens and leave the characters alone. In "1/2" token 17 is 1 around the
  // numerator and 2 around the denominator. It returns to 0 before the typed space, or the text
  // that follows would keep the raised or lowered position.
  const TTypingCase cases[] = {
      {"ordinal", u"the ", u"1st ", "0|the 1<17:1>st<17:0> <mark>\n", "0|the 1st <mark>\n"},
      {"fraction", u"take ", u"1/2 ", "0|take <17:1>1<3:1><17:0>/<3:0><17:2>2<17:0> <mark>\n", "0|take 1/2 <mark>\n"},
      {"zero is no fraction", u"take ", u"0/2 ", "0|take 0/2 <mark>\n", "0|take 0/2<mark>\n"},
      {"two digits are no fraction", u"take ", u"12/3 ", "0|take 12/3 <mark>\n", "0|take 12/3<mark>\n"},
  };
  for (const TTypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TResult result = TypeAndUndo(c.text, c.keys);
    EXPECT_EQ(result.typed, c.typed);
    EXPECT_EQ(result.undone, c.undone);
  }
  for (const auto& [keys, target] : {std::pair{u"www.example.com ", u"HYPERLINK \"http://www.example.com\""},
                                     std::pair{u"ftp.example.com ", u"HYPERLINK \"ftp.example.com\""}}) {
    TTextDoc d({{Text(u"see ").Mark()}});
    d.doc().caret = At(0, 4);
    Type(d.doc(), keys);
    // "see ", the address and the space make 4 + 15 + 1 = 20 characters, so the range spans all
    // that was typed.
    const std::vector<TField*> links = FieldsInRange(d.doc(), RangeOf(0, 0, 0, 20));
    ASSERT_EQ(links.size(), 1u) << DumpDocument(d.doc());
    EXPECT_EQ(links[0]->text, target);
    // Both addresses have 15 characters; 16 would mean that the space was drawn into the link.
    EXPECT_EQ(FieldRange(d.doc(), *links[0]).end.character - FieldRange(d.doc(), *links[0]).start.character, 15);
  }
}

TEST_F(AutoCorrectTypingTest, AppliesTheRulesOfFrenchAndSpanish) {
  TAutocorrectLangOptions& french = AutocorrectManager().GetLangOptions(1036);
  // The fixture saves the English options only, so this test puts the French flags back itself.
  // Its checks are EXPECTs, which do not leave the test before that line is reached.
  const uint32_t frenchFlags = french.Flags;
  // The language token comes before the text, so the words typed at its end are corrected by the
  // rules of that language.
  const auto in = [](int32_t language, std::u16string_view text) {
    return std::vector<TParDescription>{{TContentBuilder().Token(cpLanguage, language).Text(text).Mark()}};
  };
  EXPECT_EQ(TypeAndUndo(in(1036, u"une "), u"oeuvre ").typed, "0|<22:1036>une \\u339uvre <mark>\n");
  EXPECT_EQ(TypeAndUndo(in(1036, u"il y a "), u"12345 ").typed, "0|<22:1036>il y a 12345 <mark>\n");
  // With this bit set, the number that stayed whole above is split before its last three digits:
  // 12345 becomes 12 and 345.
  french.Flags |= 0x2;
  const TResult grouped = TypeAndUndo(in(1036, u"il y a "), u"12345 ");
  // The document keeps a no-break space as its own special character.
  EXPECT_EQ(grouped.typed, "0|<22:1036>il y a 12<23:11>345 <mark>\n");
  EXPECT_EQ(grouped.undone, "0|<22:1036>il y a 12345 <mark>\n");
  french.Flags = frenchFlags;
  // Spanish ordinals change the letter itself: o becomes the sign 186 and a becomes 170, with no
  // superscript token.
  EXPECT_EQ(TypeAndUndo(in(1034, u"el "), u"1o ").typed, "0|<22:1034>el 1\\u186 <mark>\n");
  EXPECT_EQ(TypeAndUndo(in(1034, u"el "), u"1a ").typed, "0|<22:1034>el 1\\u170 <mark>\n");
}

TEST_F(AutoCorrectTypingTest, RunModeAppliesOneRuleUnlessRejectedForTheRun) {
  TTextDoc d({{Text(u"I saw teh cat").Mark()}});
  TDoc& doc = d.doc();
  // The state is held per rule and outlives the call. With the rule rejected for the run, "teh"
  // stays although it could be mended, so the state has to be cleared before the next steps.
  RunRuleState()[acrReplaceText] = rrdRejectAll;
  EXPECT_FALSE(AutoCorrectRule(doc, At(0, 9), acrReplaceText));
  RunRuleState() = {};
  // Position 9 is right behind "teh". The word could be corrected there, but not by the rule asked
  // for, so nothing is done.
  EXPECT_FALSE(AutoCorrectRule(doc, At(0, 9), acrFractions));
  EXPECT_EQ(PerformCheckingUndoRedo(doc, TOperationKind::AutoCorrectRange,
                                    TAutoCorrectRangeArgs{{At(0, 9), At(0, 9)}, acrReplaceText}),
            "0|I saw the cat<mark>\n");
  const TAutoCorrectLastChange& last = AutoCorrectLastChange();
  EXPECT_EQ(last.matchedText, u"teh");
  EXPECT_EQ(last.insertedReplacement, u"the");
  EXPECT_EQ(last.range.start.character, 6);
  EXPECT_EQ(last.range.end.character, 9);
}

TEST_F(AutoCorrectTypingTest, RunModeMendsSpacing) {
  struct TSpacingCase {
    const char* name;
    int32_t language;
    std::u16string text;
    int32_t position;
    int rule;
    std::string result;
  };
  // Positions count from 0 and lie just behind the character that matters: 4 in "two  words" is
  // between the two spaces, 5 in "word,next" follows the comma, and 4 in "see(this)" follows the
  // bracket, although the space goes in before it.
  const TSpacingCase cases[] = {
      {"doubled space", 1033, u"two  words", 4, acrSpareSpaces, "0|two words<mark>\n"},
      {"spaces before the mark", 1033, u"end  ", 5, acrSpareSpaces, "0|end<mark>\n"},
      {"space after a comma", 1033, u"word,next", 5, acrMissingSpaces, "0|word, next<mark>\n"},
      {"space before a bracket", 1033, u"see(this)", 4, acrMissingSpaces, "0|see (this)<mark>\n"},
      {"no-break space inside guillemets", 1036, u"\u00AB mot", 2, acrNonBreakingSpaces,
       "0|<22:1036>\\u171<23:11>mot<mark>\n"},
  };
  for (const TSpacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextDoc d({{TContentBuilder().Token(cpLanguage, c.language).Text(c.text).Mark()}});
    EXPECT_EQ(PerformCheckingUndoRedo(d.doc(), TOperationKind::AutoCorrectRange,
                                      TAutoCorrectRangeArgs{{At(0, c.position), At(0, c.position)},
                                                            static_cast<uint8_t>(c.rule)}),
              c.result);
  }
  // Numbers and plural endings keep their characters together.
  for (const auto& [text, position] : {std::pair{u"pi is 3.5", 8}, std::pair{u"the word(s)", 9}}) {
    TTextDoc d({{Text(text).Mark()}});
    // Position 8 follows the point in "3.5" and 9 follows the bracket in "word(s)", the places
    // where a space would otherwise be missing.
    EXPECT_FALSE(AutoCorrectRule(d.doc(), At(0, position), acrMissingSpaces)) << DumpDocument(d.doc());
  }
}

}  // namespace
