/*
 * Applies styles to paragraphs, replaces style definitions and redefines a style from the selected
 * text. Applying a style formats characters piece by piece, sparing drop caps, link and note looks
 * and scattered direct formatting, and then formats the paragraphs. Redefining a style gathers the
 * selection's formats, keeps what differs from the base style and passes the result on as a style
 * sheet change. That change updates edited lists first, then the styles, and last applies a style
 * if one was asked for. The operations are reached through the methods installed at the end.
 */
#include "document/ops/StyleOperations.h"

#include <bitset>
#include <vector>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/ListOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

using TSlotSet = std::bitset<kCharPropCount>;

// The search starts at the enclosing field, so a table of contents field does not count as lying
// inside itself.
bool IsInsideToc(const TField& field) {
  for (const TField* outer = field.enclosingAtStart; outer; outer = outer->enclosingAtStart)
    if (outer->Kind() == TFieldKind::Field && outer->FieldType() == kFieldTypeToc) return true;
  return false;
}

// The hyperlinks outside tables of contents and the note references a range touches: their
// looks survive a style.
struct TKeptLooks {
  std::vector<TTextRange> links;
  std::vector<TTextRange> noteReferences;

  TKeptLooks(TDoc& doc, const TTextRange& range) {
    std::vector<TField*> fields;
    CollectFields(doc, range, fields);
    for (const TField* field : fields) {
      const bool link = field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeHyperlink;
      if (link && !IsInsideToc(*field)) links.push_back(field->range);
      const bool note = field->Kind() == TFieldKind::NoteReference || field->Kind() == TFieldKind::NoteNumberMark;
      if (note) noteReferences.push_back(field->range);
    }
  }
  // Callers ask only about the start of a piece. That is enough because AddCuts puts a cut at both
  // edges of each range, so no look changes within a piece.
  static bool Holds(const std::vector<TTextRange>& ranges, const TTextPos& pos) {
    for (const TTextRange& r : ranges)
      if (PosInRange(pos, r)) return true;
    return false;
  }
  // Character indexes of the paragraph where a kept look begins or ends.
  void AddCuts(int32_t par, std::vector<int32_t>& cuts) const {
    for (const auto* ranges : {&links, &noteReferences})
      for (const TTextRange& r : *ranges) {
        if (r.start.paragraph == par) cuts.push_back(r.start.character);
        if (r.end.paragraph == par) cuts.push_back(r.end.character);
      }
  }
};

// Text units are two bytes each, hence the step of 2. A run of spaces and tabs is ignored by the
// survey, so its formatting alone does not make a slot count as varying.
bool IsBlankRun(const TMemory& content, const TContentItem& item) {
  for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
    if (!WhitespaceAndTabSet().Contains(ReadTextUnit(content.Data(), offset))) return false;
  return true;
}

// The character index after the paragraph's drop cap (0 without one), and the slots whose value
// differs between the paragraph's visible runs of text and shapes from there on.
struct TParCharSurvey {
  int32_t start = 0;
  TSlotSet varying;
};

// Walks the content while tracking the character properties that tokens switch, and compares each
// visible run with the first one. Comparing with the first is sufficient, since runs that differ
// from each other cannot all equal it.
TParCharSurvey SurveyParagraph(TPar& par) {
  TParCharSurvey survey;
  bool pastDropCap = !par.HasFlag(pfDropCap);
  TCharProps current = DefaultCharProps();
  TCharProps first{};
  bool seen = false;
  int32_t index = 0;
  const TMemory& content = par.Content();
  const auto visit = [&] {
    // Inside the drop cap nothing is compared, yet the walk goes on updating current, so the
    // properties in force where the drop cap ends are right. If the flag is set but no drop cap
    // field ends, start stays 0 and no slot varies.
    if (!pastDropCap) return;
    if (!seen) {
      first = current;
      seen = true;
      return;
    }
    for (int slot = 0; slot < kCharPropCount; ++slot)
      if (current[slot] != first[slot]) survey.varying.set(slot);
  };
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      if (!IsBlankRun(content, item)) visit();
      index += item.size / 2;
      continue;
    }
    const TContentToken& token = item.token;
    if (token.tag < kCharPropCount) {
      current[token.tag] = token.value;
    } else if (token.tag == ttShape) {
      visit();
    } else if (token.tag == ttFieldEnd && !pastDropCap) {
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(token.value));
      if (field && field->Kind() == TFieldKind::DropCap) {
        pastDropCap = true;
        survey.start = index;
      }
    }
    if (TokenCountsAsCharacter(token.tag)) ++index;
  }
  return survey;
}

