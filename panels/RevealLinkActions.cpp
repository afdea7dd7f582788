/*
 * Carries out the links of the formatting report: a click or hover arrives as an action number and
 * an object number, and the report's link table turns the object into either a fragment or a
 * style. RunRevealLink takes the switches first, then the selecting links, then the links that
 * format, restyle or change language, which end in an operation on the document. Direct values are
 * read from the document's own revealed lists, not from the report, so the two have to describe
 * the same state. Hovering and the hints resolve their targets through the same lookups as a
 * click.
 */
#include "panels/RevealLinkActions.h"

#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/FontDialogs.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/StyleDialogHooks.h"
#include "dialogs/StyleDialogsModel.h"
#include "dialogs/StyleForms.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/RevealedFormatting.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "panels/FormatComparison.h"
#include "platform/Utf.h"

using namespace reveal;

namespace {

constexpr int kFontHelpTopic = 9000;
constexpr int kParagraphHelpTopic = 10000;
// Passed to the paragraph dialog when the fragment contains headings; otherwise the options are 0.
constexpr uint8_t kParagraphFixedOutline = 2;

// Null both for an object the report does not find and for one that names a style. The fragment
// stays owned by the link object, so the pointer must not outlive it.
const TCompoundFragment* FragmentOf(const TRevealReport& report, const TDoc& doc, uint32_t object) {
  const TRevealLinkObject* found = report.links.Find(object, doc);
  return found ? found->fragment.get() : nullptr;
}

// An object that has a fragment gives -1 even if its style field is set, as does one that is not
// found, so callers test for a negative result.
int32_t StyleOf(const TRevealReport& report, const TDoc& doc, uint32_t object) {
  const TRevealLinkObject* found = report.links.Find(object, doc);
  return found && !found->fragment ? found->style : -1;
}

// The fragment a selecting link names.
const TCompoundFragment* SelectionTarget(const TRevealReport& report, const TDoc& doc, int32_t action, uint32_t object) {
  // These three actions are shared by many links, so the object number tells which fragment is
  // meant. For the other selecting links the action number is itself the id, and the report maps
  // it to the object.
  if (action == kSelectFragments || action == kSelectStyleParagraphs || action == kSelectRange)
    return FragmentOf(report, doc, object);
  return FragmentOf(report, doc, report.ObjectOfId(action));
}

void SelectFragment(TDoc& doc, const TCompoundFragment& target, bool ctrl) {
  // Clicking the link again once its fragment is the selection scrolls on to the next selected
  // part instead of selecting anew.
  if (!ctrl && target.SameAs(doc.Selection())) {
    ScrollToNextSelectedPart(doc);
    return;
  }
  // A preview started by HoverRevealLink may still be up when the link is clicked, so it ends
  // before the selection is copied or changed.
  EndTemporaryShow(doc);
  // With Ctrl the fragments join the selection, which keeps what it had.
  const TFragmentPtr selected = ctrl && HasSelection(doc) ? CloneCompoundFragment(doc.Selection()) : NewCompoundFragment();
  // This is the opposite of the condition that chose the clone above, so only a newly made
  // fragment is emptied and the kept selection is not lost.
  if (!ctrl || !HasSelection(doc)) selected->SetCount(0);
  selected->AddRanges(target);
  doc.Selection().Assign(*selected);
  // With Ctrl the added ranges can overlap those already selected, so they are normalized before
  // the layout is told and before range 0 is read for the caret.
  NormalizeFragments(doc, doc.Selection());
  doc.Layout().SelectionChanged(doc);
  doc.Layout().SetCaretPos(doc, doc.Selection().GetRange(0).start, 0);
  if (IsSelectionOffScreen(doc)) doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
}

// Start and end are the same position, so this drops the selection and leaves a bare caret at the
// start of the first range. The fragment must have at least one range.
void MoveCaretTo(TDoc& doc, const TCompoundFragment& fragment) {
  SelectRange(doc, fragment.GetRange(0).start, fragment.GetRange(0).start, sfReplace);
}

// With every property unset no operation runs at all. The arguments only point to the caller's
// fragment and properties, which therefore have to live until PerformOperation returns.
void FormatFragmentCharacters(TDoc& doc, const TCompoundFragment& fragment, const TCharProps& props) {
  if (IsCharPropsEmpty(props)) return;
  TFormatCharactersArgs args;
  args.fragments = &fragment;
  args.props = &props;
  PerformOperation(doc, TOperationKind::FormatCharacters, args);
}

// Has the same guard as the character version: a dialog accepted without a change arrives here
// with an empty format and runs no operation.
void FormatFragmentParagraphs(TDoc& doc, const TCompoundFragment& fragment, const TParFormat& format) {
  if (IsParPropsEmpty(format)) return;
  TFormatParagraphsArgs args;
  args.fragments = &fragment;
  args.format = &format;
  PerformOperation(doc, TOperationKind::FormatParagraphs, args);
}

// The dialog opens with the values common to the whole fragment, and afterwards those left
// unchanged are taken out again. If the common size is 20 and the user only turns on bold, just
// bold is applied. The result tells whether the dialog was accepted, not whether a value changed.
bool FontDialogOn(TDoc& doc, const TCompoundFragment& fragment) {
  TCharProps common;
  GetCommonCharFormat(doc, fragment, common);
  // Language is changed by links of its own, through ChangeLanguage. Clearing it before the copy
  // keeps it out of both the starting values and the comparison.
  common[cpLanguage] = kUnsetProp;
  TCharProps chosen = common;
  if (!ShowFontDialog(chosen, 0, kFontHelpTopic)) return false;
  RemoveEqualCharProps(chosen, common);
  FormatFragmentCharacters(doc, fragment, chosen);
  return true;
}

// Works like FontDialogOn, but the dialog comes from hooks that may not be installed; without them
// the result is the same false as for a cancelled dialog.
bool ParagraphDialogOn(TDoc& doc, const TCompoundFragment& fragment) {
  TParagraphDialogs* dialogs = ParagraphDialogs();
  if (!dialogs) return false;
  TParFormat common;
  GetCommonParFormat(doc, fragment, common);
  TParFormat chosen = common;
  const uint8_t options = FragmentHasHeadings(doc, fragment) ? kParagraphFixedOutline : 0;
  if (!dialogs->ShowParagraphDialog(chosen, options, kParagraphHelpTopic)) return false;
  RemoveEqualParProps(chosen, common);
  FormatFragmentParagraphs(doc, fragment, chosen);
  return true;
}

// The list the fragment of a single range belongs to, for the range links.
const TCompoundFragment* ListOfRange(TDoc& doc, const TCompoundFragment& range, TRevealedList list) {
  const TTextRange& r = range.GetRange(0);
  // The first entry with a place that contains the range wins. The result belongs to that entry,
  // so it is good only while the revealed lists stay as they are.
  for (const TRevealedEntry& entry : doc.Navigation().revealed.lists[static_cast<size_t>(list)].Entries())
    if (entry.places->IndexOfContainingRange(r) >= 0) return entry.places.get();
  return nullptr;
}

// The direct values the report shows for exactly the fragment.
void DirectValuesOf(TDoc& doc, const TCompoundFragment& fragment, TCharProps* chars, TParFormat* par) {
  // Everything starts unset, so a value still unset at the end means that no entry covers exactly
  // this fragment. If bold is listed for ranges A and B and italic for A alone, asking for A and B
  // together yields bold only.
  if (chars) *chars = AllUnsetCharProps();
  if (par) *par = AllUnsetParFormat();
  const auto& lists = doc.Navigation().revealed.lists;
  if (chars)
    for (const TRevealedEntry& entry : lists[0].Entries())
      if (entry.property != cpLanguage && entry.places->SameAs(fragment))
        (*chars)[static_cast<size_t>(entry.property)] = entry.value;
  if (par)
    for (const TRevealedEntry& entry : lists[1].Entries()) {
      // The paragraph style is an entry in the list too, but it is not direct formatting and must
      // not be reset or adopted as such.
      if (entry.property == ppStyle || !entry.places->SameAs(fragment)) continue;
      SetParProp(*par, entry.property, entry.value);
      // An entry for the left indent or the line spacing carries a second value in partner: the
      // first-line indent or the spacing mode. Both halves are set so that they are removed or
      // adopted together.
      if (entry.property == ppLeftIndent) SetParProp(*par, ppFirstIndent, entry.partner);
      if (entry.property == ppLineSpacing) SetParProp(*par, ppLineSpacingMode, entry.partner);
    }
}

// Only the paragraph where the first range starts is asked, so callers rely on the fragment's
// paragraphs sharing one style.
int32_t StyleOfFragment(const TDoc& doc, const TCompoundFragment& fragment) {
  return GetParProp(doc.Par(fragment.GetRange(0).start.paragraph).Format(), ppStyle);
}

// Sets the direct values shown for the fragment back to those of its paragraph style.
void RemoveDirectFormatting(TDoc& doc, const TCompoundFragment& fragment, bool font) {
  const int32_t style = StyleOfFragment(doc, fragment);
  // The program defaults stand in when the paragraph's style index is not valid, so there is still
  // something to set the values back to.
  TCharProps styleChars = DefaultCharProps();
  TParFormat stylePar = DefaultParFormat();
  if (doc.Styles().IsValidIndex(style)) ResolveStyleFormats(doc.Styles()[style], &styleChars, &stylePar);
  if (font) {
    TCharProps shown;
    DirectValuesOf(doc, fragment, &shown, nullptr);
    // Only values shown as direct are replaced by the style's. With a direct size of 28 and a
    // style size of 24 the slot becomes 24, while an unset italic stays unset and is left out of
    // the operation.
    for (size_t slot = 0; slot < shown.size(); ++slot)
      if (shown[slot] != kUnsetProp) shown[slot] = styleChars[slot];
    FormatFragmentCharacters(doc, fragment, shown);
  } else {
    TParFormat shown;
    DirectValuesOf(doc, fragment, nullptr, &shown);
    for (int attribute = 0; attribute < kParPropCount; ++attribute)
      if (!IsParPropUnset(shown, attribute)) SetParProp(shown, attribute, GetParProp(stylePar, attribute));
    FormatFragmentParagraphs(doc, fragment, shown);
  }
  MoveCaretTo(doc, fragment);
}

// Copies the direct values shown for the fragment into its paragraph style.
void AdoptDirectFormatting(TDoc& doc, const TCompoundFragment& fragment, bool font) {
  const int32_t style = StyleOfFragment(doc, fragment);
  if (!doc.Styles().IsValidIndex(style)) return;
  // The edit is made in the info's style list and reaches the document through the operation,
  // which takes over the info. The document's style index is used on that list as well, so both
  // must number the styles alike.
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  TStyle& target = (*info->Styles)[style];
  if (font) {
    TCharProps shown;
    DirectValuesOf(doc, fragment, &shown, nullptr);
    ApplyCharProps(target.CharProps, shown);
  } else {
    TParFormat shown;
    DirectValuesOf(doc, fragment, nullptr, &shown);
    OverlayParFormat(target.ParFormat, shown);
  }
  info->AddChangedStyle(style);
  StyleManager().IdentifyBuiltInStyles(*info->Styles);
  RunDocumentStylesOperation(doc, std::move(info));
}

// A negative value for only means every unused style of the report; otherwise it is the report's
// index of the one style to delete.
void DeleteUnusedStyles(TDoc& doc, const TRevealReport& report, int32_t only) {
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  bool deleted = false;
  for (const auto& [name, index] : report.unusedStyles) {
    if (only >= 0 && index != only) continue;
    // Looked up by name each time, because deleting a style can shift the indexes and can take
    // derived styles with it. A style already gone is not found and is skipped.
    int32_t highlighted = info->Styles->FindByName(name);
    if (highlighted >= 0) deleted |= DeleteStyleWithDerivatives(*info, highlighted, true);
  }
  // When nothing was deleted the info is simply dropped and no operation is run.
  if (deleted) RunDocumentStylesOperation(doc, std::move(info));
}

// The language chooser on the fragment's common language; a new one is applied under undo name 38.
void ChangeLanguage(TDoc& doc, const TCompoundFragment& fragment) {
  TCharProps common;
  GetCommonCharFormat(doc, fragment, common);
  int32_t language = common[cpLanguage];
  if (!ChooseLanguage(language, kChooseLanguageOfferNone, "Language")) return;
  // Only the language slot is set, so the rest of the fragment's character formatting is not part
  // of the operation.
  TCharProps props = AllUnsetCharProps();
  props[cpLanguage] = language;
  // Read before formatting, so that the join below covers just what this change added to the undo
  // history.
  const uint32_t before = doc.History().UndoOperationId();
  FormatFragmentCharacters(doc, fragment, props);
  JoinOperationsSince(doc, before, unChangeLanguage);
}

// The Style command on the fragment as the selection for a moment; the selection and caret come
// back afterwards.
void ChooseStyleFor(TDoc& doc, const TCompoundFragment& fragment) {
  // The style command works on the document's selection, so the fragment has to take its place.
  // Assigning overwrites the selection, hence the copy; the caret is kept separately because it is
  // not part of the fragment.
  const TFragmentPtr saved = CloneCompoundFragment(doc.Selection());
  const TTextPos caret = doc.caret;
  doc.Selection().Assign(fragment);
  doc.Layout().SelectionChanged(doc);
  ExecuteCommand(kCommandStyleDialog);
  // The selection is put back and the layout told of it before the caret is placed, the same order
  // as in SelectFragment.
  doc.Selection().Assign(*saved);
  doc.Layout().SelectionChanged(doc);
  doc.Layout().SetCaretPos(doc, caret, 0);
  doc.Layout().Paint(doc, nullptr);
}

// Sets the state rather than flipping it: opening an open key or closing a closed one changes
// nothing.
void ToggleKey(std::set<std::string>& keys, const std::string& key, bool open) {
  if (open) {
    keys.insert(key);
  } else {
    keys.erase(key);
  }
}

}  // namespace

