/*
 * Shows two dialogs: one picks a date or time format for a language, the other edits a single
 * format picture with a live preview. In the first, each handler changes the model and then calls
 * Refresh, which reloads every control from it; the list's drawing and hints also read the model's
 * entries, by row number. The model works on its own copy of the formats, and ShowDateTimeDialog
 * writes that copy back only after OK. The edit dialog is opened from the first one and hands its
 * picture back through a string.
 */
#include "dialogs/DateTimeDialog.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <initializer_list>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "base/DateTime.h"
#include "base/MessageBox.h"
#include "base/PictureConversions.h"
#include "base/ScreenMeasures.h"
#include "dialogs/ListRowsFit.h"
#include "document/model/Document.h"
#include "document/model/TypingLanguage.h"
#include "platform/QtBitmap.h"
#include "platform/UserLocale.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kDateTimeHelpTopic = 8000;
constexpr int kSystemGlyph = 4;
constexpr const char* kRestoreQuestion = "Do you want to restore the original date/time formats for the selected language?";

QString Text(const char* text) { return QString::fromUtf8(text); }

// Taken once when the format dialog opens, so all its samples show the same moment, but read again
// for each preview in the edit dialog.
platform::TCalendarTime CurrentTime() {
  const TDateParts now = DecodeDateTime(Now());
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

// Draws a format: "D" or "T" in bold for the defaults, the system glyph in the first column for
// the system's formats, then the sample after two columns.
class TFormatDelegate final : public QStyledItemDelegate {
 public:
  // The model is held by reference and read at paint time, so marks and samples follow its entries
  // without being stored in the list items.
  TFormatDelegate(TDateTimeModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto row = static_cast<size_t>(index.row());
    // Between a change to the model and the next Refresh the list can still have more rows than
    // the model has entries, so a row past the end is left undrawn.
    if (row >= m_model.Entries().size()) return;
    const TDateTimeListEntry& entry = m_model.Entries()[row];
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    // Two columns of this width hold the marks, and the sample starts 4 pixels after them. If 13
    // scales to 13, the glyph starts at 13 and the text at 30. TFormatList divides by the same
    // width, so the two must be changed together.
    const int column = ScaleToUIFont(13);
    QRect first = option.rect;
    first.setWidth(column);
    if (entry.defaultDate || entry.defaultTime) {
      QFont bold = option.font;
      bold.setBold(true);
      painter->setFont(bold);
      // The entry's date mark takes precedence if both flags are set, as it does in the model's
      // Hint.
      painter->drawText(first.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text(entry.defaultDate ? "D" : "T"));
      // The painter would otherwise go on to draw the sample in bold.
      painter->setFont(option.font);
    }
    if (entry.system) {
      const platform::TBitmap glyph = GetSharedGlyph(kSystemGlyph, 0xFFFFFF);
      const int side = ScaleToUIFont(11);
      // Centres the glyph in the row: a height of 20 and a side of 11 give an offset of 4.
      const QRect place(option.rect.left() + column, option.rect.top() + (option.rect.height() - side) / 2, side, side);
      painter->drawImage(place, platform::BitmapImageView(glyph));
    }
    QRect text = option.rect;
    text.setLeft(option.rect.left() + 2 * column + 4);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdU16String(entry.sample));
  }

 private:
  TDateTimeModel& m_model;
};

// The list's hints: over the first column the default marks, over the second the system formats.
class TFormatList final : public QListWidget {
 public:
  TFormatList(TDateTimeModel& model, QWidget* parent) : QListWidget(parent), m_model(model) {}

 protected:
  bool viewportEvent(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // Turns the mouse position into a column number: with a width of 13, x = 5 gives 0, x = 20
    // gives 1 and x = 30 gives 2, for which the model has no hint. The lower bound of 1 prevents a
    // division by zero.
    const int column = help->pos().x() / std::max(ScaleToUIFont(13), 1);
    const std::string hint = index.isValid() ? m_model.Hint(index.row(), column) : std::string();
    if (hint.empty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), QString::fromStdString(hint), this);
    // The tooltip event is finished here even without a hint, so the base class doesn't show one
    // of its own.
    return true;
  }

 private:
  TDateTimeModel& m_model;
};

}  // namespace

// Without a document the language is 0; if the list lacks that language, the model tries the
// user's default one. Cancelling returns nullopt and leaves the program's formats unchanged,
// because only Commit writes to them.
std::optional<int> ShowDateTimeDialog(TDoc* doc) {
  std::vector<TLanguageEntry> languages;
  const int documentLanguage = doc ? GetCaretLanguage(*doc) : 0;
  LangManager().FillLanguageList(languages, false, documentLanguage);
  TDateTimeModel model(DateTimeFormatInfo(), std::move(languages), documentLanguage, platform::UserDefaultLanguageId(),
                       CurrentTime());
  TDateTimeForm form(model);
  if (form.exec() != kModalOk) return std::nullopt;
  return model.Commit(DateTimeFormatInfo());
}

