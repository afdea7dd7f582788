// The lines of a few paragraphs against golden dumps in tests/data/layout/ (Liberation fonts,
// 96 DPI). Run with CORVANTA_UPDATE_GOLDEN=1 to rewrite them, then review the change by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/ParLines.h"
#include "document/layout/WrapContext.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/LayoutDump.h"
#include "tests/support/TestSupport.h"

namespace {

// The drop cap test depends on the first letter: it writes the L itself and appends this text from
// the second character on.
constexpr char16_t kProse[] =
    u"Layout keeps every line in units of a sixteenth of a pixel, exact but not on screen pixels; painting "
    u"and the caret need whole pixels at the zoom.";

}  // namespace

TEST(LineDumpGolden, Tabs) {
  TDoc doc;
  // The decimal stop lines up "1234.56" at this character.
  LayoutContextOf(doc).SetDecimalSeparator(u'.');
  TPar& par = doc.Par(0);
  TTabTable table;
  table.AddTabStop(1440, TTabAlign::Left, TTabLeader::Dots);
  table.AddTabStop(3600, TTabAlign::Center, TTabLeader::None);
  table.AddTabStop(5760, TTabAlign::Right, TTabLeader::None);
  // The four stops serve the first four tabs in order, so "1234.56" lands on this one. The fifth
  // tab, before "default", finds no stop of the paragraph's own left.
  table.AddTabStop(7200, TTabAlign::Decimal, TTabLeader::None);
  // The paragraph property holds what InternTable returns, not the table itself.
  SetParProp(par.Format(), ppTabTable, TabManager().InternTable(table));
  const auto tab = [](TContentBuilder& b) -> TContentBuilder& { return b.Token(ttSpecialChar, scTab); };
  TContentBuilder content;
  content.Text(u"Item");
  tab(content).Text(u"left");
  tab(content).Text(u"centred");
  tab(content).Text(u"right");
  tab(content).Text(u"1234.56");
  tab(content).Text(u"default").Token(ttSpecialChar, scLineBreak).Text(u"Next");
  tab(content).Text(u"a").Mark();
  content.Into(par);
  RebuildParLines(par, TFormatNow::Yes, 9360);
  ExpectLayoutGolden("tabs", DumpParLines(par));
}

TEST(LineDumpGolden, Justification) {
  TDoc doc;
  TPar& par = doc.Par(0);
  SetParProp(par.Format(), ppAlignment, 3);
  // The right indent leaves 5040 - 720 = 4320 twips for a line, and the first line has 360 less.
  SetParProp(par.Format(), ppFirstIndent, 360);
  SetParProp(par.Format(), ppRightIndent, 720);
  TContentBuilder().Text(kProse).Mark().Into(par);
  RebuildParLines(par, TFormatNow::Yes, 5040);
  ExpectLayoutGolden("justification", DumpParLines(par));
}

TEST(LineDumpGolden, Wrapping) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kProse).Mark().Into(par);
  TWrapContext wrap;
  // Three situations in one paragraph: a box with room on both sides, a band wider than the 5040
  // twips of the text, which leaves no room beside it, and a box that reaches the right edge and
  // leaves 3600 twips on its left.
  wrap.Obstacles = {{1800, 0, 3000, 700}, {0, 700, 9360, 900}, {3600, 1000, 5040, 1600}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 5040, &wrap);
  ExpectLayoutGolden("wrapping", DumpParLines(par));
}

TEST(LineDumpGolden, DropCap) {
  TDoc doc;
  TPar& par = doc.Par(0);
  // The field has to exist before the content, because the start and end tokens carry its handle.
  auto* dropCap = new TField(TFieldKind::DropCap);
  dropCap->dropCap = {1, 3, 0, 0, 800};
  doc.AddRangeObject(dropCap);
  SetTextRange(dropCap->range, 0, 0, 0, 1);
  // The size goes back to 24 before the field ends, so the large size covers just the L and the
  // prose after it is set at the normal size.
  TContentBuilder().Start(dropCap->Handle()).Token(cpSize, 84).Text(u"L").Token(cpSize, 24).End(dropCap->Handle())
      .Text(kProse + 1).Mark().Into(par);
  NormalizeParContent(par);
  FormatParLines(LayoutContextOf(doc), par, 0, 5040, nullptr);
  FormatParLines(LayoutContextOf(doc), par, 1, 5040, nullptr);
  ExpectLayoutGolden("drop-cap", DumpParLines(par));
}
