// The Field, table-of-contents, index and font-scaling forms where a widget decides: OK kept from
// closing, the messages of the entries dialog, what run-in disables, and the previews.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include "base/StyleSheet.h"
#include "dialogs/FieldForm.h"
#include "dialogs/IndexForms.h"
#include "dialogs/TocForms.h"
#include "document/layout/PageArrangement.h"
#include "document/model/Document.h"
#include "document/model/DocWindow.h"
#include "document/model/DocumentFiles.h"
#include "document/model/DocView.h"
#include "editor/DocForm.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"

namespace {

// A wrong name fails the test here with the name in the message, but null is still returned, since
// EXPECT does not stop the caller.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Loads a document from RTF text held in memory. The loader is local and covers just this load, so
// tests that later read sample documents for a preview create one of their own.
std::unique_ptr<TDoc> RtfDocument(const std::string& rtf) {
  testsupport::TInstalledLoader loader;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  EXPECT_TRUE(doc->Load(options));
  return doc;
}

// Text drawn on a page: dark pixels over a light page.
bool ShowsTextOnAPage(const QImage& image) {
  // Every second pixel in both directions is looked at, a quarter of the picture. Greys from 160
  // to 200 count as neither dark nor light.
  int dark = 0;
  int light = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      dark += qGray(image.pixel(x, y)) < 160;  // small preview text is drawn smoothed
      light += qGray(image.pixel(x, y)) > 200;
    }
  // More than 20 dark samples rule out a blank page or a few specks. Asking for over ten times as
  // many light ones rules out a dark picture: 21 dark samples need at least 211 light.
  return dark > 20 && light > 10 * dark;
}

// Previews paint through a document window of their own, as in the program.
class TDocFormWindows {
 public:
  // The setter returns the factory it replaces, so the old one is saved in the initializer before
  // the new one is installed in the body.
  TDocFormWindows() : m_previous(SetDocWindowFactory({})) { InstallDocFormFactory(); }
  ~TDocFormWindows() { SetDocWindowFactory(m_previous); }
  // A copy would put the old factory back a second time, possibly while another object still needs
  // its own.
  TDocFormWindows(const TDocFormWindows&) = delete;
  TDocFormWindows& operator=(const TDocFormWindows&) = delete;

 private:
  TDocWindowFactory m_previous;
};

TEST(FieldForm, APageReferenceWithoutBookmarksCannotBeConfirmed) {
  const auto doc = RtfDocument("{\\rtf1\\ansi\\pard text\\par}");
  TFieldDialogModel model(*doc, 1033, {2024, 3, 5, 14, 30, 0});
  // Entry 21 is the page reference, which needs a bookmark, and this document has none.
  model.ChooseEntry(21);
  TFieldForm form(model);
  EXPECT_FALSE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  // The form is never shown in this test, so isVisible would be false for every child. isVisibleTo
  // asks whether the box would show together with the form.
  EXPECT_TRUE(Child<QCheckBox>(form, "HyperlinkChkBx")->isVisibleTo(&form));
  // Goes straight to the handler, past the disabled button, so the handler itself has to refuse.
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "Enter while OK is disabled keeps the dialog";
  model.ChooseEntry(0);
  // The entry was changed in the model behind the form's back, so the widgets have to be told to
  // read it again.
  form.Refresh();
  EXPECT_TRUE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "HyperlinkChkBx")->isVisibleTo(&form));
}

TEST(TocEntryForm, OkSaysWhatIsMissingAndStaysOpen) {
  platform::TScriptedPrompts prompts;
  // Neither style has been given a table-of-contents level, which is what makes OK complain in the
  // first half.
  const auto doc = RtfDocument("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 Quote;}}\\pard text\\par}");
  TTocOptions options;
  TTocEntriesModel model(options, doc->Styles(), {});
  TTOCEntryForm form(model);
  // The click on the radio button has to reach the model, which is checked on the next line.
  Child<QRadioButton>(form, "CustomRadBtn")->setChecked(true);
  EXPECT_TRUE(model.CustomStyles());
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, kMsgSpecifyTocLevels);

  Child<QRadioButton>(form, "OutlStyleRadBtn")->setChecked(true);
  // The bookmark is set in the model directly and is not in the document, so the second refusal
  // has a different reason from the first.
  model.SetBookmark(u"Gone");
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  // The prompts add up over the test: the second OK brings the count to 2, and its message is at
  // index 1.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "The \"Gone\" bookmark could not be found in this document.");
}

