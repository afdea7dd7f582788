/*
 * Drives the real paragraph form through its named controls and checks what lands in the record
 * and what the boxes then show. Text is typed in the user's units, inches for indents and points
 * or lines for spacing, and the form's model holds the result in twips. Scripted prompts stand in
 * for the user wherever a warning or a further dialog would appear, so their answers have to be
 * queued before the call that asks. The measurement unit, the paragraph format clipboard and the
 * default template handler are global, so the tests set or reset them themselves.
 */
#include "dialogs/ParagraphDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include "base/FormatRecords.h"
#include "base/MeasureUnits.h"
#include "base/TabTable.h"
#include "controls/ValidCmp.h"
#include "dialogs/DefaultTemplate.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionQueries.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "tests/support/TextDocument.h"

namespace {

// Helpers that find controls by object name and act on them as a user would, including the signals
// that Qt does not send for changes made in code.
class ParagraphDialogTest : public ::testing::Test {
 protected:
  // The unit is global, and the indent tests compare text in inches, so it is set before each test
  // instead of relying on what ran earlier.
  void SetUp() override { SetMeasurementUnit(TMeasureUnit::Inches); }

  static TParFormat Record(std::initializer_list<std::pair<int, int32_t>> attributes) {
    TParFormat format = AllUnsetParFormat();
    for (const auto& [n, value] : attributes) SetParProp(format, n, value);
    return format;
  }
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    // A wrong name is reported with EXPECT, because the ASSERT macros cannot be used in a function
    // that returns a value.
    T* child = form.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Types as the user would and leaves the box.
  static void Type(TParFormatForm& form, const char* box, const char* text) {
    auto* edit = Child<TUpDownEdit>(form, box);
    // setText does not emit editingFinished, so the signal is sent by hand to make the form take
    // over the text.
    edit->setText(QString::fromUtf8(text));
    emit edit->editingFinished();
  }
  // Spaces are dropped so that the tests do not depend on a gap between number and unit.
  static QString Shown(TParFormatForm& form, const char* box) { return Child<TUpDownEdit>(form, box)->text().remove(' '); }
  static void Choose(TParFormatForm& form, const char* box, int index) {
    auto* combo = Child<platform::ui::TComboBox>(form, box);
    // QComboBox emits activated only for a choice made by the user, so setting the index alone
    // would not reach code that listens for that signal.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static int32_t Prop(TParFormatForm& form, int n) { return GetParProp(form.Model().Format(), n); }
};

}  // namespace

TEST_F(ParagraphDialogTest, IndentBoxesShowTheLeftmostLineInTheUnit) {
  // The leftmost line is at 720 - 360 = 360 twips, a quarter of an inch, and the outdent of 360 is
  // shown without its sign as the same 0.25.
  TParFormatForm form(Record({{ppFirstIndent, -360}, {ppLeftIndent, 720}}), 0, 10000);
  EXPECT_EQ(Shown(form, "LIEdt"), QStringLiteral("0.25\""));
  EXPECT_EQ(Child<platform::ui::TComboBox>(form, "FIBx")->currentText(), QStringLiteral("Outdent"));
  EXPECT_EQ(Shown(form, "FIEdt"), QStringLiteral("0.25\""));
  Type(form, "LIEdt", "0");
  EXPECT_EQ(Prop(form, ppLeftIndent), 360);
  Choose(form, "FIBx", 0);
  EXPECT_EQ(Prop(form, ppFirstIndent), 0);
  EXPECT_EQ(Shown(form, "FIEdt"), QString()) << "blank for no first-line indent";
}

TEST_F(ParagraphDialogTest, SpacingAndLineSpacingBoxesShowWhatIsStored) {
  struct TCase {
    const char* typed;
    int32_t twips;
    QString shown;
  };
  // A small negative number and the word "auto" both end up as -20 and are shown as "Auto". The
  // others are points at 20 twips each: 6.5 gives 130.
  const TCase cases[] = {{"-0.50", -20, "Auto"}, {"auto", -20, "Auto"}, {"12", 240, "12pt"}, {"6.5", 130, "6.5pt"}};
  for (const TCase& c : cases) {
    TParFormatForm form(Record({}), 0, 10000);
    Type(form, "SBEdt", c.typed);
    EXPECT_EQ(Prop(form, ppSpaceBefore), c.twips) << c.typed;
    // A ".00" is removed before comparing, so whole numbers may be shown with or without decimals.
    EXPECT_EQ(Shown(form, "SBEdt").remove(".00"), c.shown) << c.typed;
  }
  TParFormatForm form(Record({}), 0, 10000);
  // Entry 4 is an exact height, stored as -240 but shown as 12 points. Entry 5 is a multiple: 720
  // / 240 = 3 lines, shown without a unit.
  Choose(form, "LSpBx", 4);
  EXPECT_EQ(Prop(form, ppLineSpacing), -240);
  EXPECT_EQ(Prop(form, ppLineSpacingMode), 0);
  EXPECT_EQ(Shown(form, "LSpEdt").remove(".00"), QStringLiteral("12pt"));
  Choose(form, "LSpBx", 5);
  EXPECT_EQ(Prop(form, ppLineSpacing), 720);
  EXPECT_EQ(Shown(form, "LSpEdt").remove(".00"), QStringLiteral("3"));
}

TEST_F(ParagraphDialogTest, BadNumbersWarnAndKeepTheDialogOpen) {
  struct TCase {
    const char* box;
    const char* typed;
    std::string warning;
  };
  // One case is no number at all, the others are numbers outside their box's range. The last box
  // holds lines, not points, because the record below has mode 1.
  const TCase cases[] = {
      {"RIEdt", "abc", "The specified number is invalid."},
      {"LIEdt", "30", "The number must be between"},
      {"SBEdt", "-2", "The number must be between"},
      {"LSpEdt", "25", "The number must be between"},
  };
  for (const TCase& c : cases) {
    // New prompts for each case let the count below start from zero.
    platform::TScriptedPrompts prompts;
    TParFormatForm form(Record({{ppRightIndent, 100}, {ppLeftIndent, 0}, {ppSpaceBefore, 0}, {ppLineSpacing, 240},
                                {ppLineSpacingMode, 1}}),
                        0, 10000);
    const TParFormat before = form.Model().Format();
    // The text is set without the signal for leaving the box, as when OK is chosen while the
    // cursor is still in it. OK must find the bad entry by itself.
    Child<TUpDownEdit>(form, c.box)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(form.Model().Format(), before) << c.box << ": an invalid box changes nothing";
    form.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalNone) << c.box;
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.box;
    // rfind with position 0 tests for a prefix, so the limits named in the rest of the message are
    // left open.
    EXPECT_EQ(prompts.Asked()[0].text.rfind(c.warning, 0), 0u) << prompts.Asked()[0].text;
  }
  platform::TScriptedPrompts prompts;
  // With unset values allowed, an empty box is a valid answer and means "leave this attribute
  // alone". OK must close the dialog without a warning.
  TParFormatForm blank(Record({}), kParDialogUnsetAllowed, 10000);
  blank.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(blank.result(), kModalOk) << "blank boxes are unset attributes";
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(ParagraphDialogTest, OptionsDisableTheOutlineLevelAndGreyTheFlags) {
  TParFormatForm heading(Record({{ppOutlineLevel, 0}, {ppKeepWithNext, 1}}), kParDialogFixedOutline, 10000);
  EXPECT_FALSE(Child<platform::ui::TComboBox>(heading, "OutlineBx")->isEnabled());
  EXPECT_EQ(Child<platform::ui::TComboBox>(heading, "OutlineBx")->currentText(), QStringLiteral("Level 1"));
  // A check box offers the third state here only if its attribute arrived unset. Keep with next is
  // set to 1, so it has two states.
  EXPECT_FALSE(Child<QCheckBox>(heading, "KWNChkBx")->isTristate()) << "set, and no unset allowed";
  EXPECT_TRUE(Child<QCheckBox>(heading, "IntactBx")->isTristate()) << "arrives mixed";
  EXPECT_EQ(Child<QCheckBox>(heading, "IntactBx")->checkState(), Qt::PartiallyChecked);
  // Qt moves a tristate box from partially checked to checked on a click, so the attribute becomes
  // 1.
  Child<QCheckBox>(heading, "IntactBx")->click();
  EXPECT_EQ(Prop(heading, ppKeepLinesTogether), 1);

  TParFormatForm partial(Record({{ppAlignment, 2}}), kParDialogUnsetAllowed, 10000);
  EXPECT_TRUE(Child<QCheckBox>(partial, "KWNChkBx")->isTristate());
  partial.ClearControl(TParControl::Alignment);
  EXPECT_EQ(Child<platform::ui::TComboBox>(partial, "AlignBx")->currentIndex(), -1);
}

TEST_F(ParagraphDialogTest, MoreOpensTabsAndBordersOnTheSameRecord) {
  platform::TScriptedPrompts prompts;
  TParFormatForm form(Record({}), kParDialogUnsetAllowed, 10000);
  // The answer is queued first because ShowTabs asks at once. It lists one tab behind the bar,
  // hence the count of 1 below.
  prompts.Push({0, false, "720|1440,2,1"});
  form.ShowTabs();
  EXPECT_EQ(prompts.Asked()[0].caption, "Tabs");
  EXPECT_EQ(prompts.Asked()[0].value, "720|") << "no table when unset";
  // The record does not hold the tabs themselves but a number under which the tab manager finds
  // the table.
  EXPECT_EQ(TabManager().Table(Prop(form, ppTabTable)).Count(), 1);

  prompts.Push({0, false, "0 255"});
  form.ShowBorders();
  EXPECT_EQ(prompts.Asked()[1].caption, "Paragraph Borders & Shading");
  EXPECT_EQ(prompts.Asked()[1].value, "32768 2147483648") << "unset set and mixed shading";
  EXPECT_EQ(Prop(form, ppBorderSet), 0);
  EXPECT_EQ(Prop(form, ppShading), 255);
}

TEST_F(ParagraphDialogTest, CopyAndPasteThroughTheParagraphFormatClipboard) {
  ParFormatClipboard().valid = false;
  TParFormatForm source(Record({{ppAlignment, 3}, {ppList, 4}}), 0, 10000);
  EXPECT_FALSE(Child<QPushButton>(source, "PasteBtn")->isEnabled());
  // Copying must enable Paste in the same form straight away, without reopening it.
  source.Copy();
  EXPECT_TRUE(Child<QPushButton>(source, "PasteBtn")->isEnabled());
  TParFormatForm target(Record({{ppAlignment, 0}, {ppList, 9}}), 0, 10000);
  target.Paste();
  EXPECT_EQ(Prop(target, ppAlignment), 3);
  // The list belongs to the target paragraph and survives the paste, while the alignment is
  // replaced.
  EXPECT_EQ(Prop(target, ppList), 9);
  ParFormatClipboard().valid = false;
}

TEST_F(ParagraphDialogTest, ScriptedAnswersCarryTheRecordAsText) {
  const TParFormat format = Record({{ppAlignment, 1}, {ppSpaceBefore, -20}});
  // The text form is a space-separated row of number=value pairs. Alignment is number 5 and
  // spacing before is 11, and unset attributes are left out.
  EXPECT_EQ(ParFormatText(format), "5=1 11=-20");
  EXPECT_EQ(ParFormatFromText("5=1 11=-20"), format);
  // A single bad pair makes the whole text invalid: no equals sign, a name for a number, trailing
  // characters after the value, or a missing number. "24=0" has the right form and is still
  // refused.
  for (const char* malformed : {"5", "x=1", "24=0", "5=1x", "=3"}) EXPECT_FALSE(ParFormatFromText(malformed)) << malformed;

  platform::TScriptedPrompts prompts;
  TParFormat edited = format;
  // The answer replaces the record and is not merged into it: spacing before is missing from
  // "5=3", so it is unset afterwards.
  prompts.Push({0, false, "5=3"});
  EXPECT_TRUE(ShowParagraphDialog(edited, 0, 10000));
  EXPECT_EQ(prompts.Asked()[0].caption, "Paragraph Format");
  EXPECT_EQ(prompts.Asked()[0].value, "5=1 11=-20");
  EXPECT_EQ(edited, Record({{ppAlignment, 3}}));
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowParagraphDialog(edited, 0, 10000));
  EXPECT_EQ(edited, Record({{ppAlignment, 3}}));
}

