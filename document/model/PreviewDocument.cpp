/*
 * Turns a new document into one a dialog can draw: properties first, then the content of an empty
 * first paragraph, then fresh layout and the caret. The temporary flags go up before the content
 * and layout steps and come down last, after the lasting ones are set. Paragraph 0 must already
 * exist.
 */
#include "document/model/PreviewDocument.h"

#include <ctime>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"

namespace {

constexpr int32_t kPreviewTextSize = 20;  // half points

}  // namespace

void InitPreviewDocument(TDoc& doc) {
  doc.properties.author = doc.properties.title = DocShell().UserName();
  doc.creationTime = static_cast<int64_t>(std::time(nullptr));
  TDocStateFlags& flags = doc.Flags();
  const TDocFlag whileBuilding[] = {TDocFlag::ScrollRecordsOnly, TDocFlag::KeepClientSize, TDocFlag::NoRepaint,
                                    TDocFlag::NoWindow, TDocFlag::KeepView};
  for (const TDocFlag flag : whileBuilding) flags.Set(flag);
  flags.Clear(TDocFlag::UpdateRulersAfterScroll);
  flags.Clear(TDocFlag::AllPagesExist);

  TPar& first = doc.Par(0);
  if (first.CharCount() == 0) {
    // The size goes in before the mark because a property token applies to the characters after
    // it; 20 half points are 10 points.
    first.AppendToken(cpSize, kPreviewTextSize);
    first.AppendToken(ttSpecialChar, scParagraphMark);
  }
  doc.Layout().ClearPages(doc);
  doc.Layout().SetCaretPos(doc, doc.caret, 0);

  for (const TDocFlag flag : {TDocFlag::KeepShapeSelection, TDocFlag::UpdateRulersAfterScroll,
                              TDocFlag::TypingLanguageChosen, TDocFlag::CountsAsModified})
    flags.Set(flag);
  for (const TDocFlag flag : whileBuilding) flags.Clear(flag);
}
