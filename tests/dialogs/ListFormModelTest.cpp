/*
 * Exercises the logic behind the list dialog without opening a window: a model is built on a
 * document, given a current list or none, and then driven by highlighting gallery items and
 * executing commands. The gallery and the general options are global, so the fixture resets them
 * around each test. Questions the model asks are answered from a scripted queue, which must be
 * filled before the command that asks. The later tests cover lists tied to styles and the choice
 * of a picture as a bullet.
 */
#include "dialogs/ListFormModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/BulletChoosers.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/ListGallery.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint8_t kListCommandFlags = kListDialogGallery | kListDialogNoListItem | kListDialogApplyScope;

class ListFormModelTest : public testing::Test {
 protected:
  // The members are built before this body runs, so m_options is already in place when the stored
  // gallery is cleared. Freeing the gallery as well keeps one test's additions and deletions out
  // of the next.
  ListFormModelTest() {
    FreeListGallery();
    GeneralOptions().listGallery.clear();
  }
  ~ListFormModelTest() override { FreeListGallery(); }

  // Gives the test a list of its own, so that edits do not reach the gallery's list. An index past
  // the end throws from at() instead of reading beyond the view.
  std::unique_ptr<TAutoList> GalleryCopy(TListKind kind, size_t index) {
    return CloneAutoList(*ListGallery().View(kind).at(index));
  }

  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
  platform::TScriptedPrompts m_prompts;
};

// Compares just these five fields; a difference in another one, such as pictureBullet, goes
// unnoticed.
bool SameLevel(const TListLevel& a, const TListLevel& b) {
  return a.numberFormat == b.numberFormat && a.numberText == b.numberText && a.parFormat == b.parFormat &&
         a.charProps == b.charProps && a.startNumber == b.startNumber;
}

}  // namespace

TEST_F(ListFormModelTest, AMixedSelectionShowsItsTextWithoutApplyScopeAndOkEnabled) {
  const TListFormModel model(*m_doc, nullptr, true, 0, kListCommandFlags);
  EXPECT_EQ(model.NoListText(), 2);
  EXPECT_FALSE(model.Kind());
  EXPECT_FALSE(model.ApplyScopeShown());
  EXPECT_TRUE(model.OkEnabled());
  EXPECT_EQ(model.CancelCaption(), "Cancel");
  EXPECT_EQ(model.GalleryItems().front(), nullptr) << "the no-list item first";
  EXPECT_EQ(model.GalleryItems().size(), 21u) << "then every gallery list";
  // Without the lower half and without a list, OK waits for one.
  const TListFormModel shortened(*m_doc, nullptr, false, 0, 0);
  EXPECT_EQ(shortened.NoListText(), 1);
  EXPECT_FALSE(shortened.OkEnabled());
}

TEST_F(ListFormModelTest, AnOutlineLevelMadeBulletedAndNumberedAgainIsRestored) {
  const std::unique_ptr<TAutoList> outline = GalleryCopy(TListKind::MultiLevel, 0);
  TListFormModel model(*m_doc, outline.get(), false, 2, kListCommandFlags);
  // Taken as a copy, because CurrentLevel gives access to the level being edited and the calls
  // below change it.
  const TListLevel before = model.CurrentLevel();
  model.SetLevelBulleted(true);
  EXPECT_TRUE(model.IsBulletLevel());
  EXPECT_EQ(model.CurrentLevel().numberText, u"\u00A7") << "the bulleted template of level 3";
  model.SetLevelBulleted(false);
  EXPECT_FALSE(model.IsBulletLevel());
  EXPECT_TRUE(SameLevel(model.CurrentLevel(), before));
}

