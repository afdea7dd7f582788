/*
 * Shows the first page of a document as one picture in a full-screen scroll area. The constructor
 * lets a callback fill the previewer, paints the page once into a bitmap and puts it in a label;
 * after that nothing is painted from the document again, and the keys only move the scroll bars.
 * The popup function checks Loaded() before showing the form. A shown form frees itself when
 * closed, while one that failed to load is deleted by hand.
 */
#include "shell/DocPreviewForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "editor/DocPreview.h"
#include "platform/Bitmap.h"
#include "platform/QtBitmap.h"

// The previewer holds on to the layout it is given, so m_layout must stay declared before
// m_previewer: members are made in that order and freed in reverse.
TDocPreviewForm::TDocPreviewForm(const std::function<bool(TDocPreviewer&)>& load, QWidget* owner)
    : QScrollArea(owner),
      m_layout(std::make_unique<TPageLayout>()),
      m_previewer(std::make_unique<TDocPreviewer>(*m_layout)) {
  setObjectName("DocPreviewForm");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A failed load leaves m_loaded false and the area without a page, so the caller must test
  // Loaded() before showing the form.
  if (!load(*m_previewer)) return;
  platform::TBitmap bitmap;
  m_previewer->PaintFirstPage(bitmap, false);
  auto* page = new QLabel;
  page->setPixmap(QPixmap::fromImage(platform::BitmapImageView(bitmap)));
  // Presses on the page go to the label, not to the form, so the form watches the label to see
  // them.
  page->installEventFilter(this);
  setWidget(page);
  m_loaded = !bitmap.IsEmpty();
}

// Defined here, where the layout and previewer are complete types; the header only declares them,
// and unique_ptr cannot delete an incomplete type.
TDocPreviewForm::~TDocPreviewForm() = default;

// QScrollBar::setValue clamps to the bar's range, so stepping past either end needs no check here.
// Keys not handled go to the base class.
void TDocPreviewForm::keyPressEvent(QKeyEvent* event) {
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_PageUp:
      vertical->setValue(vertical->value() - vertical->pageStep());
      return;
    case Qt::Key_PageDown:
      vertical->setValue(vertical->value() + vertical->pageStep());
      return;
    case Qt::Key_Home:
      vertical->setValue(vertical->minimum());
      return;
    case Qt::Key_End:
      vertical->setValue(vertical->maximum());
      return;
    case Qt::Key_Up:
      vertical->setValue(vertical->value() - vertical->singleStep());
      return;
    case Qt::Key_Down:
      vertical->setValue(vertical->value() + vertical->singleStep());
      return;
    case Qt::Key_Left:
      horizontal->setValue(horizontal->value() - horizontal->singleStep());
      return;
    case Qt::Key_Right:
      horizontal->setValue(horizontal->value() + horizontal->singleStep());
      return;
    default:
      QScrollArea::keyPressEvent(event);
  }
}

bool TDocPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return QScrollArea::eventFilter(watched, event);
}

namespace {

void ShowPreviewPopup(const std::function<bool(TDocPreviewer&)>& load, QWidget* owner) {
  auto* form = new TDocPreviewForm(load, owner);
  if (!form->Loaded()) {
    delete form;
    return;
  }
  // Steps of 5 % and 90 % of what is visible.
  form->showMaximized();
  // Set after showing, because the steps are taken from the viewport's size. A viewport 1000
  // pixels high gives 50 and 900; below 20 pixels the division gives 0, and max keeps the step at
  // 1.
  form->verticalScrollBar()->setSingleStep(std::max(1, form->viewport()->height() / 20));
  form->verticalScrollBar()->setPageStep(std::max(1, form->viewport()->height() * 9 / 10));
  form->horizontalScrollBar()->setSingleStep(std::max(1, form->viewport()->width() / 20));
}

}  // namespace

void ShowDocumentPreviewPopup(const std::filesystem::path& path, TDocFormat format, QWidget* owner) {
  ShowPreviewPopup([&](TDocPreviewer& previewer) { return previewer.LoadDocument(path, format); }, owner);
}

void ShowDocumentPreviewPopup(const TMemory& bytes, TDocFormat format, const std::function<void(TDoc&)>& prepare,
                              QWidget* owner) {
  ShowPreviewPopup(
      [&](TDocPreviewer& previewer) {
        // The lambda runs inside the form's constructor and is not kept, so capturing by reference
        // is enough although the window outlives this call.
        if (!previewer.LoadDocumentFromMemory(bytes, format)) return false;
        // Runs between loading and painting, so what prepare changes is seen on the page.
        prepare(*previewer.Document());
        return true;
      },
      owner);
}
