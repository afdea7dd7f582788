/*
 * Checks how spaces are kept right around deleted and inserted text. The first test looks at the
 * classification of the two sides of a place between characters; the second runs whole deletions
 * and insertions, where those classes decide whether a space is added, removed or kept. Options
 * come from the global editing hooks, which the second test replaces for each deletion.
 */
#include "document/ops/SmartSpaces.h"

#include <gtest/gtest.h>

#include "document/ops/EditingHooks.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "tests/support/TextDocument.h"

namespace {

// Replaces the global editing hooks for its own lifetime and hands back the previous ones at the
// end, so several must be destroyed in reverse order. Only flags2 differs from the null hooks'
// options.
struct TFlags2Hooks : TNullEditingHooks {
  explicit TFlags2Hooks(uint32_t flags2) : flags2(flags2) { previous = SetEditingHooks(this); }
  ~TFlags2Hooks() override { SetEditingHooks(previous); }
  TSmartSpaceOptions SmartSpaceOptions(int32_t language) const override {
    TSmartSpaceOptions options = TNullEditingHooks::SmartSpaceOptions(language);
    options.flags2 = flags2;
    return options;
  }
  TEditingHooks* previous = nullptr;
  uint32_t flags2;
};

}  // namespace

TEST(SmartSpaces, ClassesOfThePlacesBetweenCharacters) {
  // The document holds just an x; the characters classified are those of the text passed in each
  // call.
  TTextDoc d({{Text(u"x").Mark()}});
  const TSmartSpaceOptions options = EditingHooks().SmartSpaceOptions(1033);
  // The index names the place before character i, so "before" is the class of character i - 1 and
  // "after" that of character i. The paragraph's start counts as opening and its end as closing.
  const struct {
    std::u16string text;
    int32_t i;
    uint8_t before;
    uint8_t after;
  } cases[] = {
      {u"\"a\"", 1, scOpening, scWord},   // a straight quote at the start opens
      {u"\"a\"", 2, scWord, scClosing},   // after a letter it closes
      {u"a (b", 2, scWhitespace, scOpening},
      {u"a.b", 1, scWord, scClosing},
      {u"ab", 0, scOpening, scWord},
      {u"ab", 2, scWord, scClosing},      // the paragraph's end
      {u"a&b", 1, scWord, scOther},
  };
  for (const auto& c : cases) {
    const TSpacingClasses classes = GetSpacingClasses(d.doc(), 0, c.i, c.text, &options);
    EXPECT_EQ(classes.before, c.before) << std::string(c.text.begin(), c.text.end()) << " " << c.i;
    EXPECT_EQ(classes.after, c.after) << std::string(c.text.begin(), c.text.end()) << " " << c.i;
    EXPECT_EQ(classes.neither, !classes.opensAfter && !classes.closesAfter);
  }
  // Quote style 2 closes with U+201C.
  TSmartSpaceOptions german = options;
  // The same curly quote at the same place closes under style 2 and opens under the default
  // options, so the style decides here, not the neighbouring letter.
  german.quoteStyle = 2;
  EXPECT_EQ(GetSpacingClasses(d.doc(), 0, 1, u"a\u201C", &german).after, scClosing);
  EXPECT_EQ(GetSpacingClasses(d.doc(), 0, 1, u"a\u201C", &options).after, scOpening);
}

TEST(SmartSpaces, DeletionsAndInsertionsLeaveOneSpaceBetweenWords) {
  // In the first case removing "word" leaves two spaces, of which one goes. In the sentence cases
  // three are left: 0x1F keeps two of them, while 0x1D, which lacks bit 0x02, keeps one.
  const struct {
    std::u16string text;
    int32_t from;
    int32_t to;
    uint32_t flags2;
    std::string dump;
  } deletions[] = {
      {u"a word b", 2, 6, 0x1F, "0|a b<mark>\n"},
      {u"end.  word next", 6, 10, 0x1F, "0|end.  next<mark>\n"},  // two spaces stay after a sentence
      {u"end.  word next", 6, 10, 0x1D, "0|end. next<mark>\n"},
      {u"ab(cd", 2, 3, 0x1F, "0|ab cd<mark>\n"},    // a letter touching a word gets a space
      {u"ab x(c", 2, 4, 0x1F, "0|ab (c<mark>\n"},  // so does an opening parenthesis
      {u"ab x.", 2, 4, 0x1F, "0|ab.<mark>\n"},      // a full stop gets none
  };
  for (const auto& c : deletions) {
    TFlags2Hooks hooks(c.flags2);
    TTextDoc d({{Text(c.text).Mark()}});
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange,
                                TDeleteRangeArgs{.start = At(0, c.from), .end = At(0, c.to), .flags = dfSmartSpaces}),
              c.dump)
        << std::string(c.text.begin(), c.text.end());
  }
  // Inserted text gets a space where it touches a word, and the caret follows it.
  TTextDoc d({{Text(u"ab cd").Mark()}});
  // The caret stands before the existing space, so only the left side needs a new one. The caret
  // ends at 2 + 1 + 4 = 7, after the inserted word.
  d.doc().caret = At(0, 2);
  EXPECT_EQ(d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"word", .flags = ifSmartSpaces}),
            "0|ab word cd<mark>\n");
  EXPECT_TRUE(SamePos(d.doc().caret, At(0, 7)));
  // Nothing goes in next to a field's mark.
  TField* field = CreateField(kFieldTypePage).release();
  TTextDoc marked({{TContentBuilder().Text(u"ab").Start(field->Handle()).Text(u"1").End(field->Handle()).Text(u"cd").Mark()}},
                  {field});
  const std::string before = DumpDocument(marked.doc());
  // AdjustSpacesAt is called directly, so the test opens the operation that would record its
  // changes, then pops and commits it.
  std::unique_ptr<TOperation> op = marked.doc().History().BeginOperation(0);
  const TSmartSpaceResult result = AdjustSpacesAt(marked.doc(), At(0, 2));
  marked.doc().History().PopOperation();
  marked.doc().History().CommitOperation(std::move(op));
  EXPECT_EQ(result.inserted, 0);
  EXPECT_EQ(DumpDocument(marked.doc()), before);
}
