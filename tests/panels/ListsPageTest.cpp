// The Control Board's Lists page on shown documents: which lists it shows for each filter and in
// what order, the titles, the empty page, what makes it rebuild, and the page's commands on the
// highlighted list, and the full preview of an entry whose list is cut.

#include "panels/ListsPage.h"

#include <gtest/gtest.h>

#include <QImage>

#include "base/FormatProps.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/ListPageCommands.h"
#include "document/model/AutoList.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocNavigation.h"
#include "document/model/ListQueries.h"
#include "document/ops/ListGallery.h"
#include "document/ops/ListOperations.h"
#include "document/ops/StyleListFormat.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

namespace {

// The returned reference is to the list itself, not to its slot in AutoLists(), so it stays good
// when more lists are added. Without the single-level flag the list counts as an outline.
TAutoList& AddList(TDoc& doc, int32_t numberFormat, bool singleLevel = true) {
  doc.AutoLists().push_back(CreateAutoList());
  TAutoList& list = *doc.AutoLists().back();
  list.flags = singleLevel ? TAutoList::kSingleLevelFlag : 0;
  list.levels[0].numberFormat = numberFormat;
  return list;
}

// The style refers to the list by handle, as paragraphs do. The index is read after AddStyle,
// which puts the new style last, and it is the value that ppStyle takes.
int32_t AddListStyle(TDoc& doc, const char16_t* name, const TAutoList& list) {
  TStyleList& styles = doc.Styles();
  auto style = std::make_unique<TStyle>(styles);
  style->Name = name;
  style->DisplayName = name;
  SetParProp(style->ParFormat, ppList, static_cast<int32_t>(list.Handle()));
  styles.AddStyle(std::move(style));
  return styles.Count() - 1;
}

// A bulleted list styled through "Styled bullets", a bulleted and a numbered list by direct
// formatting, an outline list only a style carries.
struct TListsDoc {
  // Paragraphs 0 to 3 are the styled bullet, the direct bullet, the number and the plain one. The
  // lists are added in the order in which the tests expect their entries: styled, bullets,
  // numbers, outline.
  TListsDoc()
      : text({{::Text(u"styled item").Mark()}, {::Text(u"bullet item").Mark()}, {::Text(u"number item").Mark()},
              {::Text(u"plain").Mark()}}) {
    TDoc& d = doc();
    styled = &AddList(d, kListFormatBullet);
    bullets = &AddList(d, kListFormatBullet);
    numbers = &AddList(d, kListFormatDecimal);
    outline = &AddList(d, kListFormatDecimal, false);
    styledStyle = AddListStyle(d, u"Styled bullets", *styled);
    outlineStyle = AddListStyle(d, u"Outline", *outline);
    // Paragraph 0 gets both the style and the style's list, which makes its list count as used by
    // a style. Paragraphs 1 and 2 get a list but no style.
    SetParProp(d.Par(0).Format(), ppStyle, styledStyle);
    SetParProp(d.Par(0).Format(), ppList, static_cast<int32_t>(styled->Handle()));
    SetParProp(d.Par(1).Format(), ppList, static_cast<int32_t>(bullets->Handle()));
    SetParProp(d.Par(2).Format(), ppList, static_cast<int32_t>(numbers->Handle()));
    container.resize(220, 400);
  }
  TDoc& doc() { return text.doc(); }
  TTextDoc text;
  // These four point into the document held by text and are valid as long as it is.
  TAutoList* styled;
  TAutoList* bullets;
  TAutoList* numbers;
  TAutoList* outline;
  int32_t styledStyle;
  int32_t outlineStyle;
  // The parent of the page under test. Tests declare the page after this struct, so it is
  // destroyed first and leaves its parent; in the other order Qt would delete a child that lives
  // on the stack.
  QWidget container;
};

// The filter is shared by all pages. The destructor also runs when an ASSERT leaves the test
// early, and it sets a fixed value, not the previous one. Tests that do not set the filter count
// on this, for example to find the outline list at index 3.
struct TFilterGuard {
  ~TFilterGuard() { ViewOptions().listManagerType = kAllListKinds; }
};

// Filter 0 stands for bulleted, 1 for numbered and 2 for outline lists. An entry holds the list's
// handle, how paragraphs use it, and the index of the style that carries it, or -1 when there is
// none.
TEST(ListsPageEntries, TheFilterChoosesTheKindAndListsOnlyStylesCarryComeLast) {
  TListsDoc d;
  using E = TListsPageEntry;
  const auto h = [](const TAutoList* list) { return list->Handle(); };
  EXPECT_EQ(ListsPageEntries(d.doc(), 0), (std::vector<E>{{h(d.styled), kListUsedByStyle, d.styledStyle},
                                                          {h(d.bullets), kListUsedDirectly, -1}}));
  EXPECT_EQ(ListsPageEntries(d.doc(), 1), (std::vector<E>{{h(d.numbers), kListUsedDirectly, -1}}));
  // No paragraph uses the outline list, so its use is 0 and the style index is what brings it onto
  // the page.
  EXPECT_EQ(ListsPageEntries(d.doc(), 2), (std::vector<E>{{h(d.outline), 0, d.outlineStyle}}));
  const std::vector<E> all = ListsPageEntries(d.doc(), kAllListKinds);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back().list, h(d.outline)) << "reached only through a style: last";
  // The number in a title is the entry's place counted from 1. The kind is added when all kinds
  // are shown; under a single filter it would be the same for every entry, so the last title here
  // goes without it.
  EXPECT_EQ(ListsPageTitle(1, *d.styled, kAllListKinds), u"List 1 (simple bulleted)");
  EXPECT_EQ(ListsPageTitle(3, *d.numbers, kAllListKinds), u"List 3 (simple numbered)");
  EXPECT_EQ(ListsPageTitle(4, *d.outline, kAllListKinds), u"List 4 (outline)");
  EXPECT_EQ(ListsPageTitle(2, *d.bullets, 0), u"List 2");
}

