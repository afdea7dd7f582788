// Typing while a header or footer is edited, as the running program answers it: every typed
// character goes into the edited header or footer in its style's font, the main text stays as
// it was, and a page number put there shows on the page being edited.

#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/FieldInsertion.h"
#include "commands/ViewCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/ops/FieldUpdate.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

constexpr int32_t kCommandSwitchHeaderFooter = 7350;

class HeaderFooterTyping : public testsupport::TShownProgramFixture {
 protected:
  // No spell checking as the words are typed: the checkers it loads would write their settings
  // into the test's home folder at the process's end, after the folder is gone.
  void SetUp() override {
    TShownProgramFixture::SetUp();
    m_general.emplace(GeneralOptions());
    (*m_general)->spellCheckFlags &= ~spellcheck_flags::kCheckAsYouType;
  }
  void TypeText(const char* text) {
    QTest::keyClicks(DocumentWindow(), QString::fromUtf8(text));
    uitest::RunEventLoop(10);
  }
  // The paragraphs' texts of the range joined by "|", marks left out.
  std::string TextOf(const TTextRange& range) const {
    std::string out;
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
      std::u16string text;
      doc->Par(p).BuildText(text);
      if (!text.empty()) text.pop_back();
      if (p > range.start.paragraph) out += "|";
      for (const char16_t c : text) out += static_cast<char>(c);
    }
    return out;
  }
  void Key(Qt::Key key) {
    QTest::keyClick(DocumentWindow(), key);
    uitest::RunEventLoop(10);
  }
  // Whether the window shows ink between the two x positions (document pixels) of the caret's line.
  bool NumberDrawn(int32_t left, int32_t right) const {
    const std::optional<TRect> line = doc->Layout().GetLineRect(*doc, doc->caret);
    if (!line) return false;
    const TDocForm& form = *DocFormOf(*doc);
    const TPoint scroll = doc->View().ScrollPos();
    const QImage shown = DocumentWindow()->grab().toImage();
    for (int32_t y = line->top; y < line->bottom; ++y)
      for (int32_t x = left + 1; x < right; ++x) {
        const QColor pixel = shown.pixelColor(form.DocArea.left + x - scroll.x, form.DocArea.top + y - scroll.y);
        if (pixel.lightness() < 128) return true;
      }
    return false;
  }
  std::string EditedText() const {
    TField* edited = EditedContainer(*doc);
    return edited == nullptr ? "(not editing)" : TextOf(FieldRange(*doc, *edited));
  }
  std::string MainText() const {
    TTextRange main;
    SetTextRange(main, 0, 0, doc->StoryLastPar(TStory::Main), 0);
    return TextOf(main);
  }
  static std::string Face(const TCharProps& props) {
    const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
    return font == nullptr ? "(no font)" : std::string(font->Name.begin(), font->Name.end());
  }
  static std::string FaceAt(const TPar& par, int32_t character) {
    TCharProps props;
    CharPropsAt(par, character, props);
    return Face(props);
  }
  // The font the paragraph's style gives.
  static std::string StyleFace(const TPar& par) {
    TCharProps props = DefaultCharProps();
    if (const TStyle* style = GetParStyle(par)) ResolveStyleFormats(*style, &props, nullptr);
    return Face(props);
  }

 private:
  std::optional<testsupport::TScopedOptions<TGeneralOptions>> m_general;
};

TEST_F(HeaderFooterTyping, TypedTextGoesWholeIntoTheEditedHeaderOrFooterInItsStylesFont) {
  struct TCase {
    const char* name;
    bool footer;
  };
  for (const TCase c : {TCase{"header", false}, TCase{"footer", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    doc = ActiveDocument();
    DocumentWindow()->setFocus();
    TypeText("Body line");
    const std::string bodyFace = FaceAt(doc->Par(0), 0);
    ExecuteCommand(kCommandHeaderFooter);
    ASSERT_TRUE(IsEditingHeaderFooter(*doc));
    if (c.footer) ExecuteCommand(kCommandSwitchHeaderFooter);
    TField* edited = EditedContainer(*doc);
    ASSERT_NE(edited, nullptr);

    TypeText("HEADER");
    EXPECT_EQ(EditedContainer(*doc), edited) << "typing keeps the mode and its container";
    EXPECT_EQ(EditedText(), "HEADER");
    EXPECT_EQ(MainText(), "Body line");
    EXPECT_EQ(doc->StoryOfPar(doc->caret.paragraph), TStory::HeadersFooters);

    const TPar& typed = doc->Par(FieldRange(*doc, *edited).start.paragraph);
    EXPECT_EQ(StyleFace(typed), bodyFace) << "the header and footer styles take the document's font";
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(FaceAt(typed, i), bodyFace) << "character " << i;
    ExecuteCommand(kCommandHeaderFooter);
  }
}

TEST_F(HeaderFooterTyping, APageNumberPutInTheHeaderShowsOnTheEditedPage) {
  TypeText("Body line");
  ExecuteCommand(kCommandHeaderFooter);
  ASSERT_TRUE(IsEditingHeaderFooter(*doc));
  TypeText("Page ");
  const int32_t numberLeft = doc->caretState.x;
  ExecuteCommand(kCommandInsertPageNumber);
  EXPECT_EQ(EditedText(), "Page 1");
  EXPECT_EQ(MainText(), "Body line");
  const int32_t numberRight = doc->caretState.x;
  ASSERT_GT(numberRight, numberLeft);
  // The caret goes to the header's start, away from the number.
  Key(Qt::Key_Home);
  EXPECT_TRUE(NumberDrawn(numberLeft, numberRight)) << "right after it was put there";
  // What the idle pass does once the pages are all there: the page fields laid out again.
  doc->Flags().Set(TDocFlag::PageFieldsStale);
  doc->Flags().Set(TDocFlag::HeaderFooterFieldsStale);
  ASSERT_TRUE(UpdatePageFields(*doc, true));
  EXPECT_TRUE(IsEditingHeaderFooter(*doc));
  EXPECT_EQ(EditedText(), "Page 1");
  EXPECT_TRUE(NumberDrawn(numberLeft, numberRight)) << "after the page fields were updated";
}

}  // namespace