TEST(TocPreview, ADocumentWithoutHeadingStylesStillShowsSampleHeadings) {
  const auto doc = RtfDocument("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard text\\par}");
  // A negative index means the style is absent. It is asserted first, because with a heading style
  // present the test would prove nothing.
  ASSERT_LT(doc->Styles().IndexOfBuiltIn(1), 0) << "no Heading 1 in the document";
  const TDocFormWindows windows;
  const platform::TBitmap picture = BuildTocPreview(*doc, TTocOptions{}, 240, 400);
  EXPECT_TRUE(ShowsTextOnAPage(platform::BitmapImageView(picture))) << "the entries are drawn";
  // The preview needs heading styles, so this makes sure they were not added to the user's
  // document.
  EXPECT_LT(doc->Styles().IndexOfBuiltIn(1), 0) << "the document itself is left alone";
}

TEST(ReferencePreviews, ThePageIsMadeToThePicturesWidthAndTheIndexPageIsTwentyTwoInchesTall) {
  testsupport::TInstalledLoader loader;
  const TDocFormWindows windows;
  const auto doc = RtfDocument("{\\rtf1\\ansi\\pard text\\par}");
  constexpr int kWidth = 280;
  const platform::TBitmap index = BuildIndexPreview(*doc, u"INDEX \\z \"1033\"", kWidth);
  EXPECT_EQ(index.Width(), kWidth);
  // 22 inches * 1440 = 31680 twips, turned into pixels by the document's own view.
  EXPECT_EQ(index.Height(), doc->View().TwipsToPixelsY(31680)) << "one page of 22 inches";
  const platform::TBitmap toc = BuildTocPreview(*doc, TTocOptions{}, kWidth, 400);
  for (const platform::TBitmap* picture : {&index, &toc}) {
    const QImage image = platform::BitmapImageView(*picture);
    // The page fills the picture but for the gap it is painted at.
    const int y = 40;
    // The samples lie 2 pixels inside the page at the left and at the matching place at the right.
    // Both must be nearly white, which fails if the page is narrower than the picture allows or
    // shifted sideways.
    EXPECT_GT(qGray(image.pixel(kPageGap + 2, y)), 240) << "the page's left edge";
    EXPECT_GT(qGray(image.pixel(kWidth - kPageGap - 3, y)), 240) << "the page's right edge";
    EXPECT_NE(image.pixel(kWidth - 3, y), image.pixel(kWidth - kPageGap - 3, y)) << "beside the page";
  }
}

TEST(IndexForm, RunInDisablesRightAlignAndLeaderAndThePreviewShowsEntries) {
  testsupport::TInstalledLoader loader;  // the sample is read as the program reads documents
  const TDocFormWindows windows;
  const auto doc = RtfDocument("{\\rtf1\\ansi\\pard text\\par}");
  // The \e switch gives the separator between an entry and its page number. Here it is a tab, so
  // right alignment is on offer at the start.
  TIndexDialogModel model(u"INDEX \\e \"\t\" \\y2 \\z \"1033\"", true, 1033, {}, {});
  TIndexForm form(*doc, model);
  auto* align = Child<QCheckBox>(form, "AlignNumChkBx");
  EXPECT_TRUE(align->isEnabled());
  // Run-in entries follow one another in the same line, so there is no right edge to align numbers
  // to and no gap for a leader to fill.
  Child<QRadioButton>(form, "RunInBtn")->setChecked(true);
  EXPECT_FALSE(align->isEnabled());
  EXPECT_FALSE(Child<QWidget>(form, "TabLeaderCmbBx")->isEnabled());
  const QPixmap preview = Child<QLabel>(form, "PreviewImg")->pixmap();
  EXPECT_GT(preview.width(), 200);
  // Builds the preview again from the code the model now gives, so the run-in choice is part of
  // the picture checked.
  EXPECT_TRUE(ShowsTextOnAPage(platform::BitmapImageView(BuildIndexPreview(*doc, model.BuildCode(TIndexCodeUse::Preview), 280))))
      << "the sample's entries are indexed";
}

// The percentage is checked when OK is pressed: 1001 is refused and the form stays open, with
// kModalNone as its result. A space before the percent sign is accepted, so "150 %" is read as
// 150.
TEST(ScaleFontForm, AnInvalidPercentageKeepsTheDialogOpen) {
  TScaleFontForm form(200);
  auto* edit = Child<QLineEdit>(form, "Edt");
  EXPECT_EQ(edit->text().toStdString(), "200%");
  edit->setText(QStringLiteral("1001"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  edit->setText(QStringLiteral("150 %"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_EQ(form.Percent(), 150);
}

}  // namespace