TEST(ListsPage, ShowsTheListsOfTheFilterAndRebuildsWhenAFormatChanges) {
  TListsDoc d;
  TFilterGuard guard;
  TListsPage page(&d.container);
  // Both the filter and the caret must be set before Refresh, which reads them. Filter 0 leaves
  // the styled list at 0 and bullets at 1, and the caret in paragraph 1 picks the second.
  ViewOptions().listManagerType = 0;
  d.doc().caret = At(1, 2);
  page.Refresh(&d.doc());
  ASSERT_EQ(page.Entries().size(), 2u);
  EXPECT_EQ(page.Filter().ItemIndex(), 0);
  EXPECT_EQ(page.EntryTitle(0), u"List 1");
  EXPECT_EQ(page.List().ItemIndex(), 1) << "the caret's list";
  EXPECT_EQ(d.doc().Navigation().boardLists.lists.current, d.bullets->Handle());

  page.Refresh(&d.doc());
  EXPECT_FALSE(page.Rebuilt()) << "nothing changed";
  // The level is changed directly and nothing tells the page, so Refresh has to notice the
  // difference in the list's content by itself.
  d.bullets->levels[0].startNumber = 5;
  page.Refresh(&d.doc());
  EXPECT_TRUE(page.Rebuilt()) << "only the start number changed";

  // The wider filter puts the numbered and outline lists behind the two bulleted ones, so bullets
  // keeps index 1 and the highlight need not move.
  ViewOptions().listManagerType = kAllListKinds;
  page.Refresh(&d.doc());
  EXPECT_EQ(page.EntryTitle(0), u"List 1 (simple bulleted)");
  EXPECT_EQ(page.List().ItemIndex(), 1) << "the remembered list";
}

TEST(ListsPage, ADocumentWithoutListsShowsOneDisabledEntry) {
  TTextDoc text({{::Text(u"plain").Mark()}});
  QWidget container;
  container.resize(220, 400);
  TListsPage page(&container);
  page.Refresh(&text.doc());
  // The placeholder takes a row of the list box, so a count of 1 does not mean that there is a
  // list. HighlightedPageList tells the two apart by returning null.
  EXPECT_EQ(page.List().Count(), 1);
  EXPECT_EQ(page.EntryTitle(0), u"<No list in document>");
  EXPECT_FALSE(page.List().isEnabled());
  EXPECT_EQ(HighlightedPageList(text.doc()), nullptr);
}

