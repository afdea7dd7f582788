/*
 * Decides what the clip panel shows without touching a widget: the folder rows, the clip rows and
 * hints, tile and panel sizes, and when a drag begins. It keeps a borrowed folder pointer and a
 * row number, and reads the view flags from the program options at each call. The recent clip in
 * those options links the two setters: Select writes it, and SetFolder uses it to find the row
 * again.
 */
#include "shell/ClipLibPanelModel.h"

#include <algorithm>
#include <cstdlib>

#include "base/ProgramOptions.h"
#include "platform/Clipboard.h"
#include "shell/FilePreview.h"
#include "shell/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSymbolsTileShrink = 8;
constexpr int kTileRowMargin = 2;
constexpr int kImagesColumnWidth = 50;
constexpr int kSymbolsColumnWidth = 35;

// Adds a folder before its subfolders, so each parent stands directly above its branch: the root
// at depth 0, its children at 1.
void AddRows(TClipLibFolder* folder, int depth, std::vector<TClipFolderRow>& rows) {
  rows.push_back({folder, depth});
  for (const auto& sub : folder->Subfolders()) AddRows(sub.get(), depth + 1, rows);
}

bool ShowsTiles(const TClipLibFolder* folder) {
  if (!folder || !folder->HasClips()) return false;
  const TClipFolderRole role = folder->Role();
  return role == TClipFolderRole::Images || role == TClipFolderRole::Symbols;
}

}  // namespace

std::vector<TClipFolderRow> ClipFolderRows(TClipLibFolder* root) {
  std::vector<TClipFolderRow> rows;
  if (root) AddRows(root, 0, rows);
  return rows;
}

// Leaves one pixel free on each side: an area of 120 by 90 fits the picture into 118 by 88.
QSize PreviewPictureSize(QSize picture, QSize area) {
  const TPixelSize fitted = FittedPictureSize({picture.width(), picture.height()}, {area.width() - 2, area.height() - 2});
  return {fitted.width, fitted.height};
}

// The data is empty: the format alone marks the drag, and the receiving window inserts the chosen
// clip.
std::vector<platform::ui::TDragOffer> ClipDragOffers() { return {{platform::ClipItemMime(), {}}}; }

bool TClipDragStart::Move(platform::TPoint point, bool leftButtonOnly) {
  if (!m_pressed) return false;
  m_pressed = false;
  return leftButtonOnly && (EditOptions().flags & kEditDragAndDrop) && std::abs(point.x - m_press.x) <= kDragStartDistance &&
         std::abs(point.y - m_press.y) <= kDragStartDistance;
}

// Does not store a recent clip, so visiting another folder and coming back finds the earlier
// choice again.
void TClipLibPanelModel::SetFolder(TClipLibFolder* folder) {
  m_folder = folder;
  const fs::path recent = ClipLibraryOptions().recentClip;
  m_selected = -1;
  if (folder && recent.parent_path() == folder->Path()) {
    for (size_t i = 0; i < folder->Clips().size(); ++i)
      if (folder->Clips()[i].name == recent.filename().string()) m_selected = static_cast<int>(i);
  }
}

// Ignores the thumbnails flag, or the box would vanish as soon as it was unticked.
bool TClipLibPanelModel::ThumbnailsBoxVisible() const { return ShowsTiles(m_folder); }

bool TClipLibPanelModel::ThumbnailMode() const {
  return (ClipLibraryOptions().flags & kClipLibFlagThumbnails) && ShowsTiles(m_folder);
}

int TClipLibPanelModel::ItemHeight(int standardHeight) const {
  if (!ThumbnailMode()) return standardHeight;
  const int shrink = m_folder->Role() == TClipFolderRole::Symbols ? kSymbolsTileShrink : 0;
  return kInlinePreviewSize - shrink + kTileRowMargin;
}

std::vector<std::string> TClipLibPanelModel::Rows() const {
  if (!ListEnabled()) return {kNoClips};
  std::vector<std::string> rows;
  for (const TClipEntry& clip : m_folder->Clips()) rows.push_back(clip.name);
  return rows;
}

int TClipLibPanelModel::Columns(int listWidth) const {
  if (!ThumbnailMode()) return 1;
  const int column = m_folder->Role() == TClipFolderRole::Symbols ? kSymbolsColumnWidth : kImagesColumnWidth;
  // A width of 230 gives 4 image columns or 6 symbol columns; a list narrower than one column
  // still gets 1.
  return std::max(1, listWidth / column);
}

// Zero means no panel at all, not even its check box; with the preview merely switched off, a
// lower panel remains so that it can be switched on again.
int TClipLibPanelModel::PreviewPanelHeight(int spaceForList) const {
  if (spaceForList < kMinListHeightWithPreview || !ListEnabled()) return 0;
  if (m_folder->Role() == TClipFolderRole::Symbols && ThumbnailMode()) return 0;
  return (ClipLibraryOptions().flags & kClipLibFlagShowPreview) ? kPreviewPanelHeightOn : kPreviewPanelHeightOff;
}

std::string TClipLibPanelModel::RowHint(int row) const {
  if (!ListEnabled() || row < 0 || row >= static_cast<int>(m_folder->Clips().size())) return {};
  const fs::path clip = m_folder->ClipPath(static_cast<size_t>(row));
  if (ThumbnailMode()) {
    const std::string hint = InlinePreviewCache().PictureHint(clip);
    if (!hint.empty()) return hint;
  }
  return clip.stem().string();
}

// A row out of range becomes -1, which also empties the stored recent clip: with 5 clips, row 5
// selects nothing.
void TClipLibPanelModel::Select(int row) {
  m_selected = ListEnabled() && row >= 0 && row < static_cast<int>(m_folder->Clips().size()) ? row : -1;
  ClipLibraryOptions().recentClip = CurrentClip();
}

fs::path TClipLibPanelModel::CurrentClip() const {
  if (m_selected < 0 || !m_folder) return {};
  return m_folder->ClipPath(static_cast<size_t>(m_selected));
}
