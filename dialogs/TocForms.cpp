/*
 * Shows the two table-of-contents dialogs and paints the sample table beside the options. User
 * input goes from a widget's signal into the model, and Refresh then writes the model back to the
 * widgets, with m_refreshing set so that those writes are not taken for input. In the main form a
 * refresh ends by rebuilding the preview, which runs the real table-of-contents command on a
 * throwaway document. The entries dialog opened from the main form writes into the main model's
 * copy of the options, so cancelling the main dialog drops those changes too. Template names and
 * styles come through a shared source that has to be set before templates can be listed.
 */
#include "dialogs/TocForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/StyleManager.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageLayout.h"
#include "dialogs/BookmarkNames.h"
#include "dialogs/PreviewPage.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PreviewDocument.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocPreview.h"
#include "platform/HookSlot.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kTocHelpTopic = 8200;
constexpr int kTocEntriesHelpTopic = 8210;
constexpr int kTocLevels = 9;
constexpr int32_t kPreviewMargin = 144;  // twips
// The position in this list is the leader value stored in the options, so the order must not
// change.
constexpr const char* kLeaders[] = {"(none)", ".......", "-------", "____"};

QString Text(const char* text) { return QString::fromUtf8(text); }

// One instance shared by the template list and the form's format choice; it is created on first
// use.
TTocTemplateSource& TemplateSource() {
  static TTocTemplateSource source;
  return source;
}
CORVANTA_REGISTER_HOOK_SLOT(TemplateSource);

// The sample headings: per level the styles given that level (custom styles), else the built-in
// headings imported from the default style sheet. Each is the text and the style index.
std::vector<std::pair<std::u16string, int>> SampleHeadings(TDoc& doc, const TTocOptions& options) {
  std::vector<std::pair<std::u16string, int>> samples;
  TStyleList& styles = doc.Styles();
  std::vector<int> levels;
  // A style list that is empty or does not parse falls through to the built-in headings below.
  if (!options.styles.empty() && styles.ParseStyleLevels(options.styles, levels)) {
    // Styles sharing a level make one sample line: Body and Quote at level 2 give "Body, Quote",
    // formatted with whichever has the lower index. Levels without a style are skipped.
    for (int level = 1; level <= kTocLevels; ++level) {
      std::u16string text;
      int first = -1;
      for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] != level) continue;
        if (first < 0) first = static_cast<int>(i);
        text += (text.empty() ? u"" : u", ") + styles[static_cast<int>(i)].DisplayName;
      }
      if (first >= 0) samples.emplace_back(text, first);
    }
    return samples;
  }
  const TStyleList& builtIn = StyleManager().Styles();
  TImportStylesInfo import(builtIn);
  // Headings the document already has are not queued, so its own formatting shows in the preview.
  // The queue holds indexes into the default sheet, not into the document's.
  for (int level = 1; level <= options.levels; ++level)
    if (builtIn.IndexOfBuiltIn(level) >= 0 && styles.IndexOfBuiltIn(level) < 0) import.Queue.push_back(builtIn.IndexOfBuiltIn(level));
  if (!import.Queue.empty()) (void)styles.ImportStyles(import, {}, false);
  // Indexes are looked up afresh in the document's list, since the import may have added styles to
  // it. They are valid for this document's styles and no other's.
  for (int level = 1; level <= options.levels; ++level)
    if (const int index = styles.IndexOfBuiltIn(level); index >= 0) samples.emplace_back(styles[index].DisplayName, index);
  return samples;
}

}  // namespace

void SetTocTemplateSource(TTocTemplateSource source) { TemplateSource() = std::move(source); }

std::vector<TTocTemplate> ListTocTemplates() {
  std::vector<TTocTemplate> templates;
  const TTocTemplateSource& source = TemplateSource();
  // Both hooks are needed, as a template is offered after its styles have been read.
  if (!source.list || !source.readStyles) return templates;
  for (const std::filesystem::path& name : source.list()) {
    TStyleList styles;
    // A template that cannot be read is left out silently, like one without the first TOC style.
    if (!source.readStyles(name, styles) || styles.IndexOfBuiltIn(kStyleToc1) < 0) continue;
    // replace_extension changes the path in place, so it works on a copy and the stored path keeps
    // its extension.
    std::filesystem::path shown = name;
    templates.push_back({shown.replace_extension().u16string(), (GetTemplatesFolder() / name).u16string()});
  }
  return templates;
}

