#include "document/ops/NoteOperations.h"

#include <gtest/gtest.h>

#include <regex>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

std::string Dump(TDoc& doc) { return std::regex_replace(DumpDocument(doc), std::regex("<(28|29):[0-9]+>"), "<$1>"); }

struct TNoteDoc {
  TNoteDoc() {
    InstallNoteOperationMethods();
    TDoc& d = doc();
    while (d.ParCount() > 0) d.RemovePar(0);
    std::unique_ptr<TPar> par = NewPar(d);
    par->Format() = DefaultParFormat();
    TContentBuilder().Text(u"ab").Mark().Into(*par);
    d.InsertPar(0, std::move(par));
    d.caret = TTextPos{.paragraph = 0, .character = 1};
    d.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc& doc() { return *shown.doc; }
  TShownDocument shown;
};

int CountKind(TDoc& doc, TFieldKind kind) {
  RefreshFieldList(doc);
  return static_cast<int>(std::count_if(doc.RangeObjects().begin(), doc.RangeObjects().end(),
                                        [kind](const TField* f) { return f->Kind() == kind; }));
}

}  // namespace

TEST(NoteOperations, NewNotesLeaveTheCaretAfterTheirMark) {
  struct TCase {
    std::u16string mark;
    uint8_t story;
    int32_t styleId;
  };
  for (const TCase& c : {TCase{u"", 1, kFootnoteTextStyleId}, TCase{u"*", 1, kFootnoteTextStyleId},
                         TCase{u"", 2, kEndnoteTextStyleId}}) {
    TNoteDoc d;
    TDoc& doc = d.doc();
    // A style sheet without the note styles: the note brings its style in.
    doc.Styles().Clear();
    doc.Styles().AddNormalStyle();
    const std::string before = Dump(doc);
    TInsertNoteOptions options;
    options.customMark = c.mark;
    options.story = c.story;
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &options}));
    const auto story = static_cast<TStory>(c.story);
    ASSERT_EQ(doc.StoryParCount(story), 1);
    const int32_t notePar = doc.StoryFirstPar(story);
    EXPECT_EQ(doc.caret.paragraph, notePar);
    EXPECT_EQ(doc.caret.character, 2);
    std::u16string text;
    doc.Par(notePar).BuildText(text);
    EXPECT_EQ(text, (c.mark.empty() ? std::u16string(1, char16_t(16)) : c.mark) + u" \x02");
    std::u16string main;
    doc.Par(0).BuildText(main);
    EXPECT_EQ(main, u"a" + (c.mark.empty() ? std::u16string(1, char16_t(16)) : c.mark) + u"b\x02");
    EXPECT_EQ(CountKind(doc, TFieldKind::NoteNumberMark), 1);
    EXPECT_EQ(CountKind(doc, TFieldKind::NoteReference), 1);
    const int32_t style = doc.Styles().IndexOfBuiltIn(c.styleId);
    ASSERT_GE(style, 0);
    EXPECT_EQ(GetParProp(doc.Par(notePar).Format(), ppStyle), style);
    const std::string after = Dump(doc);

    doc.History().Undo();
    EXPECT_EQ(Dump(doc), before);
    EXPECT_LT(doc.Styles().IndexOfBuiltIn(c.styleId), 0);  // the imported style goes too
    doc.History().Redo();
    EXPECT_EQ(Dump(doc), after);
  }
}

TEST(NoteOperations, EnsureBuiltinStyleKeepsAStyleThatExists) {
  TNoteDoc d;
  TDoc& doc = d.doc();
  const int32_t count = doc.Styles().Count();
  const int32_t index = EnsureBuiltinStyle(doc, kFootnoteTextStyleId);
  ASSERT_GE(index, 0);
  EXPECT_EQ(doc.Styles()[index].BuiltInId, kFootnoteTextStyleId);
  EXPECT_EQ(doc.Styles().Count(), count);
  EXPECT_EQ(EnsureBuiltinStyle(doc, 200), -1);
}
