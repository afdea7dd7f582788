/*
 * Opens the overused words form on a small document and checks its frequency page from the first
 * selected row through the buttons, the hints and the clipboard text, with the shared word data
 * reset before and after.
 */
#include "dialogs/OverusedWordsForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTabWidget>

#include "base/ProgramOptions.h"
#include "controls/CommandBarButton.h"
#include "controls/ValidCmp.h"
#include "document/model/DocShell.h"
#include "platform/ui/ListBox.h"
#include "proofing/OverusedWordsData.h"
#include "tests/support/ActiveDocument.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

TEST(OverusedWordsForm, FrequencyPageListsButtonsAndHints) {
  ResetOverusedWordsData();
  testsupport::TScopedOptions<TOverusedWordsOptions> options(OverusedWordsOptions());
  options->flags = 91;
  // "apple" occurs three times, "pear" and the run of 60 letters once each, which gives three rows
  // with "apple" on top.
  TTextDoc d({{Text(u"apple apple pear. " + std::u16string(60, u'x') + u" apple.").Mark()}});
  TActiveDocument active(d.doc());
  TOverusedWordsForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Overused Words"));
  EXPECT_EQ(form.DistanceEdit()->text(), QStringLiteral("15"));
  EXPECT_EQ(form.SentenceEdit()->text(), QStringLiteral("25"));
  EXPECT_FALSE(form.IgnoreButton()->isEnabled());

  form.Pages()->setCurrentIndex(static_cast<int>(TOverusedPage::Frequencies));
  ASSERT_EQ(form.List()->Count(), 3);
  EXPECT_EQ(form.List()->ItemIndex(), 0);
  EXPECT_EQ(form.Model().Entries()[0].text, "apple");
  EXPECT_FALSE(form.AbortedPanel()->isVisible());
  EXPECT_TRUE(form.NextOccurrenceButton()->isEnabled());
  EXPECT_TRUE(form.AddUnwantedButton()->isEnabled());
  EXPECT_FALSE(form.RemoveUnwantedButton()->isEnabled());
  EXPECT_TRUE(form.RowHint(0).empty());
  // The two words in rows 1 and 2 tie at one occurrence, so the check does not depend on their
  // order.
  EXPECT_FALSE(form.RowHint(1).empty() && form.RowHint(2).empty()) << "the long word gets a hint";

  // Each row is copied as word, tab and count, so the text must begin with "apple" and 3.
  form.SendToClipboard();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("apple\t3\r\n")));

  // The click acts on the selected row 0, so "apple" becomes unwanted and can now be removed.
  form.AddUnwantedButton()->click();
  EXPECT_TRUE(form.RemoveUnwantedButton()->isEnabled());
  EXPECT_EQ(form.CommandButton(1)->State(), 1) << "by frequency is down";
  ResetOverusedWordsData();
}
