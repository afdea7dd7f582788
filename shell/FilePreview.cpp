/*
 * Previews one file at a time, as a scaled picture in picture mode or else as a rendered page or a
 * list of properties. A new path or kind leads to MakePreview, which loads the file, records
 * success in m_valid, and then lets ShowState and Arrange bring the widgets into line. The paint
 * box has no class of its own: the panel's event filter draws m_shown or m_properties into it.
 * m_valid decides whether there is anything to show, and m_busy keeps a second load from starting
 * inside the first. m_area remembers the size the preview was made for, so a resize redoes the
 * work only when that size changes.
 */
#include "shell/FilePreview.h"

#include <QComboBox>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/DateTime.h"
#include "base/DateTimeFormats.h"
#include "base/Files.h"
#include "document/layout/PageLayout.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "editor/DocPreview.h"
#include "platform/QtBitmap.h"
#include "shell/DocPreviewForm.h"
#include "shell/ImagePreviewForm.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCaptionHeight = 23;
constexpr int kKindBoxWidth = 130;
constexpr int kButtonSize = 26;
constexpr int kAreaInset = 2;
constexpr QRgb kLabelColor = 0x000080;  // dark blue
constexpr QRgb kNoneColor = 0xC0C0C0;   // silver grey
constexpr int kPropertyTab = 96;        // 1728 twips at 96 dpi
// The order must match the values 0 to 3 of TPreviewKind, because the box's index is cast straight
// to the kind.
constexpr const char* kKindNames[] = {"No preview", "Readable preview", "Page layout preview", "Document properties"};

QString Text(const char* text) { return QString::fromUtf8(text); }

// A colour of the colour mode's palette.
QColor PaletteColor(int entry) {
  const uint32_t color = ColorManager().ActivePalette().PaintColor(entry);
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

bool IsMask(const fs::path& name) {
  const std::string text = name.filename().string();
  return text.find_first_of("*?") != std::string::npos;
}

}  // namespace

TPixelSize FittedPictureSize(TPixelSize picture, TPixelSize area) {
  // An empty picture or area gets the minimum size, which also keeps the divisions below from
  // dividing by zero.
  if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return {2, 2};
  // The 1.0 in the list is what prevents enlarging. A picture of 800 by 600 in an area of 200 by
  // 200 has the ratios 4 and 3, so the factor is 4 and the result 200 by 150.
  const double factor = std::max(
      {static_cast<double>(picture.width) / area.width, static_cast<double>(picture.height) / area.height, 1.0});
  // The lower limit matters for very thin pictures: 1000 by 1 in 100 by 100 has the factor 10, and
  // its height would round to 0 but becomes 2.
  return {std::max(2, static_cast<int>(std::lround(picture.width / factor))),
          std::max(2, static_cast<int>(std::lround(picture.height / factor)))};
}

std::optional<fs::path> DocumentToPreview(const fs::path& name) {
  if (name.empty() || IsMask(name)) return std::nullopt;
  std::error_code error;
  fs::path target = name;
  // Only links are resolved; other names are kept as given. A link whose target is missing makes
  // canonical report an error, and there is no preview.
  if (fs::is_symlink(name, error)) {
    target = fs::canonical(name, error);
    if (error) return std::nullopt;
  }
  if (!fs::is_regular_file(target, error)) return std::nullopt;
  return target;
}

std::vector<TPropertyLine> DocumentPropertyLines(const TDoc& doc) {
  const bool plainText = doc.fileFormat == TDocFormat::PlainText;
  const TDocProps& props = doc.properties;
  std::vector<TPropertyLine> lines;
  if (!plainText) {
    lines = {{"Title:", props.title},       {"Subject:", props.subject}, {"Author:", props.author},
             {"Manager:", props.manager},   {"Company:", props.company}, {"Category:", props.category},
             {"Keywords:", props.keywords}, {"Comment:", props.comments}};
  }
  // A creation time of 0 means unknown. The line is still listed, with an empty value.
  const TDateTime created = doc.creationTime != 0 ? LocalDateTimeFromUnixSeconds(doc.creationTime) : 0;
  lines.push_back({"Created on:", created != 0 ? UserDateTimeText(created) : std::u16string()});
  if (plainText) return lines;
  const TAutoDocProps& automatic = props.autoProps;
  // Compares the times as the user reads them, so a change that formats the same as the creation
  // gets no line. lines.back() must still be the "Created on:" line here, so nothing may be added
  // between the two.
  if (automatic.revisionTime != 0 && UserDateTimeText(automatic.revisionTime) != lines.back().value)
    lines.push_back({"Last modified on:", UserDateTimeText(automatic.revisionTime)});
  // The flag decides, not the name: a set but empty name is listed and shows as "(None)".
  if (automatic.lastSavedBySet) lines.push_back({"Last modified by:", automatic.lastSavedBy});
  if (automatic.revisionNumber > 0)
    lines.push_back({"Revision number:", QString::number(automatic.revisionNumber).toStdU16String()});
  return lines;
}

