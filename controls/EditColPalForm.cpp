/*
 * Edits a copy of the palette's colours in a dialog and writes it back when the dialog is
 * accepted. TColorListModel holds the colours and the selection; each button changes the model and
 * then calls ShowModel, which refills the list box and sets the buttons. The list box is therefore
 * a view: a click in it must reach the model before the next refill, or the selection is lost.
 */
#include "controls/EditColPalForm.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "base/ColorManager.h"
#include "base/ColorPalette.h"
#include "base/Colors.h"
#include "platform/ColorDialog.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kItemHeight = 18;
constexpr int kAutoTextEntry = 0;

// The system colour dialog on the palette's custom colours.
bool AskColor(uint32_t& color) {
  TColorPaletteOptions& options = ColorPaletteOptions();
  platform::TDialogCustomColors custom = CustomColorValues(options.customColors);
  const bool chosen = platform::ChooseColor(color, custom);
  // The custom colours are stored whatever the answer was, so those defined in a cancelled colour
  // dialog are kept.
  options.customColors = CustomColorBytes(custom, options.customColors);
  return chosen;
}

// The arrows of the "Symbol" font where it is installed, else the Unicode ones.
void SetArrow(QPushButton& button, char16_t symbolCode, char16_t unicodeArrow) {
  QFont font = button.font();
  font.setBold(true);
  // The character must match the font: 0xAD is an arrow in Symbol but a soft hyphen in Unicode,
  // which would leave the button looking blank.
  const bool symbol = QFontDatabase::families().contains(QStringLiteral("Symbol"));
  if (symbol) font.setFamily(QStringLiteral("Symbol"));
  button.setFont(font);
  button.setText(QString(QChar(symbol ? symbolCode : unicodeArrow)));
}

}  // namespace

TColorListModel::TColorListModel(std::vector<uint32_t> colors) : m_colors(std::move(colors)) {
  // Tests the member, because the parameter has already been moved from.
  m_selected = m_colors.empty() ? -1 : 0;
}

void TColorListModel::Select(int index) {
  // An index outside the list, such as the -1 of a list box without a selection, clears the
  // selection.
  m_selected = index >= 0 && index < static_cast<int>(m_colors.size()) ? index : -1;
}

void TColorListModel::New(uint32_t color) {
  const auto found = std::find(m_colors.begin(), m_colors.end(), color);
  if (found != m_colors.end()) return Select(static_cast<int>(found - m_colors.begin()));
  m_colors.push_back(color);
  m_selected = static_cast<int>(m_colors.size()) - 1;
}

// Replaces the colour in place; the search for an equal entry belongs to New and is not made here.
void TColorListModel::Change(uint32_t color) {
  if (CanChange()) m_colors[static_cast<size_t>(m_selected)] = color;
}

void TColorListModel::Delete() {
  if (!CanChange()) return;
  m_colors.erase(m_colors.begin() + m_selected);
  // With three colours and the last one selected, min(2, 1) selects index 1. Deleting the sole
  // colour gives min(0, -1) = -1, which is the state without a selection.
  m_selected = std::min(m_selected, static_cast<int>(m_colors.size()) - 1);
}

void TColorListModel::MoveUp() {
  if (!CanMoveUp()) return;
  std::swap(m_colors[static_cast<size_t>(m_selected)], m_colors[static_cast<size_t>(m_selected - 1)]);
  --m_selected;
}

void TColorListModel::MoveDown() {
  if (!CanMoveDown()) return;
  std::swap(m_colors[static_cast<size_t>(m_selected)], m_colors[static_cast<size_t>(m_selected + 1)]);
  ++m_selected;
}

void TColorListModel::RestoreDefault() {
  m_colors = DefaultPaletteColors();
  // The index is set unchecked, so the default palette must hold at least one colour.
  m_selected = 0;
}

