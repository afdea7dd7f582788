#include "commands/ListCommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/BulletChoosers.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/ListPageCommands.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/ops/ListGallery.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/ops/ListOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleListFormat.h"
#include "platform/Utf.h"
#include "proofing/SymbolChooser.h"

namespace {

constexpr int32_t kSoundAddBullets = 4100;

// The list and level of the selection's merged paragraph format.
struct TCaretList {
  TAutoList* list = nullptr;  // the one list; null for none or mixed
  bool mixed = false;
  int32_t level = kUnsetProp;  // kUnsetProp: mixed
};

TCaretList CaretListOf(TDoc& doc) {
  TParFormat merged = AllUnsetParFormat();
  GetCommonParFormat(doc, *SelectionCopy(doc), merged);
  TCaretList caret;
  const int32_t handle = GetParProp(merged, ppList);
  caret.mixed = handle == kUnsetProp;
  if (!caret.mixed && handle != 0) caret.list = AutoListHandles().Lookup(static_cast<THandle>(handle));
  if (caret.list) caret.level = caret.list->IsSingleLevel() ? 0 : GetParProp(merged, ppListLevel);
  return caret;
}

bool IsListDialogCommand(int32_t id) { return id == kCommandListDialog || id == 9560 || id == 9561; }

bool IsUnbuiltListCommand(int32_t id) {
  // The symbol and picture choosers; the List dialog and the Lists page's new-list and edit
  // commands until one is installed.
  return ((IsListDialogCommand(id) || id == 9332 || id == 9334) && !ListFormatDialogInstalled()) ||
         (id == kCommandChooseBulletSymbol && !SymbolChooserInstalled());
}

bool IsPromote(int32_t id) { return id == 9340 || id == 9342; }
bool IsDemote(int32_t id) { return id == 9341 || id == 9343; }
bool IsLabelSizeCommand(int32_t id) { return id >= kCommandDecreaseBulletSize && id <= kCommandIncreaseNumberSize; }
bool IsSelectListCommand(int32_t id) { return id >= kCommandSelectList && id <= 9565; }
bool GrowsLabels(int32_t id) { return id == kCommandIncreaseBulletSize || id == kCommandIncreaseNumberSize; }

// Some selected list paragraph can move a level up (promote) or down; a paragraph whose style
// links its list needs a style of that list at the new level.
bool CanStepListLevel(TDoc& doc, bool promote) {
  if (doc.AutoLists().empty()) return RefuseCommand(promote ? TWhyDisabled::NoLevelToPromote : TWhyDisabled::NoLevelToDemote);
  bool styleMissing = false;
  for (const TParSpan& span : SelectedParSpans(doc)) {
    for (int32_t p = span.first; p <= span.last; ++p) {
      const TPar& par = doc.Par(p);
      const TAutoList* list = ListOfPar(par);
      if (!list) continue;
      int32_t level = GetParProp(par.Format(), ppListLevel);
      if (level == kUnsetProp) level = 0;
      const int32_t target = level + (promote ? -1 : 1);
      if (target < 0 || target >= kListLevelCount) continue;
      const TStyle* style = StyleLinksList(par) ? GetParStyle(par) : nullptr;
      if (!style) return true;
      int32_t styleLevel = GetParProp(style->ParFormat, ppListLevel);
      if (styleLevel == kUnsetProp) styleLevel = 0;
      const int32_t styleTarget = styleLevel + (promote ? -1 : 1);
      if (doc.Styles().FindListStyle(list->Handle(), styleTarget) >= 0) return true;
      styleMissing = true;
    }
  }
  if (styleMissing) return RefuseCommand(TWhyDisabled::NoStyleForListLevel);
  return RefuseCommand(promote ? TWhyDisabled::NoLevelToPromote : TWhyDisabled::NoLevelToDemote);
}

// The nearest paragraph before the selection, in the caret's story, whose list is another one
// of the same number formats; null when none.
TAutoList* PreviousListOfSameFormat(TDoc& doc, const TAutoList& list) {
  const int32_t storyStart = CaretStoryRange(doc).start.paragraph;
  for (int32_t p = FirstSelectedPar(doc) - 1; p >= storyStart; --p) {
    TAutoList* other = ListOfPar(doc.Par(p));
    if (other && other != &list && other->SameFormat(list, lcoNumberFormatsOnly)) return other;
  }
  return nullptr;
}

bool ListStartsBeforeSelection(TDoc& doc, const TAutoList& list) {
  const int32_t storyStart = CaretStoryRange(doc).start.paragraph;
  for (int32_t p = FirstSelectedPar(doc) - 1; p >= storyStart; --p)
    if (ListOfPar(doc.Par(p)) == &list) return true;
  return false;
}

bool CanStartOrResume(TDoc& doc, int32_t id) {
  const TCaretList caret = CaretListOf(doc);
  if (!caret.list || caret.list->IsBulletList()) return RefuseCommand(TWhyDisabled::NoAutomaticList);
  if (IsListUsedByStyle(doc, *caret.list)) return RefuseCommand(TWhyDisabled::StyleControlledList);
  if (id == kCommandStartNewList)
    return ListStartsBeforeSelection(doc, *caret.list) || RefuseCommand(TWhyDisabled::ListBeginsHere);
  return PreviousListOfSameFormat(doc, *caret.list) != nullptr || RefuseCommand(TWhyDisabled::NoListToResume);
}

bool CanChangeLabelSize(TDoc& doc, int32_t id) {
  if (StepListLevelFontSize(doc, GrowsLabels(id), false)) return true;
  switch (id) {
    case kCommandDecreaseBulletSize: return RefuseCommand(TWhyDisabled::BulletTooSmall);
    case kCommandIncreaseBulletSize: return RefuseCommand(TWhyDisabled::BulletTooBig);
    case kCommandDecreaseNumberSize: return RefuseCommand(TWhyDisabled::NumberTooSmall);
    default: return RefuseCommand(TWhyDisabled::NumberTooBig);
  }
}

void RemoveLists(TDoc& doc) { PerformOperation(doc, TOperationKind::RemoveListFromSelection); }

// Bullets, numbering or an outline list from the gallery; run again on such a list it takes the
// list away, unless the list was picked in a gallery drop-down.
void ApplyGalleryList(TDoc& doc, TListKind kind) {
  if (!ConfirmDirectListFormat(doc)) return;
  const TGalleryListChoice choice = GalleryListChoice();
  std::unique_ptr<TAutoList> gallery;
  if (choice.fromGallery) {
    const std::vector<TAutoList*>& view = ListGallery().View(kind);
    if (choice.index < 0 || static_cast<size_t>(choice.index) >= view.size()) return RemoveLists(doc);
    gallery = CreateAutoList();
    gallery->AssignFormatForDoc(*view[static_cast<size_t>(choice.index)], doc);
  } else {
    gallery = CopyDefaultGalleryList(kind, doc);
  }
  if (!gallery) return RemoveLists(doc);
  const TCaretList caret = CaretListOf(doc);
  if (caret.mixed && !choice.fromGallery) return RemoveLists(doc);
  if (caret.list && !choice.fromGallery) {
    const bool levelMixed = caret.level == kUnsetProp;
    bool removes = !caret.list->IsSingleLevel();
    if (kind == TListKind::Bulleted) removes = levelMixed || caret.list->IsBulletLevel(caret.level);
    if (kind == TListKind::Numbered) removes = levelMixed || caret.list->IsNumberedLevel(caret.level);
    if (removes) return RemoveLists(doc);
  }
  TAutoList* reused = FindContinuableList(doc, *gallery, nullptr);
  PerformOperation(doc, TOperationKind::ApplyList, TListArgs{.list = reused ? reused : gallery.get()});
  if (kind == TListKind::Bulleted) ShellServices().FireEvent(kSoundAddBullets);
}

// A fragment of whole paragraphs, one range each.
TFragmentPtr WholeParagraphs(const TDoc& doc, const std::vector<int32_t>& pars) {
  TFragmentPtr fragment = NewCompoundFragment();
  fragment->SetCount(0);
  for (const int32_t p : pars) fragment->InsertRange(fragment->GetCount(), GetParRange(doc, p));
  return fragment;
}

int32_t SelectedParCount(const TDoc& doc) {
  int32_t count = 0;
  for (const TParSpan& span : SelectedParSpans(doc)) count += span.last - span.first + 1;
  return count;
}

// Start new list: a copy of the caret's list numbers the selection, or the caret's paragraph and
// the list's items after it. Resume previous list: the earlier list of the same format takes the
// selection, or every item of the caret's list.
void StartOrResumeList(TDoc& doc, int32_t id) {
  const TCaretList caret = CaretListOf(doc);
  if (!caret.list) return;
  TAutoList* taken = nullptr;
  if (id == kCommandStartNewList) {
    doc.AutoLists().push_back(CloneAutoList(*caret.list));
    taken = doc.AutoLists().back().get();
  } else {
    taken = PreviousListOfSameFormat(doc, *caret.list);
  }
  if (!taken) return;
  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppList, static_cast<int32_t>(taken->Handle()));
  TFragmentPtr target;
  if (SelectedParCount(doc) > 1) {
    target = SelectionCopy(doc);
  } else {
    const TTextRange story = CaretStoryRange(doc);
    const int32_t from = id == kCommandStartNewList ? doc.caret.paragraph : story.start.paragraph;
    std::vector<int32_t> pars;
    for (int32_t p = from; p <= story.end.paragraph && p < doc.ParCount(); ++p)
      if (ListOfPar(doc.Par(p)) == caret.list) pars.push_back(p);
    target = WholeParagraphs(doc, pars);
  }
  TFormatParagraphsArgs args;
  args.fragments = target.get();
  args.format = &format;
  PerformOperation(doc, TOperationKind::FormatParagraphs, args);
}

