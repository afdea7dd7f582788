/*
 * Runs a modal dialog that picks a field and its arguments, with fixed panels laid over a
 * TFieldDialogModel. ShowFieldDialog builds the model, loads existing fields into it when a type
 * is passed in, and writes the result back after OK. A user action goes from a control to a model
 * setter; list and combo choices then call Refresh, which copies the model's state back into the
 * widgets. While Refresh writes, m_refreshing is true, so the signals raised by those writes don't
 * reach the model. List rows serve as model indexes, so a list must keep the model's order and
 * can't be sorted or filtered on its own.
 */
#include "dialogs/FieldForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>
#include <functional>

#include "base/DateTime.h"
#include "commands/FieldInsertion.h"
#include "dialogs/DateTimeDialogModel.h"
#include "dialogs/ListRowsFit.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/TypingLanguage.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kFieldHelpTopic = 8050;
// The right column begins 8 pixels after the field list (8 + 200 + 8 = 216), and 216 + 249 = 465
// leaves the same 8 pixels before the 473-pixel form edge.
constexpr int kRightColumn = 216;
constexpr int kRightWidth = 249;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Children are placed relative to the panel, so hiding a panel hides a whole group. Several panels
// share the same area, and Refresh decides which of them show.
QWidget* Panel(QWidget* parent, int y, int height) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(kRightColumn, y, kRightWidth, height);
  return panel;
}

// The caption takes 18 pixels above the list, so a panel needs at least y + 18 + height: the date
// list uses 138 of its panel's 140. The buddy link lets the caption's & shortcut focus the list.
QListWidget* LabelledList(QWidget* panel, const char* caption, const char* name, int y, int width, int height) {
  auto* label = new QLabel(Text(caption), panel);
  label->setGeometry(0, y, width, 18);
  auto* list = new QListWidget(panel);
  list->setObjectName(Text(name));
  list->setGeometry(0, y + 18, width, height);
  label->setBuddy(list);
  return list;
}

// A negative row means the model has no choice, and the highlight is then removed too. Changing
// the row emits currentRowChanged, so callers must hold m_refreshing.
void SelectRow(QListWidget* list, int row) {
  list->setCurrentRow(row);
  if (row < 0) list->clearSelection();
}

}  // namespace

// With kAnyFieldType the model starts without loaded fields. On any result but OK, both type and
// codes stay as the caller passed them. The model is declared before the form because the form
// keeps a reference to it.
bool ShowFieldDialog(TDoc& doc, uint8_t& type, std::vector<std::u16string>& codes) {
  TFieldDialogModel model(doc, GetCaretLanguage(doc), CalendarOf(Now()));
  if (type != kAnyFieldType) model.LoadFields(type, codes);
  TFieldForm form(model);
  if (form.exec() != kModalOk) return false;
  type = model.Commit(codes);
  return true;
}

