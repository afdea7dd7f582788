// The right and middle buttons of the document window: where a right click leaves the caret and
// the selection and which sections its context menu shows, the Magnifying Glass's zoom-out, and
// wheel scrolling from a middle press.

#include "editor/ContextMenu.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/ListNumbering.h"
#include "document/model/SelectionFragments.h"
#include "platform/TickClock.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/WindowTimers.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"
#include "tests/support/TableBuilder.h"

namespace {

// Right clicks go in as mouse events and the menu that opens is read back as a line of section
// names. Use must be called before the other helpers, since form and mouse are empty until then.
class ContextMenuTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // The composition alone: no spell checking decides for the spelling menu here.
    records.Get<TGeneralOptions>().spellCheckFlags = 0;
  }
  void TearDown() override {
    // The mouse tool is shared beyond the fixture, so a test that chose the Magnifier must not
    // leave it on.
    MouseTool().mode = TMouseMode::Normal;
    // The mouse helper was made from a form and its document, so it goes before the base TearDown
    // destroys them.
    mouse.reset();
    DocFormTest::TearDown();
  }

  void Use(TDoc& doc) {
    form = &Form(doc);
    mouse.emplace(*form, doc);
  }

  // The sections of the menu a right press at the point shows: each by its resource name, "-" a
  // separator between them; empty when no menu opened.
  std::string RightClickMenu(platform::TPoint point, Qt::KeyboardModifiers modifiers = {}) {
    std::string shown;
    // Armed before the press because it works by a timer that waits for an open pop-up, reads it
    // and then closes it. With no menu, shown stays empty.
    OnNextMenu([&](QMenu& menu) { shown = Sections(menu); });
    mouse->RightPress(point, modifiers);
    mouse->RightRelease(point, modifiers);
    return shown;
  }

  // Names the runs of the menu's items after the section they were copied from.
  std::string Sections(const QMenu& menu) {
    // At each position the section menus are tried in bit order, and the first one whose items all
    // match is named and skipped as a whole. The result reads like "CLIPBRD - TXTFMT".
    std::string names;
    const QList<QAction*> items = menu.actions();
    qsizetype i = 0;
    while (i < items.size()) {
      if (!names.empty()) names += " ";
      // Only a separator without a command counts as one between sections; one that carries a
      // command is left to the section match.
      if (items[i]->isSeparator() && MenuItemCommand(items[i]) == 0) {
        names += "-";
        ++i;
        continue;
      }
      const qsizetype before = i;
      // The check on i ends the search as soon as a match has moved it forward.
      for (int bit = 0; bit < kContextSectionCount && i == before; ++bit) {
        // The fixture's hook loads each section from its menu resource once and keeps it, so the
        // comparison is against the section's own items.
        QMenu* section = DocFormHooks().popupMenu(ContextSectionMenu(bit));
        const QList<QAction*> own = section->actions();
        // Too few items are left for this section to fit; this also keeps the index i + k inside
        // the list.
        if (items.size() - i < own.size()) continue;
        bool same = true;
        for (qsizetype k = 0; k < own.size() && same; ++k)
          same = items[i + k]->text() == own[k]->text() && MenuItemCommand(items[i + k]) == MenuItemCommand(own[k]);
        if (!same) continue;
        names += std::string(ContextSectionMenu(bit));
        i += own.size();
      }
      // An item that belongs to no section shows up as "?" and is stepped over, so the loop still
      // ends and the mismatch is visible in the result.
      if (i == before) {
        names += "?";
        ++i;
      }
    }
    return names;
  }

  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
};