std::vector<int32_t> SelectedParagraphs(const TDoc& doc) {
  std::vector<int32_t> pars;
  for (const TParSpan& span : SelectedParSpans(doc))
    for (int32_t p = span.first; p <= span.last; ++p) pars.push_back(p);
  return pars;
}

// The List dialog on copies of the document's lists, the caret's list shown: on OK no list takes
// the lists away, a change for the whole list changes the caret's list, and any other choice is
// applied to the selection (a document list of that format nearby serving it). Cancel changes
// nothing.
void ShowListDialog(TDoc& doc) {
  if (!ConfirmDirectListFormat(doc)) return;
  const TCaretList caret = CaretListOf(doc);
  std::vector<std::unique_ptr<TAutoList>> copies = CopyAutoLists(doc);
  TListFormatRequest request{.doc = doc, .caption = u"List", .lists = copies};
  request.mixed = caret.mixed;
  if (caret.list) {
    const auto& lists = doc.AutoLists();
    for (size_t i = 0; i < lists.size(); ++i)
      if (lists[i].get() == caret.list) request.list = copies[i].get();
    if (request.list && !IsListUsedByStyle(doc, *caret.list)) {
      const std::vector<int32_t> pars =
          doc.Selection().IsEmpty() ? ListParagraphs(doc, *caret.list) : SelectedParagraphs(doc);
      TakeIndentsInUse(doc, *caret.list, *request.list, pars);
    }
    request.level = caret.level == kUnsetProp ? 0 : caret.level;
  }
  const TAutoList* shown = request.list;
  if (!ShowListFormatDialog(request)) return;
  if (!request.list) return RemoveLists(doc);
  if (caret.list && request.list == shown && request.wholeList) {
    PerformOperation(doc, TOperationKind::ChangeListFormat, TChangeListFormatArgs{.list = caret.list, .format = request.list});
    return;
  }
  TAutoList* reused = FindContinuableList(doc, *request.list, nullptr);
  PerformOperation(doc, TOperationKind::ApplyList, TListArgs{.list = reused ? reused : request.list});
}

