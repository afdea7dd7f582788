/*
 * Gives a section its own header or footer container, or takes it away, as one undoable operation.
 * Both public changes check the slot first, then pass their steps to RecordSectionChange, which
 * wraps them in a guarded change and a recording scope and restores caret and selection before
 * committing. Section ranges are brought up to date before anything else is looked at.
 */
#include "document/ops/SectionHeaders.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/StyleSheet.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/Operation.h"
#include "document/ops/Refresh.h"
#include "document/ops/SameAsPrevious.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kHeaderStyle = 31;
constexpr int kFooterStyle = 32;

bool IsFooterLink(int link) { return link == hlEvenFooter || link == hlFooter || link == hlFirstFooter; }

// Gives -1 for a section that is not in the document's list. InheritedHeader then starts below
// zero and finds nothing, as it does for the first section.
int IndexOf(TDoc& doc, const TSection& section) {
  const std::vector<TSection*>& sections = doc.Sections();
  const auto found = std::find(sections.begin(), sections.end(), &section);
  return found == sections.end() ? -1 : static_cast<int>(found - sections.begin());
}

// Runs the steps as one operation of section changes with caret and selection as they were;
// false when they changed nothing.
template <typename TSteps>
bool RecordSectionChange(TDoc& doc, TSteps steps) {
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatSections);
  const TTextPos caret = doc.caret;
  // The selection is cloned because the steps may change the document's own one while they insert
  // or delete text.
  const TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  doc.BeginGuardedChange();
  {
    // The recording scope closes before the commit, so the refresh run there is outside it.
    TRecordingScope recording(history);
    steps();
    doc.caret = caret;
    doc.Selection().Assign(*selection);
    TPostActions& post = doc.CurrentPostActions();
    post.caret = caret;
    post.selection->Assign(*selection);
  }
  const bool changed = CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
  return changed;
}

}  // namespace

TField* InheritedHeader(TDoc& doc, const TSection& section, int link) {
  for (int s = IndexOf(doc, section) - 1; s >= 0; --s)
    if (TField* container = doc.Sections()[static_cast<size_t>(s)]->headers[static_cast<size_t>(link)]) return container;
  return nullptr;
}

TField* CreateSectionHeader(TDoc& doc, TSection& section, int link, THeaderContent content) {
  doc.UpdateSectionRanges();
  if (section.headers[static_cast<size_t>(link)] != nullptr) return nullptr;
  const TField* inherited = content == THeaderContent::CopyOfInherited ? InheritedHeader(doc, section, link) : nullptr;
  // Checked before any operation begins, so a section with nothing to inherit leaves no step
  // behind.
  if (content == THeaderContent::CopyOfInherited && inherited == nullptr) return nullptr;
  TField* made = nullptr;
  RecordSectionChange(doc, [&] {
    EnsureHeaderFooterStyles(doc);
    if (inherited != nullptr) {
      made = CopyInheritedHeader(doc, section, link, *inherited);
      if (made == nullptr) return;
      // The copy reads as this kind's text, whatever style its source had.
      const TTextRange range = FieldRange(doc, *made);
      const int style = doc.Styles().IndexOfBuiltIn(IsFooterLink(link) ? kFooterStyle : kHeaderStyle);
      if (style >= 0) ApplyStyle(doc, nullptr, &range, nullptr, nullptr, TApplyFormats::Yes, style);
    } else {
      made = MakeEmptyHeaderContainer(doc, link);
      // The slot is changed in a copy of the links, and SetSectionHeaders gets the whole set.
      THeaderLinks links = section.headers;
      links[static_cast<size_t>(link)] = made;
      SetSectionHeaders(doc, section, links);
    }
    // Comes after the section has its container, so that a first section just given one is not
    // given another for the same kind.
    MakeMissingFirstSectionContainers(doc);
  });
  return made;
}

bool DeleteSectionHeader(TDoc& doc, TSection& section, int link) {
  doc.UpdateSectionRanges();
  // An inherited container does not count here: only the section's own slot is looked at, so an
  // earlier section's header cannot be deleted through a later one.
  if (section.headers[static_cast<size_t>(link)] == nullptr) return false;
  return RecordSectionChange(doc, [&] { DropOwnHeader(doc, section, link); });
}
