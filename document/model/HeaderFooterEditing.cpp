#include "document/model/HeaderFooterEditing.h"

#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/NavigationOptions.h"

TField* EditedContainer(TDoc& doc) {
  const THandle handle = doc.Navigation().headerFooter.container;
  return handle == kNoHandle ? nullptr : FieldHandles().Lookup(handle);
}

bool IsEditingHeaderFooter(TDoc& doc) { return EditedContainer(doc) != nullptr; }

void EditHeaderFooter(TDoc& doc, TField& container, int32_t page) {
  THeaderFooterEditState& state = doc.Navigation().headerFooter;
  if (state.container == kNoHandle) state.savedCaret = doc.caret;
  state.container = container.Handle();
  state.page = page;
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
  doc.View().RequestSpotlightCentering();
  doc.Layout().SetCaretPos(doc, FieldRange(doc, container).start, 0);
  doc.Layout().Paint(doc, nullptr);
}

void LeaveHeaderFooterEditing(TDoc& doc, const TTextPos* caret) {
  THeaderFooterEditState& state = doc.Navigation().headerFooter;
  if (state.container == kNoHandle) return;
  doc.Selection().Clear();
  doc.Layout().SelectionChanged(doc);
  state.container = kNoHandle;
  if (caret) state.savedCaret = *caret;
  doc.Layout().SetCaretPos(doc, state.savedCaret, 0);
  doc.Layout().Paint(doc, nullptr);
}

bool IsParDimmed(TDoc& doc, int32_t par) {
  if (doc.Flags().Test(TDocFlag::DialogPreview) || doc.View().PrintPreview() || !NavigationOptions().dimInactiveText)
    return false;
  const bool inHeaderFooter = doc.StoryOfPar(par) == TStory::HeadersFooters;
  return IsEditingHeaderFooter(doc) ? !inHeaderFooter : inHeaderFooter;
}
