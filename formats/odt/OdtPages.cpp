/*
 * Turns ODF master pages and text sections into the program's sections. A section ends where a
 * section break token replaces the paragraph mark of its last paragraph, and context.Sections
 * keeps the sections in text order with the one being filled at its end. StartOdtMasterPage closes
 * the section before it if needed and has ApplyOdtMasterPage read headers, footers and page layout
 * into the last one; ReadOdtSection puts continuous breaks around a text section. Page size and
 * margins must be read before columns, whose widths are worked out from them.
 */
#include "formats/odt/OdtPages.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/ContentToken.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/odt/OdtKeywords.h"
#include "formats/odt/OdtReadContext.h"

namespace {

// Ends the paragraph with a section break for the section in place of its paragraph mark.
void EndParWithSectionBreak(TPar& par, const TSection& section) {
  // A paragraph that does not end in a paragraph mark is left unchanged, so an existing section
  // break is not overwritten.
  if (par.GetLastChar() != scParagraphMark) return;
  const int32_t offset = par.CharToOffset(par.CharCount() - 1);
  WriteContentToken(par.EditContent().Data() + offset, ttSectionBreak, static_cast<int32_t>(section.Handle()));
  par.ContentChanged(0);
}

// Puts a new section after the given one in text order; the given one's break says how the new
// one starts.
TSection& InsertSectionAfter(TSection& previous, std::unique_ptr<TSection> section, TSectionBreak start,
                             TOdtReadContext& context) {
  // Ownership passes to the document, which gets the section at its front. The text order is kept
  // in context.Sections alone, so both have to be updated together.
  TSection* added = section.release();
  context.Doc.AddSectionFront(added);
  previous.format.breakType = start;
  auto at = std::find(context.Sections.begin(), context.Sections.end(), &previous);
  context.Sections.insert(at == context.Sections.end() ? at : std::next(at), added);
  return *added;
}

// Without settings the section starts from the defaults, for a master page to fill in; otherwise
// it is a copy of the given one.
std::unique_ptr<TSection> NewSection(const TSection* settings, TOdtReadContext& context) {
  auto section = std::make_unique<TSection>(context.Doc);
  if (settings)
    section->Assign(*settings);
  else
    section->SetDefaults();
  return section;
}

// Null for the first section and for one that is not in the list.
TSection* SectionBefore(const TSection& section, const TOdtReadContext& context) {
  auto at = std::find(context.Sections.begin(), context.Sections.end(), &section);
  return at == context.Sections.begin() || at == context.Sections.end() ? nullptr : *std::prev(at);
}

std::unique_ptr<TPar> NewStoryPar(const TOdtReadContext& context) {
  std::unique_ptr<TPar> par = NewPar(context.Doc);
  par->Format() = context.Load.DefaultParProps;
  return par;
}

void AppendToHeaderFooterStory(std::vector<std::unique_ptr<TPar>>& pars, TOdtReadContext& context) {
  auto& story = context.Load.StoryPars[static_cast<size_t>(TStoryList::HeadersFooters)];
  for (std::unique_ptr<TPar>& par : pars) story.push_back(std::move(par));
}

void ReadOdtHeaderFooter(TXML* element, THeaderLink slot, TSection& section, const TSection* previous,
                         TOdtReadContext& context) {
  // An empty slot makes the section show the header or footer of the one before it. Slots with no
  // content therefore stay null, unless the previous section has something that must be hidden.
  section.headers[slot] = nullptr;
  std::vector<std::unique_ptr<TPar>> pars;
  // The whole story lies between a field start and a field end that carry this container's handle.
  // On an early return the container is simply destroyed.
  auto container = CreateFieldOfKind(TFieldKind::HeaderFooter);
  const auto handle = static_cast<int32_t>(container->Handle());
  if (element == XmlEmptyNode()) {
    // An empty one of its own, so that the section does not show the one before it.
    if (!previous || !previous->headers[slot]) return;
    pars.push_back(NewStoryPar(context));
    pars.back()->AppendToken(ttFieldStart, handle);
    pars.back()->AppendToken(ttSpecialChar, scParagraphMark);
    pars.back()->AppendToken(ttFieldEnd, handle);
  } else {
    // The header is read with the same element readers as the body, in the middle of the body, so
    // the paragraph state and target story are put aside first. The phase is not saved but set to
    // Body afterwards, so this must be called while the body is being read.
    const bool inParagraph = context.InParagraph;
    TPar* current = context.Load.CurPar;
    auto* savedList = context.StoryList;
    context.InParagraph = false;
    context.Phase = TOdtPhase::HeaderFooter;
    context.StoryList = &pars;
    context.AddBlockPar(NewStoryPar(context)).AppendToken(ttFieldStart, handle);
    ReadOdtElements(element, context);
    // Reading leaves an open paragraph without characters after the last finished one. It may
    // still hold tokens, so its content is moved to the paragraph before it rather than dropped.
    if (pars.size() > 1 && pars.back()->CharCount() == 0) {
      std::unique_ptr<TPar> empty = context.RemoveLastBlockPar();
      pars.back()->EditContent().AppendMemory(empty->Content());
      pars.back()->ContentChanged(0);
    }
    // Only a header without any text is still empty here; it is discarded and the slot stays null.
    if (pars.back()->CharCount() == 0) pars.clear();
    // StoryList points to a local vector, so it must be put back before any return from here on.
    context.StoryList = savedList;
    context.Load.CurPar = current;
    context.Phase = TOdtPhase::Body;
    context.InParagraph = inParagraph;
    if (pars.empty()) return;
    pars.back()->AppendToken(ttFieldEnd, handle);
  }
  TField* field = container.release();
  context.Doc.AddRangeObject(field);
  section.headers[slot] = field;
  AppendToHeaderFooterStory(pars, context);
}

void ReadPageLayout(const TXML* properties, TSection& section, const TSection* previous) {
  TPageSettings& page = section.pageSettings;
  for (const auto& [name, value] : {std::pair{"fo:page-width", &page.pageWidth}, std::pair{"fo:page-height", &page.pageHeight},
                                    std::pair{"fo:margin-left", &page.marginLeft}, std::pair{"fo:margin-right", &page.marginRight},
                                    std::pair{"fo:margin-top", &page.marginTop}, std::pair{"fo:margin-bottom", &page.marginBottom}})
    if (HasOdfAttribute(properties, name)) *value = OdfLengthToTwips(OdfAttribute(properties, name));
  // Any value other than "portrait" counts as landscape.
  if (HasOdfAttribute(properties, "style:print-orientation"))
    page.orientation = OdfAttribute(properties, "style:print-orientation") == u"portrait" ? 0 : 1;
  if (HasOdfAttribute(properties, "style:num-format")) {
    section.pageNumberFormat = static_cast<uint8_t>(OdfNumFormatCode(OdfAttribute(properties, "style:num-format")));
    // A change of number format restarts the count, so Roman front matter is followed by page 1 in
    // the new format.
    if (previous && previous->pageNumberFormat != section.pageNumberFormat) section.pageNumberStart = 1;
  }
  // Uses the side margins just read; the header and footer room added later changes just the top
  // and bottom ones.
  page.textWidth = page.pageWidth - page.marginLeft - page.marginRight;
}

// Room for a header or footer: its distance from the edge is the margin as read, and the margin
// grows by the header's spacing or its least height.
void ReadHeaderFooterSpace(const TXML* pageLayout, TSection& section) {
  TPageSettings& page = section.pageSettings;
  const TXML* header = pageLayout->FindChild("style:header-style")->FindChild("style:header-footer-properties");
  auto room = [](const TXML* properties, std::string_view spacing) {
    int32_t space = OdfLengthToTwips(OdfAttribute(properties, spacing));
    if (HasOdfAttribute(properties, "fo:min-height"))
      space = std::max(space, OdfLengthToTwips(OdfAttribute(properties, "fo:min-height")));
    return space;
  };
  if (HasOdfAttribute(header, "fo:margin-bottom")) {
    // The distance must be taken before the margin grows. With a top margin of 720, a spacing of
    // 283 and a least height of 567, the header sits at 720 and the margin becomes 720 + 567 =
    // 1287.
    page.headerDistance = page.marginTop;
    page.marginTop += room(header, "fo:margin-bottom");
  }
  const TXML* footer = pageLayout->FindChild("style:footer-style")->FindChild("style:header-footer-properties");
  if (HasOdfAttribute(footer, "fo:margin-top")) {
    page.footerDistance = page.marginBottom;
    page.marginBottom += room(footer, "fo:margin-top");
  }
}

}  // namespace