TEditColPalFrm::TEditColPalFrm(QWidget* owner)
    : TStdDlgForm(owner), m_model(PaletteColorsWithoutAutomatic()) {
  setObjectName(QStringLiteral("EditColPalFrm"));
  setWindowTitle(QStringLiteral("Customize Colors"));
  resize(272, 250);
  auto* label = new QLabel(QStringLiteral("&Colors:"), this);
  label->setGeometry(8, 8, 150, 16);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("LstBx"));
  m_list->SetItemHeight(kItemHeight);
  m_list->setGeometry(8, 26, 150, 180);
  label->setBuddy(m_list);
  m_list->OnDrawItem = [](platform::ui::TListBox& list, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                          platform::ui::TOwnerDrawState) {
    // The item object is the colour that ShowModel stored with the item, so drawing does not need
    // the model.
    const uint32_t color = static_cast<uint32_t>(list.ItemObject(index));
    canvas.FillRect(rect, 0xFFFFFF);
    const int side = rect.Height() - 2;
    // A row of 18 pixels gives a 16-pixel square with one pixel free above and below.
    const platform::TRect swatch{rect.left + 1, rect.top + 1, rect.left + 1 + side, rect.top + 1 + side};
    // The automatic entry stands for no fixed colour, so its square shows what the active palette
    // paints for it.
    const uint32_t fill = color == kPaletteAutomatic ? ColorManager().ActivePalette().PaintColor(kAutoTextEntry) : color;
    canvas.FillRect(swatch, fill & 0xFFFFFF);
    canvas.FrameRect(swatch, 0x000000);
    const std::u16string name(list.item(index)->text().toStdU16String());
    const platform::TTextExtent extent = canvas.TextExtent(name);
    canvas.SetTextBackground(false, 0);
    canvas.TextOut(swatch.right + 7, rect.top + (rect.Height() - extent.height) / 2, name);
  };
  m_list->OnClick = [this](platform::ui::TListBox& list) {
    // The index has to be read before ShowModel, which clears the list box and restores the
    // selection from the model.
    m_model.Select(list.ItemIndex());
    ShowModel();
  };
  m_list->OnDblClick = [this](platform::ui::TListBox&) { EditBtnClick(); };

  auto* newButton = new QPushButton(QStringLiteral("&New..."), this);
  m_edit = new QPushButton(QStringLiteral("C&hange..."), this);
  m_delete = new QPushButton(QStringLiteral("&Delete"), this);
  m_up = new QPushButton(this);
  m_down = new QPushButton(this);
  auto* restore = new QPushButton(QStringLiteral("&Restore Default"), this);
  SetArrow(*m_up, 0xAD, u'\u2191');
  SetArrow(*m_down, 0xAF, u'\u2193');
  newButton->setGeometry(166, 26, 98, 24);
  m_edit->setGeometry(166, 56, 98, 24);
  m_delete->setGeometry(166, 86, 98, 24);
  m_up->setGeometry(166, 120, 46, 24);
  m_down->setGeometry(218, 120, 46, 24);
  // The button grows beyond the width of its neighbours when the font needs more room for its
  // caption.
  restore->setGeometry(166, 182, std::max(98, restore->sizeHint().width()), 24);
  connect(newButton, &QPushButton::clicked, this, [this] { NewBtnClick(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { EditBtnClick(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(m_up, &QPushButton::clicked, this, [this] { UpBtnClick(); });
  connect(m_down, &QPushButton::clicked, this, [this] { DownBtnClick(); });
  connect(restore, &QPushButton::clicked, this, [this] { RestoreBtnClick(); });
  ShowModel();
}

void TEditColPalFrm::ShowModel() {
  const std::vector<uint32_t>& colors = m_model.Colors();
  // Updates are off while the list is emptied and refilled, so the intermediate states are not
  // painted.
  m_list->setUpdatesEnabled(false);
  m_list->Clear();
  for (const uint32_t color : colors) m_list->AddItem(GetColorName(color), color);
  m_list->SetItemIndex(m_model.Selected());
  m_list->setUpdatesEnabled(true);
  m_edit->setEnabled(m_model.CanChange());
  m_delete->setEnabled(m_model.CanChange());
  m_up->setEnabled(m_model.CanMoveUp());
  m_down->setEnabled(m_model.CanMoveDown());
}

void TEditColPalFrm::NewBtnClick() {
  uint32_t color = 0;
  if (AskColor(color)) m_model.New(color);
  ShowModel();
}

void TEditColPalFrm::EditBtnClick() {
  // A double-click on the list also comes here and may find nothing selected; -1 cast to size_t
  // would index far outside the vector.
  if (!m_model.CanChange()) return;
  uint32_t color = m_model.Colors()[static_cast<size_t>(m_model.Selected())];
  if (AskColor(color)) m_model.Change(color);
  ShowModel();
}

void TEditColPalFrm::DelBtnClick() {
  m_model.Delete();
  ShowModel();
}

void TEditColPalFrm::UpBtnClick() {
  m_model.MoveUp();
  ShowModel();
}

void TEditColPalFrm::DownBtnClick() {
  m_model.MoveDown();
  ShowModel();
}

void TEditColPalFrm::RestoreBtnClick() {
  m_model.RestoreDefault();
  ShowModel();
}

void CustomizePaletteColors(QWidget* owner) {
  TEditColPalFrm form(owner);
  // Leaving here drops the edits together with the form's model. Custom colours changed in the
  // colour dialog meanwhile stay, since AskColor has already stored them.
  if (!ExecuteDialogForm(form)) return;
  SetPaletteColors(form.Model().Colors());
}
