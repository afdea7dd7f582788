#pragma once
// The rules of the Vavi Dodezoz panel apart from its widgets: the folder list, the clip list
// by names or thumbnails, the preview area's place and scale, the chosen clip, and when a
// press in the list starts a drag.

#include <QSize>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/ui/SystemDrag.h"
#include "shell/ClipLibrary.h"

constexpr int32_t kClipLibFlagThumbnails = 0x1;   // "ClipLib" "Flags"
constexpr int32_t kClipLibFlagShowPreview = 0x2;
constexpr const char* kNoClips = "(None)";
constexpr int kPreviewPanelHeightOff = 21;
constexpr int kPreviewPanelHeightOn = 117;
constexpr int kPreviewPanelGap = 5;
// The list leaves room for the preview only while it keeps this much.
constexpr int kMinListHeightWithPreview = 190;
constexpr int kDragStartDistance = 5;

// One row of the folder list: a folder with its depth below the root.
struct TClipFolderRow {
  TClipLibFolder* folder = nullptr;
  int depth = 0;
};
// Every folder of the tree, depth first in name order, the root first.
std::vector<TClipFolderRow> ClipFolderRows(TClipLibFolder* root);

// The size a picture is shown at in the preview area: unscaled when it fits the area less 2
// pixels, else shrunk to it (never enlarged), at least 2 by 2.
QSize PreviewPictureSize(QSize picture, QSize area);

// The data a clip's drag offers: the program's private clip format, without data (the drop
// target inserts the chosen clip).
std::vector<platform::ui::TDragOffer> ClipDragOffers();

// A press in the list starts a drag on the first move after it, when that move stays within
// 5 pixels on both axes with the left button alone held and drag and drop is on.
class TClipDragStart {
 public:
  void Press(platform::TPoint point) {
    m_pressed = true;
    m_press = point;
  }
  [[nodiscard]] bool Move(platform::TPoint point, bool leftButtonOnly);

 private:
  bool m_pressed = false;
  platform::TPoint m_press;
};

class TClipLibPanelModel {
 public:
  // The folder whose clips the list shows; refills the list's rows.
  void SetFolder(TClipLibFolder* folder);
  TClipLibFolder* Folder() const { return m_folder; }

  bool ThumbnailsBoxVisible() const;
  bool ThumbnailMode() const;
  // Rows of thumbnails are a tile high; standard rows are the caller's height.
  int ItemHeight(int standardHeight) const;
  // The clips' file names, or the single "(None)".
  std::vector<std::string> Rows() const;
  bool ListEnabled() const { return m_folder && m_folder->HasClips(); }
  // Thumbnail columns of a list that wide.
  int Columns(int listWidth) const;
  // The preview panel's height, when the list keeps enough room for it; 0 when it is hidden.
  int PreviewPanelHeight(int spaceForList) const;
  // The hint of a row: its name without extension, or a picture thumbnail's size hint.
  std::string RowHint(int row) const;

  // Selects a clip (-1: none): it becomes the chosen clip ("RecentClip").
  void Select(int row);
  int Selected() const { return m_selected; }
  std::filesystem::path CurrentClip() const;
  // The preview shows another clip than the chosen one.
  bool PreviewStale() const { return m_previewed != CurrentClip(); }
  void MarkPreviewed() { m_previewed = CurrentClip(); }
  void ForgetPreview() { m_previewed.clear(); }
  bool PreviewButtonVisible() const { return ListEnabled(); }

 private:
  TClipLibFolder* m_folder = nullptr;
  int m_selected = -1;
  std::filesystem::path m_previewed;
};