// The caller's string changes only on OK, so after a cancel it still holds the old picture.
bool ShowEditDateFormatDialog(std::u16string& picture, bool timeOnly, int language) {
  TEditDateFmtForm form(picture, timeOnly, language);
  if (form.exec() != kModalOk) return false;
  picture = form.Picture();
  return true;
}

TDateTimeForm::TDateTimeForm(TDateTimeModel& model) : m_model(model) {
  setObjectName(Text("DateTimeForm"));
  setWindowTitle(Text("Date & Time"));
  SetHelpContext(kDateTimeHelpTopic);
  setFixedSize(457, 317 + 20);
  auto* formatsLbl = new QLabel(Text("Available &formats:"), this);
  formatsLbl->setGeometry(8, 8, 260, 18);
  m_formats = new TFormatList(model, this);
  m_formats->setObjectName(Text("FmtLstBx"));
  // The delegate replaces the normal drawing of rows. The list is its parent and deletes it.
  m_formats->setItemDelegate(new TFormatDelegate(model, m_formats));
  m_formats->setGeometry(8, 26, 260, 250);
  formatsLbl->setBuddy(m_formats);
  const auto button = [this](const char* caption, const char* name, int y) {
    auto* created = new QPushButton(Text(caption), this);
    created->setObjectName(Text(name));
    created->setGeometry(276, y, 100, 24);
    return created;
  };
  m_defaultDate = button("Default &Date", "DefDateFmtBtn", 26);
  m_defaultTime = button("Default &Time", "DefTimeFmtBtn", 56);
  m_edit = button("&Edit...", "EditBtn", 96);
  m_restore = button("&Restore...", "RestoreBtn", 126);
  auto* languageLbl = new QLabel(Text("&Language:"), this);
  languageLbl->setGeometry(276, 160, 170, 18);
  m_language = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_language->setObjectName(Text("LangCmbBx"));
  m_language->setGeometry(276, 178, 173, 22);
  // Items are added in the order of the model's languages, so an item index can be passed straight
  // to ChooseLanguage.
  for (size_t i = 0; i < model.Languages().size(); ++i) m_language->AddItem(model.Languages()[i].name, static_cast<int64_t>(i));
  languageLbl->setBuddy(m_language);
  auto* caseLbl = new QLabel(Text("F&ormatting:"), this);
  caseLbl->setGeometry(276, 206, 170, 18);
  m_case = new QListWidget(this);
  m_case->setObjectName(Text("CaseLstBx"));
  m_case->setGeometry(276, 224, 173, 52);
  // The row number itself is stored as the letter case, so the order of these captions is part of
  // the setting's meaning.
  for (const char* caption : kDateTimeCases) m_case->addItem(Text(caption));
  caseLbl->setBuddy(m_case);
  m_update = new QCheckBox(Text("&Update automatically"), this);
  m_update->setObjectName(Text("AutoUpdateChkBx"));
  m_update->setGeometry(8, 284, 260, 20);

  connect(m_formats, &QListWidget::currentRowChanged, this, [this](int row) {
    // Refresh clears and refills the list, which emits this signal. Without the check it would
    // change the selection in the model and call Refresh again from within itself.
    if (m_refreshing) return;
    m_model.Select(row);
    Refresh();
  });
  // A double click counts as pressing OK; the row was already selected by the first click.
  connect(m_formats, &QListWidget::itemDoubleClicked, this, [this] { ButtonClicked(TDlgButtonKind::Ok); });
  connect(m_defaultDate, &QPushButton::clicked, this, [this] {
    m_model.MakeDefaultDate();
    Refresh();
  });
  connect(m_defaultTime, &QPushButton::clicked, this, [this] {
    m_model.MakeDefaultTime();
    Refresh();
  });
  connect(m_edit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(m_restore, &QPushButton::clicked, this, [this] { RestoreClick(); });
  m_language->OnConfirm = [this](platform::ui::TComboBox& box) {
    // An index below 0 means that no language is chosen, and the model keeps its current one.
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.ChooseLanguage(box.ItemIndex());
    Refresh();
  };
  connect(m_case, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_refreshing || row < 0) return;
    m_model.SetLetterCase(static_cast<uint8_t>(row));
    Refresh();
  });
  connect(m_update, &QCheckBox::toggled, this, [this](bool on) {
    // Refresh also sets this box, and setChecked emits toggled whenever the state changes, so only
    // the user's own changes are passed on.
    if (!m_refreshing) m_model.SetUpdateAutomatically(on);
  });
  Refresh();
  FitListToRows(*m_formats, *this);
}

