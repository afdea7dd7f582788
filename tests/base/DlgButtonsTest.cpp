/*
 * Checks the row of OK, Apply and Cancel buttons that a TStdDlgForm carries: where the buttons
 * stand, what they return and how clicks travel. A click sets the form's result, then reaches
 * DlgButtonClick, and the dialog closes unless the handler clears the result. The row can be
 * rebuilt with another set or width, even from inside a click, so the tests also watch when the
 * old buttons are destroyed.
 */
#include "base/DlgButtons.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "base/Forms.h"

namespace {

constexpr uint8_t kOk = TDlgButtons::Bit(TDlgButtonKind::Ok);
constexpr uint8_t kApply = TDlgButtons::Bit(TDlgButtonKind::Apply);
constexpr uint8_t kCancel = TDlgButtons::Bit(TDlgButtonKind::Cancel);

// Left edges of the present buttons, as distances from the client area's right edge.
std::vector<int> LeftEdgesFromRight(const TStdDlgForm& form) {
  // Edges are listed in the order OK, Apply, Cancel, and absent buttons are skipped. Measuring
  // from the right keeps the numbers independent of the form's width.
  std::vector<int> edges;
  for (TDlgButtonKind kind : {TDlgButtonKind::Ok, TDlgButtonKind::Apply, TDlgButtonKind::Cancel}) {
    if (const TDlgButton* button = form.DlgButtons()->Button(kind)) edges.push_back(form.width() - button->x());
  }
  return edges;
}

// A dialog that records its clicks and keeps itself open while told to.
class TRecordingDialog : public TStdDlgForm {
 public:
  explicit TRecordingDialog(uint8_t buttons) : TStdDlgForm(nullptr, buttons) {}
  bool keepOpen = false;
  std::vector<std::pair<TDlgButtonKind, int>> clicks;  // kind and the result it found
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    TStdDlgForm::DlgButtonClick(button);
    // The result is noted before keepOpen clears it, so the tests can see that it was already set
    // when the click arrived. A call without a button records nothing.
    if (button) clicks.emplace_back(*button, result());
    if (keepOpen) setResult(kModalNone);
    return button.has_value();
  }
};

}  // namespace

// The row at the default 13-pixel interface font, where its measures stay as designed.
TEST(DlgButtons, PlacesTheButtonsOfItsSetFromTheRightEdge) {
  struct TCase {
    uint8_t set;
    std::vector<int> edges;
  };
  // Buttons are 74 wide with 6 between them and 8 to the edge: Cancel starts at 74 + 8 = 82, the
  // next at 82 + 6 + 74 = 162 and the third at 242. A missing Apply leaves no gap.
  const TCase cases[] = {
      {kOk | kCancel, {162, 82}},
      {kOk | kApply | kCancel, {242, 162, 82}},
      {kCancel, {82}},
      {0, {}},
  };
  for (const TCase& c : cases) {
    TStdDlgForm form(nullptr, c.set);
    form.resize(400, 300);
    form.show();  // a hidden form gets its resize when shown
    EXPECT_EQ(LeftEdgesFromRight(form), c.edges) << int(c.set);
    for (TDlgButtonKind kind : {TDlgButtonKind::Ok, TDlgButtonKind::Apply, TDlgButtonKind::Cancel}) {
      const TDlgButton* button = form.DlgButtons()->Button(kind);
      EXPECT_EQ(button != nullptr, (c.set & TDlgButtons::Bit(kind)) != 0);
      if (!button) continue;
      EXPECT_EQ(button->Kind(), kind);
      // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge.
      EXPECT_EQ(button->geometry().bottom() + 1, 300 - 8);
      EXPECT_EQ(button->size(), QSize(74, 22));
    }
  }
}