// Builds a small document with one paragraph per sample heading, styles the paragraphs, runs the
// table command on it and paints the result. The caller's document is read for its styles alone.
platform::TBitmap BuildTocPreview(TDoc& doc, const TTocOptions& options, int width, int height) {
  // Declared ahead of the document and the previewer that use it, so that it is destroyed after
  // them.
  TPageLayout layout;
  std::unique_ptr<TDoc> sample = CreateDocument(&layout);
  InitPreviewDocument(*sample);
  // The styles are copied, so headings imported for the samples never reach the user's document.
  sample->Styles().Assign(doc.Styles());
  const std::vector<std::pair<std::u16string, int>> headings = SampleHeadings(*sample, options);
  std::u16string text;
  // The separator goes between headings and not after the last, so that paragraph i holds heading
  // i, as the styling loop expects.
  for (const auto& heading : headings) text += (text.empty() ? u"" : u"\r") + heading.first;
  (void)PerformOperation(*sample, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = 0});
  // The paragraph count is checked as well, in case the insertion produced fewer paragraphs than
  // there are headings.
  for (size_t i = 0; i < headings.size() && static_cast<int32_t>(i) < sample->ParCount(); ++i) {
    // The style command takes no paragraph, so the caret has to be moved there first.
    MoveCaretTo(*sample, static_cast<int32_t>(i), 0, 0, 0);
    (void)PerformOperation(*sample, TOperationKind::ApplyStyle, TApplyStyleArgs{.style = headings[i].second, .applyFormats = 1});
  }
  // The page's text column fills the picture less the gap the page is painted at.
  const int32_t pageWidth = sample->View().PixelsToTwips(std::max(1, width - 2 * kPageGap));
  // The lower bound of 1 pixel keeps the page size positive when the picture is smaller than its
  // two gaps.
  const int32_t pageHeight = sample->View().PixelsToTwips(std::max(1, height - 2 * kPageGap));
  SetPreviewPage(*sample, {.width = pageWidth, .height = pageHeight, .marginTop = kPreviewMargin, .marginBottom = kPreviewMargin});
  // The styling loop left the caret in the last heading; the table command is to start from the
  // beginning of the text.
  MoveCaretTo(*sample, 0, 0, 0, 0);
  // The bookmark names a fragment of the user's document. The sample has no such fragment, so the
  // name is cleared, in a copy because the options are constant here.
  TTocOptions collect = options;
  collect.bookmark.clear();
  collect.keepCode = 0;
  (void)PerformOperation(*sample, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &collect});
  TDocPreviewer previewer(layout);
  // Ownership passes to the previewer, and sample is null from here on.
  previewer.Adopt(std::move(sample));
  platform::TBitmap bitmap;
  // If the pixels cannot be allocated, the caller gets an empty bitmap.
  if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return {};
  previewer.PaintActualSize(bitmap);
  return bitmap;
}

// The model works on a copy, so the caller's options change on OK and stay untouched on any other
// result.
bool ShowTocDialog(TDoc& doc, TTocOptions& options) {
  TTocDialogModel model(options, ListTocTemplates());
  TTOCForm form(doc, model);
  if (form.exec() != kModalOk) return false;
  options = model.Options();
  return true;
}

// Nothing is written before OK, and OK is held back by the form until the model's Check passes,
// which Commit relies on.
bool ShowTocEntriesDialog(TDoc& doc, TTocOptions& options) {
  TTocEntriesModel model(options, doc.Styles(), VisibleBookmarkNames(doc));
  TTOCEntryForm form(model);
  if (form.exec() != kModalOk) return false;
  model.Commit(options);
  return true;
}

