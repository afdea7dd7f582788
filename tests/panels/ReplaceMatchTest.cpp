/*
 * Runs Replace and Replace All on small documents and compares the text, the formatting, the
 * selection and the messages with what is expected. A test fills a TFindDoc, sets the find and
 * replace patterns in its state and starts the operation, which reads that state and changes the
 * document. Text dumps write a paragraph break as "|", and positions are paragraph and character
 * counted from 0. The cases cover how a replacement is put together, which look it takes, when a
 * selection counts as a match and when a replacement is refused.
 */
#include "panels/ReplaceMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "document/model/Field.h"
#include "document/ops/UndoHistory.h"
#include "panels/FindOrReplaceAll.h"
#include "platform/Clipboard.h"
#include "tests/panels/FindCommandDoc.h"

namespace {

// A clipboard holding one text.
class TTextClipboard : public platform::TClipboardSource {
 public:
  // Puts itself in as the clipboard source and keeps the one it displaced, which the destructor
  // puts back. Sources therefore have to be removed in the reverse order of their creation, as
  // locals are.
  explicit TTextClipboard(std::u16string text) : m_text(std::move(text)), m_previous(platform::SetClipboardSource(this)) {}
  ~TTextClipboard() override { platform::SetClipboardSource(m_previous); }
  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return true; }
  bool HasRtf() const override { return false; }
  bool HasHtml() const override { return false; }
  bool HasImage() const override { return false; }
  bool HasFiles() const override { return false; }
  std::u16string Text() const override { return m_text; }
  std::vector<uint8_t> Rtf() const override { return {}; }
  std::vector<uint8_t> Html() const override { return {}; }
  std::optional<platform::TBitmap> Image() const override { return std::nullopt; }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }

 private:
  std::u16string m_text;
  platform::TClipboardSource* m_previous;
};

// The option bit for patterns in which brackets mark parts that the replacement can name as \1, \2
// and so on.
constexpr uint8_t kWildcards = 8;

// Returns the number of replacements. TQuiet::Yes is passed so that the operation runs without
// messages.
int32_t ReplaceAllQuietly(TFindDoc& f) {
  int32_t count = 0;
  EXPECT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::Yes, count));
  return count;
}

// Each case has exactly one match. "^&" stands for the found text, "^p" for a paragraph break,
// "^t" for a tab and "^c" for the clipboard. With "\1\2" the text comes out unchanged and still
// counts as one replacement.
TEST(ReplaceMatch, TheReplacementPutsTogetherTextClipboardAndFoundParts) {
  struct TCase {
    const char* text;
    const char16_t* find;
    const char16_t* replace;
    uint8_t options;
    std::string expected;
  };
  const TTextClipboard clipboard(u"clip");
  for (const TCase& c : std::vector<TCase>{
           {"Smith, John.", u"(Smith), (John)", u"\\2 \\1", kWildcards, "John Smith."},
           {"a cat.", u"cat", u"^&^&", 0, "a catcat."},
           {"a cat sat", u"cat ", u"", 0, "a sat"},
           {"onetwo", u"two", u"^ptwo", 0, "one|two"},
           {"a-b", u"-", u"^t", 0, "a<tab>b"},
           {"x and y", u"and", u"^c", 0, "x clip y"},
           {"ab cd", u"(a)(b)", u"\\1\\2", kWildcards, "ab cd"},
           {"ab cd", u"(a)(b)", u"\\2x\\1", kWildcards, "bxa cd"},
           {"key: value", u"(<*>): (<*>)", u"\\2 = \\1", kWildcards, "value = key"},
       }) {
    const std::u16string text = platform::Utf8ToUtf16(c.text);
    SCOPED_TRACE(std::string(c.text) + " / " + platform::Utf16ToUtf8(c.replace));
    TFindDoc f({text});
    // The whole state is compared, not just the text. One Undo must bring back the state before,
    // however many steps the replacement took, and one Redo the state after.
    const std::string before = DumpDocumentState(f.doc());
    f.Options(c.find, c.replace, c.options);
    EXPECT_EQ(ReplaceAllQuietly(f), 1);
    EXPECT_EQ(f.DocText(), c.expected);
    const std::string after = DumpDocumentState(f.doc());
    f.doc().History().Undo();
    EXPECT_EQ(DumpDocumentState(f.doc()), before);
    f.doc().History().Redo();
    EXPECT_EQ(DumpDocumentState(f.doc()), after);
  }
}

TEST(ReplaceMatch, PartsKeepTheirLookAndNewTextTakesTheMatchs) {
  // "Smith" bold, ", John" plain; the italic word "old" is replaced by plain text.
  TFindDoc f({u""});
  FillParagraphs(f.doc(), {{TContentBuilder()
                                .Token(cpBold, 1)
                                .Text(u"Smith")
                                .Token(cpBold, 0)
                                .Text(u", John ")
                                .Token(cpItalic, 1)
                                .Text(u"old")
                                .Token(cpItalic, 0)
                                .Mark()}});
  // The found parts change places with their formatting: "John" lands at 0 to 3 and stays plain,
  // "Smith" at 5 to 9 and stays bold.
  f.Options(u"(Smith), (John)", u"\\2 \\1", kWildcards);
  ASSERT_EQ(ReplaceAllQuietly(f), 1);
  ASSERT_EQ(f.DocText(), "John Smith old");
  EXPECT_EQ(f.CharProp(0, 0, cpBold), 0) << "John";
  EXPECT_EQ(f.CharProp(0, 6, cpBold), 1) << "Smith";
  // The new text has no look of its own, so both sides of the paragraph break must be italic:
  // "new" from character 11 and "line" from 0 of the next paragraph.
  f.Options(u"old", u"new^pline");
  ASSERT_EQ(ReplaceAllQuietly(f), 1);
  ASSERT_EQ(f.DocText(), "John Smith new|line");
  EXPECT_EQ(f.CharProp(0, 11, cpItalic), 1) << "new text takes the look of what it replaces";
  EXPECT_EQ(f.CharProp(1, 0, cpItalic), 1);
}