TEST(DlgButtons, CaptionsResultsAndRebuildWithNarrowerButtons) {
  TStdDlgForm form(nullptr, TDlgButtons::kOkApplyCancel);
  form.resize(400, 300);
  form.show();
  TDlgButtons& row = *form.DlgButtons();
  EXPECT_EQ(row.Button(TDlgButtonKind::Ok)->text(), "OK");
  EXPECT_EQ(row.Button(TDlgButtonKind::Apply)->text(), "Apply");
  EXPECT_EQ(row.Button(TDlgButtonKind::Cancel)->text(), "Cancel");
  EXPECT_TRUE(row.Button(TDlgButtonKind::Ok)->isDefault());
  EXPECT_FALSE(row.Button(TDlgButtonKind::Cancel)->isDefault());
  EXPECT_EQ(row.Button(TDlgButtonKind::Apply)->ModalResult(), kModalOk);
  EXPECT_EQ(row.Button(TDlgButtonKind::Cancel)->ModalResult(), kModalCancel);

  // A QPointer turns null when its object is destroyed, which lets the last check tell a deleted
  // button from one merely replaced.
  QPointer<TDlgButton> old = row.Button(TDlgButtonKind::Ok);
  // In whole pixels 74 * 3 / 4 is 55, the width the edges below are worked out from. The new width
  // and set are in place before RebuildButtons makes the row again.
  row.ButtonWidth = row.ButtonWidth * 3 / 4;
  row.ButtonSet = kOk | kCancel;
  row.RebuildButtons();
  EXPECT_NE(row.Button(TDlgButtonKind::Ok), old.data());
  EXPECT_FALSE(row.HasButton(TDlgButtonKind::Apply));
  EXPECT_EQ(LeftEdgesFromRight(form), (std::vector<int>{55 + 6 + 55 + 8, 55 + 8}));
  // Replaced buttons are deleted later, through the event queue. No event loop runs in the test,
  // so the pending deletions are carried out here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
}

TEST(DlgButtons, ClicksReachTheDialogWithTheirResultSet) {
  struct TCase {
    TDlgButtonKind kind;
    bool keepOpen;
    int result;  // after the click
    bool visible;
  };
  // DlgButtonModalResult gives the result the handler finds, while the result column is what
  // remains afterwards. The two differ only in the keepOpen rows.
  const TCase cases[] = {
      {TDlgButtonKind::Ok, false, kModalOk, false},
      {TDlgButtonKind::Apply, false, kModalOk, false},  // Apply closes as OK does
      {TDlgButtonKind::Cancel, false, kModalCancel, false},
      {TDlgButtonKind::Ok, true, kModalNone, true},     // a handler clearing the result keeps it open
      {TDlgButtonKind::Apply, true, kModalNone, true},
  };
  for (const TCase& c : cases) {
    TRecordingDialog dialog(TDlgButtons::kOkApplyCancel);
    dialog.keepOpen = c.keepOpen;
    dialog.show();
    EXPECT_EQ(dialog.DlgButtons()->LastButton(), kNoDlgButton);
    dialog.DlgButtons()->Button(c.kind)->click();
    ASSERT_EQ(dialog.clicks.size(), 1u);
    EXPECT_EQ(dialog.clicks[0].first, c.kind);
    EXPECT_EQ(dialog.clicks[0].second, DlgButtonModalResult(c.kind));
    EXPECT_EQ(dialog.DlgButtons()->LastButton(), static_cast<uint8_t>(c.kind));
    EXPECT_EQ(dialog.result(), c.result) << int(c.kind);
    EXPECT_EQ(dialog.isVisible(), c.visible) << int(c.kind);
  }
}

TEST(DlgButtons, AHandlerMayRebuildTheRowOfTheButtonClicked) {
  TStdDlgForm form(nullptr, TDlgButtons::kOkApplyCancel);
  TDlgButtons& row = *form.DlgButtons();
  int clicks = 0;
  // The button clicked is replaced while its own click is still being handled. Its deletion has to
  // wait until the handler has returned, or the click would go on with a destroyed object.
  row.OnButtonClick = [&](TDlgButton& button, TDlgButtonKind kind) {
    ++clicks;
    EXPECT_EQ(button.Kind(), kind);
    row.ButtonSet = kOk | kCancel;
    row.RebuildButtons();
  };
  row.Click(TDlgButtonKind::Apply);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(row.HasButton(TDlgButtonKind::Apply));
  // A disabled button takes no click.
  row.Button(TDlgButtonKind::Ok)->setEnabled(false);
  row.Click(TDlgButtonKind::Ok);
  EXPECT_EQ(clicks, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