void StartOdtMasterPage(const std::u16string& name, TOdtReadContext& context) {
  TPar* before = context.ParBeforeCurrent();
  // With no paragraph before, or one that already ends a section, the last section is still empty
  // and is used for this master page.
  if (before && before->GetSectionBreak() == kNoHandle) {
    TSection& closing = context.LastSection();
    EndParWithSectionBreak(*before, closing);
    InsertSectionAfter(closing, NewSection(nullptr, context), TSectionBreak::NewPage, context);
  }
  TSection& section = context.LastSection();
  context.SetMasterPage(section, name);
  // Reading headers and footers runs through the same context as the body, so the character
  // formatting and list state are saved and put back. Without clearing the list, header paragraphs
  // would join the body list that is open at this point.
  const TCharProps emitted = context.Emitted;
  const TCharProps base = context.Base;
  const TCharProps wanted = context.Wanted;
  TAutoList* list = context.List;
  const int32_t depth = context.ListDepth;
  const bool firstOfItem = context.FirstParOfItem;
  context.List = nullptr;
  context.ListDepth = -1;
  ApplyOdtMasterPage(name, section, context);
  context.Emitted = emitted;
  context.Base = base;
  context.Wanted = wanted;
  context.List = list;
  context.ListDepth = depth;
  context.FirstParOfItem = firstOfItem;
}

