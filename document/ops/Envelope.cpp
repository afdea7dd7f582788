/*
 * Builds an envelope section at the caret and counts the envelope pages that close a document.
 * InsertEnvelope works in a fixed order: it breaks off a section unless the caret's empty one
 * serves, sets the page format, imports the address styles, then types the return address and the
 * delivery address. The steps pass their position on through doc.caret, which ends up in the post
 * actions. PlaceAddress returns the height of its block, from which the delivery address derives
 * its own distance from the top. Counting recognises an envelope page by the two built-in address
 * styles.
 */
#include "document/ops/Envelope.h"

#include <algorithm>
#include <utility>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/OptionRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/ops/BuiltinStyleImport.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TEnvelopeFormatLoader>& FormatLoader() {
  static TRequiredHookFor<TEnvelopeFormatLoader> loader{"TEnvelopeFormatLoader"};
  return loader;
}
CORVANTA_REGISTER_HOOK_SLOT(FormatLoader);

// A tiny empty paragraph in each header and footer keeps them from taking room on the envelope.
constexpr int32_t kEmptyHeaderFontSize = 2;  // half points

// A character count of one is the paragraph mark alone, so such a paragraph is empty. The
// section's firstPar must be current, which is why InsertEnvelope updates the section ranges
// before it asks.
bool IsEmptyParAtSectionStart(TDoc& doc, const TTextPos& at) {
  return at.character == 0 && doc.Par(at.paragraph).CharCount() <= 1 &&
         doc.SectionOfPar(at.paragraph).firstPar == at.paragraph;
}

// A section break of kind "new page" at the caret; the caret goes after it.
void BreakSectionAtCaret(TDoc& doc) {
  TFlagGuard breaking(doc.Flags(), TDocFlag::InsertingSectionBreak);
  const std::u16string text{u'\f', u'\0', static_cast<char16_t>(TSectionBreak::NewPage)};
  InsertTextAtCaret(doc, text, ifSectionBreaks);
  // The break has split a section, so the stored paragraph ranges no longer hold. The insertion
  // reports its end in the post actions, and the next steps read doc.caret, so the position is
  // copied over.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.caret = doc.CurrentPostActions().caret;
}

// Six empty containers at the start of the header and footer story become the caret section's.
void GiveEmptyHeaders(TDoc& doc) {
  // The links keep pointers to the containers, not positions, so inserting the next container at
  // the story start does not disturb those already recorded.
  THeaderLinks links{};
  for (TField*& link : links) {
    TField* container = CreateFieldOfKind(TFieldKind::HeaderFooter).release();  // the text holds it
    TMemory text;
    AppendContentToken(text, ttFieldStart, static_cast<int32_t>(container->Handle()));
    AppendContentToken(text, cpSize, kEmptyHeaderFontSize);
    AppendContentToken(text, ttSpecialChar, scParagraphMark);
    AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(container->Handle()));
    AppendParagraphEnd(text, DefaultParFormat());
    InsertAtStoryStart(doc, TStory::HeadersFooters, text, 1);
    link = container;
  }
  doc.Flags().Clear(TDocFlag::TypingAttributesChanged);
  SetSectionHeaders(doc, doc.SectionOfPar(doc.caret.paragraph), links);
}

// The envelope's page: its size in landscape without margins or header and footer room.
void FormatEnvelopeSection(TDoc& doc, const TEnvelopeOptions& options) {
  // Starting from initialised settings gives the fields not named here defined values.
  TPageSettings settings;
  InitPageSettings(settings);
  settings.pageWidth = options.width;
  settings.pageHeight = options.height;
  settings.orientation = 1;
  settings.marginLeft = settings.marginRight = settings.marginTop = settings.marginBottom = 0;
  settings.headerDistance = settings.footerDistance = 0;
  // The range is collapsed to the caret, so the page settings and the section format go to the
  // caret's section and the rest of the document keeps its own.
  TTextRange caret;
  MakeTextRange(caret, doc.caret, doc.caret);
  ChangePageSettings(doc, settings, caret);
  FormatSections(doc, caret, DefaultSectionFormat());
}