TEST(ReplaceMatch, AReplaceFormatAloneChangesOnlyTheLook) {
  TFindDoc f({u"a cat and a cat"});
  // An empty replacement normally deletes the match. With a replace format set, as on the next
  // line, the text stays and takes the format instead.
  f.Options(u"cat", u"");
  f.state.replaceFormat.chars[cpBold] = 1;
  EXPECT_EQ(ReplaceAllQuietly(f), 2);
  EXPECT_EQ(f.DocText(), "a cat and a cat");
  EXPECT_EQ(f.CharProp(0, 2, cpBold), 1);
  EXPECT_EQ(f.CharProp(0, 5, cpBold), 0);
  EXPECT_EQ(f.CharProp(0, 12, cpBold), 1);

  // With text, the replacement takes the format too, and a named style when the document has it.
  const int heading = f.doc().Styles().IndexOfBuiltIn(kStyleHeading1);
  ASSERT_GE(heading, 0);
  // Options leaves the replace format alone, so the bold set earlier also applies to "or".
  f.Options(u"and", u"or");
  f.PlaceCaret(0, 0);
  f.state.replaceFormat.styleName = f.doc().Styles()[heading].DisplayName;
  EXPECT_EQ(ReplaceAllQuietly(f), 1);
  EXPECT_EQ(f.DocText(), "a cat or a cat");
  EXPECT_EQ(f.CharProp(0, 6, cpBold), 1);
  EXPECT_EQ(GetParProp(f.doc().Par(0).Format(), ppStyle), heading);
}

// The found word and its replacement both have three letters, so the second "cat" is at 12 to 15
// in every case, whether or not the first was replaced. A selection that is not exactly a match is
// left as it is, and the search moves on.
TEST(Replace, ReplacesOnlyASelectionThatIsExactlyAMatch) {
  struct TCase {
    const char* name;
    TTextRange selection;
    std::string text;
    std::string selected;
  };
  for (const TCase& c : std::vector<TCase>{
           {"the selection is a match", RangeOf(0, 2, 0, 5), "a dog and a cat", "0:12-0:15"},
           {"part of a match", RangeOf(0, 2, 0, 4), "a cat and a cat", "0:12-0:15"},
           {"more than a match", RangeOf(0, 1, 0, 5), "a cat and a cat", "0:12-0:15"},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f({u"a cat and a cat"});
    f.Options(u"cat", u"dog");
    f.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
             c.selection.end.character);
    Replace(f.state, f.doc(), false);
    EXPECT_EQ(f.DocText(), c.text);
    EXPECT_EQ(f.Selection(), c.selected) << "the next match is found";
    EXPECT_EQ(f.state.lastAction, TFindAction::Replace);
  }
}

TEST(Replace, LeavesTheLastMarkOfAStoryOrANoteAndSaysWhy) {
  // Main text "a b|b" with a note reference after the first "a", and the note's text "n b".
  auto* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  auto* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  // The reference and the note's text are two fields that have to point at each other.
  reference->partner = note;
  note->partner = reference;
  const auto h = [](const TField* f) { return static_cast<int32_t>(f->Handle()); };
  TFindDoc f({u""});
  FillParagraphs(f.doc(),
                 {{Text(u"a").Start(h(reference)).Token(ttSpecialChar, scNoteNumber).End(h(reference)).Text(u" b").Mark()},
                  {Text(u"b").Mark()},
                  {Text(u"").Start(h(note)).Text(u"n b").Mark().End(h(note)), TStory::Footnotes}},
                 {reference, note});
  f.Options(u"b^p", u"c");
  struct TCase {
    TTextRange selection;
    std::string message;
  };
  // Both selections are a "b" with the mark after it, and both would match "b^p". In the note, "n"
  // is character 0, so they are characters 2 and 3.
  for (const TCase& c : std::vector<TCase>{
           {RangeOf(1, 0, 1, 2), "The selected paragraph end marks cannot be replaced."},
           {RangeOf(2, 2, 2, 4),
            "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote."},
       }) {
    f.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
             c.selection.end.character);
    Replace(f.state, f.doc(), true);
    EXPECT_EQ(f.Asked().back(), c.message);
  }
  EXPECT_EQ(f.DocText(), "a<16> b|b|n b");
  // Replace All takes the first "b^p" only and says nothing of the others.
  f.PlaceCaret(0, 0);
  // The match in paragraph 0 can be replaced, because a paragraph follows it in the same story.
  // Its mark goes too, so "c" joins the next paragraph's "b" to give "cb".
  EXPECT_EQ(ReplaceAllQuietly(f), 1);
  EXPECT_EQ(f.DocText(), "a<16> cb|n b");
}

TEST(Replace, ARefusedPatternChangesNothing) {
  TFindDoc f({u"a cat"});
  // The find pattern has no bracketed parts, so "\3" names one that does not exist.
  f.Options(u"cat", u"\\3", kWildcards);
  f.Select(0, 2, 0, 5);
  Replace(f.state, f.doc(), false);
  EXPECT_EQ(f.DocText(), "a cat");
  ASSERT_EQ(f.prompts.Asked().size(), 1u);
  EXPECT_EQ(f.Asked().at(0), "The \"Replace with\" pattern is invalid.");
  // The refusal comes before any change is recorded, so there is no empty step to undo.
  EXPECT_FALSE(f.doc().History().CanUndo());
}

}  // namespace
