// The Envelopes dialog in process: the third choice's short layout, the checks before printing,
// a printed envelope followed by the offer to keep its address, and a document whose envelopes
// it finds at its end.

#include "dialogs/envelopes/EnvelopeForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <vector>

#include "base/StyleSheet.h"

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "commands/SelectionCopy.h"
#include "dialogs/envelopes/AddressBook.h"
#include "dialogs/envelopes/EnvelopePreview.h"
#include "document/model/DocWindow.h"
#include "editor/DocForm.h"
#include "document/model/Document.h"
#include "platform/Printer.h"
#include "platform/UserPrompt.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ShownPages.h"

namespace {

// The address styles the program's default styles give envelopes.
std::unique_ptr<TDoc> AddressFormatDocument() {
  auto format = CreateWindowlessDocument();
  for (const int32_t id : {kDeliveryAddressStyleId, kReturnAddressStyleId}) {
    // The style is made for the style list of this document, which then takes ownership of it.
    // Name and id are set before that, because the pointer is empty after the move.
    auto style = std::make_unique<TStyle>(format->Styles());
    style->Name = style->DisplayName = id == kDeliveryAddressStyleId ? u"Envelope Address" : u"Envelope Return";
    style->BuiltInId = id;
    format->Styles().AddStyle(std::move(style));
  }
  return format;
}

// The envelope texts, the address books folder and the format loader are shared by the whole
// process. The fixture resets them so that no test sees what another typed or saved.
class EnvelopeFormTest : public testing::Test {
 protected:
  void SetUp() override {
    EnvelopeTexts() = {};
    std::filesystem::remove_all(AddressBookFolder());
    // Envelopes take their address styles from this loader, so the tests don't depend on a style
    // file being installed.
    SetEnvelopeFormatLoader(AddressFormatDocument);
  }
  void TearDown() override {
    EnvelopeTexts() = {};
    SetEnvelopeFormatLoader(nullptr);
  }

  // A member is constructed before SetUp runs and destroyed after TearDown, so the default options
  // cover the whole test.
  testsupport::TScopedOptions<TEnvelopeOptions> options{EnvelopeOptions(), {}};
};

TEST_F(EnvelopeFormTest, EnvelopesOfTheDocumentNeedOnlyTheFeedMethod) {
  // The argument says whether the document has envelopes of its own to print. With true the third
  // choice is checked from the start and the address and size controls are hidden; with false it
  // can't be chosen.
  TEnvelopeModel model(true);
  TEnvelopeForm form(model, nullptr);
  EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("SelectedRadBtn"))->isChecked());
  // The form itself is never shown, so isVisible() would be false for every control. isVisibleTo()
  // asks whether the control would appear once the form does.
  for (const char* name : {"DeliveryMemo", "SizeCombo", "AddBtn"})
    EXPECT_FALSE(form.findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(&form)) << name;
  TEnvelopeModel plain(false);
  TEnvelopeForm full(plain, nullptr);
  EXPECT_FALSE(full.findChild<QRadioButton*>(QStringLiteral("SelectedRadBtn"))->isEnabled());
  EXPECT_TRUE(full.findChild<QWidget*>(QStringLiteral("DeliveryMemo"))->isVisibleTo(&full));
}

TEST_F(EnvelopeFormTest, PrintChecksTheAddressesThenPrintsAndOffersToKeepTheAddress) {
  TEnvelopeModel model(false);
  TEnvelopeForm form(model, nullptr);
  int asked = 0;
  // Takes the place of the print dialog. The counter shows whether printing got as far as asking
  // for a device.
  form.askDevice = [&](TEnvelopePrintChoices&) -> std::unique_ptr<platform::TPrintDevice> {
    ++asked;
    return std::make_unique<platform::TRecordingPrintDevice>(96);
  };
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    // The delivery address is still empty: the message appears and the device is never asked for,
    // so the checks come first.
    form.PrintClicked();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
    EXPECT_EQ(asked, 0);
  }
  form.findChild<QPlainTextEdit*>(QStringLiteral("DeliveryMemo"))->setPlainText(QStringLiteral("Ann Lee\n1 Main St"));
  // The return address is blank as well, which would stop the printing unless it is omitted. The
  // click reaches the shared texts at once, without waiting for the dialog to close.
  form.findChild<QCheckBox*>(QStringLiteral("OmitChkBx"))->click();
  EXPECT_EQ(EnvelopeTexts().flags[0], 1);
  platform::TScriptedPrompts prompts;
  // Answers the offer to keep the new address. Declining it doesn't affect the result: the
  // envelope has been printed and the dialog closes with OK.
  prompts.PushChoice("No");
  form.PrintClicked();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("This address is absent"), std::string::npos);
  EXPECT_EQ(form.result(), kModalOk);
}

