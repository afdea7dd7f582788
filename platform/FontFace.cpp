/*
 * Turns a rendering option into Qt font settings and measures a single face through a QRawFont.
 * The constructor lets Qt match a QFont to the request, takes the raw font from it and then sets
 * the exact size. The queries read that raw font, so a later SetPixelSize changes the metrics they
 * return. Without a GUI application the raw font stays invalid and they answer with zeros or empty
 * values.
 */
#include "platform/FontFace.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

namespace platform {

// Values outside the known range share the default branch with 2 and 4, so an unknown option gives
// subpixel text, not the system's setting.
TTextRendering TextRenderingOfOption(int option) {
  switch (option) {
    case 0:
      return TTextRendering::SystemDefault;
    case 1:
      return TTextRendering::NoAntialias;
    case 3:
      return TTextRendering::Grayscale;
    default:
      return TTextRendering::Subpixel;
  }
}

void SetFontRendering(QFont& font, TTextRendering rendering) {
  switch (rendering) {
    case TTextRendering::SystemDefault:
      // Only the hinting is set here; the style strategy stays as the caller's font had it.
      font.setHintingPreference(QFont::PreferDefaultHinting);
      break;
    case TTextRendering::NoAntialias:
      font.setStyleStrategy(QFont::NoAntialias);
      font.setHintingPreference(QFont::PreferFullHinting);
      break;
    case TTextRendering::Subpixel:
      font.setStyleStrategy(QFont::PreferAntialias);
      font.setHintingPreference(QFont::PreferVerticalHinting);
      break;
    case TTextRendering::Grayscale:
      // Joining two enumerators with | gives an integer, hence the cast back to the enum.
      font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
      font.setHintingPreference(QFont::PreferVerticalHinting);
      break;
  }
}

struct TFontFace::TImpl {
  QRawFont raw;
};

TFontFace::TFontFace(const TFontFaceRequest& request) : m_impl(std::make_unique<TImpl>()) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QFont font(QString::fromStdU16String(request.family));
  // The raw font takes the exact, fractional size below.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(request.pixelSize))));
  font.setBold(request.bold);
  font.setItalic(request.italic);
  SetFontRendering(font, request.rendering);
  m_impl->raw = QRawFont::fromFont(font);
  // QFont takes whole pixels: a request of 12.6 was matched at 13 and gets its exact size here. A
  // size of zero or less is ignored, which leaves the 1 pixel set above.
  SetPixelSize(request.pixelSize);
}

TFontFace::~TFontFace() = default;

bool TFontFace::IsValid() const { return m_impl->raw.isValid(); }

std::u16string TFontFace::FamilyName() const { return m_impl->raw.familyName().toStdU16String(); }

double TFontFace::PixelSize() const { return IsValid() ? m_impl->raw.pixelSize() : 0; }

void TFontFace::SetPixelSize(double pixelSize) {
  if (IsValid() && pixelSize > 0) m_impl->raw.setPixelSize(pixelSize);
}

std::vector<uint8_t> TFontFace::Table(std::string_view tag) const {
  if (!IsValid() || tag.size() != 4) return {};
  // A string_view need not end in a zero byte, so the tag is copied into a terminated array.
  const char name[5] = {tag[0], tag[1], tag[2], tag[3], 0};
  const QByteArray bytes = m_impl->raw.fontTable(name);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint32_t> TFontFace::GlyphIndexes(const std::vector<char32_t>& codes) const {
  std::vector<uint32_t> glyphs(codes.size(), 0);
  if (!IsValid()) return glyphs;
  // Units that stand alone go in one call; others (surrogates, codes beyond U+FFFF) one by one.
  QList<QChar> units;
  // Holds the position in codes of each batched unit: for A, U+1F600, B the batch is A, B and the
  // indexes are 0, 2.
  std::vector<size_t> unitIndexes;
  for (size_t i = 0; i < codes.size(); ++i) {
    const char32_t code = codes[i];
    if (code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF)) {
      units.push_back(QChar(static_cast<char16_t>(code)));
      unitIndexes.push_back(i);
      continue;
    }
    const QList<quint32> found = m_impl->raw.glyphIndexesForString(QString::fromUcs4(&codes[i], 1));
    if (found.size() == 1) glyphs[i] = found.front();
  }
  std::vector<quint32> found(static_cast<size_t>(units.size()), 0);
  // The count goes in as the room in found and comes back as the number of glyphs. The batch is
  // used only if both agree, since otherwise a glyph could land on the wrong code.
  int count = static_cast<int>(units.size());
  if (count > 0 && m_impl->raw.glyphIndexesForChars(units.constData(), count, found.data(), &count) &&
      count == static_cast<int>(units.size())) {
    for (size_t k = 0; k < unitIndexes.size(); ++k) glyphs[unitIndexes[k]] = found[k];
  }
  return glyphs;
}

double TFontFace::Advance(char32_t code) const {
  if (!IsValid()) return 0;
  const QList<quint32> glyphs = m_impl->raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
  if (glyphs.size() != 1) return 0;
  // SeparateAdvances asks for the glyph's own advance, without kerning.
  const QList<QPointF> advances = m_impl->raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
  return advances.size() == 1 ? advances.front().x() : 0;
}

TGlyphBox TFontFace::GlyphBox(char32_t code) const {
  if (!IsValid()) return {};
  const QList<quint32> glyphs = m_impl->raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
  if (glyphs.size() != 1) return {};
  const QRectF box = m_impl->raw.boundingRect(glyphs.front());
  // Qt's y axis points down from the baseline, so a top of -9 becomes an origin height of 9.
  return {-box.top(), box.height()};
}

double TFontFace::Ascent() const { return IsValid() ? m_impl->raw.ascent() : 0; }
double TFontFace::Descent() const { return IsValid() ? m_impl->raw.descent() : 0; }
double TFontFace::Leading() const { return IsValid() ? m_impl->raw.leading() : 0; }

}  // namespace platform
