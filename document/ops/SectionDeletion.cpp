#include "document/ops/SectionDeletion.h"

#include <algorithm>
#include <memory>

#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/ops/Refresh.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

bool DeleteSection(TDoc& doc, TSection& section) {
  doc.UpdateSectionRanges();
  const std::vector<TSection*>& sections = doc.Sections();
  const auto found = std::find(sections.begin(), sections.end(), &section);
  if (sections.size() < 2 || found == sections.end()) return false;
  const bool last = found + 1 == sections.end();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unDeleteText);
  doc.BeginGuardedChange();
  {
    TRecordingScope recording(history);
    TTextPos start = TextPosAt(section.firstPar, 0);
    TTextPos end = TextPosAt(section.lastPar + 1, 0);
    if (last) {
      // The previous section's break goes with the deleted text, alone in a paragraph of its own;
      // the document's final mark stays as the new paragraph ending the previous section. The
      // break takes its own section along, so the text before it now belongs to the last
      // section, which keeps the deleted section's formatting.
      const TSection& previous = **(found - 1);
      const int32_t breakPar = previous.lastPar;
      const TTextPos breakAt = TextPosAt(breakPar, std::max(doc.Par(breakPar).CharCount() - 1, 0));
      UpdateTypingAttrs(doc, breakAt, true);
      start = InsertPlainText(doc, u"\r", breakAt, 0);
      doc.UpdateSectionRanges();
      const int32_t finalPar = doc.StoryLastPar(TStory::Main);
      end = TextPosAt(finalPar, std::max(doc.Par(finalPar).CharCount() - 1, 0));
    }
    DeleteRange(doc, nullptr, start, 0, end);
    doc.Flags().Set(TDocFlag::SectionRangesStale);
    doc.caret = start;
    doc.Selection().Clear();
    TPostActions& post = doc.CurrentPostActions();
    post.caret = start;
    post.selection->Clear();
  }
  const bool changed = CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
  return changed;
}