TFieldForm::TFieldForm(TFieldDialogModel& model) : m_model(model) {
  setObjectName(Text("FieldForm"));
  setWindowTitle(Text("Field"));
  SetHelpContext(kFieldHelpTopic);
  setFixedSize(473, 294);

  auto* fieldsLbl = new QLabel(Text("&Fields:"), this);
  fieldsLbl->setGeometry(8, 8, 200, 18);
  m_fields = new QListWidget(this);
  m_fields->setObjectName(Text("FieldLstBx"));
  m_fields->setGeometry(8, 26, 200, 170);
  // Added by index, because the row number goes straight to ChooseEntry.
  for (int i = 0; i < kFieldEntryCount; ++i) m_fields->addItem(QString::fromStdU16String(FieldEntryName(i)));
  fieldsLbl->setBuddy(m_fields);
  auto* descriptionLbl = new QLabel(Text("Description"), this);
  descriptionLbl->setGeometry(8, 202, 200, 18);
  m_description = new QLabel(this);
  m_description->setObjectName(Text("Desc2Lbl"));
  m_description->setWordWrap(true);
  m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_description->setGeometry(8, 220, 200, 66);

  m_casePanel = Panel(this, 8, 100);
  m_case = LabelledList(m_casePanel, "Formatting", "CaseLstBx", 0, 118, 80);
  for (const char* caption : kDateTimeCases) m_case->addItem(Text(caption));
  m_numberPanel = Panel(this, 8, 100);
  // Replaces the rectangle Panel has just set: the number list starts at 216 + 124 = 340, which
  // leaves 6 pixels after the 118-wide case list, so both can show side by side.
  m_numberPanel->setGeometry(kRightColumn + 124, 8, kRightWidth - 124, 100);
  m_numberFormat = LabelledList(m_numberPanel, "&Number format:", "NumFmtLstBx", 0, kRightWidth - 124, 80);

  // The date and time panels take the same rectangle, and the style and bookmark panels start at
  // the same height, so visibility alone keeps them apart.
  m_datePanel = Panel(this, 112, 140);
  m_dates = LabelledList(m_datePanel, "&Date format:", "DateFmtLstBx", 0, kRightWidth, 120);
  m_timePanel = Panel(this, 112, 140);
  m_times = LabelledList(m_timePanel, "&Time format:", "TimeFmtLstBx", 0, kRightWidth, 120);

  m_stylePanel = Panel(this, 112, 104);
  m_styles = LabelledList(m_stylePanel, "&Style:", "StyleLstBx", 0, kRightWidth, 84);
  m_searchPanel = Panel(this, 220, 40);
  auto* searchLbl = new QLabel(Text("Search the page from"), m_searchPanel);
  searchLbl->setGeometry(0, 0, 140, 18);
  m_fromTop = new QRadioButton(Text("&top"), m_searchPanel);
  m_fromTop->setGeometry(140, 0, 50, 18);
  m_fromBottom = new QRadioButton(Text("&bottom"), m_searchPanel);
  m_fromBottom->setObjectName(Text("SearchFromBottomRadBtn"));
  m_fromBottom->setGeometry(190, 0, 60, 18);

  m_bookmarkPanel = Panel(this, 112, 148);
  m_bookmarks = LabelledList(m_bookmarkPanel, "&Bookmarks:", "BookmarkLstBx", 0, kRightWidth, 84);
  for (const std::u16string& name : model.Bookmarks()) m_bookmarks->addItem(QString::fromStdU16String(name));
  m_hyperlink = new QCheckBox(Text("Insert as &hyperlink"), m_bookmarkPanel);
  m_hyperlink->setObjectName(Text("HyperlinkChkBx"));
  m_hyperlink->setGeometry(0, 106, kRightWidth, 18);
  m_relative = new QCheckBox(Text("Display &relative position"), m_bookmarkPanel);
  m_relative->setObjectName(Text("RelPosChkBx"));
  m_relative->setGeometry(0, 126, kRightWidth, 18);

  m_notePanel = Panel(this, 8, 252);
  auto* noteKindLbl = new QLabel(Text("&Reference to:"), m_notePanel);
  noteKindLbl->setGeometry(0, 2, 90, 18);
  m_noteKind = new platform::ui::TComboBox(m_notePanel, platform::ui::TComboBox::TStyle::DropDownList);
  m_noteKind->setObjectName(Text("NoteRefCmbBx"));
  m_noteKind->setGeometry(92, 0, kRightWidth - 92, 22);
  // The order matters: the row is cast to TFieldNoteKind on confirm, and Refresh selects row 1 for
  // endnotes.
  m_noteKind->AddItem("footnote", 0);
  m_noteKind->AddItem("endnote", 1);
  noteKindLbl->setBuddy(m_noteKind);
  m_noteFormatted = new QCheckBox(Text("Insert for&matted"), m_notePanel);
  m_noteFormatted->setGeometry(0, 28, kRightWidth, 18);
  m_noteHyperlink = new QCheckBox(Text("Insert as &hyperlink"), m_notePanel);
  m_noteHyperlink->setGeometry(0, 48, kRightWidth, 18);
  m_noteLabel = new QLabel(m_notePanel);
  m_noteLabel->setGeometry(0, 72, kRightWidth, 18);
  // The two note lists lie on top of each other, and Refresh shows the one for the chosen kind.
  // Having two lists lets each kind keep its own selected row.
  m_footnotes = new QListWidget(m_notePanel);
  m_footnotes->setObjectName(Text("FootnoteLstBx"));
  m_footnotes->setGeometry(0, 90, kRightWidth, 150);
  m_endnotes = new QListWidget(m_notePanel);
  m_endnotes->setObjectName(Text("EndnoteLstBx"));
  m_endnotes->setGeometry(0, 90, kRightWidth, 150);
  // Notes, styles, times and bookmarks are filled once here, while dates and number formats are
  // refilled by FillPictureLists on each Refresh.
  for (const TFieldNoteItem& note : model.Notes(TFieldNoteKind::Footnote)) m_footnotes->addItem(QString::fromStdU16String(note.text));
  for (const TFieldNoteItem& note : model.Notes(TFieldNoteKind::Endnote)) m_endnotes->addItem(QString::fromStdU16String(note.text));
  for (const TFieldStyleItem& style : model.Styles()) m_styles->addItem(QString::fromStdU16String(style.displayName));
  for (const TFieldPicture& time : model.Times()) m_times->addItem(QString::fromStdU16String(time.sample));

  // Wires a list to one model setter. A negative row comes from clearing the list or its current
  // item, not from a choice, so it is dropped. The inner lambda copies apply, since the parameter
  // is gone once onRow returns.
  const auto onRow = [this](QListWidget* list, const std::function<void(int)>& apply) {
    connect(list, &QListWidget::currentRowChanged, this, [this, apply](int row) {
      if (m_refreshing || row < 0) return;
      apply(row);
      Refresh();
    });
  };
  onRow(m_fields, [this](int row) { m_model.ChooseEntry(row); });
  onRow(m_case, [this](int row) { m_model.SetCase(row); });
  onRow(m_numberFormat, [this](int row) { m_model.ClickNumberFormat(row); });
  onRow(m_dates, [this](int row) { m_model.SetDateIndex(row); });
  onRow(m_times, [this](int row) { m_model.SetTimeIndex(row); });
  onRow(m_styles, [this](int row) { m_model.SetStyleIndex(row); });
  onRow(m_bookmarks, [this](int row) { m_model.SetBookmarkIndex(row); });
  onRow(m_footnotes, [this](int row) { m_model.SetNoteIndex(TFieldNoteKind::Footnote, row); });
  onRow(m_endnotes, [this](int row) { m_model.SetNoteIndex(TFieldNoteKind::Endnote, row); });
  // A toggle goes to the model without a Refresh, so a setter wired here must not count on other
  // controls being redrawn.
  const auto onCheck = [this](QAbstractButton* box, const std::function<void(bool)>& apply) {
    connect(box, &QAbstractButton::toggled, this, [this, apply](bool on) {
      if (!m_refreshing) apply(on);
    });
  };
  // Only the bottom button is wired. The two radio buttons share a parent and exclude each other,
  // so choosing top also toggles bottom off and reports false.
  onCheck(m_fromBottom, [this](bool on) { m_model.SetSearchFromBottom(on); });
  onCheck(m_hyperlink, [this](bool on) { m_model.SetHyperlink(on); });
  onCheck(m_relative, [this](bool on) { m_model.SetRelativePosition(on); });
  onCheck(m_noteFormatted, [this](bool on) { m_model.SetNoteFormatted(on); });
  onCheck(m_noteHyperlink, [this](bool on) { m_model.SetNoteHyperlink(on); });
  m_noteKind->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetNoteKind(static_cast<TFieldNoteKind>(box.ItemIndex()));
    Refresh();
  };
  // Must come before the fitting below, as the number format list has no rows until Refresh has
  // filled it.
  Refresh();
  FitListToRows(*m_fields, *this);
  FitListToRows(*m_numberFormat, *this);
}