// Creates the widgets at fixed positions, fills the lists, connects the signals and finally calls
// Refresh, which loads the model's values and draws the first preview.
TTOCForm::TTOCForm(TDoc& doc, TTocDialogModel& model) : m_doc(doc), m_model(model) {
  setObjectName(Text("TOCForm"));
  setWindowTitle(Text("Table Of Contents"));
  SetHelpContext(kTocHelpTopic);
  setFixedSize(471, 268);
  auto* previewLbl = new QLabel(Text("Preview:"), this);
  previewLbl->setGeometry(8, 8, 240, 18);
  m_previewBox = new QScrollArea(this);
  m_previewBox->setGeometry(8, 26, 240, 234);
  // Created without a parent because setWidget hands it to the scroll area, which then owns it.
  m_preview = new QLabel;
  m_preview->setObjectName(Text("PreviewImg"));
  m_previewBox->setWidget(m_preview);

  auto* options = new QLabel(Text("Options"), this);
  options->setGeometry(258, 8, 205, 18);
  m_showTitle = new QCheckBox(Text("Show titl&e:"), this);
  m_showTitle->setObjectName(Text("ShowTitleChkBx"));
  m_showTitle->setGeometry(258, 28, 205, 20);
  m_title = new QLineEdit(this);
  m_title->setObjectName(Text("TitleEdt"));
  m_title->setGeometry(274, 50, 189, 22);
  m_entries = new QPushButton(Text("Entr&ies..."), this);
  m_entries->setObjectName(Text("EntrBtn"));
  m_entries->setGeometry(258, 80, 100, 24);
  m_pageNumbers = new QCheckBox(Text("Show page &numbers"), this);
  m_pageNumbers->setObjectName(Text("PageNumChkBx"));
  m_pageNumbers->setGeometry(258, 112, 205, 20);
  m_rightAlign = new QCheckBox(Text("&Right align page numbers"), this);
  m_rightAlign->setObjectName(Text("RightAlignChkBx"));
  m_rightAlign->setGeometry(258, 134, 205, 20);
  auto* leaderLbl = new QLabel(Text("&Tab leader:"), this);
  leaderLbl->setGeometry(258, 160, 90, 18);
  m_leader = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_leader->setObjectName(Text("LeaderCmbBx"));
  m_leader->setGeometry(350, 158, 113, 22);
  for (int i = 0; i < 4; ++i) m_leader->AddItem(kLeaders[i], i);
  leaderLbl->setBuddy(m_leader);
  auto* formatsLbl = new QLabel(Text("Use &formats from:"), this);
  formatsLbl->setGeometry(258, 186, 205, 18);
  m_formats = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_formats->setObjectName(Text("FormatCmbBx"));
  m_formats->setGeometry(258, 204, 205, 22);
  const std::vector<std::u16string> choices = model.FormatChoices();
  // Entry 0 is the document itself, so entry i stands for template i - 1.
  for (size_t i = 0; i < choices.size(); ++i) m_formats->AddItem(platform::Utf16ToUtf8(choices[i]), static_cast<int64_t>(i));
  formatsLbl->setBuddy(m_formats);

  // setChecked in Refresh emits toggled too, hence the guard here and in the handlers below.
  connect(m_showTitle, &QCheckBox::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetShowTitle(on);
    Refresh();
  });
  // textEdited reports typing but not setText, so no guard is needed. Just the preview is rebuilt,
  // since a full Refresh would set the text again and move the cursor while the user types.
  connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_model.SetTitle(text.toStdU16String());
    RebuildPreview();
  });
  // The entries dialog edits this form's model directly; after a cancel there is nothing to show
  // anew.
  connect(m_entries, &QPushButton::clicked, this, [this] {
    if (ShowTocEntriesDialog(m_doc, m_model.Options())) Refresh();
  });
  connect(m_pageNumbers, &QCheckBox::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetPageNumbers(on);
    Refresh();
  });
  connect(m_rightAlign, &QCheckBox::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetRightAligned(on);
    Refresh();
  });
  m_leader->OnConfirm = [this](platform::ui::TComboBox& box) {
    // A negative index means no entry is selected, as with mixed leaders, and must not be stored
    // as a leader.
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetLeader(box.ItemIndex());
    Refresh();
  };
  m_formats->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (!m_refreshing && box.ItemIndex() >= 0) ChooseFormat(box.ItemIndex());
  };
  Refresh();
}

// Reads the chosen template's styles, if there are any to read, and lets the model take the layout
// from them before the widgets are refreshed.
void TTOCForm::ChooseFormat(int index) {
  std::optional<TStyleList> styles;
  const TTocTemplateSource& source = TemplateSource();
  if (index > 0 && source.readStyles) {
    styles.emplace();
    const std::filesystem::path path(m_model.Templates()[static_cast<size_t>(index - 1)].path);
    // The list stores full paths while the source expects names relative to the templates folder,
    // so the folder is taken off again. If reading fails, the model gets null and the template is
    // chosen without its layout.
    if (!source.readStyles(path.lexically_relative(GetTemplatesFolder()), *styles)) styles.reset();
  }
  m_model.ChooseFormat(index, styles ? &*styles : nullptr);
  Refresh();
}

