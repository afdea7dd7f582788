#pragma once
// The larger document preview of the file dialogs: a borderless window over the whole screen that
// shows the document's first page at full size with scroll bars; Esc or a click closes it, the
// keys scroll.

#include <QScrollArea>
#include <filesystem>
#include <functional>
#include <memory>

#include "document/model/DocumentFiles.h"

class TDoc;
class TDocPreviewer;
class TMemory;
class TPageLayout;

class TDocPreviewForm : public QScrollArea {
 public:
  // Loads the document through load; Loaded() says whether anything can be shown.
  TDocPreviewForm(const std::function<bool(TDocPreviewer&)>& load, QWidget* owner);
  ~TDocPreviewForm() override;
  bool Loaded() const { return m_loaded; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<TPageLayout> m_layout;
  std::unique_ptr<TDocPreviewer> m_previewer;
  bool m_loaded = false;
};

// Opens the window over the owner; nothing when the document cannot be loaded.
void ShowDocumentPreviewPopup(const std::filesystem::path& path, TDocFormat format, QWidget* owner);
// The same for the document the bytes hold, readied by prepare once loaded.
void ShowDocumentPreviewPopup(const TMemory& bytes, TDocFormat format, const std::function<void(TDoc&)>& prepare,
                              QWidget* owner);