void ApplyOdtMasterPage(const std::u16string& name, TSection& section, TOdtReadContext& context) {
  const TSection* previous = SectionBefore(section, context);
  const TXML* master =
      context.Styles->FindChild("office:master-styles")->FindChildByAttribute("style:master-page", "style:name", name);
  if (!context.Doc.Flags().Test(TDocFlag::StoryFragment)) {
    ReadOdtHeaderFooter(master->FindChild("style:header"), hlHeader, section, previous, context);
    ReadOdtHeaderFooter(master->FindChild("style:header-left"), hlEvenHeader, section, previous, context);
    ReadOdtHeaderFooter(master->FindChild("style:footer"), hlFooter, section, previous, context);
    ReadOdtHeaderFooter(master->FindChild("style:footer-left"), hlEvenFooter, section, previous, context);
    // Facing pages are switched on by the first section alone, when it has a header or footer for
    // even pages.
    if (&section == context.Sections.front() && (section.headers[hlEvenHeader] || section.headers[hlEvenFooter]))
      section.pageSettings.facingPages = 1;
  }
  // Without a page layout the section keeps the settings it has and is not marked as complete.
  if (!HasOdfAttribute(master, "style:page-layout-name")) return;
  const TXML* layout = context.Styles->FindChild("office:automatic-styles")
                           ->FindChildByAttribute("style:page-layout", "style:name", OdfAttribute(master, "style:page-layout-name"));
  const TXML* properties = layout->FindChild("style:page-layout-properties");
  // This order matters: column widths need the page width and side margins.
  ReadPageLayout(properties, section, previous);
  ReadOdtColumns(properties, section);
  ReadHeaderFooterSpace(layout, section);
  section.completeFormat = true;
}