// Copies the model into the widgets. It must run after each change that can enable or disable
// another control, such as page numbers, which govern right-align and the leader.
void TTOCForm::Refresh() {
  m_refreshing = true;
  const TTocOptions& options = m_model.Options();
  m_showTitle->setChecked(options.showTitle != 0);
  m_title->setText(QString::fromStdU16String(options.title));
  m_title->setEnabled(m_model.TitleEnabled());
  m_pageNumbers->setChecked(options.pageNumbers != 0);
  m_rightAlign->setChecked(options.rightAligned != 0);
  m_rightAlign->setEnabled(m_model.RightAlignEnabled());
  // The mixed value 255 has no entry in the list, so the box shows no selection.
  m_leader->SetItemIndexSilently(options.tabLeader < 4 ? options.tabLeader : -1);
  m_leader->setEnabled(m_model.LeaderEnabled());
  m_formats->SetItemIndexSilently(m_model.FormatIndex());
  // Cleared before the preview is built, as the rebuild touches no input widget.
  m_refreshing = false;
  RebuildPreview();
}

void TTOCForm::RebuildPreview() {
  // The box's own size: its viewport is not laid out before the form is shown.
  const int width = m_previewBox->width() - 2 * m_previewBox->frameWidth();
  // The picture is twice as high as the box, 468 pixels for 234, so a longer table can be scrolled
  // into view.
  const platform::TBitmap picture = BuildTocPreview(m_doc, m_model.Options(), width, 2 * m_previewBox->height());
  // The copy gives the image pixels of its own, independent of the local bitmap.
  m_preview->setPixmap(QPixmap::fromImage(platform::BitmapImageView(picture).copy()));
  // The scroll area does not resize its widget by default, so the label must take the picture's
  // size itself.
  m_preview->adjustSize();
}

// Lays out the outline and custom choices, with a table row for each model row and a level box in
// it. Position i in m_levelBoxes matches row i of the model, whose order is fixed once it is
// constructed.
TTOCEntryForm::TTOCEntryForm(TTocEntriesModel& model) : m_model(model) {
  setObjectName(Text("TOCEntryForm"));
  setWindowTitle(Text("Entries Of Table Of Contents"));
  SetHelpContext(kTocEntriesHelpTopic);
  auto* grid = new QGridLayout(this);
  // The second column holds what the first indents.
  grid->setColumnMinimumWidth(0, 10);
  auto* composeLbl = new QLabel(Text("Compose table of contents from:"), this);
  grid->addWidget(composeLbl, 0, 0, 1, 2);
  QFont bold = font();
  bold.setBold(true);
  m_outline = new QRadioButton(Text("outline &styles (Heading 1, Heading 2, etc)"), this);
  m_outline->setObjectName(Text("OutlStyleRadBtn"));
  m_outline->setFont(bold);
  grid->addWidget(m_outline, 1, 0, 1, 2);
  auto* levelsLbl = new QLabel(Text("&Collect levels:"), this);
  m_levels = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_levels->setObjectName(Text("CollectLevCmbBx"));
  auto* levelsRow = new QHBoxLayout;
  levelsRow->addWidget(levelsLbl);
  levelsRow->addWidget(m_levels);
  levelsRow->addStretch(1);
  grid->addLayout(levelsRow, 2, 1);
  // Level i sits at index i - 1, which is the offset LevelsIndex and SetLevelsIndex convert.
  for (int i = 1; i <= kTocLevels; ++i) m_levels->AddItem(std::to_string(i), i);
  levelsLbl->setBuddy(m_levels);
  m_direct = new QCheckBox(Text("include &direct outline levels"), this);
  m_direct->setObjectName(Text("DirChkBx"));
  grid->addWidget(m_direct, 3, 1);
  m_custom = new QRadioButton(Text("c&ustom styles:"), this);
  m_custom->setObjectName(Text("CustomRadBtn"));
  m_custom->setFont(bold);
  grid->addWidget(m_custom, 4, 0, 1, 2);
  m_styles = new QTableWidget(static_cast<int>(model.Rows().size()), 2, this);
  m_styles->setObjectName(Text("StyleLstBx"));
  m_styles->setMinimumSize(287, 238);
  grid->addWidget(m_styles, 5, 1);
  m_styles->setHorizontalHeaderLabels({Text("Style"), Text("TOC level:")});
  m_styles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_styles->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_styles->verticalHeader()->hide();
  m_styles->setSelectionMode(QAbstractItemView::NoSelection);
  for (size_t row = 0; row < model.Rows().size(); ++row) {
    auto* item = new QTableWidgetItem(QString::fromStdU16String(model.Rows()[row].displayName));
    item->setFlags(Qt::ItemIsEnabled);
    if (model.Rows()[row].outline) item->setFont(bold);
    m_styles->setItem(static_cast<int>(row), 0, item);
    auto* level = new QComboBox(m_styles);
    // The blank first entry makes the index equal the level: 0 for none, 3 for level 3.
    level->addItem(QString());
    for (int i = 1; i <= kTocLevels; ++i) level->addItem(QString::number(i));
    // The table takes ownership of the box; m_levelBoxes just keeps a pointer to it.
    m_styles->setCellWidget(static_cast<int>(row), 1, level);
    m_levelBoxes.push_back(level);
    // The row is captured by value because the loop variable is gone when the signal arrives. An
    // index of -1, no selection, is stored as level 0.
    connect(level, &QComboBox::currentIndexChanged, this, [this, row](int index) {
      if (!m_refreshing) m_model.SetLevel(static_cast<int>(row), std::max(index, 0));
    });
  }
  auto* bookmarkLbl = new QLabel(Text("Collect entries from fragment marked by &bookmark:"), this);
  grid->addWidget(bookmarkLbl, 6, 0, 1, 2);
  m_bookmark = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDown);
  m_bookmark->setObjectName(Text("BookmarkCmbBx"));
  m_bookmark->setMinimumWidth(200);
  grid->addWidget(m_bookmark, 7, 0, 1, 2, Qt::AlignLeft);
  // Row 8 holds no widget; it keeps space free for the dialog buttons.
  grid->setRowMinimumHeight(8, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);
  for (const std::u16string& name : model.Bookmarks()) m_bookmark->AddItem(platform::Utf16ToUtf8(name), 0);
  // The bookmark is loaded here once and not in Refresh, so switching modes leaves the typed text
  // alone.
  m_bookmark->SetTextSilently(platform::Utf16ToUtf8(model.Bookmark()));
  bookmarkLbl->setBuddy(m_bookmark);

  // The two radio buttons share a parent and exclude each other, so a change of either one toggles
  // this one and a single handler is enough.
  connect(m_outline, &QRadioButton::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetCustomStyles(!on);
    Refresh();
  });
  m_levels->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (!m_refreshing && box.ItemIndex() >= 0) m_model.SetLevelsIndex(box.ItemIndex());
  };
  connect(m_direct, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_refreshing) m_model.SetDirectOutlineLevels(on);
  });
  // Typing and picking from the list are both followed. If both signals come for one change, the
  // same text is stored twice, which does no harm.
  connect(m_bookmark, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!m_refreshing) m_model.SetBookmark(text.toStdU16String());
  });
  connect(m_bookmark, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!m_refreshing) m_model.SetBookmark(text.toStdU16String());
  });
  Refresh();
}

