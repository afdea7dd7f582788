// The Font Format form as a user works it: what its controls show, the checks of OK (the font
// name, the number boxes) that keep it open, Default..., Copy and Paste, and the double click
// that closes it.

#include "dialogs/FontFormatForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "base/FontManager.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "commands/MouseModes.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ValidCmp.h"
#include "dialogs/DefaultTemplate.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionQueries.h"
#include "editor/DocForm.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "tests/support/TextDocument.h"

namespace {

// Works TFontFormatForm through its own widgets: a test builds a property set, opens the form on
// it, types or clicks, then compares the widgets, the model behind them and the form's result.
// SetOf starts with everything unset and fills in the pairs given, so a property left out is
// unset, not zero. Messages raised by OK are answered from a TScriptedPrompts queue, which has to
// be filled before the press. The fixture replaces shared state such as the option records, the
// window factory and the mouse tool, and undoes that after each test.
TCharProps SetOf(std::initializer_list<std::pair<int, int32_t>> props) {
  TCharProps set = AllUnsetCharProps();
  for (const auto& [property, value] : props) set[static_cast<size_t>(property)] = value;
  return set;
}

class FontFormatFormTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the test's own option records are already
  // installed here. The current window factory is taken out and kept before InstallDocFormFactory
  // runs, so that the destructor can put it back. The sizes are in half points: 16 is 8 pt and 21
  // is 10.5 pt. Resetting the mouse tool leaves the format brush empty.
  FontFormatFormTest() {
    m_previousFactory = SetDocWindowFactory({});
    InstallDocFormFactory();
    FontManager().EnumerateFonts();
    GeneralOptions().fontSizes = {16, 20, 21, 24, 28};
    MouseTool() = TMouseTool();
  }
  // The template handler set by a test captures that test's locals by reference, so it is cleared
  // here even when the test ends early. The old option records go back in this body, while
  // m_records still exists; members are destroyed only after it.
  ~FontFormatFormTest() override {
    MouseTool() = TMouseTool();
    SetChangeDefaultTemplate({});
    SetDocWindowFactory(m_previousFactory);
    SetOptionRecords(m_previousRecords);
  }

  // Selecting everything first makes the typed text replace the old. An empty text needs the
  // Delete key, because keyClicks with no characters sends no key and would leave the box as it
  // was.
  static void Type(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(&box, Qt::Key_Delete);
    } else {
      QTest::keyClicks(&box, text);
    }
  }
  // Presses OK: true when the form closed with OK.
  static bool PressOk(TFontFormatForm& form) {
    form.ButtonClicked(TDlgButtonKind::Ok);
    return form.result() == kModalOk;
  }

 private:
  TOptionRecords m_records;
  // Has to stay below m_records: members are initialised in the order they are declared, so the
  // records are constructed before they are handed over.
  TOptionRecords* m_previousRecords = SetOptionRecords(&m_records);
  TDocWindowFactory m_previousFactory;
};

