/*
 * Answers the formatter's word and link queries by forwarding them to the text boundaries, which
 * work on a paragraph as its document lists it, so each query first looks the paragraph up by
 * index. A bare global pointer can replace these queries, while hyphenation data goes through a
 * hook slot with a null default.
 */
#include "document/layout/LineHyphenation.h"

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TextBoundaries.h"
#include "platform/HookSlot.h"

namespace {

// The paragraph as its document lists it; null for one outside the list (a list label).
TPar* ListedPar(const TPar& par) {
  const int32_t index = par.GetIndex();
  return index >= 0 ? &par.Owner().Par(index) : nullptr;
}

// The word and link queries of the text boundaries.
class TTextBoundaryWordQueries final : public TLineWordQueries {
 public:
  TTextSpan GetWordAt(const TPar& par, int32_t index, bool apostrophesBreak) override {
    TPar* listed = ListedPar(par);
    // A list label has no listed paragraph, so it yields an empty word and is never looked up.
    if (!listed) return {-1, index, 0};
    return GetParWordAt(*listed, index, apostrophesBreak ? TApostrophes::Break : TApostrophes::AsConfigured);
  }
  bool HasLinkAt(const TPar& par, int32_t index) override {
    TPar* listed = ListedPar(par);
    return listed && ::HasLinkAt(*listed, index);
  }
};

TLineWordQueries* g_wordQueries = nullptr;

THookSlot<THyphenationData, TNullHyphenationData>& HyphenationSlot() {
  // Built on first call, so registration during static initialization finds a constructed slot.
  static THookSlot<THyphenationData, TNullHyphenationData> slot{"THyphenationData"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(HyphenationSlot);

}  // namespace

TLineWordQueries::~TLineWordQueries() = default;
THyphenationData::~THyphenationData() = default;

// Only the pointer is kept; the caller must keep the object alive while it is installed.
void SetLineWordQueries(TLineWordQueries* queries) { g_wordQueries = queries; }

TLineWordQueries* LineWordQueries() {
  static TTextBoundaryWordQueries textBoundaries;
  return g_wordQueries ? g_wordQueries : &textBoundaries;
}

void SetHyphenationData(THyphenationData* data) { HyphenationSlot().Install(data); }
THyphenationData* HyphenationData() { return &HyphenationSlot().Get(); }
