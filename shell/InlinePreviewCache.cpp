/*
 * Clips are looked up by path in a list of finished tiles; on a miss the file is read, drawn into
 * a new tile and stored with its change time. Pictures and documents take separate drawing paths,
 * and a failure in either hands back the shared empty tile without storing anything. Flushing
 * compares the stored times with the files on disk, removes stale tiles and tells the listener. A
 * tile reference must not be kept across a flush or a clear, because removing entries can
 * invalidate it.
 */
#include "shell/InlinePreviewCache.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/ColorManager.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/PictureFiles.h"
#include "document/layout/PageLayout.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "editor/DocPreview.h"
#include "shell/ClipLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSymbolsUsableSize = 30;
constexpr int kTilePointSize = 18;
constexpr int kTileDpi = 96;

// A file whose time cannot be read gives nullopt, which equals no stored time, so a deleted clip
// counts as changed when flushing.
std::optional<fs::file_time_type> ChangeTime(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type changed = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return changed;
}

// The lowest byte is red and the third is blue, so 0x0000FF becomes pure red.
QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The character a tile shows: the first text character of the paragraph, property tokens
// skipped; a special character ends the walk.
std::optional<char16_t> FirstShownChar(const TPar& par) {
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) return ReadTextUnit(content.Data(), item.offset);
    if (item.token.tag == ttSpecialChar) return SpecialCharDisplay(item.token.value & 0xFF);
    if (IsParagraphEndToken(item.token)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// A 100x50 picture with 40 usable has the factor 2.5 and becomes 40x20. For 200x3 the factor is 5
// and the height 0.6 rounds to 1, so the lower bound lifts it to 2.
QSize TilePictureSize(QSize picture, int usable) {
  if (picture.width() <= usable && picture.height() <= usable) return picture;
  const double factor = std::max(static_cast<double>(picture.width()) / usable, static_cast<double>(picture.height()) / usable);
  // The default rounding mode takes halves to the even neighbour.
  const auto side = [factor](int length) { return std::max(2, static_cast<int>(std::nearbyint(length / factor))); };
  return {side(picture.width()), side(picture.height())};
}

// Values without a case become a space, which leaves the tile showing only its background.
char16_t SpecialCharDisplay(int32_t value) {
  switch (value) {
    case scParagraphMark: return u'\u00B6';
    case 4:
    case 5: return u'\u00A4';
    case scNonBreakingSpace:
    case 160: return u'\u00B0';
    case scNonBreakingHyphen:
    case scOptionalHyphen: return u'-';
    default: return u' ';
  }
}

// The empty tile is built once here because GetPreview returns it by reference for every clip that
// fails.
TInlinePreviewCache::TInlinePreviewCache()
    : m_emptyTile(kInlinePreviewSize, kInlinePreviewSize, QImage::Format_RGB32) {
  m_emptyTile.fill(Qt::white);
}

const TInlinePreviewCache::TEntry* TInlinePreviewCache::Find(const fs::path& clip) const {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const TEntry& entry) { return entry.key == clip; });
  return it == m_entries.end() ? nullptr : &*it;
}

bool TInlinePreviewCache::Holds(const fs::path& clip) const { return Find(clip) != nullptr; }

std::optional<QSize> TInlinePreviewCache::PictureSize(const fs::path& clip) const {
  const TEntry* entry = Find(clip);
  // A document tile has an entry but no picture size, so it gives nullopt just as an unknown clip
  // does.
  return entry ? entry->pictureSize : std::nullopt;
}

std::string TInlinePreviewCache::PictureHint(const fs::path& clip) const {
  const std::optional<QSize> size = PictureSize(clip);
  if (!size) return {};
  return clip.filename().string() + "\rSize: " + std::to_string(size->width()) + "x" + std::to_string(size->height()) +
         " pixels";
}

// The role matters only when the tile is made: entries are found by path alone, so later requests
// get the same tile whatever role they pass.
const QImage& TInlinePreviewCache::GetPreview(const fs::path& clip, TClipFolderRole role) {
  if (const TEntry* entry = Find(clip)) return entry->tile;
  // The time is taken before the file is read. If the file is written meanwhile, the entry keeps
  // the older time and the next flush drops it.
  const std::optional<fs::file_time_type> changed = ChangeTime(clip);
  if (!changed) return m_emptyTile;
  TEntry entry{clip, std::nullopt, *changed, QImage(kInlinePreviewSize, kInlinePreviewSize, QImage::Format_RGB32)};
  if (IsPictureFileName(clip)) {
    QSize size;
    if (!MakePictureTile(clip, role == TClipFolderRole::Symbols ? kSymbolsUsableSize : kInlinePreviewSize, entry.tile, size))
      return m_emptyTile;
    entry.pictureSize = size;
  } else if (!MakeDocumentTile(clip, entry.tile)) {
    return m_emptyTile;
  }
  m_entries.push_back(std::move(entry));
  return m_entries.back().tile;
}