TEST_F(FontFormatFormTest, TheControlsShowTheSet) {
  const THandle serif = FontManager().FindOrAddFont(u"Liberation Serif", 0).Handle;
  // Bold is passed as unset on purpose, to show a mixed box beside the plain Italic one. Unset is
  // not among the options, so a box that arrives with a value gets only two states.
  TFontFormatForm form(SetOf({{cpFont, int32_t(serif)}, {cpSize, 21}, {cpSpacing, 20}, {cpBold, kUnsetProp},
                              {cpItalic, 1}, {cpColor, 0x0000FF}, {cpUnderline, 0}}),
                       kFontDialogAnyHighlight);
  EXPECT_EQ(form.FontEdt->text(), "Liberation Serif");
  EXPECT_EQ(form.FontLstBx->ItemText(form.FontLstBx->ItemIndex()), "Liberation Serif");
  // The size box counts tenths of a point and the set half points, so 21 * 5 = 105.
  EXPECT_EQ(form.FontSizeEdt->text().toStdU16String(), form.FontSizeEdt->FormatValue(105)) << "10.5";
  EXPECT_EQ(form.FontSizeLstBx->ItemText(form.FontSizeLstBx->ItemIndex()), "10.5");
  // The spacing box counts hundredths of a point and the set twips, 20 to the point, so 20 * 5 =
  // 100.
  EXPECT_EQ(form.IntervalValUpDnEdt->text().toStdU16String(), form.IntervalValUpDnEdt->FormatValue(100)) << "1.00 pt";
  EXPECT_EQ(form.IntervalTypeCmbBx->currentText(), "Expanded");
  EXPECT_EQ(form.Check(TFontCheck::Bold)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.Check(TFontCheck::Italic)->checkState(), Qt::Checked);
  EXPECT_FALSE(form.Check(TFontCheck::Italic)->isTristate());
  EXPECT_EQ(form.ColorCmbBx->Color(), 0x0000FFu);
  EXPECT_EQ(form.UColorCmbBx->Palette().SpecialSwatch[0], 0x0000FFu) << "the automatic underline colour is the font's";
  EXPECT_FALSE(form.UColorCmbBx->isEnabled()) << "no underline";
  // The second special swatch, "(Any)", goes with the kFontDialogAnyHighlight option given above.
  EXPECT_TRUE(form.HiliteCmbBx->Palette().SpecialVisible[1]);
  EXPECT_EQ(form.HiliteCmbBx->Palette().SpecialCaption[1], "(Any)");
  EXPECT_FALSE(form.Preview().IsEmpty());
  EXPECT_EQ(form.windowTitle(), "Font Format");
}

TEST_F(FontFormatFormTest, AnEmptySizeFailsWithoutUnsetAllowedAndIsUnsetWithIt) {
  {
    TFontFormatForm form(SetOf({{cpSize, 24}}), 0);
    Type(*form.FontSizeEdt, "");
    platform::TScriptedPrompts prompts;
    // Answers the message that OK is about to raise.
    prompts.PushChoice("OK");
    EXPECT_FALSE(PressOk(form)) << "the dialog stays open";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::Message);
  }
  {
    // No prompts are scripted in this block, because with unset allowed an empty size is a valid
    // answer and OK closes the form at once.
    TFontFormatForm form(SetOf({{cpSize, 24}}), kFontDialogUnsetAllowed);
    Type(*form.FontSizeEdt, "");
    EXPECT_TRUE(PressOk(form));
    EXPECT_EQ(form.Model().Result()[cpSize], kUnsetProp);
  }
  {
    // Out of range: the number box's message, and the dialog stays open.
    TFontFormatForm form(SetOf({{cpSize, 24}, {cpScale, 100}}), 0);
    Type(*form.CharScaleUpDnEdt, "0");
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    EXPECT_FALSE(PressOk(form));
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(form.Model().Prop(cpScale), 100) << "an invalid box is not taken over";
  }
}

TEST_F(FontFormatFormTest, AnUnknownTypedFontIsUsedOnlyWhenConfirmed) {
  TFontFormatForm form(SetOf({{cpSize, 24}}), 0);
  Type(*form.FontEdt, "Nosuchfont Sans");
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("No");
  // The typed name stays in the box after No, so the second press below asks the same question
  // again and takes the next queued answer.
  EXPECT_FALSE(PressOk(form));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("\"Nosuchfont Sans\" font is unavailable"), std::string::npos)
      << prompts.Asked()[0].text;
  prompts.PushChoice("Yes");
  EXPECT_TRUE(PressOk(form));
  // The set holds a font handle, not a name, so the handle is resolved to see which font was used.
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(form.Model().Result()[cpFont]));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name, u"Nosuchfont Sans");
}

