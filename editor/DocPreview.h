#pragma once
// TDocPreviewer: the first page of a document file rendered into a bitmap, never shown. The file
// is loaded quietly into a document of the previewer's own, laid out for the bitmap instead of a
// window, and painted there.

#include <filesystem>
#include <memory>

#include "document/model/DocumentFiles.h"
#include "platform/Bitmap.h"

class TDoc;
class TLayoutServices;
class TMemory;

class TDocPreviewer {
 public:
  // Documents are laid out by the layout.
  explicit TDocPreviewer(TLayoutServices& layout) : m_layout(layout) {}
  ~TDocPreviewer();
  TDocPreviewer(const TDocPreviewer&) = delete;
  TDocPreviewer& operator=(const TDocPreviewer&) = delete;

  // Loads the file (a second load frees the first document); a file another program holds is
  // read from a copy, and nothing else is asked either (every question gets Esc). With
  // propertiesOnly the readers stop after the document's properties. False when nothing could be
  // loaded.
  [[nodiscard]] bool LoadDocument(const std::filesystem::path& path, TDocFormat format = TDocFormat::Detect,
                                  bool propertiesOnly = false);
  // Loads the document the bytes hold, as LoadDocument does a file.
  [[nodiscard]] bool LoadDocumentFromMemory(const TMemory& bytes, TDocFormat format);
  // Hands over a document of the caller's making, shown in a window; the previewer frees it.
  void Adopt(std::unique_ptr<TDoc> doc);
  // Paints the first page. Without fit the bitmap is made as large as the monitor, or as the
  // page plus 20 pixels each way where that is larger; with fit it keeps its size and the text
  // width (or with wholePage the whole page) fills it less 40 pixels.
  void PaintFirstPage(platform::TBitmap& bitmap, bool fit, bool wholePage = false);
  // Paints at 100 % into the bitmap as it is sized: the page made to the bitmap's measure shows
  // whole, a gap from its top-left corner.
  void PaintActualSize(platform::TBitmap& bitmap);
  void Unload();

  TDoc* Document() const { return m_document.get(); }
  bool IsLoaded() const { return m_document != nullptr; }

 private:
  bool Load(TDocOpeningOptions& options, bool propertiesOnly);
  void Paint(platform::TBitmap& bitmap, bool fit, bool wholePage);

  TLayoutServices& m_layout;
  std::unique_ptr<TDoc> m_document;
};
