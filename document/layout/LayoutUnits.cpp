/*
 * Converts between twips, half points, pixels and layout units with one factor, 16/1 normally and
 * zoom/100 while the document is in screen-measuring mode. Each public conversion that takes a
 * document reads the factor from it at call time, so a length must be converted back under the
 * same mode, zoom and DPI. The rounding is done in 64 bits by HalfUp.
 */
#include "document/layout/LayoutUnits.h"

#include "base/ScreenMeasures.h"
#include "document/model/Document.h"

namespace {

// The factor that replaces 16, as numerator over denominator.
struct TFactor {
  int32_t num;
  int32_t den;
};

TFactor FactorX(const TDoc& doc) {
  if (doc.layoutState.screenMeasuring) return {doc.View().EffectiveZoom(), 100};
  return {kLayoutScale, 1};
}

TFactor FactorY(const TDoc& doc) {
  if (doc.layoutState.screenMeasuring) return {doc.View().EffectiveZoom(), 100};
  return {kLayoutScale, 1};
}

// Rounds the magnitude and restores the sign, so halves go away from zero: 7/2 gives (7 + 1) / 2 =
// 4 and -7/2 gives -4. The divisor must not be 0.
int32_t HalfUp(int64_t num, int64_t den) {
  const bool negative = (num < 0) != (den < 0);
  const int64_t a = num < 0 ? -num : num;
  const int64_t b = den < 0 ? -den : den;
  const int64_t q = (a + b / 2) / b;
  return static_cast<int32_t>(negative ? -q : q);
}

int32_t ToLayout(int32_t twips, TFactor f) {
  return HalfUp(static_cast<int64_t>(twips) * f.num * ScreenDpi, int64_t{1440} * f.den);
}

int32_t ToTwips(int32_t units, TFactor f) {
  // Rounds twice: at 96 DPI one unit becomes 15 here, then (15 + 8) / 16 = 1 twip.
  const int32_t scaled = MulDiv(units, 1440, ScreenDpi);
  return HalfUp(static_cast<int64_t>(scaled) * f.den, f.num);
}

}  // namespace

int32_t TwipsToLayoutX(const TDoc& doc, int32_t twips) { return ToLayout(twips, FactorX(doc)); }
int32_t TwipsToLayoutY(const TDoc& doc, int32_t twips) { return ToLayout(twips, FactorY(doc)); }
int32_t LayoutToTwipsX(const TDoc& doc, int32_t units) { return ToTwips(units, FactorX(doc)); }

int64_t LargestLayoutXWithin(const TDoc& doc, int32_t twips) {
  // Every line asks again, nearly always about the same limit: one search per limit and scale.
  struct TFound {
    bool known = false;
    int32_t twips = 0;
    int32_t dpi = 0;
    TFactor factor{};
    int64_t x = 0;
  };
  thread_local TFound last;
  const TFactor factor = FactorX(doc);
  if (last.known && last.twips == twips && last.dpi == ScreenDpi && last.factor.num == factor.num && last.factor.den == factor.den)
    return last.x;
  // Both bounds start just outside the reach, so each probed middle lies inside it and cannot
  // overflow. The bisection relies on twips never falling as x grows.
  int64_t fits = -kLayoutXReach - 1;  // the largest x known to fit
  int64_t overflows = kLayoutXReach + 1;  // the smallest x known not to
  while (overflows - fits > 1) {
    const int64_t middle = fits + (overflows - fits) / 2;
    if (ToTwips(static_cast<int32_t>(middle), factor) <= twips) fits = middle;
    else overflows = middle;
  }
  last = {true, twips, ScreenDpi, factor, fits};
  return fits;
}
int32_t LayoutToTwipsY(const TDoc& doc, int32_t units) { return ToTwips(units, FactorY(doc)); }

int32_t HalfPointsToLayout(const TDoc& doc, int32_t halfPoints) {
  const TFactor f = FactorY(doc);
  return HalfUp(static_cast<int64_t>(halfPoints) * f.num, f.den);
}

int32_t DivideBy16(int32_t x) { return HalfUp(x, kLayoutScale); }

int32_t PixelsToLayout(const TDoc& doc, int32_t pixels) {
  const TFactor f = FactorX(doc);
  return HalfUp(static_cast<int64_t>(pixels) * f.num, f.den);
}
