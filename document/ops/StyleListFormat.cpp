/*
 * Lets the user change the list a style links, through a list dialog that is installed from
 * outside. The dialog works on copies of the document's lists, and its choice is translated back
 * into a handle of a list the document owns. The style's new list and level, together with the
 * edited copies, then go to the FormatDocumentStyles operation. An attempt to format a
 * style-controlled list directly is turned into the same edit.
 */
#include "document/ops/StyleListFormat.h"

#include <algorithm>
#include <utility>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TListFormatDialog>& InstalledDialog() {
  static TRequiredHookFor<TListFormatDialog> dialog{"TListFormatDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledDialog);

// The level the dialog shows first: the style's own, a heading's, the outline level's, else 0.
int32_t FirstShownLevel(const TStyle& style) {
  const int32_t own = GetParProp(style.ParFormat, ppListLevel);
  if (own != kUnsetProp) return own;
  if (style.IsHeading()) return style.BuiltInId - 1;
  const int32_t outline = GetParProp(style.ParFormat, ppOutlineLevel);
  return outline != kUnsetProp ? outline : 0;
}

TAutoList* StyleList(const TStyle& style) {
  const int32_t list = GetParProp(style.ParFormat, ppList);
  return list == kUnsetProp ? nullptr : AutoListHandles().Lookup(static_cast<THandle>(list));
}

}  // namespace

TListFormatDialog SetListFormatDialog(TListFormatDialog dialog) { return InstalledDialog().Install(std::move(dialog)); }

bool ListFormatDialogInstalled() { return static_cast<bool>(InstalledDialog()); }

bool ShowListFormatDialog(TListFormatRequest& request) { return InstalledDialog() && InstalledDialog()(request); }

// A mixed selection has no common style index, which fails the index test and so allows direct
// formatting. Once the style does link a list the result is false whatever the answer, since Yes
// has already led to the style edit.
bool ConfirmDirectListFormat(TDoc& doc) {
  TParFormat common;
  GetCommonParFormat(doc, *SelectionCopy(doc), common);
  const int32_t styleIndex = GetParProp(common, ppStyle);
  if (!doc.Styles().IsValidIndex(styleIndex) || !StyleList(doc.Styles()[styleIndex])) return true;
  if (ShowMessageBoxFmtW(kMsgStyleControlledList, doc.Styles()[styleIndex].Name, TMessageKind::Confirmation,
                         kMbYes | kMbNo) == kResultYes)
    EditStyleListFormat(doc, styleIndex);
  return false;
}

void EditStyleListFormat(TDoc& doc, int32_t styleIndex) {
  if (!doc.Styles().IsValidIndex(styleIndex)) return;
  const TStyle& style = doc.Styles()[styleIndex];
  std::vector<std::unique_ptr<TAutoList>> copies = CopyAutoLists(doc);
  // Remembers how many copies stand for lists of the document, because the dialog may append its
  // own to the same vector.
  const size_t documentLists = copies.size();
  TListFormatRequest request{.doc = doc, .caption = u"\"" + style.Name + u"\" Style - List Format", .lists = copies};
  request.flags = 3;
  request.styleIndex = styleIndex;
  request.level = FirstShownLevel(style);
  if (const TAutoList* own = StyleList(style)) {
    const auto& lists = doc.AutoLists();
    const auto at = std::find_if(lists.begin(), lists.end(), [own](const auto& list) { return list.get() == own; });
    // Copies lie in the document's order, so a list and its copy share an index; the same rule
    // leads back from the chosen copy below.
    if (at != lists.end()) request.list = copies[static_cast<size_t>(at - lists.begin())].get();
  }
  // On Cancel the copies are simply dropped, and nothing in the document has changed yet.
  if (!ShowListFormatDialog(request)) return;

  // Stays without a handle when the dialog returns no list, which takes the list away from the
  // style.
  THandle chosen = kNoHandle;
  if (request.list) {
    const auto at = std::find_if(copies.begin(), copies.end(), [&request](const auto& copy) { return copy.get() == request.list; });
    const size_t index = static_cast<size_t>(at - copies.begin());
    if (at != copies.end() && index < documentLists) {
      chosen = doc.AutoLists()[index]->Handle();
    } else {
      // A list the dialog made: the document takes it.
      std::unique_ptr<TAutoList> added = at != copies.end() ? std::move(copies[index]) : CloneAutoList(*request.list);
      chosen = added->Handle();
      doc.AutoLists().push_back(std::move(added));
    }
  }
  // Appended lists, including a slot emptied by the move above, are cut off. What remains must
  // match the document's lists index by index, as FormatDocumentStyles compares them pairwise.
  copies.resize(documentLists);

  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  TStyle& edited = (*info->Styles)[styleIndex];
  SetParProp(edited.ParFormat, ppList, static_cast<int32_t>(chosen));
  // A style without a list gets no level either; otherwise the dialog's level is held within 0 to
  // kListLevelCount - 1.
  SetParProp(edited.ParFormat, ppListLevel, chosen == kNoHandle ? kUnsetProp : std::clamp(request.level, 0, kListLevelCount - 1));
  info->AddChangedStyle(styleIndex);
  info->EditedLists = std::move(copies);
  TFormatDocumentStylesArgs args;
  args.info = std::move(info);
  args.editedStyleCount = 1;
  PerformOperation(doc, TOperationKind::FormatDocumentStyles, args);
}