// The style's character set over each paragraph of the range, piece by piece.
void ApplyStyleCharacters(TDoc& doc, const TTextRange& range, const TCharProps& chars, const TCharProps& ownChain) {
  const TKeptLooks kept(doc, range);
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
    TPar& par = doc.Par(p);
    par.Normalize();
    const TParCharSurvey survey = SurveyParagraph(par);
    // The cuts split the paragraph wherever a look begins or ends. With 20 characters, no drop cap
    // and a link from 5 to 9, they are 0, 5, 9, 20, which makes three pieces, and only the middle
    // one keeps its color and underline.
    std::vector<int32_t> cuts{survey.start, par.CharCount()};
    kept.AddCuts(p, cuts);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      // Pieces before the survey's start belong to the drop cap, which keeps its formatting.
      if (cuts[k] < survey.start || cuts[k] >= cuts[k + 1]) continue;
      TTextRange piece;
      SetRangeInPar(piece, p, cuts[k], cuts[k + 1]);
      TCharProps props = chars;
      if (TKeptLooks::Holds(kept.links, piece.start)) props[cpColor] = props[cpUnderline] = kUnsetProp;
      if (TKeptLooks::Holds(kept.noteReferences, piece.start)) props[cpVerticalPosition] = kUnsetProp;
      // A slot that varies within the paragraph and that the style's chain leaves unset is not
      // touched, so a single italic word survives. When the whole paragraph is italic the slot
      // does not vary, and the style's value replaces it.
      for (int slot = 0; slot < kCharPropCount; ++slot)
        if (survey.varying.test(slot) && ownChain[slot] == kUnsetProp) props[slot] = kUnsetProp;
      FormatCharacters(doc, nullptr, &piece, 0, props);
    }
  }
}

// The paragraph format the selected paragraphs (or the caret's) share.
TParFormat MergedSelectionParFormat(TDoc& doc) {
  TFragmentPtr selection = SelectionCopy(doc);
  TParFormat merged;
  GetCommonParFormat(doc, *selection, merged);
  return merged;
}

// Paragraphs of other styles, whose styles link no list, number with the list.
bool ListSharedByOtherStyles(TDoc& doc, THandle list, int32_t styleIndex) {
  const TStyleList& styles = doc.Styles();
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TParFormat& format = doc.Par(p).Format();
    if (static_cast<THandle>(GetParProp(format, ppList)) != list) continue;
    const int32_t style = GetParProp(format, ppStyle);
    if (style == styleIndex) continue;
    if (!styles.IsValidIndex(style) || !styles[style].HasList()) return true;
  }
  return false;
}

// A copy of the list becomes a list of the document of its own, which the style links.
THandle AddListCopy(TDoc& doc, const TAutoList& list) {
  std::unique_ptr<TAutoList> copy = CloneAutoList(list);
  // The handle is read while the copy is still held here, before ownership passes to the document.
  const THandle handle = copy->Handle();
  doc.AutoLists().push_back(std::move(copy));
  return handle;
}