TEST_F(ListFormModelTest, NoNumberRemovesThePlaceholderAndInsertingItAgainNumbersInDecimal) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 2);  // "{1}." upper roman
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  // The text was the placeholder and a full stop; taking the number away leaves the full stop
  // alone.
  model.SetNumberStyle(kListFormatNone);
  EXPECT_EQ(model.CurrentLevel().numberText, u".");
  EXPECT_EQ(model.InsertLevelNumber(0, 0), 1u);
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"\0.", 2));
  // The upper roman style the list began with does not come back: inserting a number where the
  // style was none selects decimal.
  EXPECT_EQ(model.CurrentLevel().numberFormat, kListFormatDecimal);
  // A style chosen for a text without the placeholder puts it before a closing mark that follows
  // another mark, else at the end.
  model.SetLevelText(u"(x)");
  EXPECT_EQ(model.CurrentLevel().numberFormat, kListFormatNone) << "a text without its number shows none";
  model.SetNumberStyle(kListFormatLowerLetter);
  // Here the ")" follows a letter, not a mark, so the placeholder goes to the end.
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"(x)\0", 4));
  model.SetLevelText(u"()");
  model.SetNumberStyle(kListFormatLowerLetter);
  // Here the ")" follows "(", so the placeholder goes between the two.
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"(\0)", 3));
  const auto [colour, text] = model.PlaceholderLook(0);
  EXPECT_EQ(colour, 0xC0C0C0u);
  // The look follows the level's current style: lower letters show the first number as "a".
  EXPECT_EQ(text, u"a");
}

TEST_F(ListFormModelTest, TheNumberedDefaultCannotBeDeleted) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 0);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  // With a numbered list current, the gallery shows the no-list item and then the numbered lists,
  // so the list at index i of the view is item i + 1.
  model.Highlight(1 + ListGallery().DefaultIndex(TListKind::Numbered));
  ASSERT_TRUE(model.IsDefaultItem(model.Highlighted()));
  m_prompts.PushChoice("OK");
  model.ExecuteGalleryCommand(lgcDelete);
  ASSERT_EQ(m_prompts.Asked().size(), 1u);
  EXPECT_EQ(m_prompts.Asked()[0].text,
            "The selected list cannot be deleted because it is the default simple numbered list in the List Gallery.");
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 7u);
  EXPECT_EQ(model.CancelCaption(), "Cancel");

  // Another list goes after a Yes, and Cancel then reads Close.
  model.Highlight(3);
  m_prompts.PushChoice("Yes");
  model.ExecuteGalleryCommand(lgcDelete);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 6u);
  EXPECT_EQ(model.Highlighted(), 3);
  EXPECT_EQ(model.CancelCaption(), "Close");
}

TEST_F(ListFormModelTest, MovingIsWithinTheKindAlsoInTheAllListsView) {
  // Without kListDialogNoListItem there is no extra first item, so item numbers here start at the
  // first gallery list.
  TListFormModel model(*m_doc, nullptr, false, 0, kListDialogGallery);
  ASSERT_EQ(model.GalleryItems().size(), 20u);
  struct TCase {
    // Items 0 to 7 are the bulleted lists, 8 to 14 the seven numbered ones and 15 to 19 the
    // multi-level ones. Item 7 has a right-hand neighbour, but of another kind, so it cannot move
    // right; item 8 cannot move left for the same reason.
    int item;
    bool left, right;
  } const cases[] = {{0, false, true}, {7, true, false}, {8, false, true}, {9, true, true}, {19, true, false}};
  for (const TCase& c : cases) {
    model.Highlight(c.item);
    EXPECT_EQ(model.IsGalleryCommandEnabled(lgcMoveLeft), c.left) << c.item;
    EXPECT_EQ(model.IsGalleryCommandEnabled(lgcMoveRight), c.right) << c.item;
  }
  model.Highlight(9);
  // Remembered by address: the move must reorder the same list object, not put a copy in its
  // place, and the highlight must go with it.
  const TAutoList* moved = model.GalleryItems()[9];
  model.ExecuteGalleryCommand(lgcMoveLeft);
  EXPECT_EQ(model.GalleryItems()[8], moved);
  EXPECT_EQ(model.Highlighted(), 8);
}

