/*
 * Asks a document form what hint belongs to a point and checks the answer, the text and the time
 * until the next question. Each test builds a document with fields or pages, turns a character or
 * page position into client pixels and sends the question straight to the form's handler. Links,
 * note references and the gap between pages are covered, along with the states that suppress a
 * hint. The last test also goes through a real tooltip event. Options changed on the way are
 * global and are put back.
 */
#include "editor/HoverHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/PageMarks.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "editor/DocForm.h"
#include "platform/ui/HintManager.h"
#include "tests/editor/DocFormFixture.h"

namespace {

using platform::ui::THintAnswer;
using platform::ui::THintInfo;

// Follows a link's hint as long as bit 0x8000 of the edit options is set; the link test clears
// that bit later to see the text alone.
const std::u16string kFollowNote = u"\r\rUse Ctrl+Click to follow hyperlink";

// release gives up the field, so the caller holds a bare pointer, which it passes to NewDoc
// together with the paragraphs that mark the field by its handle.
TField* CodeField(uint8_t type, std::u16string code) {
  TField* field = CreateField(type).release();
  field->text = std::move(code);
  return field;
}

class HoverHintsTest : public DocFormTest {
 protected:
  void TearDown() override {
    EditOptions() = {};
    DocFormTest::TearDown();
  }
  // The middle of character k of the paragraph's first line, client pixels.
  platform::TPoint CharPoint(int32_t par, int32_t k) const {
    // Takes the first line without a check, so the paragraph must already be laid out.
    TLine& line = *doc->Par(par).Lines().front();
    // Three parts add up to the point: the inner corner of the line's box in document pixels, the
    // character's offset within the line at the current zoom, and the line's top converted from
    // twips. The extra 2 and 5 pixels move it off the edges into the character.
    const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    const int32_t x = origin.x + doc->View().ZoomScale(GetLineCharX(LayoutContextOf(*doc), line, k)) + 2;
    const int32_t y = origin.y + doc->View().TwipsToPixelsY(line.Top) + 5;
    return form->DocumentToWindow({x, y});
  }
  THintAnswer Ask(platform::TPoint point, THintInfo& info) const {
    // Cleared before each question, so text or data from an earlier answer cannot satisfy a check.
    info = {};
    info.cursor = point;
    return form->CMHintShow(info);
  }