bool TInlinePreviewCache::MakePictureTile(const fs::path& clip, int usable, QImage& tile, QSize& size) {
  std::error_code error;
  if (!fs::is_regular_file(clip, error)) return false;
  QImageReader reader(QString::fromStdString(clip.string()));
  // Applies the orientation stored in the picture, so the size taken after reading is the one the
  // user sees, with the sides swapped for a quarter turn.
  reader.setAutoTransform(true);
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return false;
  size = picture.size();
  const QSize drawn = TilePictureSize(size, usable);
  // The proportions are already settled in the drawn size, so the scaling must hit it exactly,
  // including a side raised to 2.
  if (drawn != size) picture = picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  tile.fill(Qt::white);
  QPainter painter(&tile);
  // Centres within the full 40 pixels even when fewer are usable: a 30x30 picture starts at 5,5.
  painter.drawImage((kInlinePreviewSize - drawn.width()) / 2, (kInlinePreviewSize - drawn.height()) / 2, picture);
  return true;
}

bool TInlinePreviewCache::MakeDocumentTile(const fs::path& clip, QImage& tile) {
  std::error_code error;
  if (!fs::is_regular_file(clip, error)) return false;
  // A previewer of its own for each tile: the cache lives until the program's statics go, when
  // no document may be left.
  TPageLayout layout;
  TDocPreviewer previewer(layout);
  if (!previewer.LoadDocument(clip, TDocFormat::Detect)) return false;
  const TDoc& doc = *previewer.Document();
  // A document without paragraphs, or with fewer than two characters in its first, fails here and
  // gets the empty tile.
  const bool usable = doc.ParCount() > 0 && doc.Par(0).CharCount() >= 2;
  const std::optional<char16_t> shown = usable ? FirstShownChar(doc.Par(0)) : std::nullopt;
  TCharProps props{};
  if (usable) CharPropsAt(doc.Par(0), 0, props);
  // The character and properties are copied out first, since the document reference must not be
  // used after this.
  previewer.Unload();
  if (!usable) return false;

  const TColorPalette& palette = ColorManager().ActivePalette();
  tile.fill(ToQColor(palette.PaintColor(crPageBackground)));
  QFont font;
  if (const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont])))
    font.setFamily(QString::fromStdU16String(record->Name));
  // Points to pixels: 18 * 96 / 72 gives 24.
  font.setPixelSize(kTilePointSize * kTileDpi / 72);
  font.setBold(props[cpBold] != 0);
  font.setItalic(props[cpItalic] != 0);
  font.setUnderline(props[cpUnderline] != 0);
  const uint32_t color = static_cast<uint32_t>(props[cpColor]);
  QPainter painter(&tile);
  painter.setFont(font);
  // Automatic colour has no value of its own and takes the palette's text colour, so it suits the
  // page background painted above.
  painter.setPen(ToQColor(color == kColorAuto ? palette.PaintColor(crAutoText) : color));
  painter.setClipRect(tile.rect());
  painter.drawText(tile.rect(), Qt::AlignCenter, QString(QChar(shown.value_or(u' '))));
  return true;
}

void TInlinePreviewCache::Flush(const TClipLibFolder& root) { FlushFolder(root); }

// Clips that have no tile are passed over, and no new tiles are made here.
void TInlinePreviewCache::FlushFolder(const TClipLibFolder& folder) {
  for (auto it = folder.Subfolders().rbegin(); it != folder.Subfolders().rend(); ++it) FlushFolder(**it);
  for (size_t i = folder.Clips().size(); i-- > 0;) {
    const fs::path clip = folder.ClipPath(i);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const TEntry& e) { return e.key == clip; });
    if (entry == m_entries.end() || ChangeTime(clip) == entry->changed) continue;
    // The entry goes before the listener is told, so a listener that asks for the preview at once
    // gets a newly made tile. The iterator is not used after this.
    m_entries.erase(entry);
    if (m_dropped) m_dropped(clip);
  }
}

void TInlinePreviewCache::Clear() { m_entries.clear(); }

TInlinePreviewCache& InlinePreviewCache() {
  static TInlinePreviewCache cache;
  return cache;
}