TEST_F(ListFormModelTest, AddingADuplicateAsksFirst) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 1);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  // Declining leaves the gallery as it was, so Cancel keeps its caption; the only effect is that
  // the existing equal list is highlighted.
  m_prompts.PushChoice("No");
  model.ExecuteGalleryCommand(lgcAdd);
  ASSERT_EQ(m_prompts.Asked().size(), 1u);
  EXPECT_EQ(m_prompts.Asked()[0].text, kMsgDuplicateGalleryList);
  EXPECT_EQ(model.Highlighted(), 2) << "the same list highlighted, after the no-list item";
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 7u);
  EXPECT_EQ(model.CancelCaption(), "Cancel");

  m_prompts.PushChoice("Yes");
  model.ExecuteGalleryCommand(lgcAdd);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 8u);
  // Seven numbered lists stood at items 1 to 7, so the new one is item 8.
  EXPECT_EQ(model.Highlighted(), 8) << "appended to its kind and highlighted";
  EXPECT_EQ(model.CancelCaption(), "Close");
  EXPECT_TRUE(GeneralOptions().flags & kGeneralListGalleryChanged);
  EXPECT_TRUE(model.IsGalleryCommandEnabled(lgcRestore));

  // A start number makes another format: no question.
  model.SetStartAt(5);
  model.ExecuteGalleryCommand(lgcAdd);
  // Still the two questions from the duplicate above, so this addition asked nothing.
  EXPECT_EQ(m_prompts.Asked().size(), 2u);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 9u);
}

TEST_F(ListFormModelTest, LoadingAGalleryListMakesItCurrentAndTheNoListItemClearsIt) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 0);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  // Item 1 is the gallery's own copy of the list the model was given, and loading it would change
  // nothing.
  model.Highlight(1);
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcLoad)) << "the same format is current";
  model.Highlight(4);
  model.ExecuteGalleryCommand(lgcLoad);
  EXPECT_EQ(model.CurrentList()->levels[0].numberFormat, kListFormatUpperLetter);
  model.Highlight(0);
  model.ExecuteGalleryCommand(lgcLoad);
  EXPECT_EQ(model.CurrentList(), nullptr);
  EXPECT_EQ(model.NoListText(), 1);
  int32_t level = 7;
  // With no current list the result is null, which is how the caller learns that "no list" was
  // chosen.
  EXPECT_EQ(model.TakeResult(level), nullptr);
}

TEST_F(ListFormModelTest, AVariablePictureBulletSuggestsTheLeastSizeOfItsHeight) {
  // ScreenDpi is global, so it is saved and put back at the end. Keep the check in between an
  // EXPECT: a failing ASSERT would return before the restore and leave 96 to later tests.
  const int dpi = ScreenDpi;
  ScreenDpi = 96;
  auto* picture = new TShape(m_doc.get());
  m_doc->AddShape(picture);
  picture->Props().naturalWidth = 600;
  picture->Props().naturalHeight = 600;  // 40 pixels
  // 36 points are 48 pixels, 85 % of them 40.8; 35 points give 47 pixels and 39.95.
  EXPECT_EQ(SuggestedBulletPictureSize(*picture), 36);
  ScreenDpi = dpi;
}