TEST_F(ParagraphDialogTest, DefaultAsksAndFormatsTheTemplateWithoutStyleOrCellFlag) {
  std::string asked;
  TTextDoc templateDoc({{Text(u"Template text")}});
  // The handler plays a user who agrees: it keeps the question, runs the action on a document the
  // test can inspect, and reports success.
  SetChangeDefaultTemplate([&](const std::string& question, const std::function<void(TDoc&)>& action) {
    asked = question;
    action(templateDoc.doc());
    return true;
  });
  TParFormatForm form(Record({{ppAlignment, 2}, {ppSpaceAfter, 120}, {ppStyle, 3}}), 0, 10000);
  auto* defBtn = Child<QPushButton>(form, "DefBtn");
  ASSERT_TRUE(defBtn->isEnabled());
  defBtn->click();
  EXPECT_EQ(asked, "Do you want the current paragraph settings to become the default paragraph settings?");
  TParFormat applied = AllUnsetParFormat();
  // The format is read back from the whole main text, so a value that reached just part of it
  // would not come out as 2 or 120.
  GetCommonParFormat(templateDoc.doc(), MainTextRange(templateDoc.doc()), applied);
  EXPECT_EQ(GetParProp(applied, ppAlignment), 2);
  EXPECT_EQ(GetParProp(applied, ppSpaceAfter), 120);
  EXPECT_EQ(GetParProp(applied, ppStyle), 0) << "the template keeps its style";
  EXPECT_EQ(form.result(), kModalNone) << "the dialog stays open";

  // The handler is global and refers to local variables of this test, so it must be removed before
  // they go out of scope. With no handler the form disables the button and explains why in a
  // tooltip.
  SetChangeDefaultTemplate({});
  TParFormatForm without(Record({}), 0, 10000);
  EXPECT_FALSE(Child<QPushButton>(without, "DefBtn")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(without, "DefBtn")->toolTip().isEmpty()) << "the hint says why";
}