TEST(ContextMenuEntries, SeparatorsStandBetweenSectionsButNotInsideTheFieldGroup) {
  struct TCase {
    uint16_t sections;
    std::vector<std::string_view> entries;
  };
  // An empty entry stands for a separator. FIELD, HLINK and TOC form one group without separators,
  // whichever of them are present, while INDEX after them gets its own.
  const TCase cases[] = {
      {csClipboard | csText, {"CLIPBRD", "", "TXTFMT"}},
      {csClipboard | csText | csField | csHyperlink, {"CLIPBRD", "", "TXTFMT", "", "FIELD", "HLINK"}},
      {csClipboard | csHyperlink | csTableOfContents, {"CLIPBRD", "", "HLINK", "TOC"}},
      {csClipboard | csField | csTableOfContents | csIndex, {"CLIPBRD", "", "FIELD", "TOC", "", "INDEX"}},
      {csClipboard | csPicture | csTable, {"CLIPBRD", "", "PIC", "", "TABLE"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ContextMenuEntries(c.sections), c.entries);
  // Setting all sixteen bits gives the longest composition, which must still fit the limit.
  EXPECT_LE(ContextMenuEntries(0xFFFF).size(), kMaxContextMenuEntries);
}

TEST_F(ContextMenuTest, ARightClickComposesTheSectionsOfWhatLiesUnderIt) {
  // "See " [field [hyperlink "site"]] " now" / a bulleted item / a numbered item / a table.
  TField* outer = CreateField(kFieldTypePageRef).release();
  outer->text = u"PAGEREF target \\h";
  TField* link = CreateField(kFieldTypeHyperlink).release();
  link->text = BuildHyperlinkField({.address = u"http://example.com", .bookmark = {}, .screenTip = {}});
  TContentBuilder first;
  first.Text(u"See ").Start(outer->Handle()).Start(link->Handle()).Text(u"site").End(link->Handle());
  first.End(outer->Handle()).Text(u" now and then");
  TDoc& doc = NewDoc({{first.Mark()}, {TContentBuilder().Text(u"bullet item").Mark()},
                      {TContentBuilder().Text(u"number item").Mark()}},
                     false, {outer, link});
  // Each of the two paragraphs gets a list of its own, joined to it by the list's handle in
  // ppList. Only the number format differs, and it alone decides between BLIST and NLIST.
  for (int32_t par : {1, 2}) {
    doc.AutoLists().push_back(CreateAutoList());
    TAutoList& list = *doc.AutoLists().back();
    list.flags = TAutoList::kSingleLevelFlag;
    list.levels[0].numberFormat = par == 1 ? kListFormatBullet : kListFormatDecimal;
    SetParProp(doc.Par(par).Format(), ppList, static_cast<int32_t>(list.Handle()));
  }
  RenumberLists(doc);
  doc.UpdateSectionRanges();
  Show(doc);
  // Created without being shown, since the table is built into it afterwards; Show then lays out
  // the finished content.
  TDoc& table = NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
  TTableBuilder(table).Text(u"before").Grid("cell|other", 1500).Text(u"after");
  table.UpdateSectionRanges();
  Show(table);

  struct TCase {
    const char* what;
    TDoc* doc;
    int32_t par, character;
    const char* menu;
  };
  // The field tokens take no character position: "See " is 0 to 3 and "site" 4 to 7, which puts
  // "and" at 13 to 15. Character 5 in the cases below is therefore inside the hyperlink.
  SelectRange(doc, PosAt(0, 13), PosAt(0, 16), sfReplace);  // "and"
  const TCase cases[] = {
      {"inside the selection", &doc, 0, 14, "CLIPBRD - TXTFMT"},
      {"outside it", &doc, 0, 19, "CLIPBRD - TXTFMT"},
      {"a hyperlink inside a field", &doc, 0, 5, "CLIPBRD - TXTFMT - FIELD HLINK"},
      {"a bulleted paragraph", &doc, 1, 2, "CLIPBRD - TXTFMT - BLIST"},
      {"a numbered paragraph", &doc, 2, 2, "CLIPBRD - TXTFMT - NLIST"},
      {"a table", &table, 1, 1, "CLIPBRD - TXTFMT - TABLE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Use(*c.doc);
    EXPECT_EQ(RightClickMenu(mouse->CharPoint(c.par, c.character)), c.menu);
  }
}

TEST_F(ContextMenuTest, ARightClickInsideTheSelectionKeepsItAndOutsideMovesTheCaret) {
  TDoc& doc = NewDoc({{TContentBuilder().Text(u"alpha beta gamma").Mark()}});
  Use(doc);
  SelectRange(doc, PosAt(0, 6), PosAt(0, 10), sfReplace);
  RightClickMenu(mouse->CharPoint(0, 8));
  ASSERT_TRUE(HasSelection(doc));
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(0), RangeOf(0, 6, 0, 10)));

  // Character 13 lies in "gamma" (11 to 15), outside the selected 6 to 10.
  RightClickMenu(mouse->CharEdge(0, 13));
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_EQ(doc.caret.character, 13);
  EXPECT_TRUE(SamePos(form->ContextPos, doc.caret));
}

TEST_F(ContextMenuTest, AnUnselectedFloatingShapeBecomesTheOnlySelectionAndShowsThePictureGroup) {
  TDoc& doc = NewDoc(1, false);
  // The shape comes first because the paragraph content needs its anchor's handle. The window is
  // shown last, as the pixel rectangles read below come from the layout.
  const TFloatingShape floating = AddFloatingShape(doc, 1440, 1440, swSquare);
  TContentBuilder content;
  content.Start(floating.anchor->Handle()).End(floating.anchor->Handle()).Text(u"first paragraph");
  FillParagraphs(doc, {{content.Mark()}, {TContentBuilder().Text(u"second").Mark()}}, {floating.anchor});
  doc.UpdateSectionRanges();
  Show(doc);
  Use(doc);
  // A text selection elsewhere gives the click something to replace; it must be gone once the
  // shape is selected.
  SelectRange(doc, PosAt(1, 0), PosAt(1, 3), sfReplace);
  const platform::TRect r = floating.shape->GetPixelRect();
  const platform::TRect page = floating.shape->page->pixelRect;
  // The shape's rectangle is relative to its page and the page's to the document, so both offsets
  // are added before the conversion to window coordinates. The extra 20 pixels keep the point off
  // the shape's border.
  const platform::TPoint inside = form->DocumentToWindow({page.left + r.left + 20, page.top + r.top + 20});
  EXPECT_EQ(RightClickMenu(inside), "CLIPBRD - PIC");
  EXPECT_EQ(doc.selectedShapes, std::vector<TShape*>{floating.shape});
  EXPECT_FALSE(HasSelection(doc));
}

TEST_F(ContextMenuTest, TheMagnifyingGlassZoomsOutOnRightClicks) {
  TDoc& doc = NewDoc(2);
  Use(doc);
  std::vector<int32_t> steps;
  DocFormHooks().stepMagnifier = [&](TDoc&, bool zoomIn, platform::TPoint, int32_t step) {
    // Zooming out is noted as a negative step, so one list checks direction and size together.
    steps.push_back(zoomIn ? step : -step);
  };
  MouseTool().mode = TMouseMode::Magnifier;
  const platform::TPoint point = mouse->CharPoint(0, 2);
  mouse->RightPress(point);
  mouse->RightRelease(point);
  mouse->RightDoubleClick(point);
  mouse->RightPress(point, Qt::ControlModifier);
  mouse->RightPress(point, Qt::ShiftModifier);
  // The four steps are the plain press, the double click, Ctrl and Shift. The release adds none.
  EXPECT_EQ(steps, (std::vector<int32_t>{-25, -25, -10, -100}));
}

TEST_F(ContextMenuTest, TheMiddleButtonScrollsByTheDistanceBeyondSixteenPixelsOverTwenty) {
  TDoc& doc = NewDoc(8);
  Use(doc);
  const platform::TPoint anchor{100, 100};
  mouse->MiddlePress(anchor);
  ASSERT_TRUE(form->Flags & TDocForm::kWheelScrolling);
  EXPECT_TRUE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kWheelScrollTimer));
  struct TCase {
    platform::TPoint pointer;
    int32_t dy;
  };
  // The numbers follow the whole distance from the anchor divided by 20 and cut to an integer: 40
  // gives 2, 200 gives 10, 17 gives 0. The 16 pixels are a dead zone and are not subtracted first,
  // which would give 1 for 40.
  const TCase cases[] = {{{100, 116}, 0}, {{100, 117}, 0}, {{110, 140}, 2}, {{100, 60}, -2}, {{100, 300}, 10}};
  for (const TCase& c : cases) {
    // The position adds up over the cases, so each one compares with the value just before its own
    // step. The step is called directly and does not wait for the timer.
    const int32_t before = doc.View().ScrollPos().y;
    form->WheelScrollStep(c.pointer);
    EXPECT_EQ(doc.View().ScrollPos().y - before, c.dy) << c.pointer.y;
  }
  EXPECT_EQ(doc.View().ScrollPos().x, 0) << "16 pixels across or less move nothing";
  mouse->MiddleRelease(anchor);
  EXPECT_FALSE(form->Flags & TDocForm::kWheelScrolling);
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kWheelScrollTimer));
}

TEST(MenuPlacement, AMenuOpensBelowTheLineAndAboveItWhenThereIsNoRoomBelow) {
  const QRect screen(0, 0, 1000, 800);
  const platform::TRect line{0, 300, 1000, 320};
  // A menu 300 high opened at 321 ends at 621, within the screen's 800, so the anchor is used as
  // it is.
  EXPECT_EQ(platform::ui::MenuPositionOffBand({200, 300}, {50, 321}, line, screen), QPoint(50, 321));
  EXPECT_EQ(platform::ui::MenuPositionOffBand({200, 300}, {50, 310}, line, screen), QPoint(50, 320))
      << "an anchor on the line opens below it";
  const platform::TRect low{0, 600, 1000, 620};
  // From 621 the menu would reach 921, so it ends at the line's top instead: 600 - 300 = 300.
  // Across, 950 + 200 passes 1000, and the left edge moves back to 800.
  EXPECT_EQ(platform::ui::MenuPositionOffBand({200, 300}, {950, 621}, low, screen), QPoint(800, 300))
      << "above the line, kept on the screen";
}

}  // namespace