bool RunRevealLink(TDoc& doc, const TRevealReport& report, TRevealPaneState& state, int32_t action, uint32_t object,
                   const std::string& hint, bool ctrl) {
  TRevealOptions& options = state.options;
  // Actions 0 to 7 are the category numbers that CategoryHeader writes into its links, one bit
  // each in an eight-bit mask. Action 3 flips 1 << 3, which is 8.
  if (action >= 0 && action <= 7) {
    options.expandedCategories ^= static_cast<uint8_t>(1u << action);
    return true;
  }
  switch (action) {
    case kDirectOnlyBox: options.directOnly = !options.directOnly; return true;
    // For these two links the hint is not text to show but the key of the fragment list to open or
    // close.
    case kExpandFragments: ToggleKey(options.expandedKeys, hint, true); return true;
    case kCollapseFragments: ToggleKey(options.expandedKeys, hint, false); return true;
    case kRecordSelection: return RecordComparisonSelection(doc);
    case kEndComparison: EndComparison(doc); return true;
    case kApplyFormatting: ApplyComparedFormatting(doc, static_cast<int>(object)); return true;
    default: break;
  }
  // Has to accept the same actions as the test in HoverRevealLink, so that a preview shows what a
  // click would select. Both upper bounds are inclusive.
  const bool selecting = action == kSelectFragments || action == kSelectStyleParagraphs || action == kSelectRange ||
                         (action >= kSelectObjects && action <= 2000) || (action >= kSelectFields && action <= 4000);
  if (selecting) {
    const TCompoundFragment* target = SelectionTarget(report, doc, action, object);
    if (target) SelectFragment(doc, *target, ctrl);
    // Selecting changes neither the document's content nor the report's switches, so the result is
    // false even when a target was found.
    return false;
  }
  // Null when the object is gone or names a style, so each case below that uses it checks first.
  const TCompoundFragment* fragment = FragmentOf(report, doc, object);
  switch (action) {
    // Scope links act on what the report examined rather than on a linked fragment, and leave the
    // selection as it is.
    case kScopeFont: return FontDialogOn(doc, *report.examined);
    case kFragmentFont:
    case kStyleParagraphsFont:
    case kRangeFont:
      // A cancelled dialog leaves the caret and selection alone; only an accepted one moves the
      // caret to the fragment.
      if (!fragment || !FontDialogOn(doc, *fragment)) return false;
      MoveCaretTo(doc, *fragment);
      return true;
    case kScopeParagraph: return ParagraphDialogOn(doc, *report.examined);
    case kFragmentParagraph:
    case kStyleParagraphsParagraph:
    case kRangeParagraph:
      if (!fragment || !ParagraphDialogOn(doc, *fragment)) return false;
      MoveCaretTo(doc, *fragment);
      return true;
    case kRemoveDirectFont:
    case kRemoveDirectParagraph:
      if (!fragment) return false;
      RemoveDirectFormatting(doc, *fragment, action == kRemoveDirectFont);
      return true;
    case kRemoveRangeFont:
    case kRemoveRangeParagraph: {
      if (!fragment) return false;
      const bool font = action == kRemoveRangeFont;
      // DirectValuesOf only matches an entry whose places equal the whole fragment. One range out
      // of an entry with three would match nothing, so the removal is widened to the entry's full
      // list; the range itself serves when no list contains it.
      const TCompoundFragment* list = ListOfRange(doc, *fragment, font ? TRevealedList::Characters : TRevealedList::Paragraphs);
      RemoveDirectFormatting(doc, list ? *list : *fragment, font);
      return true;
    }
    case kAdoptFont:
    case kAdoptParagraph:
      if (!fragment) return false;
      AdoptDirectFormatting(doc, *fragment, action == kAdoptFont);
      return true;
    case kCaretStyle:
    case kUnusedStyle:
    case kStyleFontHeading:
    case kStyleParHeading: {
      const int32_t style = StyleOf(report, doc, object);
      if (style < 0) return false;
      // A null info means there is no edit to apply, and then no operation is run.
      std::unique_ptr<TFormatStyleListInfo> info = ShowEditStyleDialog(doc, style, false);
      if (!info) return false;
      RunDocumentStylesOperation(doc, std::move(info));
      return true;
    }
    case kDeleteUnusedStyle: {
      const int32_t style = StyleOf(report, doc, object);
      // This check matters beyond a missing object: a negative style handed to DeleteUnusedStyles
      // would delete all the unused styles.
      if (style < 0) return false;
      DeleteUnusedStyles(doc, report, style);
      return true;
    }
    case kDeleteUnusedStyles: DeleteUnusedStyles(doc, report, -1); return true;
    case kChooseStyle:
    case kChooseStyleOfRange:
      if (!fragment) return false;
      ChooseStyleFor(doc, *fragment);
      return true;
    case kScopeLanguage: ChangeLanguage(doc, *report.examined); return true;
    case kGroupLanguage:
    case kRangeLanguage:
      if (fragment) ChangeLanguage(doc, *fragment);
      return true;
    default: return false;
  }
}