// "%s" twice in order, then "%1:s" the second argument again.
std::string FormatDirectListQuestion(const std::string& hint, const std::string& style) {
  std::string text(kMsgDirectListCommand);
  for (const std::string* argument : {&hint, &style}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, *argument);
  }
  const size_t again = text.find("%1:s");
  if (again != std::string::npos) text.replace(again, 4, style);
  return text;
}

// The style that controls the list: the first selected paragraph's when it links the list, else
// the first style that does.
int32_t ControllingStyle(TDoc& doc, const TAutoList& list) {
  const auto handle = static_cast<int32_t>(list.Handle());
  const TPar& first = doc.Par(FirstSelectedPar(doc));
  const int32_t own = GetParProp(first.Format(), ppStyle);
  const TStyleList& styles = doc.Styles();
  if (styles.IsValidIndex(own) && GetParProp(styles[own].ParFormat, ppList) == handle) return own;
  for (int i = 0; i < styles.Count(); ++i)
    if (GetParProp(styles[i].ParFormat, ppList) == handle) return i;
  return -1;
}

// A direct list command on a style-controlled list asks to edit the style's list format instead
// and changes nothing itself.
bool MayFormatListDirectly(TDoc& doc, int32_t id) {
  const TCaretList caret = CaretListOf(doc);
  if (!caret.list || !IsListUsedByStyle(doc, *caret.list)) return true;
  const int32_t style = ControllingStyle(doc, *caret.list);
  if (style < 0) return true;
  const std::string question = FormatDirectListQuestion(CommandManager().GetHint(id, 0),
                                                        platform::Utf16ToUtf8(doc.Styles()[style].Name));
  if (ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes)
    EditStyleListFormat(doc, style);
  return false;
}