// The address styles of the envelope format document replace the document's; the program's
// built-in styles stand in for those it lacks.
void ImportAddressStyles(TDoc& doc) {
  if (const std::unique_ptr<TDoc> format = LoadEnvelopeFormat()) {
    // The info collects what the import changes and is handed on when the import reports a change.
    // The format document must stay alive until then, because its style sheet is the source.
    auto info = std::make_unique<TFormatStyleListInfo>(&doc);
    constexpr int kAddressStyleIds[] = {kDeliveryAddressStyleId, kReturnAddressStyleId};
    if (ImportBuiltinStyles(doc, *info, format->Styles(), kAddressStyleIds, TExistingStyles::Replace))
      FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
  }
  // This runs with or without a format document, so PlaceAddress can look up both styles by their
  // built-in ids afterwards.
  EnsureBuiltinStyle(doc, kDeliveryAddressStyleId);
  EnsureBuiltinStyle(doc, kReturnAddressStyleId);
}

struct TAddressPlace {
  int32_t styleId = 0;
  int32_t leftIndent = 0;   // twips
  int32_t spaceBefore = 0;  // twips
  bool last = false;
};

// Puts the address at the caret in its style; returns the height of its block.
int32_t PlaceAddress(TDoc& doc, std::u16string text, const TAddressPlace& place) {
  while (text.size() >= 2 && text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  // Trailing line ends were stripped first, so exactly one is added: "A\r\nB\r\n\r\n" becomes
  // "A\r\nB\r\n". It opens the paragraph in which the next address starts; the last address ends
  // in the paragraph that is already there.
  if (!place.last) text += u"\r\n";
  const TTextPos start = doc.caret;
  UpdateTypingAttrs(doc, start, true);
  TTextPos end;
  {
    TFlagGuard keepLanguage(doc.Flags(), TDocFlag::InsertingSectionBreak);  // the typing language stays
    end = InsertPlainText(doc, text, start, 0);
  }
  doc.caret = end;
  // With a line end added, the insertion ends in the paragraph after the block. Two lines typed
  // from paragraph 10 end in paragraph 12, and the block is 10 to 11.
  const int32_t lastPar = place.last ? end.paragraph : end.paragraph - 1;
  TTextRange block;
  // The range stops before the last paragraph's mark, and the lower bound of 0 covers a paragraph
  // that reports no characters.
  SetTextRange(block, start.paragraph, 0, lastPar, std::max(doc.Par(lastPar).CharCount() - 1, 0));
  const int32_t style = doc.Styles().IndexOfBuiltIn(place.styleId);
  if (style >= 0) {
    ApplyStyle(doc, nullptr, &block, nullptr, nullptr, TApplyFormats::Yes, style);
    TCharProps props;
    ResolveStyleFormats(doc.Styles()[style], &props, nullptr);
    // Properties the style leaves open take the defaults, so the text does not keep character
    // formatting picked up from the typing attributes at the caret.
    for (int slot = 0; slot < kCharPropCount; ++slot)
      if (props[slot] == kUnsetProp) props[slot] = DefaultCharProps()[slot];
    FormatCharacterRange(doc, block, props);
  }

  // The block's height: its first line's height for each of its lines at the section's width.
  const int32_t width = doc.SectionOfPar(start.paragraph).pageSettings.textWidth;
  // The lines are rebuilt because the style has just changed them. Three lines whose first is 240
  // high give a height of 720.
  int32_t lines = 0;
  int32_t lineHeight = 0;
  for (int32_t p = start.paragraph; p <= lastPar; ++p) {
    TPar& par = doc.Par(p);
    doc.Layout().RebuildParLines(par, TRebreak::Rebreak, width);
    if (lines == 0 && !par.Lines().empty()) lineHeight = par.Lines().front()->Height;
    lines += static_cast<int32_t>(par.Lines().size());
  }
  int32_t height = lineHeight * lines;
  if (place.leftIndent != 0) {
    // In a format that is otherwise unset, the one property set here is the one that changes; the
    // rest of the style's paragraph format stays.
    TParFormat indent = AllUnsetParFormat();
    SetParProp(indent, ppLeftIndent, place.leftIndent);
    FormatParagraphs(doc, nullptr, &block, indent);
  }
  if (place.spaceBefore != 0) {
    TParFormat before = AllUnsetParFormat();
    SetParProp(before, ppSpaceBefore, place.spaceBefore);
    // Only the first paragraph gets the space, so the lines of the address stay together. The
    // space counts towards the returned height because it pushes down what follows.
    TTextRange first;
    SetCharRange(first, start.paragraph, 0);
    FormatParagraphs(doc, nullptr, &first, before);
    height += place.spaceBefore;
  }
  return height;
}

// The default width 9360 with 4000 gives 9360 * 4000 / 10000 = 3744 twips, fractions cut off. The
// product is formed in 64 bits, since at 10000 an int32_t would overflow beyond 214748 twips.
int32_t Share(int32_t size, int32_t hundredthsOfPercent) {
  return static_cast<int32_t>(static_cast<int64_t>(size) * hundredthsOfPercent / 10000);
}

// Some line laid out in the box or the boxes inside it belongs to an address paragraph.
bool ShowsAddress(TDoc& doc, const TBox& box) {
  for (const TLine* line : box.lines) {
    if (line->Par == nullptr) continue;
    const int32_t style = GetParProp(line->Par->Format(), ppStyle);
    // A style index outside the sheet is skipped before it is used to index the styles.
    if (!doc.Styles().IsValidIndex(style)) continue;
    const int32_t id = doc.Styles()[style].BuiltInId;
    if (id == kDeliveryAddressStyleId || id == kReturnAddressStyleId) return true;
  }
  return std::any_of(box.children.begin(), box.children.end(), [&doc](const TBox* child) { return ShowsAddress(doc, *child); });
}

}  // namespace