void HoverRevealLink(TDoc& doc, const TRevealReport& report, const TRevealPaneState& state, int32_t action,
                     uint32_t object) {
  if (!state.hoverPreviews) return;
  const bool shows = action == kSelectFragments || action == kSelectStyleParagraphs || action == kSelectRange ||
                     (action >= kSelectObjects && action <= 2000) || (action >= kSelectFields && action <= 4000);
  const TCompoundFragment* target = shows ? SelectionTarget(report, doc, action, object) : nullptr;
  // Moving to a link that selects nothing, or whose object is gone, also ends the preview of the
  // link hovered before.
  if (!target) {
    EndTemporaryShow(doc);
    return;
  }
  // The first thirteen object actions, kSelectObjects itself up to kSelectObjects + 12, show their
  // fragments together with the symbols.
  const bool specials = action >= kSelectObjects && action <= kSelectObjects + 12;
  ShowFragmentTemporarily(doc, *target, specials ? TShowSymbols::Yes : TShowSymbols::No);
}

std::string RevealLinkHint(TDoc& doc, const TRevealReport& report, int32_t action, uint32_t object) {
  const TCompoundFragment* fragment = FragmentOf(report, doc, object);
  // A missing fragment counts as one, so the hint then uses the singular wording.
  const bool many = fragment && fragment->GetCount() > 1;
  const auto styleName = [&doc](int32_t style) {
    return doc.Styles().IsValidIndex(style) ? platform::Utf16ToUtf8(doc.Styles()[style].DisplayName) : std::string();
  };
  const std::string paragraphsStyle = fragment ? styleName(StyleOfFragment(doc, *fragment)) : std::string();
  const std::string editStyle = "Click to edit the style's default formatting";
  if ((action >= kSelectObjects && action <= 2000) || (action >= kSelectFields && action <= 4000)) {
    // As with a click on these links, the target comes from the action number and not from the
    // object passed in.
    const TCompoundFragment* objects = FragmentOf(report, doc, report.ObjectOfId(action));
    return objects && objects->GetCount() > 1 ? "Click to select objects in the document" : "Click to select object in the document";
  }
  switch (action) {
    case kSelectFragments:
      return many ? "Click to select fragments in the document" : "Click to select fragment in the document";
    case kSelectShapes: return "Click to select objects in the document";
    case kSelectShape: return "Click to select object in the document";
    case kScopeFont: return "Click to change the font format";
    case kFragmentFont:
      return many ? "Click to change the font format of the fragments" : "Click to change the font format of the fragment";
    case kRangeFont: return "Click to change the font format of the fragment";
    case kStyleParagraphsFont: return "Click to change the font format of the \"" + paragraphsStyle + "\" paragraphs";
    case kScopeParagraph: return "Click to change the paragraph format";
    case kFragmentParagraph:
      return many ? "Click to change the paragraph format of the fragments"
                  : "Click to change the paragraph format of the fragment";
    case kRangeParagraph: return "Click to change the paragraph format of the fragment";
    case kStyleParagraphsParagraph:
      return "Click to change the paragraph format of the \"" + paragraphsStyle + "\" paragraphs";
    case kSelectStyleParagraphs: return "Click to select the \"" + paragraphsStyle + "\" paragraphs";
    case kAdoptFont:
    case kAdoptParagraph:
      return "Click to include this direct formatting into the default formatting of the \"" + paragraphsStyle + "\" style";
    case kRemoveDirectFont:
    case kRemoveDirectParagraph:
    case kRemoveRangeFont:
    case kRemoveRangeParagraph: return "Click to remove direct formatting";
    case kExpandFragments: return "Click to expand fragments";
    case kCollapseFragments: return "Click to collapse fragments";
    case kSelectRange: return "Click to select fragment in the document";
    case kScopeLanguage: return "Click to change language";
    case kGroupLanguage:
      return many ? "Click to change language of the fragments" : "Click to change language of the fragment";
    case kRangeLanguage: return "Click to change language of the fragment";
    case kUnusedStyle: {
      const int32_t style = StyleOf(report, doc, object);
      if (style < 0) return {};
      return doc.Styles()[style].GetDescription(true) + "\r\r" + editStyle + ".";
    }
    case kCaretStyle:
    case kStyleFontHeading:
    case kStyleParHeading: {
      const int32_t style = StyleOf(report, doc, object);
      if (style < 0) return {};
      TCharProps chars = DefaultCharProps();
      TParFormat par = DefaultParFormat();
      ResolveStyleFormats(doc.Styles()[style], &chars, &par);
      // What equals the defaults is taken out, so the hint lists only what the style sets
      // differently. A style that differs in bold alone is described by bold alone.
      RemoveEqualCharProps(chars, DefaultCharProps());
      RemoveEqualParProps(par, DefaultParFormat());
      // The style index is stored among the paragraph properties but is not formatting to
      // describe.
      ClearParProp(par, ppStyle);
      // The two heading links each describe their own half of the style; the caret's style link
      // describes both.
      const bool withChars = action != kStyleParHeading;
      const bool withPar = action != kStyleFontHeading;
      const std::string description =
          DescribeFormat(withChars ? &chars : nullptr, withPar ? &par : nullptr, ", ", TDescribeFlags::None);
      // A style with nothing different from the defaults gets just the prompt, without an empty
      // description above it.
      if (description.empty()) return editStyle;
      return "Default formatting of the \"" + styleName(style) + "\" style:\r\r" + description + ".\r\r" + editStyle + ".";
    }
    case kDeleteUnusedStyle: return "Click to delete the style";
    case kChooseStyle:
    case kChooseStyleOfRange: return "Click to choose a different style";
    default: return {};
  }
}
