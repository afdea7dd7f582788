/*
 * Merges given page settings or line numbering into the current values of the sections a range
 * touches, and exchanges the result with them through an undoable step. The Change functions build
 * one merged record per section and hand both lists, matched by index, to Perform. Undo swaps the
 * records with the sections' own, so the same code serves both directions and the operation holds
 * whichever state is not in the document. Both kinds of step clear the laid-out pages and ask for
 * repagination from page 0.
 */
#include "document/ops/PageSettingsOperation.h"

#include <algorithm>
#include <utility>

#include "base/FormatProps.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/PostActions.h"
#include "document/model/SectionQueries.h"

namespace {

// Used on both axes, so it keeps room for text in height as well as in width.
constexpr int32_t kMinTextWidth = 180;

bool Given(int32_t value) { return value != kUnsetProp; }
bool Given(uint8_t value) { return value != kUnsetByte; }

// One axis: the page size and its two margins.
void MergeAxis(int32_t& size, int32_t& low, int32_t& high, int32_t givenSize, int32_t givenLow, int32_t givenHigh) {
  // With all three given, no margin needs fitting against an old value, so they are taken as they
  // stand.
  if (Given(givenSize) && Given(givenLow) && Given(givenHigh)) {
    size = givenSize;
    low = givenLow;
    high = givenHigh;
    return;
  }
  if (Given(givenSize)) size = givenSize;
  // The low margin is fitted against the current high one, then the high against the new low. With
  // size 12240 and high 1800, a low of 11000 becomes 12240 - 1800 - 180 = 10260; on a page too
  // small for both, the margin stops at 0.
  if (Given(givenLow)) low = std::max(0, std::min(givenLow, size - high - kMinTextWidth));
  if (Given(givenHigh)) high = std::max(0, std::min(givenHigh, size - low - kMinTextWidth));
}

}  // namespace

TPageSettings MergePageSettings(const TPageSettings& current, const TPageSettings& given) {
  TPageSettings merged = current;
  MergeAxis(merged.pageWidth, merged.marginLeft, merged.marginRight, given.pageWidth, given.marginLeft,
            given.marginRight);
  MergeAxis(merged.pageHeight, merged.marginTop, merged.marginBottom, given.pageHeight, given.marginTop,
            given.marginBottom);
  // Uses the height before any turn below: 15840 allows 6336.
  const int32_t maxDistance = merged.pageHeight * 4 / 10;
  if (Given(given.headerDistance)) merged.headerDistance = std::min(given.headerDistance, maxDistance);
  if (Given(given.footerDistance)) merged.footerDistance = std::min(given.footerDistance, maxDistance);
  for (auto [flag, value] : {std::pair{&merged.mirrorMargins, given.mirrorMargins},
                             std::pair{&merged.facingPages, given.facingPages},
                             std::pair{&merged.differentFirstPage, given.differentFirstPage},
                             std::pair{&merged.endnotesNotHere, given.endnotesNotHere}})
    if (Given(value)) *flag = value;
  if (Given(given.orientation)) {
    merged.orientation = given.orientation;
    // Orientation 1 wants the width no smaller than the height, other values the reverse. Asking
    // 12240 by 15840 for orientation 1 gives 15840 by 12240, unless both sizes were given, which
    // then stand; margins keep their sides.
    const bool turned = merged.orientation == 1 ? merged.pageHeight > merged.pageWidth : merged.pageWidth > merged.pageHeight;
    if ((!Given(given.pageWidth) || !Given(given.pageHeight)) && turned) std::swap(merged.pageWidth, merged.pageHeight);
  }
  ClampPageSettings(merged);
  // Derived last, because the exchange and the clamping can both change the width and margins.
  merged.textWidth = merged.pageWidth - merged.marginLeft - merged.marginRight;
  return merged;
}

// The two lists must be equally long; the section pointers are not owned.
TChangePageParamsOperation::TChangePageParamsOperation(TDoc& doc, std::vector<TSection*> sections,
                                                       std::vector<TPageSettings> settings)
    : TSubOperation(doc), m_sections(std::move(sections)), m_settings(std::move(settings)) {}