TEST(ListsPage, IncludingTheSelectionInAStyleControlledListIsRefused) {
  TListsDoc d;
  TFilterGuard guard;
  InstallListOperationMethods();
  TListsPage page(&d.container);
  // The selection and the caret are in different paragraphs on purpose: the plain paragraph 3 is
  // what would be included, while the caret in paragraph 0 makes the styled list the highlighted
  // one.
  d.doc().Selection().SetRange(3, 0, 3, 2);
  d.doc().caret = At(0, 1);
  page.Refresh(&d.doc());
  ASSERT_EQ(HighlightedPageList(d.doc()), d.styled);
  platform::TScriptedPrompts prompts;
  IncludeSelectionInList(d.doc());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Sorry but you cannot include the document selection in a style-controlled list.");
  EXPECT_EQ(ListOfPar(d.doc().Par(3)), nullptr);

  // Choosing a row changes what HighlightedPageList returns without a Refresh. The same selection
  // is now accepted, because bullets is not controlled by a style.
  page.List().SetItemIndex(1);
  ASSERT_EQ(HighlightedPageList(d.doc()), d.bullets);
  IncludeSelectionInList(d.doc());
  EXPECT_EQ(ListOfPar(d.doc().Par(3)), d.bullets);
}

TEST(ListsPage, SelectingAListSelectsItsParagraphs) {
  TListsDoc d;
  TFilterGuard guard;
  TListsPage page(&d.container);
  // Bullets now has paragraphs 1 and 3 with the numbered paragraph 2 between them, so selecting
  // the list has to give two separate ranges.
  SetParProp(d.doc().Par(3).Format(), ppList, static_cast<int32_t>(d.bullets->Handle()));
  d.doc().caret = At(1, 0);
  page.Refresh(&d.doc());
  ASSERT_EQ(HighlightedPageList(d.doc()), d.bullets);
  SelectListInDocument(d.doc());
  const TCompoundFragment& selection = d.doc().Selection();
  ASSERT_EQ(selection.GetCount(), 2) << "the numbered paragraph between is not selected";
  EXPECT_EQ(selection.GetRange(0).start.paragraph, 1);
  EXPECT_EQ(selection.GetRange(1).start.paragraph, 3);

  platform::TScriptedPrompts prompts;
  page.List().SetItemIndex(3);  // the outline list has no paragraph
  SelectListInDocument(d.doc());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  // Searching backwards from position 0 can match at the very start alone, so this checks how the
  // message begins and leaves its remaining text open.
  EXPECT_EQ(prompts.Asked()[0].text.rfind("This list actually includes no paragraphs", 0), 0u);
}

TEST(ListsPage, EditingTheHighlightedListGivesTheWholeListTheDialogsFormat) {
  TListsDoc d;
  TFilterGuard guard;
  InstallListOperationMethods();
  TListsPage page(&d.container);
  d.doc().caret = At(2, 1);
  page.Refresh(&d.doc());
  ASSERT_EQ(HighlightedPageList(d.doc()), d.numbers);
  std::u16string caption;
  uint8_t flags = 0;
  // The lambda takes the dialog's place and returns true, as OK would. It captures locals by
  // reference, so the previous dialog must be put back before the test ends, or a later call would
  // reach variables that are gone.
  const TListFormatDialog previous = SetListFormatDialog([&](TListFormatRequest& request) {
    caption = request.caption;
    flags = request.flags;
    request.list->levels[0].numberFormat = kListFormatLowerRoman;
    return true;
  });
  EditHighlightedListFormat(d.doc());
  SetListFormatDialog(previous);
  EXPECT_EQ(caption, u"Edit List Format");
  EXPECT_EQ(flags, 1) << "every kind is shown";
  // The pointer was taken before the edit, so this also shows that the list was changed in place
  // and not exchanged for a new one.
  EXPECT_EQ(d.numbers->levels[0].numberFormat, kListFormatLowerRoman);
}

