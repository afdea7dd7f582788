/*
 * Makes character, paragraph and section format changes as undoable operations and checks that
 * undo and redo toggle them exactly. Record wraps a change in one operation, commits it, then
 * undoes and redoes it, comparing dumps at each step, so a case only has to state the dump it
 * expects. Formats are given as sets of slots in which an unset slot leaves the document as it is.
 */
#include "document/ops/FormatRecording.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/model/Section.h"
#include "document/ops/Operation.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

TTextRange Range(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  TTextRange r;
  SetTextRange(r, startPar, startChar, endPar, endChar);
  return r;
}

struct TFormatDoc {
  explicit TFormatDoc(const std::vector<TContentBuilder>& pars) {
    TDoc& d = *shown.doc;
    while (d.ParCount() > 0) d.RemovePar(0);
    for (size_t i = 0; i < pars.size(); ++i) {
      std::unique_ptr<TPar> par = NewPar(d);
      par->Format() = DefaultParFormat();
      pars[i].Into(*par);
      d.InsertPar(static_cast<int32_t>(i), std::move(par), TStory::Main);
    }
    d.Flags().Set(TDocFlag::SectionRangesStale);
  }
  TDoc& doc() { return *shown.doc; }
  // Records the change as one operation, then checks that undo and redo toggle it exactly.
  std::string Record(const std::function<void(TDoc&)>& change) {
    const std::string before = DumpDocument(doc());
    TUndoHistory& history = doc().History();
    std::unique_ptr<TOperation> op = history.BeginOperation(0);
    change(doc());
    // The order matters: begin makes op the one that collects changes, pop ends that, and commit
    // hands it over to the history.
    history.PopOperation();
    history.CommitOperation(std::move(op));
    const std::string after = DumpDocument(doc());
    history.Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
    history.Redo();
    EXPECT_EQ(DumpDocument(doc()), after);
    return after;
  }
  TShownDocument shown;
};

TCharProps Unset() {
  TCharProps props;
  props.fill(kUnsetProp);
  return props;
}

}  // namespace

TEST(FormatRecording, CharacterFormatsCoverTheRangeAndUndoExactly) {
  // Character positions count text and marks but not format tokens: 1 to 4 in abcdef covers bcd,
  // the bold pair around c falls away, and bold 0 returns before e. In the second case paragraph 1
  // ends at 3, after g, h and the mark.
  const struct {
    TTextRange range;
    std::string dump;
  } cases[] = {
      // Inside one paragraph: the old value comes back after the range; a bold token inside goes.
      {Range(0, 1, 0, 4), "0|a<2:1>bcd<2:0>ef<mark>\n0|gh<mark>\n"},
      // Across paragraphs, the second's mark included.
      {Range(0, 4, 1, 3), "0|ab<2:1>c<2:0>d<2:1>ef<mark>\n0|<2:1>gh<mark>\n"},
  };
  for (const auto& c : cases) {
    TFormatDoc d({Text(u"ab").Token(cpBold, 1).Text(u"c").Token(cpBold, 0).Text(u"def").Mark(), Text(u"gh").Mark()});
    TCharProps bold = Unset();
    bold[cpBold] = 1;
    EXPECT_EQ(d.Record([&](TDoc& doc) { EXPECT_TRUE(FormatCharacterRange(doc, c.range, bold)); }), c.dump);
  }
  // Nothing given, or an empty range: nothing is recorded.
  TFormatDoc d({Text(u"ab").Mark()});
  EXPECT_FALSE(FormatCharacterRange(d.doc(), Range(0, 0, 0, 1), Unset()));
  TCharProps bold = Unset();
  bold[cpBold] = 1;
  EXPECT_FALSE(FormatCharacterRange(d.doc(), Range(0, 1, 0, 1), bold));
}

TEST(FormatRecording, ExclusiveSlotsLetTheHigherNumberWin) {
  TCharProps props = Unset();
  props[cpStrike] = 1;
  props[cpDoubleStrike] = 1;
  props[cpShadow] = 1;
  props[cpEngrave] = 1;
  props[cpHighlight] = static_cast<int32_t>(0xFE000000);
  // Strike and double strike exclude each other, as do shadow and engrave; with both set, the slot
  // with the higher number stays and the other becomes 0. The highlight value given comes back as
  // unset.
  ResolveExclusiveCharProps(props);
  EXPECT_EQ(props[cpStrike], 0);
  EXPECT_EQ(props[cpDoubleStrike], 1);
  EXPECT_EQ(props[cpShadow], 0);
  EXPECT_EQ(props[cpEngrave], 1);
  EXPECT_EQ(props[cpHighlight], kUnsetProp);
}

TEST(FormatRecording, ParagraphFormatsKeepTheLeftmostEdge) {
  TFormatDoc d({Text(u"a").Mark(), Text(u"b").Mark()});
  SetParProp(d.doc().Par(0).Format(), ppFirstIndent, -360);
  SetParProp(d.doc().Par(0).Format(), ppLeftIndent, 720);
  TParFormat format;
  ClearParProps(format);
  SetParProp(format, ppFirstIndent, 0);
  SetParProp(format, ppAlignment, 1);
  // A range ending at character 0 of paragraph 1 still formats that paragraph, as its alignment in
  // the dump shows.
  const TTextRange range = Range(0, 0, 1, 0);
  // Paragraph 0 has its leftmost edge at 720 - 360 = 360. With a first line indent of 0 the left
  // indent becomes 360, shown as slot 1.
  const std::string dump = d.Record([&](TDoc& doc) { FormatParagraphs(doc, nullptr, &range, format); });
  // Only the first line given: the left indent moves so that the leftmost edge stays at 360.
  EXPECT_EQ(dump, "0|a<mark> {1=360,5=1}\n0|b<mark> {5=1}\n");
  // Only the left indent given: the leftmost edge lands on it.
  ClearParProps(format);
  SetParProp(format, ppLeftIndent, 100);
  SetParProp(d.doc().Par(1).Format(), ppFirstIndent, -200);
  const TTextRange second = Range(1, 0, 1, 0);
  // The first line hangs at -200 and has to start at 100, so the stored left indent becomes 100 +
  // 200 = 300.
  EXPECT_EQ(d.Record([&](TDoc& doc) { FormatParagraphs(doc, nullptr, &second, format); }),
            "0|a<mark> {1=360,5=1}\n0|b<mark> {0=-200,1=300,5=1}\n");
}

TEST(FormatRecording, SectionHeaderLinksToggle) {
  TFormatDoc d({Text(u"a").Mark()});
  TDoc& doc = d.doc();
  TSection& section = *doc.Sections().front();
  std::unique_ptr<TField> header = CreateFieldOfKind(TFieldKind::HeaderFooter);
  // Empty braces make every link null, so only the header slot changes and undo must bring back a
  // set of nulls.
  THeaderLinks links{};
  links[hlHeader] = header.get();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(0);
  SetSectionHeaders(doc, section, links);
  history.PopOperation();
  history.CommitOperation(std::move(op));
  EXPECT_EQ(section.headers, links);
  history.Undo();
  EXPECT_EQ(section.headers, THeaderLinks{});
  history.Redo();
  EXPECT_EQ(section.headers[hlHeader], header.get());
}