// Paints directly on the widget, which Qt allows only while the box is handling a paint event.
void PaintFittedPicture(const QImage& picture, QWidget& box) {
  QPainter painter(&box);
  painter.fillRect(box.rect(), box.palette().color(QPalette::Button));
  if (picture.isNull()) {
    painter.drawText(box.rect(), Qt::AlignCenter, Text("(None)"));
    return;
  }
  const TPixelSize size = FittedPictureSize({picture.width(), picture.height()}, {box.width(), box.height()});
  // Half of the spare room goes on each side: 200 by 150 in a box of 200 by 200 starts at 0, 25.
  const QRect target((box.width() - size.width) / 2, (box.height() - size.height) / 2, size.width, size.height);
  if (size.width == picture.width() && size.height == picture.height())
    painter.drawImage(target.topLeft(), picture);
  else
    painter.drawImage(target, picture.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The kind is held by reference, so a choice made in the panel is written straight to the caller's
// variable, which must outlive the panel.
TFilePreviewPanel::TFilePreviewPanel(QWidget* owner, bool pictureMode, uint8_t& kind)
    : QWidget(owner), m_pictureMode(pictureMode), m_kind(kind) {
  setObjectName("PreviewPanel");
  setContentsMargins(6, 6, 6, 6);
  // The previewer is built from the layout, so the layout comes first; the members' order in the
  // class also destroys the previewer before it.
  m_layout = std::make_unique<TPageLayout>();
  m_previewer = std::make_unique<TDocPreviewer>(*m_layout);
  m_caption = new QLabel(this);
  m_caption->setObjectName("CaptionLbl");
  m_kindBox = new QComboBox(this);
  m_kindBox->setObjectName("KindCmbBx");
  for (const char* name : kKindNames) m_kindBox->addItem(Text(name));
  // Set before the signal is connected, so that filling the box does not start SetKind during
  // construction. The limit keeps the index within the four entries.
  m_kindBox->setCurrentIndex(std::min<int>(m_kind, 3));
  m_kindBox->setVisible(!m_pictureMode);
  connect(m_kindBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The box reports -1 when no entry is selected, which is not a kind.
    if (index >= 0) SetKind(static_cast<TPreviewKind>(index));
  });
  m_previewButton = new QToolButton(this);
  m_previewButton->setObjectName("PreviewBtn");
  m_previewButton->setAutoRaise(true);
  m_previewButton->setToolTip(Text("Preview"));
  m_previewButton->setIcon(QIcon::fromTheme("zoom-in"));
  connect(m_previewButton, &QToolButton::clicked, this, [this] { ShowLargePreview(); });
  m_frame = new QWidget(this);
  m_frame->setObjectName("FramePnl");
  m_frame->setAutoFillBackground(true);
  m_paintBox = new QWidget(m_frame);
  m_paintBox->setObjectName("PaintBox");
  m_paintBox->installEventFilter(this);
  m_scrollBar = new QScrollBar(Qt::Vertical, m_frame);
  m_scrollBar->setObjectName("ScrollBar");
  // update has several overloads; qOverload<> picks the one without arguments, so the scroll bar's
  // value is ignored.
  connect(m_scrollBar, &QScrollBar::valueChanged, m_paintBox, qOverload<>(&QWidget::update));
  ShowState();
}

// Defined here because the header only declares the layout and previewer types, and unique_ptr
// needs them complete to delete them.
TFilePreviewPanel::~TFilePreviewPanel() = default;

TDoc* TFilePreviewPanel::PreviewDocument() const { return m_previewer->Document(); }

void TFilePreviewPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void TFilePreviewPanel::Arrange() {
  const QRect inner = contentsRect();
  m_kindBox->setGeometry(inner.left(), inner.top() + 2, std::max(kKindBoxWidth, m_kindBox->sizeHint().width()),
                         m_kindBox->sizeHint().height());
  // Read after the kind box has been placed, since the caption starts 5 pixels past its right
  // edge. In picture mode the box is hidden and the caption takes its place.
  const int captionLeft = m_pictureMode ? inner.left() : m_kindBox->geometry().right() + 5;
  m_caption->setGeometry(captionLeft, inner.top(), std::max(0, inner.right() - kButtonSize - captionLeft),
                         kCaptionHeight);
  m_previewButton->setGeometry(inner.right() - kButtonSize + 1, inner.top(), kButtonSize, kButtonSize);
  const int top = inner.top() + kButtonSize + 2;
  m_frame->setGeometry(inner.left(), top, inner.width(), std::max(0, inner.bottom() - top + 1));
  const int scrollWidth = m_scrollBar->sizeHint().width();
  // The paint box gives up room for the scroll bar only while a document preview is valid.
  // AreaSize measures the frame instead, so this alone does not cause a new rendering.
  const bool scrolls = !m_pictureMode && m_valid;
  m_scrollBar->setGeometry(m_frame->width() - scrollWidth, 0, scrollWidth, m_frame->height());
  m_paintBox->setGeometry(0, 0, m_frame->width() - (scrolls ? scrollWidth : 0), m_frame->height());
  // A new area scales the picture or lays the document out again.
  if (m_valid && AreaSize() != m_area) {
    // Stored before the refresh because ShowState scales the picture to m_area.
    m_area = AreaSize();
    if (m_pictureMode)
      ShowState();
    else
      RenderDocument();
  }
}

// The inset is taken off on both sides, so a frame of 300 by 200 leaves 296 by 196; a tiny frame
// gives 0, not a negative size.
QSize TFilePreviewPanel::AreaSize() const {
  return {std::max(0, m_frame->width() - 2 * kAreaInset), std::max(0, m_frame->height() - 2 * kAreaInset)};
}

void TFilePreviewPanel::SetKind(TPreviewKind kind) {
  if (static_cast<uint8_t>(kind) == m_kind) return;
  // Must change before the box does: setCurrentIndex signals back into SetKind, which then finds
  // the kind equal and returns, so the preview is made only once.
  m_kind = static_cast<uint8_t>(kind);
  if (m_kindBox->currentIndex() != m_kind) m_kindBox->setCurrentIndex(m_kind);
  m_valid = false;
  MakePreview();
  if (kind == TPreviewKind::Readable || kind == TPreviewKind::PageLayout) m_scrollBar->setFocus();
}

// Leaves the caption and the button as they are until the next ShowState, but a repaint already
// draws "(None)" because m_valid is off.
void TFilePreviewPanel::Forget() {
  m_path.clear();
  m_valid = false;
}

void TFilePreviewPanel::Release() {
  m_previewer->Unload();
  m_picture = QImage();
  m_shown = QImage();
  m_properties.clear();
  // Comes before ShowState, which relies on m_valid being off to hide the button and the scroll
  // bar.
  Forget();
  ShowState();
}

void TFilePreviewPanel::ShowFilePreview(const fs::path& path) {
  // A selection that arrives while a file is still loading is ignored, not queued.
  if (m_busy) return;
  if (!m_pictureMode && Kind() == TPreviewKind::None) return;
  std::error_code error;
  // A shown file that has since vanished is not treated as up to date, so choosing it again ends
  // in an empty preview.
  const bool shownIsGone = !m_path.empty() && !fs::exists(m_path, error);
  if (path.empty() || (path == m_path && m_valid && !shownIsGone)) return;
  m_path = path;
  MakePreview();
}

void TFilePreviewPanel::MakePreview() {
  if (m_busy) return;
  m_busy = true;
  m_valid = false;
  // Recorded before loading, so ShowState has the right size to scale to and the Arrange at the
  // end sees no change that would render again.
  m_area = AreaSize();
  // Happens when the kind is changed before a file has been chosen.
  if (m_path.empty()) {
    m_previewer->Unload();
    m_picture = QImage();
  } else if (m_pictureMode) {
    m_valid = LoadPicture(m_path);
  } else {
    m_previewer->Unload();
    m_properties.clear();
    m_shown = QImage();
    if (Kind() != TPreviewKind::None) {
      if (const std::optional<fs::path> document = DocumentToPreview(m_path)) m_valid = LoadDocument(*document);
    }
  }
  m_busy = false;
  ShowState();
  // Runs last because the paint box's width depends on the m_valid just found.
  Arrange();
}

bool TFilePreviewPanel::LoadPicture(const fs::path& path) {
  m_picture = QImage();
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  QImageReader reader(QString::fromStdString(path.string()));
  // Set before reading, so that a photo stored sideways with an orientation mark comes out
  // upright, with its width and height to match.
  reader.setAutoTransform(true);
  if (!reader.read(&m_picture)) return false;
  return !m_picture.isNull();
}

bool TFilePreviewPanel::LoadDocument(const fs::path& path) {
  const bool propertiesOnly = Kind() == TPreviewKind::Properties;
  if (!m_previewer->LoadDocument(path, m_format, propertiesOnly)) return false;
  // The previewed file opens next without its password being asked again.
  const TDoc* previewed = m_previewer->Document();
  if (previewed != nullptr && previewed->fileFormat == TDocFormat::Protected && !previewed->storedPassword.empty())
    DocShell().CachePassword(path, previewed->storedPassword);
  if (propertiesOnly) m_properties = DocumentPropertyLines(*m_previewer->Document());
  // Returns at once for the properties kind, whose lines are drawn as text when painting.
  RenderDocument();
  return true;
}

void TFilePreviewPanel::RenderDocument() {
  if (Kind() == TPreviewKind::Properties || !m_previewer->IsLoaded()) return;
  const QSize area = AreaSize();
  platform::TBitmap bitmap;
  // With no area or no bitmap the earlier m_shown stays; MakePreview has already cleared it for a
  // new file.
  if (area.isEmpty() || !bitmap.SetSize(area.width(), area.height(), platform::TPixelFormat::Bits32)) return;
  m_previewer->PaintFirstPage(bitmap, true, Kind() == TPreviewKind::PageLayout);
  // The bitmap is local to this method, so copy gives m_shown pixels of its own that outlast it.
  m_shown = platform::BitmapImageView(bitmap).copy();
  m_paintBox->update();
}

void TFilePreviewPanel::ShowState() {
  m_caption->setText(CaptionText());
  m_previewButton->setVisible(PreviewButtonShown());
  m_scrollBar->setVisible(m_valid && !m_pictureMode);
  if (m_valid && !m_pictureMode) {
    const int page = m_frame->height();
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(std::max(1, page * 9 / 10));
    m_scrollBar->setSingleStep(std::max(1, page / 20));
    m_scrollBar->setValue(0);
  }
  if (m_pictureMode) {
    // Scales from the full picture each time and not from m_shown, so repeated resizing does not
    // blur it further.
    const TPixelSize fitted =
        FittedPictureSize({m_picture.width(), m_picture.height()}, {m_area.width(), m_area.height()});
    m_shown = m_valid ? m_picture.scaled(fitted.width, fitted.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      : QImage();
  }
  m_paintBox->update();
}

QString TFilePreviewPanel::CaptionText() const {
  // Only a valid picture has a caption, such as " (800x600), " followed by the file's size.
  if (!m_valid || !m_pictureMode) return {};
  return QString::fromStdString(" (" + std::to_string(m_picture.width()) + "x" + std::to_string(m_picture.height()) +
                                "), " + FormatFileSizeOfFile(m_path));
}

bool TFilePreviewPanel::PreviewButtonShown() const {
  return m_valid && (m_pictureMode || Kind() != TPreviewKind::Properties);
}

// Returning true ends the handling of an event, so the box's own painting and mouse handling do
// not run; other events go on as usual.
bool TFilePreviewPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_paintBox) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      // An invalid document preview also takes this path and shows "(None)". A valid picture
      // already fits the area, so it is centred without being scaled again.
      if (m_pictureMode || !m_valid) {
        PaintFittedPicture(m_valid ? m_shown : QImage(), *m_paintBox);
        return true;
      }
      QPainter painter(m_paintBox);
      painter.fillRect(m_paintBox->rect(), PaletteColor(crPageBackground));
      if (Kind() == TPreviewKind::Properties) {
        QFont font = painter.font();
        font.setPointSize(9);
        int y = kAreaInset + 7;
        const int lineHeight = QFontMetrics(font).lineSpacing();
        for (const TPropertyLine& line : m_properties) {
          QFont bold = font;
          bold.setBold(true);
          painter.setFont(bold);
          painter.setPen(QColor(kLabelColor));
          painter.drawText(7, y + lineHeight, QString::fromStdString(line.label));
          const bool none = line.value.empty();
          painter.setFont(none ? bold : font);
          painter.setPen(none ? QColor(kNoneColor) : PaletteColor(crAutoText));
          // drawText takes the baseline, hence the added line height: starting from y 9 with lines
          // of 15, the texts sit at 24, 39 and so on.
          painter.drawText(7 + kPropertyTab, y + lineHeight,
                           none ? Text("(None)") : QString::fromStdU16String(line.value));
          y += lineHeight;
        }
      } else {
        painter.drawImage(kAreaInset, kAreaInset, m_shown);
      }
      return true;
    }
    case QEvent::MouseButtonPress:
      m_scrollBar->setFocus();
      return true;
    case QEvent::MouseButtonDblClick:
      ShowLargePreview();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void TFilePreviewPanel::ShowLargePreview() {
  // Needed although the button is hidden then, because a double-click on the box comes here as
  // well. The same holds for the properties test below.
  if (!m_valid) return;
  if (m_pictureMode) {
    // Hands over the full picture, not the reduced one in m_shown.
    ShowImagePreview(m_picture, m_path, window());
    return;
  }
  if (Kind() == TPreviewKind::Properties) return;
  ShowDocumentPreviewPopup(m_path, m_format, window());
}
