#pragma once
// The preview area of the program's file dialogs: the selected document as a readable rendering,
// a page-layout rendering or its properties, or the selected picture scaled to fit; and the larger
// previews its "Preview" button opens. Documents are loaded into documents of the panel's own that
// never become open documents.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/model/DocumentFiles.h"

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;
class TDoc;
class TDocPreviewer;
class TPageLayout;

enum class TPreviewKind : uint8_t { None = 0, Readable = 1, PageLayout = 2, Properties = 3 };

struct TPixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const TPixelSize&) const = default;
};

// The size a picture is shown at in an area: shrunk by the larger of the two ratios, never
// enlarged, at least 2 by 2 pixels.
TPixelSize FittedPictureSize(TPixelSize picture, TPixelSize area);

// The document file to load for a name in the dialog: a link is followed to its target; none for
// a name that does not exist, a mask ("*", "?") or a link to a folder.
std::optional<std::filesystem::path> DocumentToPreview(const std::filesystem::path& name);

// One line of the properties preview; an empty value shows as "(None)".
struct TPropertyLine {
  std::string label;
  std::u16string value;
};
// The properties of a document as the preview lists them: the eight texts (not for plain text),
// "Created on:", and for other documents the last change, who made it and the revision.
std::vector<TPropertyLine> DocumentPropertyLines(const TDoc& doc);

// The area's painting: "(None)" centred without a picture, else the picture centred.
void PaintFittedPicture(const QImage& picture, QWidget& box);

class TFilePreviewPanel : public QWidget {
 public:
  // The kind in use is the caller's: the document dialogs' remembered one.
  TFilePreviewPanel(QWidget* owner, bool pictureMode, uint8_t& kind);
  ~TFilePreviewPanel() override;

  bool PictureMode() const { return m_pictureMode; }
  void SetFormat(TDocFormat format) { m_format = format; }
  // Makes the preview of the file; nothing when it is already shown.
  void ShowFilePreview(const std::filesystem::path& path);
  // The next ShowFilePreview makes the preview anew.
  void Forget();
  // Frees the documents and the picture and forgets the path (when the dialog closes).
  void Release();
  // The larger preview: a picture window for pictures, a full-screen window for documents.
  void ShowLargePreview();

  bool PreviewValid() const { return m_valid; }
  TPreviewKind Kind() const { return static_cast<TPreviewKind>(m_kind); }
  void SetKind(TPreviewKind kind);
  QString CaptionText() const;
  bool PreviewButtonShown() const;
  // What the area shows: the scaled picture, or the rendered document.
  const QImage& Shown() const { return m_shown; }
  TDoc* PreviewDocument() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Places the kind box, the caption, the button and the frame; a changed area shows anew.
  void Arrange();
  void MakePreview();
  bool LoadPicture(const std::filesystem::path& path);
  bool LoadDocument(const std::filesystem::path& path);
  void RenderDocument();
  void ShowState();
  QSize AreaSize() const;

  bool m_pictureMode;
  uint8_t& m_kind;
  bool m_busy = false;
  bool m_valid = false;
  std::filesystem::path m_path;
  QSize m_area;
  TDocFormat m_format = TDocFormat::Detect;
  std::unique_ptr<TPageLayout> m_layout;
  std::unique_ptr<TDocPreviewer> m_previewer;
  QImage m_picture;
  QImage m_shown;
  std::vector<TPropertyLine> m_properties;
  QComboBox* m_kindBox = nullptr;
  QLabel* m_caption = nullptr;
  QToolButton* m_previewButton = nullptr;
  QWidget* m_frame = nullptr;
  QWidget* m_paintBox = nullptr;
  QScrollBar* m_scrollBar = nullptr;
};
