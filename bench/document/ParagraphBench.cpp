// A long paragraph as editing sees it: 100,000 characters with a property token every 50.
// Typing and deleting at random places costs an offset lookup, the edit and a normalisation;
// readers walk the tokens for the plain text, single characters and offsets.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/ByteOrder.h"

namespace {

constexpr int32_t kCharacters = 100'000;
constexpr int32_t kTokenEvery = 50;

std::unique_ptr<TPar> LongParagraph(TDoc& doc) {
  std::unique_ptr<TPar> par = NewPar(doc);
  std::u16string run;
  for (int32_t i = 0; i < kCharacters - 1; ++i) {
    if (i % kTokenEvery == 0) {
      par->AppendText(run);
      run.clear();
      par->AppendToken(cpBold, (i / kTokenEvery) & 1);
    }
    run.push_back(static_cast<char16_t>('a' + i % 26));
  }
  par->AppendText(run);
  par->AppendToken(ttSpecialChar, scParagraphMark);
  NormalizeParContent(*par);
  return par;
}

void BM_InsertAndDeleteCharacter(benchmark::State& state) {
  TDoc doc;
  std::unique_ptr<TPar> par = LongParagraph(doc);
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> place(0, kCharacters - 2);
  const uint8_t unit[2] = {'x', 0};
  for (auto _ : state) {
    const int32_t offset = par->CharToOffset(place(random));
    par->EditContent().Insert(unit, offset, 2);
    par->ContentChanged(1);
    NormalizeParContent(*par);
    const int32_t victim = par->CharToOffset(place(random));
    par->EditContent().Delete(victim, platform::ReadU16LE(par->Content().Data() + victim) == 0 ? kTokenSize : 2);
    par->ContentChanged(-1);
    NormalizeParContent(*par);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InsertAndDeleteCharacter)->Unit(benchmark::kMicrosecond);

void BM_GetParText(benchmark::State& state) {
  TDoc doc;
  std::unique_ptr<TPar> par = LongParagraph(doc);
  for (auto _ : state) {
    TParText text = GetParText(*par);
    benchmark::DoNotOptimize(text.Data());
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_GetParText)->Unit(benchmark::kMicrosecond);

// Lookups of random character indexes, the way find and spelling step through a paragraph.
template <typename TLookup>
void RandomLookups(benchmark::State& state, TLookup lookup) {
  TDoc doc;
  std::unique_ptr<TPar> par = LongParagraph(doc);
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> place(0, kCharacters - 1);
  for (auto _ : state) benchmark::DoNotOptimize(lookup(*par, place(random)));
}

void BM_GetParCharByIndex(benchmark::State& state) {
  RandomLookups(state, [](const TPar& par, int32_t i) { return GetParChar(par, i); });
}
BENCHMARK(BM_GetParCharByIndex)->Unit(benchmark::kMicrosecond);

void BM_CharToOffset(benchmark::State& state) {
  RandomLookups(state, [](const TPar& par, int32_t i) { return par.CharToOffset(i); });
}
BENCHMARK(BM_CharToOffset)->Unit(benchmark::kMicrosecond);

}  // namespace