TEnvelopeOptions& EnvelopeOptions() { return OptionRecords().Get<TEnvelopeOptions>(); }

void SetEnvelopeFormatLoader(TEnvelopeFormatLoader loader) { FormatLoader() = std::move(loader); }

bool HasEnvelopeFormatLoader() { return static_cast<bool>(FormatLoader()); }

std::unique_ptr<TDoc> LoadEnvelopeFormat() { return FormatLoader() ? FormatLoader()() : nullptr; }

void InsertEnvelope(TDoc& doc, const TEnvelopeInfo& info, bool keep) {
  doc.UpdateSectionRanges();
  // In the document's sole section an empty paragraph is reused just when keep is set; otherwise
  // the envelope format would take over the whole document's page settings.
  const bool inPlace = IsEmptyParAtSectionStart(doc, doc.caret) && (keep || doc.Sections().size() > 1);
  if (!inPlace) {
    BreakSectionAtCaret(doc);
    const TTextPos caret = doc.caret;
    GiveEmptyHeaders(doc);
    doc.caret = caret;
  }
  const TEnvelopeOptions& options = EnvelopeOptions();
  FormatEnvelopeSection(doc, options);
  ImportAddressStyles(doc);
  // Stays 0 without a return address, so the delivery address then gets its full distance from the
  // top.
  int32_t returnHeight = 0;
  if (info.returnAddress)
    returnHeight = PlaceAddress(doc, *info.returnAddress,
                                {.styleId = kReturnAddressStyleId,
                                 .leftIndent = Share(options.width, options.returnLeft),
                                 .spaceBefore = Share(options.height, options.returnTop),
                                 .last = false});
  // The delivery position is measured from the page top, but its paragraph follows the return
  // block. With the default options the target is 2610 and the return address starts at 522; three
  // lines of 240 make its height 1242, leaving 1368 as space before. A return block reaching below
  // the target gives 0 instead of a negative space.
  PlaceAddress(doc, info.delivery,
               {.styleId = kDeliveryAddressStyleId,
                .leftIndent = Share(options.width, options.deliveryLeft),
                .spaceBefore = std::max(0, Share(options.height, options.deliveryTop) - returnHeight),
                .last = true});
  doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.selection->Clear();
}

int32_t CountEnvelopePages(TDoc& doc) {
  int32_t count = 0;
  // The size becomes signed before 1 is subtracted, so a document without pages starts at -1 and
  // the loop does not run. With addresses on the last two of five pages the result is 2.
  for (auto page = static_cast<int32_t>(doc.Pages().size()) - 1; page >= 1; --page) {
    if (!ShowsAddress(doc, *doc.Pages()[static_cast<size_t>(page)])) break;
    ++count;
  }
  return count;
}

void InstallEnvelopeOperationMethods() {
  SetOperationMethods(TOperationKind::InsertEnvelope, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TEnvelopeArgs>(args);
                        // Without an envelope description the method reports failure before it
                        // touches the document.
                        if (a.info == nullptr) return false;
                        InsertEnvelope(doc, *a.info, a.flag != 0);
                        return true;
                      }});
}
