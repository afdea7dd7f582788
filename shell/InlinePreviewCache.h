#pragma once
// The 40 by 40 preview tiles of clips: a picture scaled into the tile, or a document's first
// character in its first paragraph's font. Tiles are made once per clip and kept until the
// file changes; a clip that cannot be read gets an empty tile that is not kept, so the next
// request tries again.

#include <QImage>
#include <QSize>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <deque>

#include "commands/ClipCommands.h"

class TClipLibFolder;

constexpr int kInlinePreviewSize = 40;

// The size a picture is drawn at in a tile of that usable size: unscaled when it fits, else
// shrunk by the larger ratio (halves rounded to even), at least 2 by 2.
QSize TilePictureSize(QSize picture, int usable);
// The character a document tile shows for a special character of that value.
char16_t SpecialCharDisplay(int32_t value);

class TInlinePreviewCache {
 public:
  TInlinePreviewCache();
  TInlinePreviewCache(const TInlinePreviewCache&) = delete;
  TInlinePreviewCache& operator=(const TInlinePreviewCache&) = delete;

  // The tile of the clip; the folder's role decides the usable size of pictures ("Symbols": 30).
  const QImage& GetPreview(const std::filesystem::path& clip, TClipFolderRole role);
  bool Holds(const std::filesystem::path& clip) const;
  // The unscaled size of a picture clip that has a tile.
  std::optional<QSize> PictureSize(const std::filesystem::path& clip) const;
  // "name\rSize: WxH pixels" for a picture clip with a tile; empty otherwise.
  std::string PictureHint(const std::filesystem::path& clip) const;

  // Drops the tiles of the tree's clips whose files changed since their tiles were made.
  void Flush(const TClipLibFolder& root);
  // Drops every tile (the colour mode changed: document tiles are drawn in its colours).
  void Clear();
  // Told the path of every dropped tile (the panel rebuilds its preview of that clip).
  void SetDroppedListener(std::function<void(const std::filesystem::path&)> listener) { m_dropped = std::move(listener); }

 private:
  struct TEntry {
    std::filesystem::path key;
    std::optional<QSize> pictureSize;
    std::filesystem::file_time_type changed;
    QImage tile;
  };

  bool MakePictureTile(const std::filesystem::path& clip, int usable, QImage& tile, QSize& size);
  bool MakeDocumentTile(const std::filesystem::path& clip, QImage& tile);
  const TEntry* Find(const std::filesystem::path& clip) const;
  void FlushFolder(const TClipLibFolder& folder);

  std::deque<TEntry> m_entries;  // tiles handed out stay valid as it grows
  QImage m_emptyTile;
  std::function<void(const std::filesystem::path&)> m_dropped;
};

// The program's cache, made on first use.
TInlinePreviewCache& InlinePreviewCache();
