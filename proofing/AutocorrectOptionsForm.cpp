/*
 * Builds the modal AutoCorrect options dialog of one language and runs it. The controls keep
 * little state of their own: user input goes into the TAutocorrectOptionsModel member, and
 * ShowState then copies the model back into the check boxes, radio buttons and enabled states.
 * FillList rebuilds the replacement list and must run before ShowState, which sets the current row
 * by index. ShowState raises m_filling so that the toggles it causes are not taken for user input.
 * When the dialog ends, ShowAutocorrectOptions tells the model either to accept or to cancel.
 */
#include "proofing/AutocorrectOptionsForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "platform/LanguageNames.h"
#include "platform/Utf.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/AutocorrectOptionsModel.h"
#include "proofing/AutocorrectRulesForm.h"
#include "proofing/SymbolChooser.h"

namespace {

// A row of the replacement list: the text, and its replacement in a column after the widest text.
class TPairDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Pixels from the left of the text area to the replacement; FillList sets it again whenever it
  // rebuilds the list.
  int column = 0;

  // Lets the style draw the row with its text emptied, which gives background, selection and
  // focus, and then draws the two halves over it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // The text is copied before it is cleared, since both halves are cut from it below.
    const QString text = row.text;
    row.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view).adjusted(2, 0, -2, 0);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    painter->save();
    painter->setPen(option.palette.color(option.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
    // Without a TAB the index is -1, and left(-1) gives the whole string, so such a row shows as
    // one text.
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text.left(tab));
    if (tab >= 0)
      painter->drawText(area.adjusted(column, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
    painter->restore();
  }
};

constexpr int kHelpTopic = 20150;

// The captions are UTF-8 bytes, so "\xC2\xBD" becomes the single character ½.
QString Text(const char* text) { return QString::fromUtf8(text); }

// A check box's caption and the option bit it reads and writes through the model.
struct TOptionBox {
  const char* caption;
  uint32_t bit;
};
// The position in this table is also the grid row: the boxes fill rows 0 to 10. Moving an entry
// moves its box, and the button beside it follows through rowOf.
constexpr std::array<TOptionBox, 11> kOptionBoxes = {{
    {"Autocorrect as you &type", 0x1},
    {"Correct TWo INitial CApita&ls", 0x2},
    {"Capitalize first letter of &sentences", 0x4},
    {"Correct accidental use of &cAPS LOCK key", 0x8},
    {"Smart space mana&gement", 0x10},
    {"Format Internet addresses with &hyperlinks", 0x100},
    {"Format ordinals (&1st, 2nd, etc) with superscript", 0x40},
    {"Format fractions (1/2) with s&uperscript and subscript (\xC2\xBD)", 0x80},
    {"Replace manual &bulleting or numbering with automatic", 0x200},
    {"Replace h&yphens with horizontal line", 0x1000},
    {"R&eplace text", 0x20},
}};
// Kept out of the table because its box stands below the list, not among the rule boxes.
constexpr uint32_t kChangeAllAddsBit = 0x400;
// The index is the value stored in QuoteStyle: 0 “ ”, 1 « », 2 „ “, 3 » «.
constexpr std::array<const char*, 4> kQuoteCaptions = {"\xE2\x80\x9C \xE2\x80\x9D", "\xC2\xAB \xC2\xBB",
                                                       "\xE2\x80\x9E \xE2\x80\x9C", "\xC2\xBB \xC2\xAB"};

class TAutocorrectOptionsForm : public TStdDlgForm {
 public:
  TAutocorrectOptionsForm(TAutocorrectLangOptions& options, const std::string& caption, QWidget* owner)
      : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(options, AutocorrectSectionOptions()), m_caption(caption) {
    setWindowTitle(QString::fromStdString(caption));
    SetHelpContext(kHelpTopic);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const TOptionBox& option : kOptionBoxes) {
      auto* box = new QCheckBox(Text(option.caption), this);
      // The bit is captured by value, because the handler runs long after the loop variable is
      // gone.
      connect(box, &QCheckBox::toggled, this, [this, bit = option.bit](bool on) {
        if (m_filling) return;
        m_model.SetOption(bit, on);
        ShowState();
      });
      m_optionBoxes.emplace_back(box, option.bit);
      grid->addWidget(box, row++, 0);
    }
    // The list buttons stand beside the boxes of their rules.
    const auto rowOf = [](uint32_t bit) {
      // Bit 0x4 is at index 2, so its button goes to row 2. A bit missing from the table would
      // give 11, the row of the quotes box.
      return static_cast<int>(std::ranges::find(kOptionBoxes, bit, &TOptionBox::bit) - kOptionBoxes.begin());
    };
    m_capSentExceptions = AddButton(grid, rowOf(0x4), "Except&ions...", [this] { m_model.EditCapSentExceptions(); });
    m_rules = AddButton(grid, rowOf(0x10), "Rules...", [this] { AutocorrectRulesForm(m_model.Options(), this); });
    m_ordinals = AddButton(grid, rowOf(0x40), "Ordi&nals...", [this] { m_model.EditOrdinals(); });
    AddButton(grid, rowOf(0x80), "Supp&orted File Extensions...", [this] { m_model.EditFileExtensions(); });
    AddButton(grid, rowOf(0x200), "Other E&xceptions...", [this] { m_model.EditOtherExceptions(); });

    m_quotes = new QCheckBox(Text("Replace \"&quotes\" with"), this);
    connect(m_quotes, &QCheckBox::toggled, this, [this](bool on) {
      if (m_filling) return;
      m_model.SetReplaceQuotes(on);
      ShowState();
    });
    // The row is not advanced here: the style buttons share it in column 1, and the increment
    // follows with them.
    grid->addWidget(m_quotes, row, 0);
    auto* quoteRow = new QHBoxLayout;
    for (size_t style = 0; style < kQuoteCaptions.size(); ++style) {
      auto* radio = new QRadioButton(Text(kQuoteCaptions[style]), this);
      radio->setFont(QFont(Text("Times New Roman")));
      connect(radio, &QRadioButton::toggled, this, [this, style](bool on) {
        // Choosing a style toggles two buttons, the old one off and the new one on; only the one
        // going on may write its style.
        if (!m_filling && on) m_model.SetQuoteStyle(static_cast<uint8_t>(style));
      });
      m_quoteStyles[style] = radio;
      quoteRow->addWidget(radio);
    }
    grid->addLayout(quoteRow, row++, 1);

    m_replaceEdit = AddPairEdit(grid, row++, "&Replace:");
    m_replaceEdit->setObjectName(QStringLiteral("RplcEdt"));
    m_replaceEdit->setMaxLength(static_cast<int>(kMaxReplaceKeyChars));
    m_withEdit = AddPairEdit(grid, row++, "&With:");
    m_withEdit->setObjectName(QStringLiteral("WithEdt"));
    // textEdited reports the user's typing but not setText, so filling the edits from the model
    // does not write back into it.
    connect(m_replaceEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
      m_model.SetReplaceText(text.toStdU16String());
      ShowState();
    });
    connect(m_withEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
      m_model.SetWithText(text.toStdU16String());
      ShowState();
    });
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RplcLstBx"));
    m_pairs = new TPairDelegate(m_list);
    m_list->setItemDelegate(m_pairs);
    // The model takes the selection first, then both edits are read from it. The key is left
    // selected, so typing replaces it at once.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      m_model.SelectItem(m_list->row(item));
      m_replaceEdit->setText(QString::fromStdU16String(m_model.ReplaceText()));
      m_withEdit->setText(QString::fromStdU16String(m_model.WithText()));
      m_replaceEdit->setFocus();
      m_replaceEdit->selectAll();
      ShowState();
    });
    grid->addWidget(m_list, row++, 0, 1, 2);
    auto* listButtons = new QHBoxLayout;
    m_add = AddRowButton(listButtons, "&Add", [this] { m_model.Add(); });
    m_add->setObjectName(QStringLiteral("AddBtn"));
    m_replace = AddRowButton(listButtons, "Re&place", [this] { m_model.Replace(); });
    m_delete = AddRowButton(listButtons, "&Delete", [this] { m_model.Delete(); });
    AddRowButton(listButtons, "Load Fro&m File...", [this] { m_model.LoadFromFile(); });
    AddRowButton(listButtons, "Sa&ve To File...", [this] { m_model.SaveToFile(m_caption); });
    AddRowButton(listButtons, "Restore De&fault...", [this] { m_model.RestoreDefault(); });
    grid->addLayout(listButtons, row++, 0, 1, 2);
    m_changeAllAdds = new QCheckBox(
        Text("Spellchec&ker's \"Change All\" automatically adds associated words to this list"), this);
    connect(m_changeAllAdds, &QCheckBox::toggled, this, [this](bool on) {
      if (!m_filling) m_model.SetOption(kChangeAllAddsBit, on);
    });
    grid->addWidget(m_changeAllAdds, row++, 0, 1, 2);
    m_moreOptions = AddButton(grid, row++, "More Options...", [this] {
      TAutocorrectLangOptions& options = m_model.Options();
      EditLangSpecificFlags("AutoCorrect - Additional Options", options.LangId, options.Flags, this);
    });
    // The row after the last control stays empty, at least as high as the dialog buttons need.
    grid->setRowMinimumHeight(row, DlgButtons()->ReservedHeight());
    FillList();
    ShowState();
  }

  // Puts a text into the Replace edit and moves on to the With edit. The model is set explicitly,
  // as setText raises no textEdited.
  void Prefill(const std::u16string& text) {
    m_model.SetReplaceText(text);
    m_replaceEdit->setText(QString::fromStdU16String(m_model.ReplaceText()));
    m_withEdit->setFocus();
    ShowState();
  }

  // The base handles the button first, then a declined confirmation sets the result back to
  // kModalNone. ConfirmOk is asked only for OK; an empty optional compares unequal.
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
    if (button == TDlgButtonKind::Ok && !m_model.ConfirmOk()) setResult(kModalNone);
    return dialogButton;
  }

  TAutocorrectOptionsModel& Model() { return m_model; }

 private:
  // The handler is copied into the connection, so it outlives the constructor. After it runs, list
  // and controls are refreshed, because a handler may change the replacements as well as the
  // options.
  template <typename Handler>
  QPushButton* AddButton(QGridLayout* grid, int row, const char* caption, Handler handler) {
    auto* button = new QPushButton(Text(caption), this);
    connect(button, &QPushButton::clicked, this, [this, handler] {
      handler();
      FillList();
      ShowState();
    });
    grid->addWidget(button, row, 1);
    return button;
  }

  // The same refresh after the click as in AddButton, but for a button in a horizontal row.
  template <typename Handler>
  QPushButton* AddRowButton(QHBoxLayout* row, const char* caption, Handler handler) {
    auto* button = new QPushButton(Text(caption), this);
    connect(button, &QPushButton::clicked, this, [this, handler] {
      handler();
      FillList();
      ShowState();
    });
    row->addWidget(button);
    return button;
  }

  // Makes a line of label, edit and character button; the buddy sends the label's shortcut key to
  // the edit.
  QLineEdit* AddPairEdit(QGridLayout* grid, int row, const char* caption) {
    auto* label = new QLabel(Text(caption), this);
    auto* edit = new QLineEdit(this);
    label->setBuddy(edit);
    auto* map = new QPushButton(Text("..."), this);
    map->setToolTip(Text(SymbolChooserInstalled() ? "Character map" : "Character map (no symbol chooser in this program)"));
    map->setEnabled(SymbolChooserInstalled());
    connect(map, &QPushButton::clicked, this, [this, edit] {
      const std::optional<char16_t> chosen = ChooseCharacter({}, {});
      if (!chosen) return;
      edit->insert(QString(QChar(*chosen)));
      // Compared at click time, since m_replaceEdit is assigned only after this method has
      // returned. The whole text is read back because the insertion may have replaced a selection.
      if (edit == m_replaceEdit) m_model.SetReplaceText(edit->text().toStdU16String());
      else m_model.SetWithText(edit->text().toStdU16String());
      ShowState();
    });
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(edit, 1);
    line->addWidget(map);
    grid->addLayout(line, row, 0, 1, 2);
    return edit;
  }

  // Rebuilds the rows in model order, so that a row number is also the model's index. The second
  // column starts two average characters after the widest text: 60 pixels and an average of 7 give
  // 74.
  void FillList() {
    const QSignalBlocker block(m_list);
    m_list->clear();
    int widest = 0;
    for (int i = 0; i < m_model.ItemCount(); ++i) {
      const TReplaceText_Pair pair = m_model.ItemText(i);
      widest = std::max(widest, m_list->fontMetrics().horizontalAdvance(QString::fromStdU16String(pair.text)));
      // The delegate splits the row at the first TAB to find the two halves.
      m_list->addItem(QString::fromStdU16String(pair.text + u'\t' + pair.replacement));
    }
    m_pairs->column = widest + m_list->fontMetrics().averageCharWidth() * 2;
  }

  // The controls show the model.
  void ShowState() {
    // setChecked emits toggled on a change; without this flag the handlers would write to the
    // model and call ShowState again in the middle of the update.
    m_filling = true;
    for (const auto& [box, bit] : m_optionBoxes) box->setChecked(m_model.Option(bit));
    m_changeAllAdds->setChecked(m_model.Option(kChangeAllAddsBit));
    const TAutocorrectLangOptions& options = m_model.Options();
    m_quotes->setChecked(m_model.ReplaceQuotes());
    for (size_t style = 0; style < m_quoteStyles.size(); ++style) {
      // Qt ignores unchecking the checked button of an exclusive group; the old one goes off when
      // the matching one is checked.
      m_quoteStyles[style]->setChecked(options.QuoteStyle == style);
      m_quoteStyles[style]->setEnabled(m_model.ReplaceQuotes());
    }
    for (const auto& [box, bit] : m_optionBoxes)
      if (bit == 0x40) box->setEnabled(m_model.OrdinalsCheckEnabled());
    m_capSentExceptions->setEnabled(m_model.CapSentExceptionsEnabled());
    m_rules->setEnabled(m_model.RulesEnabled());
    m_ordinals->setVisible(m_model.OrdinalsButtonVisible());
    m_moreOptions->setVisible(m_model.MoreOptionsVisible());
    m_add->setEnabled(m_model.AddEnabled());
    m_replace->setEnabled(m_model.ReplaceEnabled());
    m_delete->setEnabled(m_model.DeleteEnabled());
    // Rebuilding the list loses the current row, so it is set again here. This raises no
    // itemClicked, so the edits keep their text.
    m_list->setCurrentRow(m_model.SelectedIndex());
    m_filling = false;
  }

  TAutocorrectOptionsModel m_model;
  std::string m_caption;
  // True while ShowState sets the controls; the toggle handlers then leave the model alone.
  bool m_filling = false;
  std::vector<std::pair<QCheckBox*, uint32_t>> m_optionBoxes;
  QCheckBox* m_quotes = nullptr;
  // Indexed by quote style, in the order of kQuoteCaptions.
  std::array<QRadioButton*, 4> m_quoteStyles{};
  QPushButton* m_capSentExceptions = nullptr;
  QPushButton* m_rules = nullptr;
  QPushButton* m_ordinals = nullptr;
  QPushButton* m_moreOptions = nullptr;
  QLineEdit* m_replaceEdit = nullptr;
  QLineEdit* m_withEdit = nullptr;
  QListWidget* m_list = nullptr;
  // A child of m_list, which deletes it; setItemDelegate itself takes no ownership.
  TPairDelegate* m_pairs = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_replace = nullptr;
  QPushButton* m_delete = nullptr;
  QCheckBox* m_changeAllAdds = nullptr;
};

}  // namespace

// Runs the dialog and returns true only when it ends with kModalOk; any other result cancels the
// model. A language without a display name is shown by its number, such as "AutoCorrect Options:
// 1036".
bool ShowAutocorrectOptions(int languageId, std::optional<std::u16string> prefill, QWidget* owner) {
  TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(languageId);
  const std::string caption = FormatOneArgument(
      "AutoCorrect Options: %s", platform::LanguageDisplayName(languageId).value_or(std::to_string(languageId)));
  TAutocorrectOptionsForm form(options, caption, owner);
  // An empty string still counts as a prefill and moves the focus; only an absent one is skipped.
  if (prefill) form.Prefill(*prefill);
  if (form.exec() != kModalOk) {
    form.Model().Cancel();
    return false;
  }
  form.Model().Accept();
  return true;
}