// Clearing a list drops its current row and can emit signals, so this runs while m_refreshing is
// set and before Refresh selects the rows.
void TFieldForm::FillPictureLists() {
  m_dates->clear();
  for (const TFieldPicture& date : m_model.Dates()) m_dates->addItem(QString::fromStdU16String(date.sample));
  m_numberFormat->clear();
  for (const std::string& name : m_model.NumberFormats()) m_numberFormat->addItem(QString::fromStdString(name));
}

// Copies the full model state into the controls, whichever control changed. The flag goes up
// before the first write and comes down after the last; a return in between would leave the form
// deaf to user input.
void TFieldForm::Refresh() {
  m_refreshing = true;
  SelectRow(m_fields, m_model.Entry());
  m_description->setText(QString::fromStdString(m_model.Description()));
  m_casePanel->setVisible(m_model.ShowsCase());
  m_numberPanel->setVisible(m_model.ShowsNumberFormat());
  m_datePanel->setVisible(m_model.ShowsDates());
  m_timePanel->setVisible(m_model.ShowsTimes());
  m_stylePanel->setVisible(m_model.ShowsStyles());
  m_searchPanel->setVisible(m_model.ShowsSearchFrom());
  m_bookmarkPanel->setVisible(m_model.ShowsBookmarks());
  m_hyperlink->setVisible(m_model.ShowsPageRefBoxes());
  m_relative->setVisible(m_model.ShowsPageRefBoxes());
  m_relative->setEnabled(m_model.RelativePositionEnabled());
  m_notePanel->setVisible(m_model.ShowsNotes());
  FillPictureLists();
  SelectRow(m_case, m_model.CaseIndex());
  SelectRow(m_numberFormat, m_model.NumberFormat());
  SelectRow(m_dates, m_model.DateIndex());
  SelectRow(m_times, m_model.TimeIndex());
  SelectRow(m_styles, m_model.StyleIndex());
  m_fromBottom->setChecked(m_model.SearchFromBottom());
  // Needed as well as the line above: Qt won't uncheck the checked button of an exclusive pair, so
  // going from bottom to top works by checking top.
  m_fromTop->setChecked(!m_model.SearchFromBottom());
  SelectRow(m_bookmarks, m_model.BookmarkIndex());
  m_hyperlink->setChecked(m_model.Hyperlink());
  m_relative->setChecked(m_model.RelativePosition());
  const bool endnotes = m_model.NoteKind() == TFieldNoteKind::Endnote;
  m_noteKind->SetItemIndexSilently(endnotes ? 1 : 0);
  m_noteFormatted->setChecked(m_model.NoteFormatted());
  m_noteHyperlink->setChecked(m_model.NoteHyperlink());
  m_noteLabel->setText(Text(endnotes ? "Select end&note:" : "Select foot&note:"));
  // The buddy follows the visible list, so the caption's shortcut never points at the hidden one.
  m_noteLabel->setBuddy(endnotes ? m_endnotes : m_footnotes);
  m_footnotes->setVisible(!endnotes);
  m_endnotes->setVisible(endnotes);
  SelectRow(m_footnotes, m_model.NoteIndex(TFieldNoteKind::Footnote));
  SelectRow(m_endnotes, m_model.NoteIndex(TFieldNoteKind::Endnote));
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model.OkEnabled());
  m_refreshing = false;
}

// The base class runs first because it can set the modal result that is then taken back. An empty
// button also differs from Cancel, so it is held to the same test, while Cancel gets through.
bool TFieldForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Enter while OK is disabled does not close the dialog.
  if (button != TDlgButtonKind::Cancel && !m_model.OkEnabled()) setResult(kModalNone);
  return isButton;
}
