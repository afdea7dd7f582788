// Dragging a style onto another in the "Style" dialog's tree bases it on that style: the rule the
// tree's drop follows.

#include <gtest/gtest.h>


#include "base/StyleSheet.h"
#include "dialogs/StyleDialogsModel.h"
#include "tests/support/TextDocument.h"

namespace {

// "Quote" on Normal, "Quote Small" and "Quote Wide" on "Quote", "Aside" on nothing.
class StyleTreeDropTest : public ::testing::Test {
 protected:
  StyleTreeDropTest() : text({{Text(u"One")}}) {
    quote = AddStyle(u"Quote", 0);
    small = AddStyle(u"Quote Small", quote);
    wide = AddStyle(u"Quote Wide", quote);
    aside = AddStyle(u"Aside", -1);
  }
  int32_t AddStyle(const std::u16string& name, int32_t base) {
    TStyleList& styles = text.doc().Styles();
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->DisplayName = name;
    style->BaseIndex = base;
    style->NextIndex = styles.Count();
    styles.AddStyle(std::move(style));
    return styles.Count() - 1;
  }
  bool Changed(const TStyleListDialogModel& model, const std::u16string& name) {
    return const_cast<TStyleListDialogModel&>(model).Info().ChangedNames.count(name) > 0;
  }

 public:
  TTextDoc text;
  int32_t quote = -1, small = -1, wide = -1, aside = -1;
};

}  // namespace

TEST_F(StyleTreeDropTest, AStyleTakesTheOneItIsDroppedOnAsBaseUnlessThatMakesACircle) {
  struct TCase {
    const char* name;
    int32_t StyleTreeDropTest::*dragged;
    int32_t StyleTreeDropTest::*target;
    bool taken;
  };
  const TCase cases[] = {
      {"onto a sibling", &StyleTreeDropTest::wide, &StyleTreeDropTest::small, true},
      {"onto a style without base", &StyleTreeDropTest::quote, &StyleTreeDropTest::aside, true},
      {"onto itself", &StyleTreeDropTest::quote, &StyleTreeDropTest::quote, false},
      {"onto its own base", &StyleTreeDropTest::small, &StyleTreeDropTest::quote, false},
      {"onto a style based on it", &StyleTreeDropTest::quote, &StyleTreeDropTest::wide, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStyleListDialogModel model(text.doc(), false);
    const int32_t dragged = this->*c.dragged;
    const int32_t target = this->*c.target;
    const int32_t base = model.Styles()[dragged].BaseIndex;
    EXPECT_EQ(model.CanDrop(dragged, target), c.taken);
    EXPECT_EQ(model.Drop(dragged, target), c.taken);
    EXPECT_EQ(model.Styles()[dragged].BaseIndex, c.taken ? target : base);
    EXPECT_EQ(Changed(model, model.Styles()[dragged].Name), c.taken);
    EXPECT_EQ(text.doc().Styles()[dragged].BaseIndex, base) << "the document changes only when the dialog's edits reach it";
  }
}