void TChangePageParamsOperation::Undo() {
  if (m_sections.empty()) return;
  // Copied before the swap, after which the first record holds the outgoing values.
  const uint8_t mirrorMargins = m_settings.front().mirrorMargins;
  const uint8_t facingPages = m_settings.front().facingPages;
  TDocStateFlags& flags = m_doc.Flags();
  {
    TFlagGuard noRulers(flags, TDocFlag::UpdateRulersAfterScroll, false);
    TFlagGuard noRepaint(flags, TDocFlag::NoRepaint);
    TFlagGuard noWindow(flags, TDocFlag::NoWindow);
    for (size_t i = 0; i < m_sections.size(); ++i) std::swap(m_sections[i]->pageSettings, m_settings[i]);
    m_doc.Layout().ClearPages(m_doc);
    m_doc.View().SetZoomMode(m_doc.View().ZoomMode());
  }
  flags.Set(TDocFlag::SectionRangesStale);
  flags.Set(TDocFlag::ColumnFitsStale);
  // Covers unlisted sections too, since these two flags must agree throughout the document.
  for (TSection* section : m_doc.Sections()) {
    section->pageSettings.mirrorMargins = mirrorMargins;
    section->pageSettings.facingPages = facingPages;
  }
  TPostActions& post = m_doc.CurrentPostActions();
  post.firstPageToRepaginate = 0;
  post.selection->Assign(m_doc.Selection());
}

TChangeLineNumberingOperation::TChangeLineNumberingOperation(TDoc& doc, std::vector<TSection*> sections,
                                                             std::vector<TLineNumbering> numbering)
    : TSubOperation(doc), m_sections(std::move(sections)), m_numbering(std::move(numbering)) {}

void TChangeLineNumberingOperation::Undo() {
  for (size_t i = 0; i < m_sections.size(); ++i) std::swap(m_sections[i]->lineNumbering, m_numbering[i]);
  m_doc.Layout().ClearPages(m_doc);
  m_doc.CurrentPostActions().firstPageToRepaginate = 0;
}

TLineNumbering MergeLineNumbering(const TLineNumbering& current, const TLineNumbering& given) {
  TLineNumbering merged = current;
  if (Given(given.countBy)) merged.countBy = given.countBy;
  if (Given(given.start)) merged.start = given.start;
  if (Given(given.distance)) merged.distance = given.distance;
  if (Given(given.restart)) merged.restart = given.restart;
  return merged;
}

void ChangeLineNumbering(TDoc& doc, const TLineNumbering& given, const TTextRange& range) {
  std::vector<TSection*> sections = SectionsOfRange(doc, range);
  std::vector<TLineNumbering> numbering;
  for (const TSection* section : sections) numbering.push_back(MergeLineNumbering(section->lineNumbering, given));
  // Compared before the lists are moved away; when no section would change, no step is performed.
  if (numbering.empty() || std::equal(numbering.begin(), numbering.end(), sections.begin(),
                                      [](const TLineNumbering& merged, const TSection* s) { return merged == s->lineNumbering; }))
    return;
  Perform(std::make_unique<TChangeLineNumberingOperation>(doc, std::move(sections), std::move(numbering)));
}

// Unlike the line numbering, a step is performed even when the merged settings equal the current
// ones; only an empty section list stops it.
void ChangePageSettings(TDoc& doc, const TPageSettings& given, const TTextRange& range) {
  std::vector<TSection*> sections = SectionsOfRange(doc, range);
  std::vector<TPageSettings> settings;
  for (const TSection* section : sections) settings.push_back(MergePageSettings(section->pageSettings, given));
  if (sections.empty()) return;
  Perform(std::make_unique<TChangePageParamsOperation>(doc, std::move(sections), std::move(settings)));
  doc.CurrentPostActions().caret = doc.caret;
}