TEST_F(EnvelopeFormTest, EnvelopePagesAtTheEndAreFoundWithoutASelection) {
  TShownPages pages;
  pages.FillPages(2);
  TDoc& doc = *pages.doc;
  // The envelope is added with the caret at the end of the text, behind the two filled pages.
  doc.caret = MainTextFinalMark(doc);
  AddEnvelopes(doc, {{u"Ann\r\n1 Main St", std::nullopt}}, false);
  pages.PaginateAll();
  ASSERT_EQ(CountEnvelopePages(doc), 1) << doc.Pages().size();
  // Selection and caret are taken away from the envelope, so the search has to find it from the
  // document itself. It then puts the caret at the final mark, which the two checks after it
  // compare.
  doc.Selection().Clear();
  doc.caret = TTextPos{0, 0};
  EXPECT_TRUE(FindSelectedEnvelopes(doc));
  EXPECT_EQ(doc.caret.paragraph, MainTextFinalMark(doc).paragraph);
  EXPECT_EQ(doc.caret.character, MainTextFinalMark(doc).character);
  // A selection that holds no address finds none.
  doc.Selection().SetRange(0, 0, 0, 2);
  EXPECT_FALSE(FindSelectedEnvelopes(doc));
}

TEST_F(EnvelopeFormTest, PreviewChecksFirstThenShowsTheEnvelopeAtFullSize) {
  // The earlier factory is kept and put back in the last line, because the setting is global. The
  // preview needs a document window, which InstallDocFormFactory provides.
  const TDocWindowFactory previousFactory = SetDocWindowFactory({});
  InstallDocFormFactory();
  std::vector<QImage> shown;
  // Collects the pictures instead of opening a window. It holds a reference to the local list, so
  // it is removed again before the test ends.
  SetEnvelopePreviewWindow([&shown](const QImage& picture, QWidget*) { shown.push_back(picture); });
  TEnvelopeModel model(false);
  TEnvelopeForm form(model, nullptr);
  auto* preview = form.findChild<QPushButton*>(QStringLiteral("PreviewBtn"));
  ASSERT_TRUE(preview->isEnabled());
  {
    // The preview makes the same check as printing, and a blank address yields no picture.
    platform::TScriptedPrompts prompts;
    preview->click();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
    EXPECT_TRUE(shown.empty());
  }
  form.findChild<QPlainTextEdit*>(QStringLiteral("DeliveryMemo"))->setPlainText(QStringLiteral("ANN LEE\n1 MAIN ST"));
  form.findChild<QPlainTextEdit*>(QStringLiteral("ReturnMemo"))->setPlainText(QStringLiteral("BOB"));
  platform::TScriptedPrompts prompts;
  preview->click();
  // No answer is scripted for this click, as filled addresses should raise no question.
  EXPECT_TRUE(prompts.Asked().empty());
  ASSERT_EQ(shown.size(), 1u);
  const QImage& picture = shown.front();
  // The envelope at the screen's resolution with 20 pixels round it.
  EXPECT_EQ(picture.width(), TwipsToPixels(9360) + 40);
  EXPECT_EQ(picture.height(), TwipsToPixels(5220) + 40);
  // Ink where each address stands: the return address near the top left, the delivery address
  // from 40 % of the width and half the height; the paper between them stays white.
  const auto inkIn = [&picture](QRect area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    return dark;
  };
  // The envelope's own size without the margin; the areas below are fractions of it, moved by 20
  // pixels.
  const int w = picture.width() - 40;
  const int h = picture.height() - 40;
  EXPECT_GT(inkIn({20 + w / 10, 20 + h / 10, w / 5, h / 5}), 0);
  EXPECT_GT(inkIn({20 + w * 2 / 5, 20 + h / 2, w / 4, h / 5}), 0);
  // At 96 dots per inch this area ends near x = 205 while the delivery address starts near 269, so
  // ink here would mean a misplaced address.
  EXPECT_EQ(inkIn({20 + w / 10, 20 + h * 3 / 5, w / 5, h / 5}), 0);
  SetEnvelopePreviewWindow(nullptr);
  SetDocWindowFactory(previousFactory);
}

}  // namespace
