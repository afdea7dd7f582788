/*
 * Builds the clip library panel and keeps it in step with the library, while a model holds the
 * shown folder, the chosen row and the layout rules. Choosing a folder hands it to the model,
 * refills the clip list, arranges the widgets and renders the preview, in that order, because the
 * later steps read what the earlier ones set. Library changes and clips chosen elsewhere arrive
 * through the view that the constructor registers last. The view flags live in the program
 * options, so the check boxes write them there before anything is refreshed.
 */
#include "shell/ClipLibPanel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

#include "base/PictureFiles.h"
#include "base/ProgramOptions.h"
#include "commands/ClipCommands.h"
#include "commands/Command.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "editor/DocPreview.h"
#include "platform/QtBitmap.h"
#include "platform/ui/ListBox.h"
#include "shell/DocPreviewForm.h"
#include "shell/ImagePreviewForm.h"
#include "shell/InlinePreviewCache.h"
#include "shell/SoundEvents.h"

namespace fs = std::filesystem;
using platform::ui::TListBox;

namespace {

constexpr int kMargin = 4;
constexpr int kTreeShare = 26;  // percent of the panel's height for the folder rows
constexpr int kListGap = 3;
constexpr int kIconLeft = 3;
constexpr int kIconSize = 16;
constexpr int kEventStartDrag = 10000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

QLabel* BoldLabel(const char* text, QWidget* owner) {
  auto* label = new QLabel(QString::fromUtf8(text), owner);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Changes the shared options in place and leaves the other bits alone; the model reads its flags
// from there and not from the check boxes.
void SetFlag(int32_t flag, bool on) {
  int32_t& flags = ClipLibraryOptions().flags;
  flags = on ? flags | flag : flags & ~flag;
}

// Packs the colour with red in the lowest byte, as the canvas takes it: red 0x11, green 0x22, blue
// 0x33 becomes 0x332211.
uint32_t ColorValue(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

}  // namespace

TClipLibPanel::TClipLibPanel(TClipLibrary& library, QWidget* owner) : QWidget(owner), m_library(library) {
  m_foldersLabel = BoldLabel("Clip folders:", this);
  m_folders = new TListBox(this);
  m_clipsLabel = BoldLabel("Clips:", this);
  m_thumbnails = new QCheckBox(QStringLiteral("Thumbnails"), this);
  m_clips = new TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_previewPanel = new QWidget(this);
  m_showPreview = new QCheckBox(QStringLiteral("Show preview"), m_previewPanel);
  m_previewButton = new QToolButton(m_previewPanel);
  m_previewButton->setText(QStringLiteral("..."));
  m_previewButton->setToolTip(QStringLiteral("Preview"));
  m_preview = new QLabel(m_previewPanel);
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->installEventFilter(this);

  const int32_t flags = ClipLibraryOptions().flags;
  // Both boxes are set before their toggled signals are connected; otherwise a stored flag would
  // start a refill of a panel that is still being built.
  m_thumbnails->setChecked(flags & kClipLibFlagThumbnails);
  m_showPreview->setChecked(flags & kClipLibFlagShowPreview);
  m_folders->OnClick = [this](TListBox& list) { SelectFolder(list.ItemIndex()); };
  m_clips->OnClick = [this](TListBox& list) {
    // Clicks reported while the list is being built or refilled are ignored, so they cannot
    // overwrite the chosen clip with a passing row.
    if (!m_ready) return;
    m_model.Select(list.ItemIndex());
    m_previewButton->setVisible(m_model.PreviewButtonVisible());
    if (m_model.PreviewStale()) ShowPreview();
  };
  m_clips->OnDblClick = [](TListBox&) { ExecuteCommand(kCommandInsertClip); };
  m_clips->OnDrawItem = [this](TListBox&, int row, platform::TCanvas& canvas, const platform::TRect& rect,
                               platform::ui::TOwnerDrawState state) { DrawClip(row, canvas, rect, state.selected, state.disabled); };
  m_clips->OnMouseMove = [this](TListBox& list, platform::TPoint point) {
    list.SetHint(m_model.RowHint(list.ItemAtPos(point)));
  };
  // Mouse events go to the list's viewport but key presses to the list itself, so eventFilter has
  // to watch both.
  m_clips->viewport()->installEventFilter(this);
  m_clips->installEventFilter(this);
  connect(m_thumbnails, &QCheckBox::toggled, this, [this](bool on) {
    // The flag must be stored first: RefillClips asks the model for the mode, and the model reads
    // the option.
    SetFlag(kClipLibFlagThumbnails, on);
    RefillClips();
  });
  connect(m_showPreview, &QCheckBox::toggled, this, [this](bool on) {
    SetFlag(kClipLibFlagShowPreview, on);
    // Arrange gives the preview label its size, which ShowPreview needs; forgetting the last
    // preview makes the model treat the clip as not yet shown.
    Arrange();
    m_model.ForgetPreview();
    ShowPreview();
  });
  connect(m_previewButton, &QToolButton::clicked, this, [this] { ShowFullPreview(); });

  if (!m_library.Root()) m_library.Rescan();
  FillFolders();
  // Registered only after the lists are filled, so no library change reaches a half-built panel.
  // The view that was registered before is kept for the destructor.
  m_previousView = SetClipLibraryView(this);
  m_ready = true;
}

// Puts back the view that was registered before this one, so panels that overlap in time must be
// destroyed in the reverse order of their creation.
TClipLibPanel::~TClipLibPanel() { SetClipLibraryView(m_previousView); }

void TClipLibPanel::FillFolders() {
  // The old tree may be gone: the shown folder is found again by its path.
  const fs::path selected = m_shownFolder;
  // The rows borrow folder pointers from the library's tree, so they must be rebuilt whenever that
  // tree is replaced. Until SelectFolder runs below, the model may still hold a pointer into the
  // old tree and must not be asked about its folder.
  m_folderRows = ClipFolderRows(m_library.Root());
  m_folders->Clear();
  int keep = 0;
  for (size_t i = 0; i < m_folderRows.size(); ++i) {
    const TClipFolderRow& row = m_folderRows[i];
    // Depth is shown by indenting three spaces a level, so a folder at depth 2 gets six spaces
    // before its name.
    m_folders->AddItem(std::string(static_cast<size_t>(row.depth) * 3, ' ') + row.folder->Name(), static_cast<int64_t>(i));
    if (!selected.empty() && row.folder->Path() == selected) keep = static_cast<int>(i);
  }
  // If the earlier folder is no longer there, keep is still 0 and the root is selected; with no
  // rows at all, -1 clears the selection.
  SelectFolder(m_folderRows.empty() ? -1 : keep);
}

// A row outside the list leaves the panel without a folder. The path is stored beside the pointer
// because only the path still means something after the tree has been rebuilt.
void TClipLibPanel::SelectFolder(int row) {
  if (row >= 0 && row < static_cast<int>(m_folderRows.size())) {
    m_folders->SetItemIndex(row);
    m_model.SetFolder(m_folderRows[static_cast<size_t>(row)].folder);
    m_shownFolder = m_model.Folder()->Path();
  } else {
    m_model.SetFolder(nullptr);
    m_shownFolder.clear();
  }
  RefillClips();
}

void TClipLibPanel::RefillClips() {
  // Holds off click handling during the refill. The old value is put back rather than true, so a
  // refill from within the constructor does not make the panel ready early.
  const bool wasReady = std::exchange(m_ready, false);
  const int keep = m_model.Selected();
  // Setting the same folder again looks up the recent clip afresh, since the clips and their row
  // numbers may have changed.
  m_model.SetFolder(m_model.Folder());
  m_thumbnails->setVisible(m_model.ThumbnailsBoxVisible());
  m_clips->Clear();
  const bool thumbnails = m_model.ThumbnailMode();
  // Must come before Arrange, which reads the item height for the thumbnail grid and for deciding
  // whether the list may grow.
  m_clips->SetItemHeight(m_model.ItemHeight(fontMetrics().height() + 4));
  m_clips->setViewMode(thumbnails ? QListView::IconMode : QListView::ListMode);
  m_clips->setFlow(thumbnails ? QListView::LeftToRight : QListView::TopToBottom);
  m_clips->setWrapping(thumbnails);
  m_clips->setResizeMode(QListView::Adjust);
  for (const std::string& row : m_model.Rows()) m_clips->AddItem(row);
  m_clips->setEnabled(m_model.ListEnabled());
  // When the recent clip is not found, the old row number is used instead. If row 3 of 5 is
  // deleted, row 3 now holds the next clip and is chosen; if row 4, the last, is deleted, nothing
  // is.
  if (m_model.Selected() < 0 && keep >= 0 && keep < m_clips->Count() && m_model.ListEnabled()) m_model.Select(keep);
  if (m_model.Selected() >= 0) m_clips->SetItemIndex(m_model.Selected());
  m_previewButton->setVisible(m_model.PreviewButtonVisible());
  Arrange();
  m_ready = wasReady;
  ShowPreview();
}

void TClipLibPanel::Arrange() {
  const int width = this->width() - 2 * kMargin;
  int top = kMargin;
  m_foldersLabel->setGeometry(kMargin, top, width, m_foldersLabel->sizeHint().height());
  top += m_foldersLabel->sizeHint().height();
  // An empty list has no row to measure and reports a height of -1, so the font height stands in;
  // the minimum of 1 keeps the division below valid.
  const int rowHeight = std::max(1, m_folders->sizeHintForRow(0) > 0 ? m_folders->sizeHintForRow(0) : fontMetrics().height() + 4);
  // Only whole rows are shown: a panel 400 high with rows of 20 gives 104 / 20 = 5 rows, so 100
  // pixels plus the frame.
  const int rows = std::max(1, height() * kTreeShare / 100 / rowHeight);
  const int treeHeight = rows * rowHeight + 2 * m_folders->frameWidth();
  m_folders->setGeometry(kMargin, top, width, treeHeight);
  top += treeHeight + kListGap;
  const int lineHeight = std::max(m_clipsLabel->sizeHint().height(), m_thumbnails->sizeHint().height());
  m_clipsLabel->setGeometry(kMargin, top, m_clipsLabel->sizeHint().width(), lineHeight);
  m_thumbnails->setGeometry(width + kMargin - m_thumbnails->sizeHint().width(), top, m_thumbnails->sizeHint().width(), lineHeight);
  top += lineHeight;
  const int space = height() - kMargin - top;
  const int panelHeight = m_model.PreviewPanelHeight(space);
  int listHeight = panelHeight > 0 ? space - panelHeight - kPreviewPanelGap : space;
  // A list that would grow by less than a row keeps its height.
  if (listHeight > m_clips->height() && listHeight - m_clips->height() < m_clips->ItemHeight()) listHeight = m_clips->height();
  m_clips->setGeometry(kMargin, top, width, std::max(0, listHeight));
  if (m_model.ThumbnailMode()) {
    // Spreads the columns over the full width: 230 pixels in an image folder make 4 columns of 57,
    // not of the minimum 50.
    const int columnWidth = std::max(1, width / m_model.Columns(width));
    const QSize cell(columnWidth, m_clips->ItemHeight());
    m_clips->setGridSize(cell);
    for (int i = 0; i < m_clips->Count(); ++i) m_clips->item(i)->setSizeHint(cell);
    m_clips->viewport()->setBackgroundRole(QPalette::Base);
  } else {
    // An empty grid size switches the grid off again, so the rows go back to their own sizes after
    // thumbnails.
    m_clips->setGridSize(QSize());
  }
  m_previewPanel->setVisible(panelHeight > 0);
  m_previewPanel->setGeometry(kMargin, height() - kMargin - panelHeight, width, panelHeight);
  const int line = m_showPreview->sizeHint().height();
  m_showPreview->setGeometry(0, 0, m_showPreview->sizeHint().width(), line);
  m_previewButton->setGeometry(width - line, 0, line, line);
  // With the preview switched off the panel can still be there, holding just the check box and the
  // button, so the image needs both the tick and room below that line.
  const bool imageShown = m_showPreview->isChecked() && panelHeight > line;
  m_preview->setVisible(imageShown);
  m_preview->setGeometry(0, line + 2, width, std::max(0, panelHeight - line - 2));
}

void TClipLibPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

// Tiles are drawn only for rows that have a clip. Any other case falls through to the icon and
// name form, which also draws the placeholder row of a disabled list.
void TClipLibPanel::DrawClip(int row, platform::TCanvas& canvas, const platform::TRect& rect, bool selected, bool disabled) {
  const TClipLibFolder* folder = m_model.Folder();
  if (m_model.ThumbnailMode() && folder && row < static_cast<int>(folder->Clips().size())) {
    canvas.FillRect(rect, folder->Role() == TClipFolderRole::Images ? kWhite : ColorValue(palette().base().color()));
    const QImage& tile = InlinePreviewCache().GetPreview(folder->ClipPath(static_cast<size_t>(row)), folder->Role());
    platform::TBitmap bitmap;
    if (platform::BitmapFromImage(tile, bitmap)) {
      // Centres the tile in its cell: 40 pixels in a cell of 57 start 8 from the left. A tile
      // larger than the cell gets a negative offset and is cut on both sides by the clip below.
      const int left = rect.left + (rect.right - rect.left - tile.width()) / 2;
      const int top = rect.top + (rect.bottom - rect.top - tile.height()) / 2;
      canvas.Save();
      canvas.IntersectClip({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
      canvas.DrawBitmap({left, top, left + tile.width(), top + tile.height()}, bitmap, {0, 0, tile.width(), tile.height()},
                        platform::TStretchMode::Fast);
      // The clip has to end before the selection frame is drawn, because the frame lies in the
      // border that the clip keeps the tile out of.
      canvas.Restore();
    }
    if (selected) canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kBlack);
    return;
  }
  const QPalette& colors = palette();
  const uint32_t background = ColorValue(selected ? colors.highlight().color() : colors.base().color());
  canvas.FillRect(rect, background);
  canvas.SetTextBackground(false, background);
  int x = rect.left + kIconLeft;
  if (!disabled && folder) {
    // The background is passed along because the icon is drawn over it, so selected and unselected
    // rows use different cache entries.
    const platform::TBitmap& icon = m_icons.Icon(folder->ClipPath(static_cast<size_t>(row)), background);
    if (!icon.IsEmpty()) {
      const int top = rect.top + (rect.bottom - rect.top - kIconSize) / 2;
      canvas.DrawBitmap({x, top, x + kIconSize, top + kIconSize}, icon, {0, 0, icon.Width(), icon.Height()},
                        platform::TStretchMode::Smooth);
    }
    // Moves on even when the icon is empty, so the names stay in one column.
    x += kIconSize + kIconLeft;
  }
  const std::string name = disabled || !folder ? std::string(kNoClips) : fs::path(folder->Clips()[static_cast<size_t>(row)].name).stem().string();
  const std::u16string shown =
      fontMetrics().elidedText(QString::fromStdString(name), Qt::ElideRight, rect.right - x - kIconLeft).toStdU16String();
  canvas.TextOut(x, rect.top + (rect.Height() - canvas.TextExtent(shown).height) / 2, shown);
}

bool TClipLibPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_clips->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (mouse->button() == Qt::LeftButton) m_drag.Press({at.x(), at.y()});
      if (mouse->button() == Qt::RightButton) {
        const int row = m_clips->ItemAtPos({at.x(), at.y()});
        // A right click chooses the row under it first, so that a command given next works on that
        // clip; a click beside the rows leaves the choice alone.
        if (row >= 0 && m_model.ListEnabled()) {
          m_clips->SetItemIndex(row);
          m_model.Select(row);
        }
      }
    } else if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      const bool leftOnly = mouse->buttons() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier;
      // Move stands first in the condition because it uses up the press whatever the other tests
      // say; a press without a chosen clip cannot turn into a drag later.
      if (m_drag.Move({at.x(), at.y()}, leftOnly) && m_model.ListEnabled() && !m_model.CurrentClip().empty()) {
        FireEvent(kEventStartDrag);
        (void)platform::ui::RunSystemDrag(this, ClipDragOffers());
        return true;
      }
    }
  } else if (watched == m_clips && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_model.ListEnabled()) {
      ExecuteCommand(kCommandDeleteClip);
      return true;
    }
  } else if (watched == m_preview && event->type() == QEvent::MouseButtonDblClick) {
    ShowFullPreview();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TClipLibPanel::ShowPreview() {
  const QSize area = m_preview->size();
  // Leaves before the clip is marked as previewed, so a hidden preview is not taken for a shown
  // one. A panel whose window is not yet shown, as during construction, also stops here.
  if (!m_previewPanel->isVisible() || !m_showPreview->isChecked() || area.isEmpty()) return;
  m_model.MarkPreviewed();
  // Starting from a null image means that each failure below ends in the placeholder text and not
  // in the previous clip's picture.
  m_previewImage = QImage();
  const fs::path clip = m_model.CurrentClip();
  const TClipLibFolder* folder = m_model.Folder();
  const TClipFolderRole role = folder ? folder->Role() : TClipFolderRole::None;
  if (clip.empty()) {
    // nothing chosen
  } else if (IsPictureFileName(clip)) {
    QImage picture(QString::fromStdString(clip.string()));
    if (!picture.isNull()) {
      const QSize size = PreviewPictureSize(picture.size(), area);
      // A picture that already has the fitted size is used as it is, which saves a needless
      // smoothing pass.
      m_previewImage = size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  } else if (role == TClipFolderRole::Images || role == TClipFolderRole::Symbols) {
    m_previewImage = InlinePreviewCache().GetPreview(clip, role);
  } else if (!RenderDocument(clip, area)) {
    m_previewImage = QImage();
  }
  if (m_previewImage.isNull()) {
    // A QLabel shows either text or a pixmap, and the one set last stays, so each branch clears
    // the other kind first.
    m_preview->setPixmap({});
    m_preview->setText(QString::fromUtf8(kNoClips));
  } else {
    m_preview->setText({});
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
  }
}

// Returns false when the clip cannot be loaded or the bitmap cannot be made. The layout and
// previewer are created on first use and kept; the layout is declared first in the class, so it
// outlives the previewer built on it.
bool TClipLibPanel::RenderDocument(const fs::path& clip, QSize area) {
  if (!m_previewer) {
    m_layout = std::make_unique<TPageLayout>();
    m_previewer = std::make_unique<TDocPreviewer>(*m_layout);
  }
  if (!m_previewer->LoadDocument(clip, TDocFormat::Detect)) return false;
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(area.width() - 4, area.height() - 4, platform::TPixelFormat::Bits32)) return false;
  m_previewer->PaintFirstPage(bitmap, true);
  m_previewer->Unload();
  // The copy gives the image its own pixels, because the local bitmap is gone once this method
  // returns.
  m_previewImage = platform::BitmapImageView(bitmap).copy();
  return true;
}

// Does nothing for an empty path, and a picture that cannot be read opens no window either.
void ShowClipPreview(const fs::path& clip, QWidget* owner) {
  if (clip.empty()) return;
  if (IsPictureFileName(clip)) {
    const QImage picture(QString::fromStdString(clip.string()));
    if (!picture.isNull()) ShowImagePreview(picture, clip, owner);
    return;
  }
  ShowDocumentPreviewPopup(clip, TDocFormat::Detect, owner);
}

void TClipLibPanel::ShowFullPreview() { ShowClipPreview(m_model.CurrentClip(), window()); }

// A structure change rebuilds the folder rows, which refills the clips as well through
// SelectFolder; a change of clips keeps the folder rows as they are.
void TClipLibPanel::LibraryChanged(TClipChange change) {
  if (change == TClipChange::Structure) FillFolders();
  else if (change == TClipChange::Clips) RefillClips();
}

// Selects a clip named from outside, but never switches folder: a clip that is not directly in the
// shown folder, or not in its list, clears the selection, and through Select the stored recent
// clip too.
void TClipLibPanel::ClipChosen(const fs::path& clip) {
  const TClipLibFolder* folder = m_model.Folder();
  if (!folder) return;
  const std::vector<std::string> rows = m_model.Rows();
  const auto at = std::find(rows.begin(), rows.end(), clip.filename().string());
  const int row = clip.parent_path() == folder->Path() && at != rows.end() ? static_cast<int>(at - rows.begin()) : -1;
  m_model.Select(row);
  m_clips->SetItemIndex(row);
  ShowPreview();
}