// System formats can't be edited, and the check is repeated here because the method is public and
// doesn't depend on the button being disabled. The picture is copied, as the model rebuilds its
// entries when the new one is stored. The new picture is stored first and shown by Refresh
// afterwards.
void TDateTimeForm::EditClick() {
  if (!m_model.EditEnabled()) return;
  std::u16string picture = m_model.SelectedPicture();
  if (!ShowEditDateFormatDialog(picture, m_model.SelectedIsTime(), m_model.Language())) return;
  m_model.SetSelectedPicture(picture);
  Refresh();
}

// Only an explicit Yes goes on; closing the question any other way keeps the customized formats.
void TDateTimeForm::RestoreClick() {
  if (ShowMessageBox(kRestoreQuestion, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  m_model.Restore();
  Refresh();
}

// Rows are added in the order of the model's entries, since the delegate, the hints and Select all
// use the row number as an entry index. The flag must stay set until the last control has its
// value, because several of these calls emit change signals.
void TDateTimeForm::Refresh() {
  m_refreshing = true;
  m_formats->clear();
  for (const TDateTimeListEntry& entry : m_model.Entries()) m_formats->addItem(QString::fromStdU16String(entry.sample));
  m_formats->setCurrentRow(m_model.Selected());
  m_defaultDate->setEnabled(m_model.DefaultDateEnabled());
  m_defaultTime->setEnabled(m_model.DefaultTimeEnabled());
  m_edit->setEnabled(m_model.EditEnabled());
  m_restore->setEnabled(m_model.RestoreEnabled());
  m_language->SetItemIndexSilently(m_model.LanguageIndex());
  m_case->setCurrentRow(m_model.LetterCase());
  m_update->setChecked(m_model.UpdateAutomatically());
  m_refreshing = false;
}

// The language is needed only for the preview, which the form formats in it, while timeOnly
// decides whether the legend lists the date elements.
TEditDateFmtForm::TEditDateFmtForm(const std::u16string& picture, bool timeOnly, int language) : m_language(language) {
  setObjectName(Text("EditDateFmtForm"));
  setWindowTitle(Text("Edit Date/Time Format"));
  auto* column = new QVBoxLayout(this);
  auto* formatLbl = new QLabel(Text("&Format:"), this);
  m_format = new QLineEdit(QString::fromStdU16String(picture), this);
  m_format->setObjectName(Text("FormatEdt"));
  m_format->setMaxLength(static_cast<int>(kMaxDatePictureLength));
  formatLbl->setBuddy(m_format);
  auto* previewLbl = new QLabel(Text("Preview:"), this);
  m_preview = new QLineEdit(this);
  m_preview->setObjectName(Text("PreviewEdt"));
  m_preview->setReadOnly(true);
  auto* legendLbl = new QLabel(Text("Use the following &elements to construct a date/time format:"), this);
  auto* legend = new QPlainTextEdit(this);
  legend->setObjectName(Text("LegendMemo"));
  legend->setReadOnly(true);
  legend->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Long explanations are already broken into lines that begin with a tab, so the tab stop lines
  // them up in a column beside the elements. Wrapping is off to keep those breaks.
  legend->setTabStopDistance(48);
  legend->setMinimumSize(319, 180);
  // The legend separates its lines with carriage returns, which become line feeds here.
  legend->setPlainText(QString::fromStdString(DatePictureLegend(timeOnly)).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  legendLbl->setBuddy(legend);
  for (QWidget* widget : std::initializer_list<QWidget*>{formatLbl, m_format, previewLbl, m_preview, legendLbl, legend})
    column->addWidget(widget);
  column->addSpacing(DlgButtons()->ReservedHeight());
  // The layout keeps the form at its preferred size, so the user can't resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  connect(m_format, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  // The initial text was set before textChanged was connected, so the first preview has to be
  // asked for.
  UpdatePreview();
}

std::u16string TEditDateFmtForm::Picture() const { return m_format->text().toStdU16String(); }

QString TEditDateFmtForm::PreviewText() const { return m_preview->text(); }

void TEditDateFmtForm::UpdatePreview() {
  m_preview->setText(QString::fromStdU16String(DatePicturePreview(Picture(), CurrentTime(), m_language)));
}

// The base class handles the button first. If the picture is then refused on OK, a warning is
// shown, the focus returns to the edit and kModalNone withdraws the result, so the dialog stays
// open. An empty refusal text means that the picture was accepted.
bool TEditDateFmtForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  const std::string refusal = CheckDatePicture(Picture());
  if (refusal.empty()) return isButton;
  ShowWarning(refusal);
  m_format->setFocus();
  setResult(kModalNone);
  return isButton;
}