// Every paragraph of the caret's story in the caret's list (and level) becomes a selected range;
// a cell's end mark stays out when some paragraph of the cell is not taken.
void SelectListParagraphs(TDoc& doc, bool levelOnly) {
  const TCaretList caret = CaretListOf(doc);
  if (!caret.list || (levelOnly && caret.level == kUnsetProp)) return;
  const auto taken = [&](int32_t p) {
    const TPar& par = doc.Par(p);
    return ListOfPar(par) == caret.list && (!levelOnly || EffectiveListLevel(par, *caret.list) == caret.level);
  };
  const TTextRange story = CaretStoryRange(doc);
  TFragmentPtr ranges = NewCompoundFragment();
  ranges->SetCount(0);
  for (int32_t p = story.start.paragraph; p <= story.end.paragraph && p < doc.ParCount(); ++p) {
    if (!taken(p)) continue;
    TTextRange range = GetParRange(doc, p);
    if (EndsCell(doc, p)) {
      const TTextRange cell = CellRange(doc, p);
      for (int32_t q = cell.start.paragraph; q <= cell.end.paragraph; ++q) {
        if (taken(q)) continue;
        range.end.character -= 1;
        break;
      }
    }
    ranges->InsertRange(ranges->GetCount(), range);
  }
  if (ranges->GetCount() == 0) return;
  ranges->Normalize();
  ExpandCollapsedInFragment(doc, *ranges);
  doc.Selection().Assign(*ranges);
  doc.caret = ranges->Current().end;
  SelectionChanged(doc);
  doc.Layout().Paint(doc, nullptr);
  ShellServices().InvalidateUserInterface();
}

// The picture bullet of the caret's level, when the caret is in one list at one bulleted level;
// else null, with the reason.
TShape* CaretPictureBullet(TDoc& doc) {
  const TCaretList caret = CaretListOf(doc);
  if (!caret.list || caret.level == kUnsetProp || !caret.list->IsBulletLevel(caret.level)) {
    RefuseCommand(TWhyDisabled::NoBulletedList);
    return nullptr;
  }
  TShape* bullet = ShapeHandles().Lookup(caret.list->EffectiveLevel(caret.level).pictureBullet);
  if (!bullet) RefuseCommand(TWhyDisabled::NoPictureBullet);
  return bullet;
}

