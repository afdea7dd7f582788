/*
 * Writes the layout tree as plain text without changing the layout itself. Pages print a heading
 * and then their box tree, which recurses through child boxes and gives one short row per line.
 * The paragraph functions work apart from that tree: one prints full line metrics and positions,
 * the other the characters each line covers.
 */
#include "document/layout/LayoutDump.h"

#include <cstdio>

#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"

std::string DumpLine(const TLine& line) {
  char head[256];
  std::snprintf(head, sizeof head, "#%d row %d: bytes %d+%d chars %d+%d asc %d tasc %d desc %d height %d top %d limit %d flags 0x%x\n  x",
                line.Index, line.VisualLine, line.ContentOffset, line.ContentLength, line.FirstChar, line.CharCount,
                line.Ascent, line.TextAscent, line.Descent, line.Height, line.Top, line.RightLimit, line.Flags);
  std::string out = head;
  // Positions are appended outside the fixed buffer because their number varies with the line.
  for (size_t i = 0; i < line.Positions.size(); ++i) out += " " + std::to_string(line.Positions[i]);
  return out + "\n";
}

std::string DumpParLines(TPar& par) {
  std::string out;
  for (const TLine* line : par.Lines()) out += DumpLine(*line);
  return out;
}

std::vector<std::string> LineTexts(TPar& par) {
  std::vector<std::string> out;
  std::u16string text;
  // The text is built once for the whole paragraph; each line then takes its own slice, cut off at
  // the end of the text.
  par.BuildText(text);
  for (const TLine* line : par.Lines()) {
    std::string s;
    for (int32_t i = line->FirstChar; i < line->FirstChar + line->CharCount && i < static_cast<int32_t>(text.size()); ++i) {
      const char16_t c = text[static_cast<size_t>(i)];
      if (c == 2) s += "¶";
      else if (c < 0x20) s += "<" + std::to_string(c) + ">";
      else if (c < 0x80) s += static_cast<char>(c);
      else s += "\\u" + std::to_string(c);
    }
    out.push_back(s);
  }
  return out;
}

std::string DumpBox(const TBox& box, int depth) {
  // Indexed by the box kind, so the order must match that enumeration's values.
  static const char* const kKinds[] = {"box", "cell", "table", "page"};
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  char head[256];
  std::snprintf(head, sizeof head, "%s%s flags 0x%x story %d rect %d,%d-%d,%d insets %d,%d,%d,%d\n", indent.c_str(),
                kKinds[static_cast<int>(box.kind)], box.flags, box.story == kNoStory ? -1 : box.story, box.rect.left,
                box.rect.top, box.rect.right, box.rect.bottom, box.insets.left, box.insets.top, box.insets.right,
                box.insets.bottom);
  std::string out = head;
  for (const TLine* line : box.lines) {
    char text[160];
    // The screen-width flag is masked out so that the dump does not depend on whether those widths
    // are currently valid. A line listed here whose own box pointer names another box is marked as
    // elsewhere.
    std::snprintf(text, sizeof text, "%s  line par %d #%d chars %d+%d top %d height %d flags 0x%x%s\n", indent.c_str(),
                  line->Par ? line->Par->GetIndex() : -1, line->Index, line->FirstChar, line->CharCount, line->Top,
                  line->Height, line->Flags & ~uint32_t{lfScreenWidthsValid}, line->Box == &box ? "" : " (elsewhere)");
    out += text;
  }
  for (const TBox* child : box.children) out += DumpBox(*child, depth + 1);
  return out;
}

std::string DumpPage(const TPage& page) {
  // Gives a dash for a null or empty fragment, otherwise paragraph:character ranges such as
  // 3:0-3:12,5:4-6:0.
  auto pending = [](const TFragmentPtr& f) {
    if (!f || f->IsEmpty()) return std::string("-");
    std::string out;
    for (int32_t i = 0; i < f->GetCount(); ++i) {
      const TTextRange& r = f->GetRange(i);
      if (!out.empty()) out += ",";
      out += std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
             std::to_string(r.end.paragraph) + ":" + std::to_string(r.end.character);
    }
    return out;
  };
  char head[256];
  std::snprintf(head, sizeof head, "page %d section %d header %s footer %s notes %d/%d pending %s / %s\n", page.pageIndex,
                page.section ? page.section->number : -1, page.headerContainer ? "yes" : "no",
                page.footerContainer ? "yes" : "no", page.nextFootnoteNumber, page.nextEndnoteNumber,
                pending(page.pendingFootnotes).c_str(), pending(page.pendingEndnotes).c_str());
  // Depth 1 indents the page's own box by two spaces beneath its heading.
  return head + DumpBox(page, 1);
}

std::string DumpPages(const TDoc& doc) {
  std::string out;
  for (const TPage* page : doc.Pages()) out += DumpPage(*page);
  return out;
}
