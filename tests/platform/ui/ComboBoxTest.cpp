/*
 * Checks a combo box in its editable and its fixed-list style: items with a number attached,
 * silent changes by the program, and the moments when OnConfirm runs. Counters in the handlers
 * show that program changes stay silent and that Enter confirms. Another group of tests follows
 * the open list, whose state is also counted across all boxes and must return to none when a box
 * closes or is freed.
 */
#include "platform/ui/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ui::TComboBox;

TEST(ComboBoxTest, ItemsCarryObjectsAndTheProgramsOwnChangesNotifyNobody) {
  for (TComboBox::TStyle style : {TComboBox::TStyle::DropDown, TComboBox::TStyle::DropDownList}) {
    TComboBox box(nullptr, style);
    int confirmed = 0;
    box.OnConfirm = [&](TComboBox&) { ++confirmed; };
    box.AddItem("500%", 500);
    // 2 << 16 is 131072, beyond 16 bits, so an object number cut to a short would not come back.
    box.AddItem("Text Width", 2 << 16);
    EXPECT_EQ(box.Count(), 2);
    EXPECT_EQ(box.ItemObject(1), 2 << 16);
    EXPECT_EQ(box.IndexOfObject(500), 0);
    EXPECT_EQ(box.IndexOfObject(7), -1);
    // Index 5 is past the end and gives -1, the same answer as a search that finds nothing.
    EXPECT_EQ(box.ItemObject(5), -1);
    box.SetItemIndexSilently(1);
    EXPECT_EQ(box.Text(), "Text Width");
    // Text equal to an item selects that item, in the editable style too: "500%" gives index 0.
    box.SetTextSilently("500%");
    EXPECT_EQ(box.ItemIndex(), 0);
    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(confirmed, 0);
  }
}

TEST(ComboBoxTest, AnEditableBoxTakesAnyTextAndConfirmsItWithEnter) {
  TComboBox box(nullptr, TComboBox::TStyle::DropDown);
  box.AddItem("100%", 100);
  std::vector<std::string> confirmed;
  box.OnConfirm = [&](TComboBox& b) { confirmed.push_back(b.Text()); };
  // The space makes this differ from any item, and it must be kept exactly as set.
  box.SetTextSilently("150 %");
  EXPECT_EQ(box.Text(), "150 %");
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(confirmed, std::vector<std::string>{"150 %"});

  box.SetStyle(TComboBox::TStyle::DropDownList);
  EXPECT_FALSE(box.isEditable());
  // A fixed list cannot show free text, so text matching no item leaves nothing selected.
  box.SetTextSilently("not an item");
  EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(ComboBoxTest, AnItemsTextIsConfirmedOnceByEnterAndNeverByLeavingTheBox) {
  QWidget window;
  auto* box = new TComboBox(&window, TComboBox::TStyle::DropDown);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  box->AddItem("Normal", 0);
  box->AddItem("Heading 2", 1);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int confirmed = 0;
  box->OnConfirm = [&](TComboBox&) { ++confirmed; };
  // The first pass types an item's text and presses Enter. The second types another item and just
  // leaves, so a box confirming on focus loss would count two.
  for (const bool editAgain : {false, true}) {
    box->setFocus();
    box->lineEdit()->clear();
    // Keys go to whichever widget has the focus, as real typing does, and not to the box directly.
    QTest::keyClicks(QApplication::focusWidget(), editAgain ? "Normal" : "Heading 2");
    if (!editAgain) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    other->setFocus();
    QTest::qWait(10);
  }
  EXPECT_EQ(confirmed, 1) << "Enter once; the text left without Enter is no choice";
}

TEST(ComboBoxTest, TheDroppedStateFollowsTheListAndTheKeyHandlerComesFirst) {
  TComboBox box(nullptr, TComboBox::TStyle::DropDownList);
  box.AddItem("Body text", 9);
  box.SetDroppedWidth(300);
  box.show();
  int dropping = 0;
  // The handler runs while the list is still closed, which lets a program fill the items before
  // they show.
  box.OnDropDown = [&](TComboBox& b) {
    EXPECT_FALSE(b.IsDroppedDown());
    ++dropping;
  };
  EXPECT_FALSE(TComboBox::AnyDroppedDown());
  box.DropDown();
  EXPECT_EQ(dropping, 1);
  EXPECT_TRUE(box.IsDroppedDown());
  EXPECT_TRUE(TComboBox::AnyDroppedDown());
  box.CloseUp();
  EXPECT_FALSE(box.IsDroppedDown());
  EXPECT_FALSE(TComboBox::AnyDroppedDown());

  int escapes = 0;
  // The counter rises only for Escape, and returning true tells the box that the key was dealt
  // with.
  box.OnKeyPress = [&](TComboBox&, int key) { return key == Qt::Key_Escape && ++escapes > 0; };
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_EQ(escapes, 1);
}

TEST(ComboBoxTest, ABoxFreedWithItsListOpenLeavesNoListCountedOpen) {
  // Re-laid bars free their boxes, also one whose list the user has open.
  auto* box = new TComboBox(nullptr, TComboBox::TStyle::DropDownList);
  box->AddItem("Body text", 9);
  box->show();
  box->DropDown();
  ASSERT_TRUE(TComboBox::AnyDroppedDown());
  // The box is deleted without CloseUp, so its destruction has to take it out of the open count.
  delete box;
  EXPECT_FALSE(TComboBox::AnyDroppedDown()) << "the bars' tracking would hold still for good";
}

}  // namespace