namespace {

// Styles carrying lists of the document: "A" and "B" one list, "C" another; "Edited" none.
struct TStyledLists {
  // Puts a numbered and a bulleted list into the document, in that order, so lists[0] is numbered
  // and lists[1] bulleted. The document owns them through unique_ptr, so the raw pointers stay
  // valid while its vector grows.
  explicit TStyledLists(TDoc& doc) {
    for (TListKind kind : {TListKind::Numbered, TListKind::Bulleted}) {
      doc.AutoLists().push_back(CloneAutoList(*ListGallery().View(kind).front()));
      lists.push_back(doc.AutoLists().back().get());
    }
    // A and B share a list to show that it is collected once; "Edited" stands between the others
    // and has none.
    const std::pair<const char16_t*, TAutoList*> styles[] = {
        {u"A", lists[0]}, {u"B", lists[0]}, {u"Edited", nullptr}, {u"C", lists[1]}};
    for (const auto& [name, list] : styles) {
      auto style = std::make_unique<TStyle>(doc.Styles());
      style->Name = style->DisplayName = name;
      // A style refers to its list by handle, stored as a paragraph property, and not by pointer.
      if (list != nullptr) SetParProp(style->ParFormat, ppList, static_cast<int32_t>(list->Handle()));
      doc.Styles().AddStyle(std::move(style));
    }
    // Looked up once all the styles are in, so the index matches the finished style sheet.
    edited = doc.Styles().IndexOfName(u"Edited");
    // The callback turns a stored handle back into a list of the document, or null if none has it.
    // The index of the edited style is passed so that its own list can be told from those of other
    // styles.
    found = CollectStyleControlledLists(doc.Styles(), edited, [&doc](THandle handle) -> TAutoList* {
      for (const auto& list : doc.AutoLists())
        if (list->Handle() == handle) return list.get();
      return nullptr;
    });
  }
  std::vector<TAutoList*> lists;
  int edited = -1;
  std::vector<TAutoList*> found;
};

}  // namespace

TEST_F(ListFormModelTest, AStyleIsAssociatedWithTheListOfOtherStylesWhichTakesTheFormatOnOk) {
  const TStyledLists styled(*m_doc);
  EXPECT_EQ(styled.found, styled.lists) << "each list once, in style order";
  TGenerateListPreviewOptions options;
  options.Style = &m_doc->Styles()[styled.edited];
  options.StyleIndex = styled.edited;
  TListFormModel model(*m_doc, nullptr, false, 0, kListDialogGallery | kListDialogNoListItem, options);
  EXPECT_EQ(model.NoListText(), 3) << "no style-controlled formats yet";
  // The null second argument says that the edited style is not yet associated with any of these
  // lists.
  model.SetStyleControlledLists(styled.found, nullptr);
  EXPECT_EQ(model.NoListText(), 4);
  EXPECT_TRUE(model.StyleTabShown());
  EXPECT_FALSE(model.OnStyleTab()) << "no association: the gallery tab";
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcDissociate));

  model.SelectStyleTab(true);
  // The style tab has no no-list item: its items are the collected lists themselves, so item 1 is
  // lists[1], the bulleted one.
  ASSERT_EQ(model.GalleryItems().size(), 2u);
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcNew)) << "the gallery's commands wait on its tab";
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcAssociate)) << "nothing highlighted";
  model.Highlight(1);
  ASSERT_TRUE(model.IsGalleryCommandEnabled(lgcAssociate));
  EXPECT_EQ(model.GalleryCommandHint(lgcAssociate), "Associate style \"Edited\" with highlighted list format");
  EXPECT_EQ(model.GalleryCommandHint(lgcDissociate), "Dissociate style \"Edited\" from its associated list format");
  model.ExecuteGalleryCommand(lgcAssociate);
  EXPECT_EQ(model.Associated(), styled.lists[1]);
  EXPECT_EQ(model.Kind(), TListKind::Bulleted);
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcAssociate)) << "already the associated one";
  EXPECT_TRUE(model.IsGalleryCommandEnabled(lgcDissociate));
  ASSERT_EQ(m_prompts.Asked().size(), 1u);
  EXPECT_NE(m_prompts.Asked()[0].text.find("associated the \"Edited\" style"), std::string::npos);

  // OK: the associated list itself takes the format edited in the upper half.
  model.CurrentLevel().numberText = u"*";
  // Starts at a value other than the expected 0, so the check below proves that TakeResult wrote
  // it.
  int32_t level = 5;
  EXPECT_NE(model.TakeResult(level), nullptr);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(styled.lists[1]->levels[0].numberText, u"*");
}

