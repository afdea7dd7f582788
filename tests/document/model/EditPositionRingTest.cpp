/*
 * Checks the ring of recent editing positions and the Go Back command that walks it, also from one
 * document to another. All documents share one ring, reached through free functions, so the
 * fixture empties it before and after each test. The fixture also supplies the clock, which lets a
 * test decide which entry is the oldest.
 */
#include "document/model/EditPositionRing.h"

#include <gtest/gtest.h>

#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/TickClock.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class EditPositionRingTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearEditPositions();
    m_previous = platform::SetTickSource([this] { return now; });
  }
  void TearDown() override {
    // The installed source captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    platform::SetTickSource(m_previous);
    ClearEditPositions();
  }
  // Paragraphs 0 to 2 are main text and paragraph 3 is a header, which the ring must refuse.
  static void Fill(TDoc& doc) {
    FillParagraphs(doc, {{TContentBuilder().Text(u"one").Mark()},
                         {TContentBuilder().Text(u"two").Mark()},
                         {TContentBuilder().Text(u"three").Mark()},
                         {TContentBuilder().Text(u"head").Mark(), TStory::HeadersFooters}});
  }
  // The ring's used positions as "document:paragraph:character", by slot.
  static std::vector<std::string> Used() {
    std::vector<std::string> out;
    for (const TEditPosition& e : EditPositions())
      if (e.document != 0)
        out.push_back(std::to_string(e.document) + ":" + std::to_string(e.pos.paragraph) + ":" +
                      std::to_string(e.pos.character));
    return out;
  }

  uint32_t now = 1000;
  TShownDocument first;
  TShownDocument second;

 private:
  platform::TTickSource m_previous;
};

}  // namespace

TEST_F(EditPositionRingTest, KeepsTheFiveNewestOnceEachAndNoHeaders) {
  TDoc& doc = *first.doc;
  Fill(doc);
  for (int i = 0; i < 6; ++i) {
    // Distinct ticks make the age order clear. Six positions compete for five slots, and the
    // first, the only one at character 0, has to give way.
    now += 10;
    RememberEditPos(doc, PosAt(i % 3, i));
  }
  EXPECT_EQ(Used().size(), 5u);
  for (const TEditPosition& e : EditPositions()) EXPECT_NE(e.pos.character, 0) << "the oldest went";
  RememberEditPos(doc, PosAt(2, 5));  // again: still once
  EXPECT_EQ(Used().size(), 5u);
  ClearEditPositions();
  RememberEditPos(doc, PosAt(1, 1));
  RememberEditPos(doc, PosAt(1, 1));
  RememberEditPos(doc, PosAt(3, 1));  // a header
  EXPECT_EQ(Used().size(), 1u);
}

TEST_F(EditPositionRingTest, GoBackVisitsByDocumentAndPositionAndWraps) {
  TDoc& a = *first.doc;
  TDoc& b = *second.doc;
  Fill(a);
  Fill(b);
  RememberEditPos(b, PosAt(0, 1));
  RememberEditPos(a, PosAt(2, 2));
  RememberEditPos(a, PosAt(1, 1));
  // The entries were recorded against the visiting order on purpose. From here Go Back follows
  // document and position: a at 1:1, a at 2:2, b at 0:1, then a at 1:1 again.
  a.caret = PosAt(0, 0);
  EXPECT_EQ(&GoBack(a), &a);
  EXPECT_TRUE(SamePos(a.caret, PosAt(1, 1)));
  EXPECT_EQ(&GoBack(a), &a);
  EXPECT_TRUE(SamePos(a.caret, PosAt(2, 2)));
  EXPECT_EQ(&GoBack(a), &b);
  EXPECT_TRUE(SamePos(b.caret, PosAt(0, 1)));
  EXPECT_EQ(&GoBack(b), &a);  // wraps around
  EXPECT_TRUE(SamePos(a.caret, PosAt(1, 1)));

  // A closed document's entries vanish.
  second.doc.reset();
  // The caret stands on the last entry of a. With the entries of b gone, the next step wraps to
  // the first entry of a.
  a.caret = PosAt(2, 2);
  EXPECT_EQ(&GoBack(a), &a);
  EXPECT_TRUE(SamePos(a.caret, PosAt(1, 1)));
  EXPECT_EQ(Used().size(), 2u);
}

namespace {

// A document list with a pending quick-jump return point.
struct TReturningShell : TNullDocShellHooks {
  // Hooks are swapped in for the lifetime of the object and the earlier ones put back by the
  // destructor.
  TReturningShell() { previous = SetDocShellHooks(this); }
  ~TReturningShell() override { SetDocShellHooks(previous); }
  bool TakeQuickJumpReturn(TQuickJumpReturn& out) override {
    if (!point.doc) return false;
    out = std::move(point);
    // Moving from a plain pointer does not clear it, so the point is reset here; otherwise the
    // same return would be handed out again.
    point = {};
    return true;
  }
  void ActivateDocument(TDoc& doc) override { activated = &doc; }
  TQuickJumpReturn point;
  TDoc* activated = nullptr;
  TDocShellHooks* previous = nullptr;
};

}  // namespace

TEST_F(EditPositionRingTest, APendingQuickJumpReturnComesFirstAndOnce) {
  TDoc& doc = *first.doc;
  TDoc& other = *second.doc;
  Fill(doc);
  Fill(other);
  // This entry would be the target if no return point were pending.
  RememberEditPos(doc, PosAt(2, 1));
  TReturningShell shell;
  shell.point.doc = &other;
  shell.point.caret = PosAt(1, 2);
  shell.point.selection = NewCompoundFragmentFromRange(RangeOf(1, 0, 1, 2));
  doc.caret = PosAt(0, 0);
  EXPECT_EQ(&GoBack(doc), &other);
  EXPECT_EQ(shell.activated, &other);
  EXPECT_TRUE(SamePos(other.caret, PosAt(1, 2)));
  // The return point restores a selection along with the caret.
  ASSERT_EQ(other.Selection().GetCount(), 1);
  EXPECT_TRUE(SameRange(other.Selection().Current(), RangeOf(1, 0, 1, 2)));
  EXPECT_EQ(Used().size(), 1u);  // the ring is left alone
  // Taken once: the next Go Back walks the ring.
  EXPECT_EQ(&GoBack(other), &doc);
  EXPECT_TRUE(SamePos(doc.caret, PosAt(2, 1)));
}
