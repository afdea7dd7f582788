/*
 * Builds two modal dialogs from Qt widgets: the smart space settings, and a check list laid over
 * the bits of a flag word. The first fills its widgets from a TAutocorrectRulesModel and, on OK,
 * copies them back into the model, whose Apply writes the language's options. The second works on
 * the caller's flags directly after the dialog has closed with OK. In both, leaving by any other
 * way changes nothing.
 */
#include "proofing/AutocorrectRulesForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "platform/Utf.h"
#include "proofing/AutocorrectRulesModel.h"
#include "proofing/SymbolChooser.h"

namespace {

constexpr int kRulesHelpTopic = 20175;
constexpr char kCharacterFont[] = "Times New Roman";

QString Text(const char* text) { return QString::fromUtf8(text); }

class TAutocorrectRulesForm : public TStdDlgForm {
 public:
  TAutocorrectRulesForm(TAutocorrectLangOptions& options, QWidget* owner)
      : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(options) {
    setWindowTitle(Text("Smart Space Management"));
    SetHelpContext(kRulesHelpTopic);
    auto* layout = new QVBoxLayout(this);
    m_before = AddCharacterEdit(layout, "Space &BEFORE the following characters:", m_model.spaceBefore);
    m_after = AddCharacterEdit(layout, "Space &AFTER the following characters:", m_model.spaceAfter);
    m_twoSpaces = AddBox(layout, "Allow double &space between sentences", kFlags2DoubleSpaces);
    m_nbsp = AddBox(layout, "Use &nonbreaking spaces when required", kFlags2NonBreakingSpaces);
    m_thinLabel = new QLabel(Text("Use thin nonbreaking spaces with"), this);
    layout->addWidget(m_thinLabel);
    m_thin = {AddBox(layout, "; ! ?", kFlags2ThinSpaceBeforePunctuation),
              AddBox(layout, "\xC2\xAB \xC2\xBB", kFlags2ThinSpaceInGuillemets),
              AddBox(layout, ":", kFlags2ThinSpaceBeforeColon)};
    // Leaves room at the bottom for the dialog's own buttons, which are not part of this layout.
    layout->addSpacing(DlgButtons()->ReservedHeight());
    connect(m_nbsp, &QCheckBox::toggled, this, [this] { ShowState(); });
    // Sets the first state by hand, since toggled fires only on a change. It needs the label and
    // the boxes above to exist already.
    ShowState();
  }

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    // The base class handles the click first and its result is passed on unchanged; OK only adds
    // the transfer to the model.
    const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
    if (button == TDlgButtonKind::Ok) {
      m_model.spaceBefore = m_before->text().toStdU16String();
      m_model.spaceAfter = m_after->text().toStdU16String();
      // Rebuilt from nothing out of the boxes, so a cleared box loses its bit. Bits without a box
      // are not lost, because Apply takes only the dialog's own bits from here.
      m_model.flags2 = 0;
      for (const auto& [box, bit] : m_boxes)
        if (box->isChecked()) m_model.flags2 |= bit;
      m_model.Apply();
    }
    return dialogButton;
  }

 private:
  QLineEdit* AddCharacterEdit(QVBoxLayout* layout, const char* caption, const std::u16string& text) {
    auto* label = new QLabel(Text(caption), this);
    auto* edit = new QLineEdit(QString::fromStdU16String(text), this);
    edit->setFont(QFont(Text(kCharacterFont), 10));
    label->setBuddy(edit);
    auto* map = new QPushButton(Text("..."), this);
    map->setToolTip(Text(SymbolChooserInstalled() ? "Character map" : "Character map (no symbol chooser in this program)"));
    // Without an installed chooser the button stays visible but disabled, and its tooltip gives
    // the reason.
    map->setEnabled(SymbolChooserInstalled());
    connect(map, &QPushButton::clicked, this, [edit] {
      const std::optional<char16_t> chosen = ChooseCharacter(kCharacterFont, SmartSpaceCandidates());
      if (!chosen) return;
      std::u16string value = edit->text().toStdU16String();
      TAutocorrectRulesModel::AppendCharacter(value, *chosen);
      edit->setText(QString::fromStdU16String(value));
      // The character is in the text by now, either just added or there before, so the search
      // finds it and the selection shows the user where it stands.
      const int at = edit->text().indexOf(QChar(*chosen));
      edit->setSelection(at, 1);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(map);
    layout->addWidget(label);
    layout->addLayout(row);
    return edit;
  }

  QCheckBox* AddBox(QVBoxLayout* layout, const char* caption, uint8_t bit) {
    auto* box = new QCheckBox(Text(caption), this);
    // Reads m_model, which the constructor has initialised before its body adds any box.
    box->setChecked((m_model.flags2 & bit) != 0);
    layout->addWidget(box);
    // The list pairs each box with its bit, and the OK handler walks it; a box made without this
    // entry would never be saved.
    m_boxes.emplace_back(box, bit);
    return box;
  }

  void ShowState() {
    // Thin spaces are offered for one language only. Elsewhere the boxes are hidden but stay in
    // m_boxes, so their bits are written back as they were read.
    const bool french = m_model.ThinSpacesShown();
    m_thinLabel->setVisible(french);
    for (QCheckBox* box : m_thin) {
      box->setVisible(french);
      // Thin spaces are a variant of nonbreaking ones, so these boxes can be used only while that
      // box is checked; their own check marks are kept meanwhile.
      box->setEnabled(m_nbsp->isChecked());
    }
    m_thinLabel->setEnabled(m_nbsp->isChecked());
  }

  TAutocorrectRulesModel m_model;
  QLineEdit* m_before = nullptr;
  QLineEdit* m_after = nullptr;
  QCheckBox* m_twoSpaces = nullptr;
  QCheckBox* m_nbsp = nullptr;
  QLabel* m_thinLabel = nullptr;
  std::array<QCheckBox*, 3> m_thin{};
  std::vector<std::pair<QCheckBox*, uint8_t>> m_boxes;
};

}  // namespace

// The options are written during the OK click, before exec returns; the result only tells the
// caller which way the form closed.
bool AutocorrectRulesForm(TAutocorrectLangOptions& options, QWidget* owner) {
  TAutocorrectRulesForm form(options, owner);
  return form.exec() == kModalOk;
}

bool EditLangSpecificFlags(const std::string& caption, int languageId, uint32_t& flags, QWidget* owner) {
  TStdDlgForm form(owner, TDlgButtons::kOkCancel);
  form.setWindowTitle(QString::fromStdString(caption));
  auto* layout = new QVBoxLayout(&form);
  auto* list = new QListWidget(&form);
  const std::vector<std::string> captions = LanguageRuleCaptions(languageId);
  // The position of a caption is its bit number: the third caption shows and sets bit 2, mask 4.
  for (size_t bit = 0; bit < captions.size(); ++bit) {
    auto* item = new QListWidgetItem(QString::fromStdString(captions[bit]), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState((flags >> bit) & 1u ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list);
  layout->addSpacing(form.DlgButtons()->ReservedHeight());
  if (form.exec() != kModalOk) return false;
  // Only bits that have a caption are touched. With three captions, bits 0 to 2 follow the check
  // marks and bit 3 upwards keep their values.
  for (int bit = 0; bit < list->count(); ++bit) {
    const uint32_t mask = 1u << bit;
    flags = list->item(bit)->checkState() == Qt::Checked ? flags | mask : flags & ~mask;
  }
  return true;
}
