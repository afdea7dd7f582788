/*
 * Carries out the commands of the Control Board's Lists page on the list highlighted there, or,
 * for a new list, on the selection. HighlightedPageList is the common entry: each command but New
 * List needs its result to be non-null, and the worker functions ask for it again instead of
 * taking it as an argument. Changes to the document's lists go through PerformOperation, while
 * selecting a list's paragraphs edits the selection directly. The two dialog commands let the user
 * work on copies of the document's lists and start an operation only after OK.
 */
#include "commands/ListPageCommands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/BoardListChoice.h"
#include "commands/Command.h"
#include "commands/ListCommands.h"
#include "document/model/AutoList.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/ops/ListGallery.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleListFormat.h"

namespace {

// The reason shown when a command that needs a highlighted list finds none.
constexpr TWhyDisabled kWhyNoListChosen = static_cast<TWhyDisabled>(67);
constexpr int32_t kCmdSelectList = 9330;
constexpr int32_t kCmdIncludeSelection = 9331;
constexpr int32_t kCmdNewList = 9332;
constexpr int32_t kCmdListFromTemplate = 9333;
constexpr int32_t kCmdEditList = 9334;
constexpr int32_t kCmdRemoveList = 9335;
constexpr std::string_view kMsgNoParagraphs =
    "This list actually includes no paragraphs, or such paragraphs are part of currently unavailable portions of this "
    "document.";
constexpr std::string_view kMsgStyleControlled =
    "Sorry but you cannot include the document selection in a style-controlled list.";

// Compares addresses only and never dereferences the pointer, so null or a list of another
// document may be passed in.
bool OwnedBy(TDoc& doc, const TAutoList* list) {
  return std::any_of(doc.AutoLists().begin(), doc.AutoLists().end(),
                     [list](const std::unique_ptr<TAutoList>& own) { return own.get() == list; });
}

// Paragraphs reach the list only through their styles (or only a style carries it).
// Every kind is shown on the page (setting "LstManType" 3).
bool AllKindsShown() { return ViewOptions().listManagerType == 3; }

// The list dialog's flags: only the kind shown unless every kind is.
uint8_t ListDialogFlags() { return AllKindsShown() ? 1 : 5; }

// True when every paragraph on the list gets it from its style; one paragraph whose style is
// missing or names another list is enough for false. With three paragraphs on the list, two
// through their style and one directly, the third ends the loop with false. When no paragraph uses
// the list, the answer is whether some style refers to it.
bool StyleControlled(TDoc& doc, const TAutoList& list) {
  bool byStyle = false;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    if (ListOfPar(par) != &list) continue;
    const TStyle* style = GetParStyle(par);
    // The style's ppList holds a list handle as a plain integer, hence the cast before comparing.
    if (style == nullptr || GetParProp(style->ParFormat, ppList) != static_cast<int32_t>(list.Handle())) return false;
    byStyle = true;
  }
  return byStyle || IsListUsedByStyle(doc, list);
}

}  // namespace

bool IsListPageCommand(int32_t id) {
  return id == kCmdSelectList || id == kCmdIncludeSelection || id == kCmdNewList || id == kCmdListFromTemplate ||
         id == kCmdEditList || id == kCmdRemoveList;
}

TAutoList* HighlightedPageList(TDoc& doc) {
  // The handle lookup isn't tied to one document, so the result counts only if this document owns
  // the list; otherwise callers see null, as if nothing were highlighted.
  TAutoList* list = AutoListHandles().Lookup(BoardListChoice(TBoardList::Lists, doc).Highlighted());
  return OwnedBy(doc, list) ? list : nullptr;
}

bool IsListPageCommandEnabled(TDoc& doc, int32_t id) {
  if (id == kCmdNewList) return true;
  return HighlightedPageList(doc) != nullptr ? true : RefuseCommand(kWhyNoListChosen);
}

void ExecuteListPageCommand(TDoc& doc, int32_t id) {
  // New List comes before the lookup because it works without a highlighted list.
  if (id == kCmdNewList) return NewListForSelection(doc);
  TAutoList* list = HighlightedPageList(doc);
  if (list == nullptr) return;
  // Cases that return leave the refresh of the interface to the function they call; those that
  // break share the one after the switch.
  switch (id) {
    case kCmdSelectList: return SelectListInDocument(doc);
    case kCmdIncludeSelection: return IncludeSelectionInList(doc);
    case kCmdListFromTemplate:
      (void)PerformOperation(doc, TOperationKind::ApplyListCopy, TListArgs{list});
      // The page's current entry is reset whatever the operation reports, as its result is
      // dropped.
      doc.Navigation().boardLists.lists.current = kNoHandle;
      break;
    case kCmdEditList: return EditHighlightedListFormat(doc);
    case kCmdRemoveList: (void)PerformOperation(doc, TOperationKind::RemoveListEverywhere, TListArgs{list}); break;
  }
  ShellServices().InvalidateUserInterface();
}