  // Both have to be set before CharPoint or Ask is called; neither checks for null.
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
};

// One link a case, each over the word "Link" in the first paragraph; the bookmarks they name in
// the paragraphs below.
TEST_F(HoverHintsTest, HyperlinksShowTheirTipAddressOrTheTextAtTheBookmark) {
  // Longer than the 128 characters a bookmark's hint may take, and without a full stop, so the
  // hint is cut at 128.
  const std::u16string longSentence(200, u'x');
  // Pushes the paragraph's end beyond 128 characters, so the hint stops after the first sentence,
  // "Far one.", instead of running on.
  const std::u16string farTail = u" " + std::u16string(140, u'y') + u".";
  const struct {
    uint8_t type;
    std::u16string code;
    std::u16string hint;
  } cases[] = {
      {kFieldTypeHyperlink, u"HYPERLINK \"http://a.example/\" \\o \"The tip\"", u"The tip"},
      {kFieldTypeHyperlink, u"HYPERLINK \"http://a.example/\"", u"http://a.example/"},
      {kFieldTypeHyperlink, u"HYPERLINK \"http://a.example/\" \\l \"part\"", u"http://a.example/#part"},
      {kFieldTypeHyperlink, u"HYPERLINK \\l \"missing\"", u"#missing"},
      // The sentence runs on to the paragraph's end, which lies within 128 characters.
      {kFieldTypeHyperlink, u"HYPERLINK \\l \"near\"", u"Target sentence here. And more."},
      {kFieldTypePageRef, u"PAGEREF near \\h", u"Target sentence here. And more."},
      {kFieldTypeHyperlink, u"HYPERLINK \\l \"far\"", u"Far one."},
      {kFieldTypeHyperlink, u"HYPERLINK \\l \"long\"", std::u16string(128, u'x')},
      {kFieldTypeHyperlink, u"HYPERLINK \\l \"empty\"", u"#empty"},
  };
  std::vector<TField*> links;
  TContentBuilder linkPar;
  for (const auto& c : cases) {
    links.push_back(CodeField(c.type, c.code));
    // The word and its blank take five places in the line, which is what the loop below counts on
    // to find link i.
    linkPar.Start(links.back()->Handle()).Text(u"Link").End(links.back()->Handle()).Text(u" ");
  }
  TField* near = CreateBookmark(u"near").release();
  TField* far = CreateBookmark(u"far").release();
  TField* longMark = CreateBookmark(u"long").release();
  TField* empty = CreateBookmark(u"empty").release();
  // Puts the bookmark around the middle part only. The hint reads on past the bookmark's end, as
  // "Target" growing into its sentence shows.
  auto marked = [](TField* mark, std::u16string_view before, std::u16string_view at, std::u16string_view after) {
    TContentBuilder content;
    content.Text(before).Start(mark->Handle()).Text(at).End(mark->Handle()).Text(after);
    return TParDescription{content.Mark()};
  };
  std::vector<TParDescription> pars{{linkPar.Mark()},
                                    marked(near, u"Intro text. ", u"Target", u" sentence here. And more."),
                                    marked(far, u"", u"Far", u" one." + farTail),
                                    marked(longMark, u"", longSentence, u""),
                                    {TContentBuilder().Start(empty->Handle()).End(empty->Handle()).Mark()}};
  // Each field whose handle the paragraphs mention is handed over here, links and bookmarks alike.
  doc = &NewDoc(pars, true, {links[0], links[1], links[2], links[3], links[4], links[5], links[6], links[7], links[8],
                             near, far, longMark, empty});
  form = &Form(*doc);

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].code.begin(), cases[i].code.end()));
    THintInfo info;
    // The links start at 0, 5, 10 and so on, so 5 * i + 1 is the "i" of link i: for the fourth
    // link 16, in the word that starts at 15.
    EXPECT_EQ(Ask(CharPoint(0, static_cast<int32_t>(5 * i + 1)), info), THintAnswer::Show);
    EXPECT_EQ(info.text, cases[i].hint + kFollowNote);
    EXPECT_EQ(info.data, links[i]) << "the next link shows its hint anew";
    EXPECT_EQ(info.reshowTimeoutMs, 50);
  }
  // Without the Ctrl+Click option the text stands alone.
  EditOptions().flags &= ~0x8000u;
  THintInfo info;
  Ask(CharPoint(0, 1), info);
  EXPECT_EQ(info.text, u"The tip");
  // With a selection a link shows no text, but still answers for itself.
  doc->Selection().SetRange(1, 0, 1, 4);
  ASSERT_TRUE(HasSelection(*doc));
  EXPECT_EQ(Ask(CharPoint(0, 1), info), THintAnswer::Show);
  EXPECT_EQ(info.text, u"");
  EXPECT_EQ(info.data, links[0]);
  // Plain text gets none; nor does a link while a mouse selection runs.
  EXPECT_EQ(Ask(CharPoint(1, 2), info), THintAnswer::NoHint);
  EXPECT_EQ(info.text, u"");
  // An empty range ends the selection, so the missing hint that follows is due to the mouse
  // selection flag alone.
  doc->Selection().SetRange(0, 0, 0, 0);
  form->Flags |= TDocForm::kMouseSelection;
  EXPECT_EQ(Ask(CharPoint(0, 6), info), THintAnswer::NoHint);
  form->Flags &= ~TDocForm::kMouseSelection;
}