TEST(ListsPage, ANewListStartsFromTheGallerysListOfTheKindShown) {
  // The built-in List Gallery, read from its resource.
  testsupport::TInstalledLoader loader;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  // Clearing the stored gallery and freeing the loaded one makes the next use read the built-in
  // gallery. The scoped options above must already exist when the setting is cleared.
  GeneralOptions().listGallery.clear();
  FreeListGallery();
  TListsDoc d;
  TFilterGuard guard;
  InstallListOperationMethods();
  ViewOptions().listManagerType = 1;
  TListsPage page(&d.container);
  d.doc().Selection().SetRange(3, 0, 3, 2);
  d.doc().caret = At(3, 2);
  page.Refresh(&d.doc());
  std::u16string caption;
  uint8_t flags = 0;
  // Starts as the kind that is not expected, so the check below fails if the dialog is not called.
  TListKind kind = TListKind::Bulleted;
  const TListFormatDialog previous = SetListFormatDialog([&](TListFormatRequest& request) {
    caption = request.caption;
    flags = request.flags;
    kind = request.list->GetListKind();
    return true;
  });
  NewListForSelection(d.doc());
  SetListFormatDialog(previous);
  EXPECT_EQ(caption, u"New List Format");
  EXPECT_EQ(flags, 5) << "only the kind shown";
  EXPECT_EQ(kind, TListKind::Numbered);
  ASSERT_NE(ListOfPar(d.doc().Par(3)), nullptr);
  EXPECT_EQ(ListOfPar(d.doc().Par(3))->GetListKind(), TListKind::Numbered);
  FreeListGallery();
}

// Paragraph 0 is a collapsed heading at outline level 0, and the two list items under it have
// level 9, so they belong to its hidden part.
TEST(ListsPage, SelectingAListInACollapsedHeadingExpandsTheHeading) {
  TTextDoc text({{::Text(u"Heading").Mark()}, {::Text(u"item a").Mark()}, {::Text(u"item b").Mark()}});
  TDoc& doc = text.doc();
  const TAutoList& bullets = AddList(doc, kListFormatBullet);
  SetParProp(doc.Par(0).Format(), ppOutlineLevel, 0);
  SetParProp(doc.Par(0).Format(), ppCollapsed, 1);
  for (int32_t p : {1, 2}) {
    SetParProp(doc.Par(p).Format(), ppOutlineLevel, 9);
    SetParProp(doc.Par(p).Format(), ppList, static_cast<int32_t>(bullets.Handle()));
  }
  // The properties were set directly on the paragraphs, so the hidden ranges have to be marked as
  // out of date before IsParHidden can give the new answer.
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  ASSERT_TRUE(IsParHidden(doc, 1));
  QWidget container;
  container.resize(220, 400);
  TFilterGuard guard;
  TListsPage page(&container);
  page.Refresh(&doc);
  page.List().SetItemIndex(0);
  SelectListInDocument(doc);
  EXPECT_FALSE(IsParHidden(doc, 1));
  EXPECT_FALSE(IsParHidden(doc, 2));
  // The two items are neighbours, so they form one range from paragraph 1 to 2, unlike a list with
  // another paragraph in between.
  ASSERT_EQ(doc.Selection().GetCount(), 1);
  EXPECT_EQ(doc.Selection().GetRange(0).start.paragraph, 1);
  EXPECT_EQ(doc.Selection().GetRange(0).end.paragraph, 2);
}

// The lowest and the leftmost drawn pixel inside the rectangle (anything darker than the light
// background): where labels and the grey text bars end.
struct TDarkExtent {
  // The start values mean that nothing dark was found: -1 lies above every row and INT32_MAX right
  // of every column, so the first dark pixel replaces both.
  int bottom = -1;
  int left = INT32_MAX;
};
TDarkExtent DarkExtent(const QImage& image, const QRect& area) {
  TDarkExtent extent;
  // The loops include the end values because QRect's bottom() and right() are the last row and
  // column inside it: a height of 10 from 0 gives bottom 9.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 220) {
        extent.bottom = std::max(extent.bottom, y);
        extent.left = std::min(extent.left, x);
      }
  return extent;
}