// The style's list follows the indents taken from the selection.
void UpdateStyleList(TDoc& doc, int32_t styleIndex, const TParFormat& taken, const TParFormat& base, TParFormat& style) {
  const auto listHandle = static_cast<THandle>(GetParProp(taken, ppList));
  TAutoList* list = AutoListHandles().Lookup(listHandle);
  if (!list) return;
  const int32_t takenLevel = GetParProp(taken, ppListLevel);
  // Single-level lists and selections without a common level use level 0.
  const int level = list->IsSingleLevel() || takenLevel == kUnsetProp ? 0 : std::clamp(takenLevel, 0, kListLevelCount - 1);
  // An indent comes from the selection, failing that from the base style, and failing that from
  // the defaults. Callers must pass the full merged format, not the one already stripped of values
  // equal to the base.
  const auto indent = [&](int n) {
    const int32_t value = GetParProp(taken, n);
    if (value != kUnsetProp) return value;
    const int32_t fromBase = GetParProp(base, n);
    return fromBase != kUnsetProp ? fromBase : GetParProp(DefaultParFormat(), n);
  };
  const int32_t first = indent(ppFirstIndent);
  const int32_t left = indent(ppLeftIndent);
  // If the level has a left indent of 360 and the selection 720, the indents differ and the list
  // must change or be copied.
  const TParFormat& levelFormat = list->levels[level].parFormat;
  const bool sameIndents = GetParProp(levelFormat, ppFirstIndent) == first && GetParProp(levelFormat, ppLeftIndent) == left;
  const bool shared = ListSharedByOtherStyles(doc, listHandle, styleIndex);
  THandle linked = listHandle;
  if (!sameIndents) {
    std::unique_ptr<TAutoList> copy = CloneAutoList(*list);
    SetParProp(copy->levels[level].parFormat, ppFirstIndent, first);
    SetParProp(copy->levels[level].parFormat, ppLeftIndent, left);
    if (shared) {
      linked = copy->Handle();
      doc.AutoLists().push_back(std::move(copy));
    } else {
      ChangeListFormat(doc, *list, *copy);
    }
  } else if (shared) {
    linked = AddListCopy(doc, *list);
  }
  SetParProp(style, ppList, static_cast<int32_t>(linked));
  SetParProp(style, ppListLevel, level);
}

void SetPostActionsToSelection(TDoc& doc) {
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
}

}  // namespace

void ApplyStyle(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TParFormat* parOverride,
                const TCharProps* charOverride, TApplyFormats applyFormats, int32_t styleIndex) {
  const TStyleList& styles = doc.Styles();
  if (!styles.IsValidIndex(styleIndex)) return;
  TFragmentPtr work = FormatWorkingCopy(fragments, range);
  // Without a selection the caret's position stands in, so its paragraph takes the style.
  if (work->IsEmpty()) work->SetRange(doc.caret.paragraph, doc.caret.character, doc.caret.paragraph, doc.caret.character);
  // Here just the style index is set and every other paragraph property stays unset; characters
  // are not formatted at all.
  if (applyFormats == TApplyFormats::No) {
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppStyle, styleIndex);
    FormatParagraphs(doc, work.get(), nullptr, format);
    return;
  }
  const TStyle& style = styles[styleIndex];
  // Two resolutions are needed. This one starts unset and so tells which slots the style's chain
  // really sets, while the one below gives the values to apply. An override replaces those values
  // but not the test against the chain.
  TCharProps ownChain;
  ResolveStyleFormats(style, &ownChain, nullptr, TResolveFlags::StartUnset);
  TCharProps chars;
  TParFormat par;
  ResolveStyleFormats(style, &chars, &par, TResolveFlags::ListIndents);
  if (charOverride) chars = *charOverride;
  if (parOverride) par = *parOverride;
  // Cleared before any formatting, so that the check at the end of FormatDocumentStyles sees only
  // what happened from here on.
  doc.Flags().Clear(TDocFlag::TypingAttributesChanged);
  RefreshFieldList(doc);
  for (int32_t i = 0; i < work->GetCount(); ++i) {
    // Each range is widened to whole paragraphs, because a style covers the full paragraph even
    // when part of it is selected.
    TTextRange whole = work->GetRange(i);
    SetTextPos(whole.start, whole.start.paragraph, 0);
    SetTextPos(whole.end, whole.end.paragraph, doc.Par(whole.end.paragraph).CharCount());
    ApplyStyleCharacters(doc, whole, chars, ownChain);
  }
  FormatParagraphs(doc, work.get(), nullptr, par);
}