// The caret is in one list at one bulleted level; else says why not.
bool CaretAtBulletLevel(TDoc& doc) {
  const TCaretList caret = CaretListOf(doc);
  return (caret.list && caret.level != kUnsetProp && caret.list->IsBulletLevel(caret.level)) ||
         RefuseCommand(TWhyDisabled::NoBulletedList);
}

// A copy of the caret's list takes the chosen bullet at the first selected paragraph's level: the
// whole list changes when every paragraph of it at that level is selected, else the selection
// becomes a new list of the copy's format.
void ChooseListBullet(TDoc& doc, int32_t id) {
  TAutoList* list = CaretListOf(doc).list;
  if (!list) return;
  const int32_t level = list->IsSingleLevel() ? 0 : EffectiveListLevel(doc.Par(FirstSelectedPar(doc)), *list);
  if (level < 0 || level >= kListLevelCount) return;
  std::unique_ptr<TAutoList> copy = CloneAutoList(*list);
  TListLevel& bullet = copy->levels[static_cast<size_t>(level)];
  if (!(id == kCommandChooseBulletSymbol ? ChooseSymbolBullet(bullet) : ChoosePictureBullet(bullet, doc))) return;
  const std::vector<int32_t> selected = SelectedParagraphs(doc);
  const std::vector<int32_t> listed = ListParagraphs(doc, *list);
  const bool wholeLevel = std::ranges::all_of(listed, [&](int32_t p) {
    return EffectiveListLevel(doc.Par(p), *list) != level || std::ranges::find(selected, p) != selected.end();
  });
  if (wholeLevel)
    PerformOperation(doc, TOperationKind::ChangeListFormat, TChangeListFormatArgs{.list = list, .format = copy.get()});
  else
    PerformOperation(doc, TOperationKind::ApplyList, TListArgs{.list = copy.get()});
}

// The picture goes to the clipboard as the one selected character of a hidden document.
void CopyPictureBullet(TDoc& doc) {
  TShape* bullet = CaretPictureBullet(doc);
  if (!bullet) return;
  std::unique_ptr<TDoc> hidden = CreateWindowlessDocument();
  TShape* copy = CloneShape(*hidden, *bullet);
  if (!copy) return;
  TPar& par = hidden->Par(0);
  InsertContentToken(par.EditContent(), 0, ttShape, static_cast<int32_t>(copy->Handle()));
  par.ContentChanged(1);
  par.Normalize();
  hidden->Selection().SetRange(0, 0, 0, 1);
  ExecuteClipboardCommand(hidden.get(), kCmdCopy);
}

}  // namespace

void TakeIndentsInUse(TDoc& doc, const TAutoList& list, TAutoList& copy, const std::vector<int32_t>& pars) {
  for (int n = 0; n < list.UsedLevelCount(); ++n) {
    int32_t first = kUnsetProp;
    int32_t left = kUnsetProp;
    bool found = false;
    bool shared = true;
    for (const int32_t p : pars) {
      const TPar& par = doc.Par(p);
      if (ListOfPar(par) != &list || EffectiveListLevel(par, list) != n) continue;
      const int32_t parFirst = GetParProp(par.Format(), ppFirstIndent);
      const int32_t parLeft = GetParProp(par.Format(), ppLeftIndent);
      shared = shared && (!found || (parFirst == first && parLeft == left));
      first = parFirst;
      left = parLeft;
      found = true;
    }
    if (!found || !shared) continue;
    SetParProp(copy.levels[static_cast<size_t>(n)].parFormat, ppFirstIndent, first);
    SetParProp(copy.levels[static_cast<size_t>(n)].parFormat, ppLeftIndent, left);
  }
}

bool IsListCommand(int32_t id) {
  return (id >= 9315 && id <= 9322) || (id >= 9330 && id <= 9343) || id == kCommandStartNewList ||
         id == kCommandResumePreviousList || IsLabelSizeCommand(id) || id == 9380 || id == 9381 ||
         (id >= 9530 && id <= 9536) || (id >= 9560 && id <= 9565);
}