TEST(ListsPage, AnEntryWhoseListIsCutOffersTheWholeListAsAFullPreview) {
  TListsDoc d;
  TFilterGuard guard;
  ViewOptions().listManagerType = kAllListKinds;
  d.container.show();
  TListsPage page(&d.container);
  page.resize(d.container.size());
  page.Refresh(&d.doc());
  ASSERT_EQ(page.Entries().size(), 4u);
  // Scrolls so that entry 2, a simple list, and entry 3, the outline, are the ones drawn and can
  // both be hit.
  page.List().SetTopIndex(2);
  (void)page.List().viewport()->grab();  // draws the shown entries, as the window would
  const THoverPreviewSource* source = FindHoverPreviewSource(&page.List());
  ASSERT_NE(source, nullptr) << "the page registers its list box";
  // Item rectangles are relative to the viewport while the hit test works in screen coordinates,
  // so the centre has to be mapped first.
  const auto centre = [&](int index) {
    const platform::TRect rect = page.List().ItemRect(index);
    const QPoint point = page.List().viewport()->mapToGlobal(QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    return platform::TPoint{point.x(), point.y()};
  };
  THoverHit hit;
  EXPECT_FALSE(source->hitTest(centre(2), hit)) << "a simple list shows whole";

  // The outline list's nine levels do not fit its entry.
  ASSERT_TRUE(source->hitTest(centre(3), hit));
  const platform::TRect item = page.List().ItemRect(3);
  const QPoint corner = page.List().viewport()->mapToGlobal(QPoint(item.right, item.bottom));
  EXPECT_EQ(corner.x() - hit.buttonPosition.x, ScaleToUIFont(34));
  EXPECT_EQ(corner.y() - hit.buttonPosition.y, ScaleToUIFont(34));
  const QPoint itemOrigin = page.List().viewport()->mapToGlobal(QPoint(item.left, item.top));
  EXPECT_EQ(hit.previewPosition.x - itemOrigin.x(), 4);
  EXPECT_GT(hit.previewPosition.y - itemOrigin.y(), 4) << "below the title";
  EXPECT_EQ(hit.item[6], 3);
  // The preview's top is turned back from screen to viewport coordinates and taken from the item's
  // bottom less 4. With an item from 200 to 350 and a preview 24 below its top, this gives 350 - 4
  // - 224 = 122.
  const int shownHeight = item.bottom - 4 - (hit.previewPosition.y - itemOrigin.y() + item.top);
  ASSERT_GT(hit.item[4], shownHeight) << "the whole list needs more room than the entry gives";

  // The full preview draws every level, down past what the entry showed.
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(hit.item[3] + 2, hit.item[4] + 2, platform::TPixelFormat::Bits32));
  {
    platform::TPainterCanvas canvas(bitmap);
    // The white ground is painted first, so that DarkExtent counts nothing but what the preview
    // draws.
    canvas.FillRect({0, 0, hit.item[3] + 2, hit.item[4] + 2}, 0xFFFFFF);
    source->paint(canvas, hit.item);
  }
  const QImage full = platform::BitmapImageView(bitmap);
  EXPECT_GT(DarkExtent(full, full.rect()).bottom, shownHeight + 1);
}

TEST(ListsPage, AnEntryDrawsEachLevelAtTheIndentsItsParagraphsShare) {
  TListsDoc d;
  TFilterGuard guard;
  ViewOptions().listManagerType = 1;  // the numbered list alone
  d.container.show();
  TListsPage page(&d.container);
  page.resize(d.container.size());
  page.Refresh(&d.doc());
  ASSERT_EQ(page.Entries().size(), 1u);
  const platform::TRect rect = page.List().ItemRect(0);
  // Leaves out the title and the frame: 24 from the top and 6 from the other sides. An entry of
  // 200 x 150 would give an area of 188 x 120.
  const QRect preview(rect.left + 6, rect.top + 24, rect.right - rect.left - 12, rect.bottom - rect.top - 30);
  const int plainLeft = DarkExtent(page.List().viewport()->grab().toImage(), preview).left;
  // INT32_MAX would mean that no label was found, and adding 20 to it below would overflow.
  ASSERT_LT(plainLeft, INT32_MAX);

  // Paragraph 2 is the one paragraph of this list, so its indents are those its paragraphs share.
  // 2880 is in twips, 1440 to the inch. There is no Refresh before the second grab, so drawing
  // itself has to read the indents.
  SetParProp(d.doc().Par(2).Format(), ppLeftIndent, 2880);
  SetParProp(d.doc().Par(2).Format(), ppFirstIndent, 0);
  const int indentedLeft = DarkExtent(page.List().viewport()->grab().toImage(), preview).left;
  EXPECT_GT(indentedLeft, plainLeft + 20) << "two inches of shared indent move the label right";
  // A second, untouched TListsDoc supplies the original indent to compare with.
  EXPECT_EQ(GetParProp(d.numbers->levels[0].parFormat, ppLeftIndent), GetParProp(TListsDoc().numbers->levels[0].parFormat, ppLeftIndent))
      << "the list's own format is left as it was";
}

}  // namespace