void FormatDocumentStyles(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range,
                          std::unique_ptr<TFormatStyleListInfo> info) {
  if (!info) return;
  for (const auto& release : info->KeyReleases) release();
  info->KeyReleases.clear();
  const std::vector<std::unique_ptr<TAutoList>>& edited = info->EditedLists;
  // Lists are matched by index, so the edited ones must be in the document's order. Empty entries
  // and lists of unchanged format are passed over.
  for (size_t i = 0; i < edited.size() && i < doc.AutoLists().size(); ++i) {
    TAutoList& list = *doc.AutoLists()[i];
    if (edited[i] && !list.SameFormat(*edited[i])) ChangeListFormat(doc, list, *CloneAutoList(*edited[i]));
  }
  // Read now, because the info is moved into the style list operation below and must not be used
  // afterwards.
  const int32_t styleToApply = info->StyleToApply;
  if (info->Styles->Count() > 0) {
    std::unique_ptr<TOperation> nested = doc.History().BeginOperation(unFormatDocumentStyles);
    Perform(std::make_unique<TFormatStyleListOperation>(doc, std::move(info), std::move(nested)));
  }
  // Runs after the style sheet change, so the paragraphs receive the new definition of the style.
  if (styleToApply >= 0) ApplyStyle(doc, fragments, range, nullptr, nullptr, TApplyFormats::Yes, styleToApply);
  SetPostActionsToSelection(doc);
  TDocStateFlags& flags = doc.Flags();
  if (!flags.Test(TDocFlag::TypingAttributesChanged)) flags.Clear(TDocFlag::TypingAttributesFromSelection);
}

void UpdateStyle(TDoc& doc, int32_t styleIndex, TKeepFormats keepFormats) {
  const TParFormat taken = MergedSelectionParFormat(doc);
  // With -1 the selection's common style is updated. If the paragraphs have different styles there
  // is no common index, and the next test ends the call with nothing changed.
  if (styleIndex == -1) styleIndex = GetParProp(taken, ppStyle);
  if (!doc.Styles().IsValidIndex(styleIndex)) return;
  const TStyle& style = doc.Styles()[styleIndex];

  TParFormat par = taken;
  TCharProps chars = doc.typingAttrs;
  // A style without a valid base is compared with the defaults, so in either case the style stores
  // only what departs from them.
  TCharProps baseChars = DefaultCharProps();
  TParFormat basePar = DefaultParFormat();
  if (doc.Styles().IsValidIndex(style.BaseIndex))
    ResolveStyleFormats(doc.Styles()[style.BaseIndex], &baseChars, &basePar);
  RemoveEqualParProps(par, basePar);
  RemoveEqualCharProps(chars, baseChars);
  // Written after the equal values were removed, so a heading always carries its outline level:
  // built-in id 3 gives level 2.
  if (style.IsHeading()) SetParProp(par, ppOutlineLevel, style.BuiltInId - 1);
  SetParProp(par, ppStyle, styleIndex);
  // Takes the unstripped format, since an indent equal to the base's would already be gone from
  // par. The list and level it finds are written into par.
  if (!IsParPropUnset(taken, ppList)) UpdateStyleList(doc, styleIndex, taken, basePar, par);
  // Language, table membership and the collapsed state are left out of the style, so that updating
  // it from one place does not spread them to other paragraphs.
  chars[cpLanguage] = kUnsetProp;
  ClearParProp(par, ppInTable);
  ClearParProp(par, ppCollapsed);

  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  TStyle& edited = (*info->Styles)[styleIndex];
  edited.ParFormat = par;
  edited.CharProps = chars;
  info->AddChangedStyle(styleIndex);
  info->Flags |= keepFormats == TKeepFormats::Yes ? fsFullFormats : fsStyleIndexOnly;
  FormatDocumentStyles(doc, &doc.Selection(), nullptr, std::move(info));
}

void InstallStyleOperationMethods() {
  SetOperationMethods(TOperationKind::ApplyStyle, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TApplyStyleArgs>(args);
    // An applyFormats value other than 1 only links the style to the paragraphs.
    ApplyStyle(doc, &doc.Selection(), nullptr, nullptr, nullptr,
               a.applyFormats == 1 ? TApplyFormats::Yes : TApplyFormats::No, a.style);
    return true;
  }});
  SetOperationMethods(TOperationKind::FormatDocumentStyles, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TFormatDocumentStylesArgs>(args);
    // The record shares the info with its caller; the style sheet change takes its contents.
    if (!a.info) return false;
    // Moving the contents leaves the caller's info emptied, so the same arguments cannot serve for
    // a second run.
    FormatDocumentStyles(doc, &doc.Selection(), nullptr, std::make_unique<TFormatStyleListInfo>(std::move(*a.info)));
    return true;
  }});
  SetOperationMethods(TOperationKind::UpdateStyle, {.method = [](TDoc& doc, const TOperationArgs& args) {
    UpdateStyle(doc, std::get<TUpdateStyleArgs>(args).style, TKeepFormats::Yes);
    return true;
  }});
}