// Loads the model into the widgets and enables the controls of the chosen mode. The other mode's
// values stay visible but disabled, and survive switching back and forth.
void TTOCEntryForm::Refresh() {
  m_refreshing = true;
  const bool custom = m_model.CustomStyles();
  m_outline->setChecked(!custom);
  // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group;
  // checking the other one makes the switch.
  m_custom->setChecked(custom);
  m_levels->SetItemIndexSilently(m_model.LevelsIndex());
  m_levels->setEnabled(!custom);
  m_direct->setChecked(m_model.DirectOutlineLevels());
  m_direct->setEnabled(!custom);
  m_styles->setEnabled(custom);
  for (size_t row = 0; row < m_levelBoxes.size(); ++row) m_levelBoxes[row]->setCurrentIndex(m_model.Rows()[row].level);
  m_refreshing = false;
}

// Lets the base class handle the button first, then checks the model if it was OK. On a problem it
// warns, moves the focus to the control to correct and takes back the result.
bool TTOCEntryForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  switch (m_model.Check()) {
    case TTocEntriesModel::TProblem::None: return isButton;
    case TTocEntriesModel::TProblem::NoLevels:
      ShowWarning(kMsgSpecifyTocLevels);
      // The table has no rows when the document has no styles besides the TOC ones, so there may
      // be no box to focus.
      if (!m_levelBoxes.empty()) m_levelBoxes.front()->setFocus();
      break;
    case TTocEntriesModel::TProblem::UnknownBookmark:
      ShowWarningFmtW(kMsgBookmarkNotFound, m_model.TrimmedBookmark());
      m_bookmark->setFocus();
      break;
  }
  // Undoes the result of the OK click so that the dialog stays open with the user's input.
  setResult(kModalNone);
  return isButton;
}