// A note reference in the body; the note's paragraphs in the footnotes.
TEST_F(HoverHintsTest, ANoteShowsItsFirst17ParagraphsCutAt1024Characters) {
  // Builds a body paragraph with the reference and spreads the note over footnote paragraphs: the
  // first opens the note's range and the last closes it, which is one and the same for a single
  // paragraph. Reference and note are linked both ways through partner. The document and form of
  // an earlier call are replaced.
  auto build = [&](const std::vector<std::u16string>& noteParagraphs) {
    auto* reference = new TField(TFieldKind::NoteReference);
    auto* note = new TField(TFieldKind::NoteText);
    reference->partner = note;
    note->partner = reference;
    std::vector<TParDescription> pars{
        {TContentBuilder().Text(u"Body").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Text(u" more").Mark()}};
    for (size_t i = 0; i < noteParagraphs.size(); ++i) {
      TContentBuilder content;
      if (i == 0) content.Start(note->Handle());
      content.Text(noteParagraphs[i]).Mark();
      if (i + 1 == noteParagraphs.size()) content.End(note->Handle());
      pars.push_back({content, TStory::Footnotes});
    }
    doc = &NewDoc(pars, true, {reference, note});
    form = &Form(*doc);
    return reference;
  };
  std::vector<std::u16string> twenty;
  std::u16string expected;
  for (int i = 1; i <= 20; ++i) {
    twenty.push_back(u"Note line " + QString::number(i).toStdU16String());
    if (i <= 17) expected += (i > 1 ? u"\r" : u"") + twenty.back();
  }
  TField* reference = build(twenty);
  // Just left of the boundary after the reference mark "1": the mark is left of the pointer.
  auto onMark = [&] {
    // In "Body1 more" the mark is character 4 and the blank character 5. CharPoint lies 2 pixels
    // right of the blank's left edge, so 3 pixels back is 1 pixel inside the mark.
    const platform::TPoint after = CharPoint(0, 5);
    return platform::TPoint{after.x - 3, after.y};
  };
  THintInfo info;
  EXPECT_EQ(Ask(onMark(), info), THintAnswer::Show);
  EXPECT_EQ(info.text, expected);
  EXPECT_EQ(info.data, reference);
  EXPECT_EQ(info.reshowTimeoutMs, 50);

  build({std::u16string(600, u'a'), std::u16string(600, u'b')});
  Ask(onMark(), info);
  // 600 characters, the return and 423 more make 1024; the dots come on top of that.
  EXPECT_EQ(info.text, std::u16string(600, u'a') + u"\r" + std::u16string(423, u'b') + u"...");
}

TEST_F(HoverHintsTest, TheGapAbovePagesTellsHowToHideOrShowTheWhiteSpace) {
  doc = &NewDoc(2);
  form = &Form(*doc);
  const TPage& page = *doc->Pages()[1];
  // Three pixels above the second page's top edge, so the point is in the gap and not on the
  // paper.
  const platform::TPoint gap = form->DocumentToWindow({page.pixelRect.left + 20, page.pixelRect.top - 3});
  // TearDown resets the edit options but not these, so the test puts them back itself.
  const uint32_t saved = PageViewOptions().flags;
  const struct {
    bool hidden;
    std::u16string hint;
  } cases[] = {{false, u"Double-click to hide white space"}, {true, u"Double-click to show white space"}};
  for (const auto& c : cases) {
    if (c.hidden) PageViewOptions().flags |= TPageViewOptions::kHideSpaceBetweenPages;
    else PageViewOptions().flags &= ~TPageViewOptions::kHideSpaceBetweenPages;
    THintInfo info;
    EXPECT_EQ(Ask(gap, info), THintAnswer::Show);
    EXPECT_EQ(info.text, c.hint);
    EXPECT_EQ(info.reshowTimeoutMs, 200);
  }
  PageViewOptions().flags = saved;
  // Through the hint manager, as the pointer rests there.
  const QPoint at(gap.x, gap.y);
  // Sent to the widget as Qt does when the pointer rests, so the way from the event to the shown
  // hint is tested too.
  QHelpEvent help(QEvent::ToolTip, at, form->Widget()->mapToGlobal(at));
  QApplication::sendEvent(form->Widget(), &help);
  EXPECT_FALSE(platform::ui::ShownHintText().empty());
  // Takes the hint down again, so that it does not stay up for a later test.
  platform::ui::HideHint();
}

}  // namespace
