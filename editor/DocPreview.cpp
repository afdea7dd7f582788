/*
 * Loads a document without putting questions to the user and paints it into a caller's bitmap.
 * Both load entries fill opening options and meet in Load, which keeps the new document only when
 * reading succeeds. The painting entries do nothing without a document that has a form; otherwise
 * they meet in Paint, which sizes the paint area, sets the zoom, makes sure pages exist, arranges
 * them and paints, in that order.
 */
#include "editor/DocPreview.h"

#include <algorithm>

#include "base/Memory.h"
#include "base/ScreenMeasures.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/UserPrompt.h"

namespace {

// A preview asks nothing: every question a load would ask is answered with Esc.
class TUnaskedPrompts final : public platform::TPromptHandler {
 public:
  // Installing the handler yields the one it replaces, which the destructor puts back, so nested
  // instances must end in reverse order of their creation.
  TUnaskedPrompts() : m_previous(platform::SetPromptHandler(this)) {}
  ~TUnaskedPrompts() override { platform::SetPromptHandler(m_previous); }
  TUnaskedPrompts(const TUnaskedPrompts&) = delete;
  TUnaskedPrompts& operator=(const TUnaskedPrompts&) = delete;
  platform::TPromptAnswer Answer(const platform::TPrompt&, const std::function<platform::TPromptAnswer()>&) override {
    // The callback stays uncalled; the default-constructed answer is what counts as Esc.
    return {};
  }

 private:
  platform::TPromptHandler* m_previous;
};

}  // namespace

TDocPreviewer::~TDocPreviewer() { Unload(); }

void TDocPreviewer::Unload() { m_document.reset(); }

// The document held before is freed here, and a null pointer leaves the previewer unloaded.
void TDocPreviewer::Adopt(std::unique_ptr<TDoc> doc) { m_document = std::move(doc); }

bool TDocPreviewer::LoadDocument(const std::filesystem::path& path, TDocFormat format, bool propertiesOnly) {
  TDocOpeningOptions options;
  options.source = TDocSource::File;
  options.format = format;
  options.fileName = path;
  return Load(options, propertiesOnly);
}

bool TDocPreviewer::LoadDocumentFromMemory(const TMemory& bytes, TDocFormat format) {
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.Data(), bytes.Length());
  options.format = format;
  return Load(options, false);
}

bool TDocPreviewer::Load(TDocOpeningOptions& options, bool propertiesOnly) {
  // The old document goes first, so a failed load leaves the previewer empty and pointers got
  // earlier from Document() are no longer valid.
  Unload();
  std::unique_ptr<TDoc> doc = CreateDocument(&m_layout);
  // Nothing is asked: a held file is copied, and a file that is not of the format fails.
  doc->Flags().Set(TDocFlag::CopyLockedFilesWithoutAsking);
  doc->Flags().Set(TDocFlag::QuietAboutFormat);
  if (propertiesOnly) doc->Flags().Set(TDocFlag::PropertiesOnly);
  // The load's progress messages leave the status bar as it was.
  if (DocFormHooks().saveStatusMessage) DocFormHooks().saveStatusMessage();
  bool loaded = false;
  {
    // The inner scope ends the handler's life right after the load, before the status message is
    // restored, and also if the load throws.
    const TUnaskedPrompts unasked;
    loaded = doc->Load(options);
  }
  if (DocFormHooks().restoreStatusMessage) DocFormHooks().restoreStatusMessage();
  if (!loaded) return false;
  m_document = std::move(doc);
  return true;
}

void TDocPreviewer::PaintFirstPage(platform::TBitmap& bitmap, bool fit, bool wholePage) {
  if (!m_document || !DocFormOf(*m_document)) return;
  if (!fit) {
    const TDocView& view = m_document->View();
    const TPageSettings& page = m_document->PageSectionOfPar(0).pageSettings;
    // On a monitor 1920 pixels wide, a page of 1000 pixels gives a width of 1920 and a page of
    // 2000 gives 2020.
    const int32_t width = std::max(ScreenWidth, view.TwipsToPixelsX(page.pageWidth) + 20);
    const int32_t height = std::max(ScreenHeight, view.TwipsToPixelsY(page.pageHeight) + 20);
    if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return;
  }
  Paint(bitmap, fit, wholePage);
}

void TDocPreviewer::PaintActualSize(platform::TBitmap& bitmap) {
  if (m_document && DocFormOf(*m_document)) Paint(bitmap, false, false);
}

void TDocPreviewer::Paint(platform::TBitmap& bitmap, bool fit, bool wholePage) {
  TDoc& doc = *m_document;
  TDocForm* form = DocFormOf(doc);
  TDocView& view = doc.View();
  if (bitmap.IsEmpty()) return;
  form->SetPaintArea(bitmap.Width(), bitmap.Height());
  // The fit zoom measures the paint area, not the window.
  doc.Flags().Set(TDocFlag::KeepClientSize);
  if (fit) {
    // ComputeFitZoom takes no argument, so the choice between whole page and text width reaches it
    // through the mode, which must be set first.
    view.SetZoomMode(wholePage ? TZoomMode::WholePage : TZoomMode::TextWidth);
    view.SetZoom(view.ComputeFitZoom());
  } else {
    view.SetZoomMode(TZoomMode::Fixed);
    view.SetZoom(100);
  }
  // A repeated paint reuses the pages already there, but arranges them again because the bitmap's
  // size or the zoom may have changed.
  if (doc.Pages().empty()) Paginate(doc, 0, 1);
  ArrangePages(doc);
  // A preview document: no caret, and painting lays out no further pages.
  doc.Flags().Set(TDocFlag::DialogPreview);
  doc.Flags().Set(TDocFlag::AllPagesExist);
  form->PaintInto(bitmap);
}