void SelectListInDocument(TDoc& doc) {
  const TAutoList* list = HighlightedPageList(doc);
  if (list == nullptr) return;
  // The search covers either headers and footers or the text before them, never both, depending on
  // where the user is editing. A list used only in the other portion therefore ends in the message
  // below, with the selection unchanged.
  const TListParScope scope = IsEditingHeaderFooter(doc) ? TListParScope::HeadersFooters : TListParScope::BeforeHeaders;
  const std::vector<TTextRange> ranges = ListParRanges(doc, *list, scope);
  if (ranges.empty()) {
    ShowInfo(kMsgNoParagraphs);
    return;
  }
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(0);
  for (const TTextRange& range : ranges) selection.InsertRange(selection.GetCount(), range);
  selection.Normalize();
  (void)ExpandCollapsedInFragment(doc, selection);
  // Read only after normalising and expanding, since both may change which range is first or where
  // it starts.
  const TTextPos start = selection.GetRange(0).start;
  doc.Layout().SelectionChanged(doc);
  doc.Layout().SetCaretPos(doc, start, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  if (TDocWindow* window = doc.Window()) {
    window->RepaintAll();
    window->Activate();
  }
}

void IncludeSelectionInList(TDoc& doc) {
  TAutoList* list = HighlightedPageList(doc);
  if (list == nullptr) return;
  // Refused before any operation runs: members of such a list get it from their style, not from
  // direct formatting.
  if (StyleControlled(doc, *list)) {
    ShowInfo(kMsgStyleControlled);
    return;
  }
  (void)PerformOperation(doc, TOperationKind::ApplyList, TListArgs{list});
  ShellServices().InvalidateUserInterface();
}

void EditHighlightedListFormat(TDoc& doc) {
  TAutoList* list = HighlightedPageList(doc);
  if (list == nullptr) return;
  // The dialog edits these copies, so Cancel leaves the document's own lists as they were. The
  // vector must outlive the operation below, which reads the new format from one of them.
  std::vector<std::unique_ptr<TAutoList>> copies = CopyAutoLists(doc);
  TListFormatRequest request{.doc = doc, .caption = u"Edit List Format", .lists = copies};
  // Finds the copy by position, which relies on CopyAutoLists keeping the order of
  // doc.AutoLists(): the list at index 2 is edited through copies[2].
  for (size_t i = 0; i < doc.AutoLists().size(); ++i)
    if (doc.AutoLists()[i].get() == list) request.list = copies[i].get();
  if (request.list == nullptr) return;
  TakeIndentsInUse(doc, *list, *request.list, ListParagraphs(doc, *list));
  request.flags = ListDialogFlags();
  // The chosen list is tested again after OK because the dialog can change the request.
  if (!ShowListFormatDialog(request) || request.list == nullptr) return;
  (void)PerformOperation(doc, TOperationKind::ChangeListFormat, TChangeListFormatArgs{.list = list, .format = request.list});
  ShellServices().InvalidateUserInterface();
}

void NewListForSelection(TDoc& doc) {
  const TAutoList* highlighted = HighlightedPageList(doc);
  TListKind kind = TListKind::Bulleted;
  // The setting is used directly as a TListKind, so it is first forced into 0 to 2: a stored -1
  // gives kind 0 and a 5 gives kind 2. The value 3 never gets here, as it means every kind is
  // shown; then the highlighted list's kind is taken, or Bulleted without one.
  if (!AllKindsShown()) kind = static_cast<TListKind>(std::clamp(ViewOptions().listManagerType, 0, 2));
  else if (highlighted != nullptr) kind = highlighted->GetListKind();
  std::unique_ptr<TAutoList> made = CopyDefaultGalleryList(kind, doc);
  if (made == nullptr) return;
  std::vector<std::unique_ptr<TAutoList>> copies = CopyAutoLists(doc);
  // The new list joins the copies before the request is built on them, so the dialog offers it
  // beside the existing lists. From here the vector owns it, and request.list is only a borrowed
  // pointer.
  copies.push_back(std::move(made));
  TListFormatRequest request{.doc = doc, .caption = u"New List Format", .lists = copies};
  request.list = copies.back().get();
  request.flags = ListDialogFlags();
  if (!ShowListFormatDialog(request) || request.list == nullptr) return;
  (void)PerformOperation(doc, TOperationKind::ApplyList, TListArgs{request.list});
  ShellServices().InvalidateUserInterface();
}