TEST_F(FontFormatFormTest, ChoicesInTheControlsReachTheSetAndTheOthersFollow) {
  TFontFormatForm form(SetOf({{cpSize, 24}, {cpColor, int32_t(kColorAuto)}, {cpEmboss, 0}, {cpShadow, 1}}), 0);
  // Embossing automatic text turns it white and excludes shadow. The test clicks one box and then
  // looks at the others, which shows that a change in the model is carried back to all the
  // controls concerned.
  form.Check(TFontCheck::Emboss)->click();
  EXPECT_EQ(form.Model().Prop(cpColor), 0xFFFFFF);
  EXPECT_EQ(form.Check(TFontCheck::Shadow)->checkState(), Qt::Unchecked) << "the other boxes are refreshed";
  EXPECT_EQ(form.ColorCmbBx->Color(), 0xFFFFFFu);
  form.FontSizeLstBx->SetItemIndex(0);
  // The handler is called by hand after the index is set, to stand for the user's click. Item 0 is
  // the fixture's first size, 16 half points, which the box shows as 80 tenths.
  form.FontSizeLstBx->OnClick(*form.FontSizeLstBx);
  EXPECT_EQ(form.Model().Prop(cpSize), 16);
  EXPECT_EQ(form.FontSizeEdt->text().toStdU16String(), form.FontSizeEdt->FormatValue(80));
  // The font box's arrow keys walk the list and copy its text.
  form.FontLstBx->SetItemIndex(0);
  form.FontEdt->setFocus();
  QTest::keyClick(form.FontEdt, Qt::Key_Down);
  EXPECT_EQ(form.FontLstBx->ItemIndex(), 1);
  EXPECT_EQ(form.FontEdt->text().toStdString(), form.FontLstBx->ItemText(1));
  // A double click on a size closes the dialog as OK.
  form.FontSizeLstBx->OnDblClick(*form.FontSizeLstBx);
  EXPECT_EQ(form.result(), kModalOk);
}

TEST_F(FontFormatFormTest, DefaultNamesTheTemplateQuestionAndFormatsItsText) {
  std::string asked;
  TTextDoc templateDoc({{Text(u"Template text")}});
  // Stands in for the code that asks the question and opens the template: it notes the question,
  // runs the form's action on a document of the test and reports success. It is set before the
  // form is built; the form built after it is cleared has the button disabled.
  SetChangeDefaultTemplate([&](const std::string& question, const std::function<void(TDoc&)>& action) {
    asked = question;
    action(templateDoc.doc());
    return true;
  });
  TFontFormatForm form(SetOf({{cpSize, 28}, {cpBold, 1}, {cpLanguage, 1031}}), 0);
  ASSERT_TRUE(form.DefBtn->isEnabled());
  form.DefBtn->click();
  EXPECT_EQ(asked, "Do you want the current font settings to become the default font settings?");
  TCharProps applied = AllUnsetCharProps();
  // Reads the format common to the whole main text, so the action must have reached all of it for
  // bold and the size to show up.
  GetCommonCharFormat(templateDoc.doc(), MainTextRange(templateDoc.doc()), applied);
  EXPECT_EQ(applied[cpBold], 1);
  EXPECT_EQ(applied[cpSize], 28);
  EXPECT_NE(applied[cpLanguage], 1031) << "the language is not made the default";
  EXPECT_EQ(form.result(), kModalNone) << "the dialog stays open";

  SetChangeDefaultTemplate({});
  TFontFormatForm without(SetOf({}), 0);
  EXPECT_FALSE(without.DefBtn->isEnabled());
  EXPECT_FALSE(without.DefBtn->toolTip().isEmpty()) << "the hint says why";
}

TEST_F(FontFormatFormTest, CopyFillsTheFormatBrushAndPasteTakesItBack) {
  TFontFormatForm form(SetOf({{cpSize, 24}, {cpItalic, 1}}), 0);
  EXPECT_FALSE(form.PasteBtn->isEnabled()) << "the brush carries nothing";
  form.CopyBtn->click();
  ASSERT_TRUE(MouseTool().brushFormat);
  EXPECT_EQ((*MouseTool().brushFormat)[cpItalic], 1);
  EXPECT_TRUE(form.PasteBtn->isEnabled());
  // Changes Italic after the copy, so that the paste has something to bring back; the brush must
  // still hold the 1 it was given.
  form.Check(TFontCheck::Italic)->click();
  EXPECT_EQ(form.Model().Prop(cpItalic), 0);
  form.PasteBtn->click();
  EXPECT_EQ(form.Model().Prop(cpItalic), 1);
  EXPECT_EQ(form.Check(TFontCheck::Italic)->checkState(), Qt::Checked);
}

}  // namespace
