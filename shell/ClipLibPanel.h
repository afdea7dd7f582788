#pragma once
// The Vavi Dodezoz panel: the library's folders above the clips of the selected one (by name
// with file icons, or as thumbnails in "Images" and "Symbols"), and a preview of the chosen
// clip below. A clip drags out into document windows, which insert the chosen clip.

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "shell/ClipIconCache.h"
#include "shell/ClipLibPanelModel.h"
#include "shell/ClipLibraryServices.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TDocPreviewer;
class TPageLayout;
namespace platform::ui {
class TListBox;
}

// The clip enlarged over the owner: a picture in the picture window, any other clip's first page
// in the document preview.
void ShowClipPreview(const std::filesystem::path& clip, QWidget* owner);

class TClipLibPanel : public QWidget, public TClipLibraryView {
 public:
  // Shows the library (read first when it has not been); registers itself as the shown panel.
  TClipLibPanel(TClipLibrary& library, QWidget* owner);
  ~TClipLibPanel() override;

  TClipLibFolder* CurrentFolder() const override { return m_model.Folder(); }
  void LibraryChanged(TClipChange change) override;
  void ClipChosen(const std::filesystem::path& clip) override;

  const TClipLibPanelModel& Model() const { return m_model; }
  platform::ui::TListBox& FolderList() const { return *m_folders; }
  platform::ui::TListBox& ClipList() const { return *m_clips; }
  QCheckBox& ThumbnailsBox() const { return *m_thumbnails; }
  QWidget& PreviewPanel() const { return *m_previewPanel; }
  // What the preview area shows; null when it shows "(None)".
  const QImage& PreviewImage() const { return m_previewImage; }
  // Selects the folder of that row of the folder list and refills the clips.
  void SelectFolder(int row);
  // Renders the chosen clip into the preview area.
  void ShowPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillFolders();
  void RefillClips();
  void Arrange();
  void DrawClip(int row, platform::TCanvas& canvas, const platform::TRect& rect, bool selected, bool disabled);
  void ShowFullPreview();
  bool RenderDocument(const std::filesystem::path& clip, QSize area);

  TClipLibrary& m_library;
  TClipLibPanelModel m_model;
  TClipIconCache m_icons;
  TClipDragStart m_drag;
  std::vector<TClipFolderRow> m_folderRows;
  std::filesystem::path m_shownFolder;
  bool m_ready = false;
  QImage m_previewImage;
  std::unique_ptr<TPageLayout> m_layout;
  std::unique_ptr<TDocPreviewer> m_previewer;
  TClipLibraryView* m_previousView = nullptr;
  QLabel* m_foldersLabel;
  platform::ui::TListBox* m_folders;
  QLabel* m_clipsLabel;
  QCheckBox* m_thumbnails;
  platform::ui::TListBox* m_clips;
  QWidget* m_previewPanel;
  QCheckBox* m_showPreview;
  QToolButton* m_previewButton;
  QLabel* m_preview;
};