TEST_F(ListFormModelTest, AStylesOwnListStartsOnItsTabAndDissociatingGoesBackToTheGallery) {
  const TStyledLists styled(*m_doc);
  TGenerateListPreviewOptions options;
  options.Style = &m_doc->Styles()[styled.edited];
  TListFormModel model(*m_doc, styled.lists[0], false, 0, kListDialogGallery | kListDialogNoListItem, options);
  // The second argument is now the style's own list, which opens the style tab with that list
  // highlighted and associated.
  model.SetStyleControlledLists(styled.found, styled.lists[0]);
  EXPECT_TRUE(model.OnStyleTab());
  EXPECT_EQ(model.Highlighted(), 0);
  EXPECT_EQ(model.Associated(), styled.lists[0]);
  model.ExecuteGalleryCommand(lgcDissociate);
  EXPECT_EQ(model.Associated(), nullptr);
  EXPECT_FALSE(model.OnStyleTab());
  EXPECT_EQ(model.GalleryItems().front(), nullptr) << "the gallery with its no-list item";
  int32_t level = 0;
  // After dissociating, the result must be a separate object; otherwise editing it would also
  // change the list that styles A and B still use.
  const std::unique_ptr<TAutoList> result = model.TakeResult(level);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result.get(), styled.lists[0]) << "a list of its own";

  // A second dialog on the gallery, editing for its caller's style list, offers none.
  options.StyleList = styled.lists[0];
  TListFormModel second(ListGallery().Document(), nullptr, false, 0, 0, options);
  second.SetStyleControlledLists(styled.found, styled.lists[0]);
  EXPECT_FALSE(second.StyleTabShown());
  EXPECT_EQ(second.Associated(), nullptr);
}

TEST_F(ListFormModelTest, APictureChosenAsTheBulletIsRememberedAndOffersItsFileNextTime) {
  const std::filesystem::path folder = testsupport::TempDir() / "bullet-pictures";
  std::filesystem::create_directories(folder);
  const std::filesystem::path dot = folder / "dot.png";
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(dot.string())));
  const std::filesystem::path damaged = folder / "damaged.png";
  // The data begins with the PNG signature but holds no valid image after it, so the file exists
  // and can be opened, yet reading the picture fails.
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
  // The lambda refers to the local path, so the source is reset to null before the test ends.
  SetBulletPictureFiles([&dot] { return std::vector<std::filesystem::path>{dot}; });

  TListLevel level;
  // The queued value plays the part of the file picked in the dialog.
  m_prompts.Push({.choice = 0, .optionChecked = false, .value = dot.string()});
  ASSERT_TRUE(ChoosePictureBullet(level, *m_doc));
  EXPECT_EQ(m_prompts.Asked().back().caption, "Open Picture");
  EXPECT_EQ(m_prompts.Asked().back().value, folder.string()) << "nothing remembered: the bullet pictures' folder";
  const TShape* shape = ShapeHandles().Find(level.pictureBullet);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(GeneralOptions().lastBulletPicture, dot);

  // The remembered file is offered; one that cannot be read is refused with its message.
  const THandle kept = level.pictureBullet;
  m_prompts.Push({.choice = 0, .optionChecked = false, .value = damaged.string()});
  EXPECT_FALSE(ChoosePictureBullet(level, *m_doc));
  const std::vector<platform::TPrompt>& asked = m_prompts.Asked();
  // The failed attempt asked twice: the file dialog, offering the remembered file, and then the
  // error message. The dialog is therefore the last but one.
  EXPECT_EQ(asked[asked.size() - 2].value, dot.string());
  EXPECT_NE(asked.back().text.find("Error opening picture"), std::string::npos) << asked.back().text;
  EXPECT_EQ(level.pictureBullet, kept);
  // Cancel changes nothing.
  m_prompts.PushEscape();
  EXPECT_FALSE(ChoosePictureBullet(level, *m_doc));
  EXPECT_EQ(level.pictureBullet, kept);
  SetBulletPictureFiles(nullptr);
}