void ReadOdtColumns(const TXML* properties, TSection& section) {
  const TXML* columns = properties->FindChild("style:columns");
  if (!HasOdfAttribute(columns, "fo:column-count")) return;
  TSectionFormat& format = section.format;
  int64_t count = 1;
  // Set again because a failed parse can already have stored leading digits.
  if (!ParseOdfInt(OdfAttribute(columns, "fo:column-count"), count)) count = 1;
  format.columnCount = static_cast<int32_t>(std::clamp<int64_t>(count, 1, 99));
  format.columnGap = OdfLengthToTwips(OdfAttribute(columns, "fo:column-gap"));
  const std::vector<TXML*> children = OdfChildren(columns, "style:column");
  const TXML* separator = columns->FindChild("style:column-sep");
  if (separator != XmlEmptyNode()) format.lineBetween = OdfAttribute(separator, "style:style") == u"none" ? 0 : 1;
  format.columns.clear();
  // Without column elements the columns are equal, the gap between them.
  if (children.empty()) return;
  format.equalWidth = 0;
  std::vector<int64_t> relative;
  for (size_t i = 0; i < children.size(); ++i) {
    const std::u16string width = OdfAttribute(children[i], "style:rel-width");
    int64_t value = 0;
    // A relative width is a number followed by one more character, as in "3000*", so the last
    // character is cut off before parsing.
    if (width.size() > 1 && ParseOdfInt(std::u16string_view(width).substr(0, width.size() - 1), value)) value = std::max<int64_t>(value, 0);
    // The cap keeps the product with the available width below within 64 bits.
    relative.push_back(std::min<int64_t>(value, INT32_MAX));
    TColumnFormat column;
    column.spaceAfter = HasOdfAttribute(children[i], "fo:end-indent") ? OdfLengthToTwips(OdfAttribute(children[i], "fo:end-indent"))
                                                                      : format.columnGap;
    // The gap between two columns is the end indent of the first plus the start indent of the
    // second.
    if (i > 0) format.columns[i - 1].spaceAfter += OdfLengthToTwips(OdfAttribute(children[i], "fo:start-indent"));
    format.columns.push_back(column);
  }
  // The column elements decide the count, even if the attribute said otherwise.
  format.columnCount = static_cast<int32_t>(format.columns.size());
  const TPageSettings& page = section.pageSettings;
  const int64_t available = static_cast<int64_t>(page.pageWidth) - page.marginLeft - page.marginRight;
  int64_t sum = 0;
  for (const int64_t value : relative) sum += value;
  // Without usable relative widths there is nothing to share out, and the column widths stay
  // unset.
  if (sum <= 0) return;
  for (size_t i = 0; i < format.columns.size(); ++i) {
    // Each column gets its share of the text width less half of each gap beside it. For 9000
    // twips, shares of 1 and 2 and a gap of 360, the widths are 3000 - 180 = 2820 and 6000 - 180 =
    // 5820, and together with the gap they fill the 9000.
    int64_t width = relative[i] * available / sum;
    if (i + 1 < format.columns.size()) width -= format.columns[i].spaceAfter / 2;
    if (i > 0) width -= format.columns[i - 1].spaceAfter / 2;
    format.columns[i].width = static_cast<int32_t>(width);
  }
}

void ReadOdtSection(TXML* element, TOdtReadContext& context) {
  // Nested sections, and those outside the body or in a story fragment, add their content without
  // breaks of their own.
  if (context.InSection || context.Phase != TOdtPhase::Body || context.Doc.Flags().Test(TDocFlag::StoryFragment)) {
    ReadOdtElements(element, context);
    return;
  }
  const int32_t before = context.BlockParCount();
  TSection& outer = context.LastSection();
  context.InSection = true;
  ReadOdtElements(element, context);
  context.InSection = false;
  // A section that added no paragraphs leaves no trace in the document.
  if (context.BlockParCount() == before) return;
  // The text after the section goes on with the settings from before it.
  std::unique_ptr<TSection> following = NewSection(&outer, context);
  // The text before the section ends in a break of its own unless it already does.
  if (before > 1) {
    // The last block paragraph is the open one, so the last finished one before the section is at
    // before - 2.
    TPar& last = context.BlockPar(before - 2);
    if (last.GetSectionBreak() == kNoHandle) {
      EndParWithSectionBreak(last, outer);
      InsertSectionAfter(outer, NewSection(&outer, context), TSectionBreak::Continuous, context);
    }
  }
  // This can be the outer section itself, when no break was needed before the text. That is why
  // the copy for the following text was made earlier, before the columns read here could change
  // it.
  TSection& inner = context.LastSection();
  if (HasOdfAttribute(element, "text:style-name")) {
    const TXML* style = context.ContentAutomaticStyle(OdfAttribute(element, "text:style-name"));
    ReadOdtColumns(style->FindChild("style:section-properties"), inner);
  }
  TPar* last = context.ParBeforeCurrent();
  // If the section's text already ends in a break, the copy for the following text is not needed
  // and is freed.
  if (!last || last->GetSectionBreak() != kNoHandle) return;
  EndParWithSectionBreak(*last, inner);
  InsertSectionAfter(inner, std::move(following), TSectionBreak::Continuous, context);
}