bool IsListCommandEnabled(TDoc& doc, int32_t id) {
  if (IsUnbuiltListCommand(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (IsListPageCommand(id)) return IsListPageCommandEnabled(doc, id);
  if (IsPromote(id) || IsDemote(id)) return CanStepListLevel(doc, IsPromote(id));
  if (id == kCommandStartNewList || id == kCommandResumePreviousList) return CanStartOrResume(doc, id);
  if (IsLabelSizeCommand(id)) return CanChangeLabelSize(doc, id);
  if (id == kCommandBulletPictureToClipboard) return CaretPictureBullet(doc) != nullptr;
  if (id == kCommandChooseBulletSymbol || id == kCommandChooseBulletPicture) return CaretAtBulletLevel(doc);
  if (id == 9380 || id == 9381 || id == 9560 || id == 9561 || IsSelectListCommand(id)) {
    const TCaretList caret = CaretListOf(doc);
    if (!caret.list) return RefuseCommand(TWhyDisabled::NoAutomaticList);
    if ((id == kCommandSelectListLevel || id == 9565) && caret.level == kUnsetProp)
      return RefuseCommand(TWhyDisabled::ListLevelsMixed);
  }
  return true;
}

TGalleryListChoice& GalleryListChoice() {
  static TGalleryListChoice choice;
  return choice;
}

void ExecuteListCommand(TDoc& doc, int32_t id) {
  if (IsListPageCommand(id)) return ExecuteListPageCommand(doc, id);
  switch (id) {
    case kCommandBullets: return ApplyGalleryList(doc, TListKind::Bulleted);
    case kCommandNumbering: return ApplyGalleryList(doc, TListKind::Numbered);
    case kCommandOutlineList: return ApplyGalleryList(doc, TListKind::MultiLevel);
    case kCommandStartNewList:
    case kCommandResumePreviousList: return StartOrResumeList(doc, id);
    case 9380:
    case 9381:
      if (TAutoList* list = CaretListOf(doc).list)
        PerformOperation(doc, TOperationKind::ConvertListToText, TListArgs{.list = list});
      return;
    case kCommandListDialog: return ShowListDialog(doc);
    case kCommandBulletPictureToClipboard: return CopyPictureBullet(doc);
    case kCommandSelectList:
    case 9563: return SelectListParagraphs(doc, false);
    case kCommandSelectListLevel:
    case 9565: return SelectListParagraphs(doc, true);
    default: break;
  }
  if (IsLabelSizeCommand(id) && MayFormatListDirectly(doc, id)) {
    PerformOperation(doc, TOperationKind::StepListLevelFontSize,
                     TStepListFontSizeArgs{.direction = static_cast<uint8_t>(GrowsLabels(id) ? 1 : 0), .option = 0});
  } else if ((id == 9560 || id == 9561) && MayFormatListDirectly(doc, id)) {
    ShowListDialog(doc);
  } else if ((id == kCommandRemoveBullets || id == kCommandRemoveNumbering) && MayFormatListDirectly(doc, id)) {
    RemoveLists(doc);
  } else if ((id == kCommandChooseBulletSymbol || id == kCommandChooseBulletPicture) && MayFormatListDirectly(doc, id)) {
    ChooseListBullet(doc, id);
  }
}

uint8_t ListCommandCheckState(int32_t id, const TParFormat& merged) {
  if (id < kCommandBullets || id > kCommandOutlineList) return 0;
  const int32_t handle = GetParProp(merged, ppList);
  if (handle == kUnsetProp) return 2;
  const TAutoList* list = handle == 0 ? nullptr : AutoListHandles().Lookup(static_cast<THandle>(handle));
  if (!list) return 0;
  if (id == kCommandOutlineList) return list->IsSingleLevel() ? 0 : 1;
  const int32_t level = list->IsSingleLevel() ? 0 : GetParProp(merged, ppListLevel);
  if (level == kUnsetProp) return 2;
  const bool bullet = list->IsBulletLevel(level);
  return (id == kCommandBullets) == bullet ? 1 : 0;
}
