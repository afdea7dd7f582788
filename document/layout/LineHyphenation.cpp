#include "document/layout/LineHyphenation.h"

namespace {

TLineWordQueries* g_wordQueries = nullptr;
THyphenationData* g_hyphenationData = nullptr;

}  // namespace

TLineWordQueries::~TLineWordQueries() = default;
THyphenationData::~THyphenationData() = default;

void SetLineWordQueries(TLineWordQueries* queries) { g_wordQueries = queries; }
TLineWordQueries* LineWordQueries() { return g_wordQueries; }
void SetHyphenationData(THyphenationData* data) { g_hyphenationData = data; }
THyphenationData* HyphenationData() { return g_hyphenationData; }
