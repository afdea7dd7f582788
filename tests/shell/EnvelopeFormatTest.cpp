// The envelope's address-format document: read from "AddrFont", the built-in one standing in for
// a missing or unusable text; the Envelopes dialog's font buttons store it, and the next envelope
// takes the stored formats.

#include <gtest/gtest.h>

#include <QPushButton>

#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/FontDialogs.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "shell/OptionsHolder.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FakeDocView.h"

namespace {

// Follows the RTF text held in EnvelopeTexts().addressFont through a round trip: the loader reads
// it, the dialog's font buttons rewrite it, and the loader and a new envelope read it back.
// Results are judged by resolving the two address styles to character properties, so the tests do
// not depend on how the RTF is worded. The loader and the texts are process-wide, which is why
// SetUp registers LoadEnvelopeFormatDocument and TearDown removes it and clears the texts before
// the base fixture is taken down.
class EnvelopeFormatTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    SetEnvelopeFormatLoader(LoadEnvelopeFormatDocument);
  }
  void TearDown() override {
    SetEnvelopeFormatLoader(nullptr);
    EnvelopeTexts() = {};
    TShellFixture::TearDown();
  }

  // The character format a style of the document gives.
  static TCharProps StyleChars(const TDoc& doc, int32_t id) {
    TCharProps props;
    // The style must be in the document: the index found for the id goes straight into the style
    // table.
    ResolveStyleFormats(doc.Styles()[doc.Styles().IndexOfBuiltIn(id)], &props, nullptr);
    return props;
  }

  testsupport::TScopedOptions<TEnvelopeOptions> envelope{EnvelopeOptions(), {}};
};

TEST_F(EnvelopeFormatTest, TheStoredTextServesOnlyWithBothAddressStyles) {
  // Sizes 40 and 30 differ from the built-in 24 and 20, so the size read back tells which document
  // the loader served.
  const std::string own =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\fs22 Normal;}{\\s1\\fs40 envelope address;}"
      "{\\s2\\fs30 envelope return;}}\\pard\\par}";
  struct TCase {
    const char* name;
    std::string stored;
    int32_t deliverySize;  // half points
    int32_t returnSize;
    bool kept;
  };
  // The last row has a usable delivery style of size 40, yet 24 is expected: a text with one of
  // the two styles is turned down whole, not merged with the built-in formats.
  const TCase cases[] = {
      {"nothing stored", "", 24, 20, false},
      {"the user's formats", own, 40, 30, true},
      {"damaged", "{\\rtf1\\ansi{\\stylesheet{\\s1 envelope", 24, 20, false},
      {"not RTF", "Arial 12", 24, 20, false},
      {"no return style", "{\\rtf1\\ansi{\\stylesheet{\\fs22 Normal;}{\\s1\\fs40 envelope address;}}\\pard\\par}", 24, 20, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnvelopeTexts().addressFont = c.stored;
    const std::unique_ptr<TDoc> format = LoadEnvelopeFormatDocument();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(StyleChars(*format, kDeliveryAddressStyleId)[cpSize], c.deliverySize);
    EXPECT_EQ(StyleChars(*format, kReturnAddressStyleId)[cpSize], c.returnSize);
    // An unusable text is cleared by the load itself, while a usable one stays as it was,
    // character for character.
    EXPECT_EQ(EnvelopeTexts().addressFont, c.kept ? c.stored : "");
    // Falling back to the built-in document is silent. The front prompt is read only when the
    // check fails, so the list cannot be empty there.
    EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked().front().text;
  }
  // The built-in one's font is the program's default face.
  const std::unique_ptr<TDoc> builtIn = LoadEnvelopeFormatDocument();
  // The last case left the stored text empty, so this load gives the built-in document. The font
  // property holds a handle, which has to be looked up to get a name.
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(StyleChars(*builtIn, kDeliveryAddressStyleId)[cpFont]));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name, u"Arial");
}

TEST_F(EnvelopeFormatTest, TheFontButtonsStoreTheFormatsTheNextEnvelopeTakes) {
  TEnvelopeModel model(false);
  TEnvelopeForm form(model, nullptr);
  auto* deliveryFont = form.findChild<QPushButton*>(QStringLiteral("DaFontBtn"));
  auto* returnFont = form.findChild<QPushButton*>(QStringLiteral("RaFontBtn"));
  ASSERT_TRUE(deliveryFont->isEnabled());
  ASSERT_TRUE(returnFont->isEnabled());

  // Cancel stores nothing; the dialog shows the style's whole format.
  prompts.PushEscape();
  // The dialog runs inside the click, so its answer has to be queued beforehand.
  deliveryFont->click();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Font Format");
  const std::optional<TCharProps> shown = CharPropsFromText(prompts.Asked()[0].value);
  ASSERT_TRUE(shown);
  EXPECT_EQ((*shown)[cpSize], 24);
  EXPECT_NE((*shown)[cpFont], kUnsetProp);
  EXPECT_EQ(EnvelopeTexts().addressFont, "");

  // The answer lists property numbers with their values: 1=36 comes back below as size 36 and 2=1
  // as bold.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "1=36 2=1"});
  deliveryFont->click();
  prompts.Push({.choice = 0, .optionChecked = false, .value = "3=1"});
  returnFont->click();
  // Taken after both clicks, because one text carries both styles: storing the return format must
  // not lose the delivery format stored just before.
  const std::string stored = EnvelopeTexts().addressFont;
  ASSERT_FALSE(stored.empty());
  // One line in the settings file, and still both paragraphs' worth of RTF.
  EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
  const std::unique_ptr<TDoc> format = LoadEnvelopeFormatDocument();
  // The loader would have cleared a text it could not use, so an unchanged one shows that the
  // buttons write what the loader accepts.
  EXPECT_EQ(EnvelopeTexts().addressFont, stored);
  EXPECT_EQ(StyleChars(*format, kDeliveryAddressStyleId)[cpSize], 36);
  EXPECT_EQ(StyleChars(*format, kDeliveryAddressStyleId)[cpBold], 1);
  // The answer for the return address named italic alone, so its size stays at the built-in 20.
  EXPECT_EQ(StyleChars(*format, kReturnAddressStyleId)[cpSize], 20);
  EXPECT_EQ(StyleChars(*format, kReturnAddressStyleId)[cpItalic], 1);

  TShownDocument shownDoc;
  TDoc& doc = *shownDoc.doc;
  AddEnvelopes(doc, {{u"Ann Lee", u"Bob"}}, true);
  // Finds a paragraph by how its text begins and reads the format of its first character. Without
  // a match the properties keep their initial values, and the size checks below fail.
  const auto charsOf = [&doc](std::u16string_view text) {
    TCharProps props{};
    for (int32_t par = 0; par < doc.StoryParCount(TStory::Main); ++par) {
      std::u16string shownText;
      doc.Par(par).BuildText(shownText);
      if (shownText.starts_with(text)) CharPropsAt(doc.Par(par), 0, props);
    }
    return props;
  };
  EXPECT_EQ(charsOf(u"Ann Lee")[cpSize], 36);
  EXPECT_EQ(charsOf(u"Ann Lee")[cpBold], 1);
  EXPECT_EQ(charsOf(u"Bob")[cpSize], 20);
  EXPECT_EQ(charsOf(u"Bob")[cpItalic], 1);
}

}  // namespace
