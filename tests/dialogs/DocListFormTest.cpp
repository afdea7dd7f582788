/*
 * Checks the list of open documents first as a model, then through scripted prompts, then in the
 * real modal form. The model drops the document left out, picks the entry to start on and works
 * out the list's size; ChooseOpenDocument returns the chosen document, or null when there is none.
 * The documents live in the fixture and are compared by address, so the entries must not outlive
 * it.
 */
#include "dialogs/DocListForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <array>

#include "base/ScreenMeasures.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"

namespace {

class DocListFormTest : public ::testing::Test {
 protected:
  // The captions are given apart from the documents, so the documents can stay empty. One caption
  // has an ampersand, which must come through unchanged.
  std::vector<TDocListEntry> Entries() {
    return {{&docs[0], u"Letter.rtf"}, {&docs[1], u"Notes & Plans.docx"}, {&docs[2], u"Untitled 3"}};
  }
  std::array<TDoc, 3> docs;
};

}  // namespace

TEST_F(DocListFormTest, ListsEveryDocumentButTheOneLeftOutAndChoosesTheActive) {
  struct TCase {
    const TDoc* leaveOut;
    const TDoc* active;
    std::vector<const TDoc*> listed;
    const TDoc* chosen;
  };
  // The active document is chosen if it is listed, otherwise the first one left. In the second row
  // docs[1] is both active and left out, so the choice falls on docs[0].
  const TCase cases[] = {
      {nullptr, &docs[1], {&docs[0], &docs[1], &docs[2]}, &docs[1]},
      {&docs[1], &docs[1], {&docs[0], &docs[2]}, &docs[0]},  // the active one left out: the first
      {&docs[0], &docs[2], {&docs[1], &docs[2]}, &docs[2]},
      {nullptr, nullptr, {&docs[0], &docs[1], &docs[2]}, &docs[0]},
  };
  for (const TCase& c : cases) {
    const TDocListModel model(Entries(), c.leaveOut, c.active);
    std::vector<const TDoc*> listed;
    for (const TDocListEntry& entry : model.Entries()) listed.push_back(entry.doc);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(model.ChosenDocument(), c.chosen);
  }
  const std::vector<TDocListEntry> one = {{&docs[0], u"Letter.rtf"}};
  // Leaving out the only document empties the list, and the choice is then null.
  EXPECT_EQ(TDocListModel(one, &docs[0], nullptr).ChosenDocument(), nullptr);
}

TEST_F(DocListFormTest, ListSizeFollowsCaptionsAndItemCountWithinTheScreen) {
  UIFontHeight = 13;
  // 100 plus the margins of 24 is still below the minimum, so 300 applies. 500 gives 524. 3000 is
  // cut to 800, four fifths of a screen 1000 wide.
  EXPECT_EQ(TDocListModel::ListWidth(100, 1920), 300) << "at least 300";
  EXPECT_EQ(TDocListModel::ListWidth(500, 1920), 524) << "the widest caption plus margins";
  EXPECT_EQ(TDocListModel::ListWidth(3000, 1000), 800) << "at most four fifths of the screen";
  std::vector<TDocListEntry> many;
  // Twenty entries share three documents, since the height depends on the number of entries alone.
  for (int i = 0; i < 20; ++i) many.push_back({&docs[static_cast<size_t>(i % 3)], u"d"});
  EXPECT_EQ(TDocListModel(Entries(), nullptr, nullptr).ListHeight(16, 1080), 3 * 16);
  EXPECT_EQ(TDocListModel(many, nullptr, nullptr).ListHeight(16, 1080), 15 * 16) << "at most 15 items";
  // Fifteen items would need 240, but two thirds of a screen 300 high are 200, and the smaller
  // limit wins.
  EXPECT_EQ(TDocListModel(many, nullptr, nullptr).ListHeight(16, 300), 200) << "at most two thirds of the screen";
}

TEST_F(DocListFormTest, ScriptedAnswersChooseByIndexAndCancelChoosesNothing) {
  platform::TScriptedPrompts prompts;
  // The answer is an index into the list as shown. With docs[0] left out, index 1 means docs[2].
  prompts.Push({0, false, "1"});
  EXPECT_EQ(ChooseOpenDocument("View Side by Side With ...", Entries(), &docs[0], &docs[0], 0), &docs[2]);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "View Side by Side With ...");
  EXPECT_EQ(prompts.Asked()[0].text, "Notes & Plans.docx\nUntitled 3");
  // The active document is the one left out here, so the first entry is proposed.
  EXPECT_EQ(prompts.Asked()[0].value, "0");

  prompts.PushChoice("Cancel");
  EXPECT_EQ(ChooseOpenDocument("Activate Window", Entries(), nullptr, &docs[1], 35000), nullptr);
  // Nothing to choose from: no question.
  const std::vector<TDocListEntry> one = {{&docs[0], u"Letter.rtf"}};
  EXPECT_EQ(ChooseOpenDocument("Activate Window", one, &docs[0], nullptr, 35000), nullptr);
  // Two questions in all, the answered one and the cancelled one. The call with an empty list
  // added none.
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

// The real form: the captions listed, the active one selected, a double click confirms.
TEST_F(DocListFormTest, TheFormListsCaptionsAndADoubleClickConfirms) {
  QStringList shown;
  int selectedRow = -1;
  QString title;
  // Queued before the call below, which blocks in the form's own event loop. The timer fires
  // inside that loop and plays the user.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    auto* list = form->findChild<QListWidget*>(QStringLiteral("LstBx"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    // Read before any click, so it shows the form's own first selection.
    selectedRow = list->currentRow();
    EXPECT_GE(list->width(), ScaleToUIFont(300));
    // The item rectangles are in viewport coordinates, so the mouse events must go to the viewport
    // and not to the list.
    QWidget* viewport = list->viewport();
    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, third.center());
    // If the double click failed to close the form, this does, so the test fails on the result
    // instead of hanging in the modal loop.
    if (form->isVisible()) form->reject();
  });
  EXPECT_EQ(ChooseOpenDocument("Activate Window", Entries(), nullptr, &docs[1], 35000), &docs[2]);
  EXPECT_EQ(title, QStringLiteral("Activate Window"));
  EXPECT_EQ(shown, (QStringList{"Letter.rtf", "Notes & Plans.docx", "Untitled 3"}));
  EXPECT_EQ(selectedRow, 1);
}
