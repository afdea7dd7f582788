/*
 * Edits the hot keys of commands, fonts, sizes and colours, and lists the assigned ones in a
 * second dialog. A click on a category refills the command list, and a click on a command
 * refreshes what lies below it: current keys, original keys, key box and buttons. The editing
 * buttons change THotKeysModel first and then rerun that refresh, so the widgets show what the
 * model holds. Since the edits reach the live tables at once, ShowHotKeysDialog copies the tables
 * beforehand and puts them back unless the answer is OK.
 */
#include "dialogs/HotKeysForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "base/ColorPalette.h"
#include "base/DlgButtons.h"
#include "base/ScreenMeasures.h"
#include "controls/ToolbarImages.h"
#include "dialogs/HotKeyDialogs.h"
#include "platform/ClipboardText.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kHelpTopic = 21900;
// Colours here carry red in the lowest byte, as the packing in DrawCategory does. 0xF1CDA8 is thus
// red A8, green CD, blue F1, a light blue, and 0x00FFFF below is yellow.
constexpr uint32_t kSelectedRowColor = 0xF1CDA8;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSeparatorLine = 0xC0C0C0;
constexpr uint32_t kWindowText = 0x000000;
constexpr uint32_t kSwatchFrame = 0x808080;
constexpr uint32_t kDefaultFontColor = 0x000000;
constexpr uint32_t kDefaultHighlight = 0x00FFFF;
// Height before scaling; it goes through ScaleToUIFont wherever it is used, and the constructor
// and DrawCategory must scale it alike or the separator row is split at the wrong place.
constexpr int kCategoryRow = 13;
constexpr int kImageSize = 16;

QString Text(const char* text) { return QString::fromUtf8(text); }

platform::TFontFaceRequest Face(const QFont& font, bool bold = false, double pixelSize = 0) {
  platform::TFontFaceRequest face;
  face.family = font.family().toStdU16String();
  // Without an explicit size the face takes 0.8 of the font's line height: a font 20 pixels high
  // gives 16.
  face.pixelSize = pixelSize > 0 ? pixelSize : QFontMetrics(font).height() * 0.8;
  face.bold = bold;
  return face;
}

// The text cut with an ellipsis to the width.
std::u16string Fitted(platform::TCanvas& canvas, std::u16string text, int width) {
  if (canvas.TextExtent(text).width <= width) return text;
  while (!text.empty() && canvas.TextExtent(text + u"\u2026").width > width) text.pop_back();
  // When not even one character fits, the ellipsis comes back alone, whatever its own width.
  return text + u"\u2026";
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, QRect place) {
  auto* button = new QPushButton(Text(caption), parent);
  button->setObjectName(Text(name));
  button->setGeometry(place);
  return button;
}

QLabel* AddLabel(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* label = new QLabel(Text(caption), parent);
  label->setGeometry(x, y, width, 16);
  return label;
}

// A list that only shows keys: disabled lists take the button-face look.
void SetListLook(platform::ui::TListBox& list, bool enabled) {
  list.setEnabled(enabled);
  QPalette colors = list.palette();
  colors.setColor(QPalette::Base, enabled ? colors.color(QPalette::Active, QPalette::Base) : colors.color(QPalette::Button));
  list.setPalette(colors);
}

}  // namespace

bool ShowHotKeysDialog(QWidget* owner) {
  // The global registration is taken down before the edit and rebuilt after it, on OK and Cancel
  // alike, so that it follows the tables as they finally stand.
  HotKeyManager().UnregisterGlobalHotKeys();
  // Must be taken before the form can change anything, since this copy is all that Cancel has to
  // go back to.
  const THotKeyTablesCopy before;
  THotKeysModel model(ProgramHotKeyParamSources());
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Hot Keys";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model, owner] {
    THotKeysFrm form(model, owner);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    return result;
  });
  const bool ok = answer.choice == 0;
  // Comes before the registration below, so that keys dropped by Cancel are not the ones
  // registered.
  if (!ok) before.Restore();
  HotKeyManager().RegisterGlobalHotKeys(GlobalHotKeyCommands());
  return ok;
}

void ShowAssignedHotKeys(QWidget* owner) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Assigned Hot Keys";
  prompt.choices = {"Close"};
  platform::AskUser(prompt, [owner] {
    TAssignedHotKeysForm form(owner);
    form.exec();
    // This dialog only shows keys, so how it was closed does not matter: the answer is fixed and
    // the caller drops it.
    return platform::TPromptAnswer{0, false, {}};
  });
}

// ---- Hot Keys ------------------------------------------------------------------------------

THotKeysFrm::THotKeysFrm(THotKeysModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setWindowTitle(Text("Hot Keys"));
  SetHelpContext(kHelpTopic);
  const int categoryRow = ScaleToUIFont(kCategoryRow);
  // Integer arithmetic: 13 * 16 / 7 is 208 / 7, which gives 29 before scaling.
  const int commandRow = ScaleToUIFont(kCategoryRow * 16 / 7);
  const int listsTop = 26;
  const int categoriesHeight = 16 * categoryRow + 4;
  const int commandsHeight = 7 * commandRow + 4;
  // Both lists get the taller of the two heights, so they end on one line. Unscaled, 16 rows of 13
  // plus 4 make 212 and 7 rows of 29 plus 4 make 207, so 212 is used.
  const int listsHeight = std::max(categoriesHeight, commandsHeight);
  AddLabel(this, "&Categories:", 8, 8, 170);
  m_categories = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawVariable);
  m_categories->setObjectName(Text("CatLstBx"));
  m_categories->setGeometry(8, listsTop, 170, listsHeight);
  m_categories->SetItemHeight(categoryRow);
  m_categories->OnMeasureItem = [this, categoryRow](platform::ui::TListBox&, int index, int& height) {
    // The separator row is twice as high because it holds a line in its upper half and its own
    // category text in the lower; DrawCategory relies on this.
    height = index == m_model.SeparatorIndex() ? 2 * categoryRow : categoryRow;
  };
  m_categories->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                                    platform::ui::TOwnerDrawState state) { DrawCategory(index, canvas, rect, state.selected); };
  m_categories->OnClick = [this](platform::ui::TListBox&) { CatLstBxClick(); };

  AddLabel(this, "Co&mmands:", 186, 8, 330);
  m_commands = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_commands->setObjectName(Text("CmdLstBx"));
  m_commands->setGeometry(186, listsTop, 330, listsHeight);
  m_commands->SetItemHeight(commandRow);
  m_commands->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                                  platform::ui::TOwnerDrawState state) { DrawRow(index, canvas, rect, state.selected); };
  m_commands->OnClick = [this](platform::ui::TListBox&) { CmdLstBxClick(); };
  m_commands->OnMouseMove = [this](platform::ui::TListBox& list, platform::TPoint point) {
    // The whole text as the hint where the row cuts it.
    const int row = list.ItemAtPos(point);
    std::string hint;
    // Only plain commands get a hint; font, size and colour rows are left without one.
    if (row >= 0 && m_model.ParamKind() == std::nullopt) {
      const std::string& text = m_model.Rows()[static_cast<size_t>(row)].text;
      // Besides the text a row needs 4 + 16 + 11 = 31 pixels: DrawRow starts the text at 27, which
      // leaves 4 at the right. A text 300 pixels wide therefore needs 331. These numbers must
      // change together with those in DrawRow.
      const int needed = QFontMetrics(list.font()).horizontalAdvance(QString::fromStdString(text)) + 4 + kImageSize + 11;
      if (needed > list.viewport()->width()) hint = text;
    }
    // Set only when it differs, as this runs at each mouse move. Off the rows the hint is empty,
    // which clears the previous one.
    if (hint != list.Hint()) list.SetHint(hint);
  };

  const int lower = listsTop + listsHeight + 10;
  AddLabel(this, "C&urrent hot keys:", 8, lower, 170);
  m_assigned = new platform::ui::TListBox(this);
  m_assigned->setObjectName(Text("AssignedLstBx"));
  m_assigned->setGeometry(8, lower + 18, 170, 58);
  m_remove = AddButton(this, "RmvBtn", "&Remove", QRect(8, lower + 80, 80, 24));
  connect(m_remove, &QPushButton::clicked, this, [this] { RmvBtnClick(); });

  AddLabel(this, "Press &new hot key:", 186, lower, 200);
  m_key = new platform::ui::THotKey(this);
  m_key->setObjectName(Text("HotKey"));
  m_key->setGeometry(186, lower + 18, 180, 22);
  m_key->SetEmptyText("");
  // Updates just the Assign button. The full refresh in CmdLstBxClick would empty the box while
  // the user is still entering a key.
  m_key->OnChange = [this](platform::ui::THotKey& box) {
    m_model.SetKey(box.HotKey());
    UpdateAssignButton();
  };
  m_choose = AddButton(this, "ChooseBtn", "...", QRect(370, lower + 18, 26, 22));
  m_choose->setToolTip(Text("Choose from the list of unused hot keys"));
  connect(m_choose, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
  m_assign = AddButton(this, "AssignBtn", "&Assign", QRect(400, lower + 17, 116, 24));
  connect(m_assign, &QPushButton::clicked, this, [this] { AssignBtnClick(); });

  AddLabel(this, "Original hot keys:", 186, lower + 46, 200);
  m_original = new platform::ui::TListBox(this);
  m_original->setObjectName(Text("OriginalLstBx"));
  m_original->setGeometry(186, lower + 64, 180, 40);
  // The original keys are there to be read, not picked, so this list stays disabled for the life
  // of the form.
  SetListLook(*m_original, false);
  m_restore = AddButton(this, "RestoreBtn", "Restore &Original Hot Keys", QRect(370, lower + 64, 146, 24));
  // The caption may need more than 146 pixels in the current font; the form's width below then
  // grows with the button.
  m_restore->resize(std::max(m_restore->width(), m_restore->sizeHint().width()), m_restore->height());
  connect(m_restore, &QPushButton::clicked, this, [this] { RestoreBtnClick(); });

  const int bottom = lower + 114;
  QPushButton* restoreAll = AddButton(this, "RestoreAllBtn", "Restore A&ll...", QRect(8, bottom, 110, 24));
  connect(restoreAll, &QPushButton::clicked, this, [this] { RestoreAllBtnClick(); });
  QPushButton* showAll = AddButton(this, "HotKeyListBtn", "&Show All Assigned Hot Keys...", QRect(124, bottom, 200, 24));
  connect(showAll, &QPushButton::clicked, this, [this] { ShowAssignedHotKeys(this); });
  // With the button at its least width, right() is 370 + 146 - 1 = 515, and 515 + 9 gives just the
  // minimum of 524.
  resize(std::max(524, m_restore->geometry().right() + 9), bottom + 70);

  // Rows are added in the model's order, so a list index is also an index into Categories();
  // selecting and drawing depend on that.
  for (const THotKeysModel::TCategory& category : m_model.Categories()) m_categories->AddItem(category.text, category.value);
  m_categories->SetItemIndex(m_model.CategoryIndex());
  // Called directly so that the commands and all that hangs on them are filled before the form is
  // first shown.
  CatLstBxClick();
}

void THotKeysFrm::CatLstBxClick() {
  // The model must switch first: the rows and the row index read below belong to the category it
  // has just selected.
  m_model.SelectCategory(m_categories->ItemIndex());
  m_commands->Clear();
  for (const THotKeysModel::TRow& row : m_model.Rows()) m_commands->AddItem(row.text, row.command);
  m_commands->setEnabled(!m_model.Rows().empty());
  m_commands->SetItemIndex(m_model.RowIndex());
  // Runs even when the category has no rows, so that the keys and buttons of the previous command
  // do not remain.
  CmdLstBxClick();
}

void THotKeysFrm::ShowKeyList(platform::ui::TListBox& list, const std::vector<uint32_t>& keys) {
  list.Clear();
  for (const uint32_t key : keys) list.AddItem(HotKeyToText(key), key);
  // The placeholder row carries 0, the code for no key. CmdLstBxClick disables Remove in that
  // case, so the row cannot be taken for a key to delete.
  if (keys.empty()) list.AddItem("(None)", 0);
}

// The one place that brings the lower half of the form in line with the selected command. It is
// called after a change of category or row and after each edit, so a new widget that depends on
// the command belongs here.
void THotKeysFrm::CmdLstBxClick() {
  m_model.SelectRow(m_commands->ItemIndex());
  const bool hasRow = m_model.RowIndex() >= 0;
  const std::vector<uint32_t> keys = m_model.CurrentKeys();
  ShowKeyList(*m_assigned, keys);
  SetListLook(*m_assigned, !keys.empty());
  // Selects the first key when none is selected, so that Remove has a row to act on as soon as it
  // is enabled.
  if (!keys.empty() && m_assigned->ItemIndex() < 0) m_assigned->SetItemIndex(0);
  m_remove->setEnabled(!keys.empty());
  m_key->setEnabled(hasRow);
  m_choose->setEnabled(hasRow);
  ShowKeyList(*m_original, m_model.DefaultKeys());
  m_restore->setEnabled(m_model.CanRestore());
  // Empties the box at each refresh, so a key pressed for one command is not carried over to the
  // next. A caller that wants to keep the key has to put it back afterwards, as AssignBtnClick
  // does.
  m_key->SetHotKey(0);
  UpdateAssignButton();
}

void THotKeysFrm::UpdateAssignButton() { m_assign->setEnabled(m_model.CanAssign()); }

void THotKeysFrm::ChooseBtnClick() {
  uint32_t key = 0;
  // Chords are allowed here, so the list of unused keys is asked for with them. Cancel leaves both
  // box and model as they were.
  if (!ShowChooseHotKeyDialog(key, true)) return;
  m_key->SetHotKey(key);
  m_model.SetKey(key);
  UpdateAssignButton();
}

void THotKeysFrm::AssignBtnClick() {
  m_model.Assign();
  // Read between Assign and the refresh: Assign decides what is left in the model, and the refresh
  // then empties the box.
  const uint32_t left = m_model.Key();
  CmdLstBxClick();
  // A refused key stays in the box to be changed.
  m_key->SetHotKey(left);
  // Put back in the model as well as in the box, because the Assign button is judged by the
  // model's key.
  m_model.SetKey(left);
  UpdateAssignButton();
  m_key->setFocus();
}

void THotKeysFrm::RmvBtnClick() {
  const int line = m_assigned->ItemIndex();
  if (line < 0) return;
  // ShowKeyList stored the code as the row's object, so the selected line leads straight to the
  // key to remove.
  m_model.Remove(static_cast<uint32_t>(m_assigned->ItemObject(line)));
  CmdLstBxClick();
}

void THotKeysFrm::RestoreBtnClick() {
  m_model.Restore();
  CmdLstBxClick();
}

void THotKeysFrm::RestoreAllBtnClick() {
  m_model.RestoreAll();
  // The command rows show no keys, so even after a change to all commands only the part below the
  // lists has to be refreshed.
  CmdLstBxClick();
}

bool THotKeysFrm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Comes after the base class so that the refusal is not overwritten: when CheckClose says no,
  // kModalNone keeps the dialog open with the edits in place.
  if (button == TDlgButtonKind::Ok && !m_model.CheckClose()) setResult(kModalNone);
  return isButton;
}

void THotKeysFrm::DrawCategory(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected) {
  const QPalette& colors = palette();
  const QColor back = selected ? colors.highlight().color() : colors.base().color();
  const auto value = [](const QColor& c) {
    // Packs red lowest and blue highest, the order the canvas colours above use: red 255, green
    // 128, blue 0 becomes 0x0080FF.
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
  };
  const int rowHeight = ScaleToUIFont(kCategoryRow);
  platform::TRect textRect = rect;
  if (index == m_model.SeparatorIndex()) {
    // The part above the text stays white even when the row is selected. For an unscaled row 26
    // high, the upper 13 pixels hold a line at 6 to 8 and the lower 13 take the highlight and the
    // text.
    const platform::TRect top{rect.left, rect.top, rect.right, rect.bottom - rowHeight};
    canvas.FillRect(top, kWhite);
    canvas.FillRect({rect.left + 3, rect.top + 6, rect.right - 3, rect.top + 8}, kSeparatorLine);
    textRect.top = rect.bottom - rowHeight;
  }
  canvas.FillRect(textRect, value(back));
  canvas.SetFont({Face(m_categories->font()), value(selected ? colors.highlightedText().color() : colors.text().color())});
  const std::u16string text = platform::Utf8ToUtf16(m_model.Categories()[static_cast<size_t>(index)].text);
  const platform::TTextExtent size = canvas.TextExtent(text);
  canvas.TextOut(textRect.left + 5, textRect.top + (textRect.bottom - textRect.top - size.height) / 2, text);
}

void THotKeysFrm::DrawRow(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected) {
  // Drawing may be asked for a row that the model does not have; it is skipped instead of indexing
  // past the rows.
  if (index < 0 || index >= static_cast<int>(m_model.Rows().size())) return;
  const THotKeysModel::TRow& row = m_model.Rows()[static_cast<size_t>(index)];
  const int height = rect.bottom - rect.top;
  canvas.FillRect(rect, selected ? kSelectedRowColor : kWhite);
  canvas.SetFont({Face(m_commands->font()), kWindowText});
  const std::u16string text = platform::Utf8ToUtf16(row.text);
  const int textHeight = canvas.TextExtent(text).height;
  const int textTop = rect.top + (height - textHeight) / 2;
  const std::optional<THotKeyParamKind> kind = m_model.ParamKind();
  // No parameter kind means a plain command: an image at the left, then the text cut to the rest
  // of the row.
  if (!kind) {
    // The image's square and 3 pixels beyond it stay white.
    const int square = kImageSize;
    canvas.FillRect({rect.left, rect.top, rect.left + 4 + square + 3, rect.bottom}, kWhite);
    const platform::TBitmap image = GetCommandImageBitmap(row.command);
    const int imageTop = rect.top + (height - square) / 2;
    // A command without an image keeps its empty white square, so the texts of all rows still
    // start at the same place.
    if (image.Width() > 0)
      canvas.DrawBitmap({rect.left + 4, imageTop, rect.left + 4 + square, imageTop + square}, image, platform::TStretchMode::Fast);
    const int left = rect.left + 4 + square + 7;
    canvas.TextOut(left, textTop, Fitted(canvas, text, rect.right - left));
    return;
  }
  if (*kind == THotKeyParamKind::Font) {
    // The name is written twice: at the left in the list's own font, so that it stays readable for
    // a symbol font, and at the right as a sample in the font itself.
    canvas.TextOut(rect.left + 5, textTop, text);
    const int nameWidth = canvas.TextExtent(text).width;
    platform::TFontFaceRequest sample = Face(m_commands->font(), false, ScaleToUIFont(18));
    sample.family = row.param.Text;
    canvas.SetFont({sample, kWindowText});
    // In a row 330 wide a name of 100 leaves 330 - 100 - 50 = 180 for the sample. The name ends at
    // 105 and the sample, ending 5 before the edge, starts at 145 or later, so the two stay apart.
    const std::u16string shown = Fitted(canvas, text, rect.right - rect.left - nameWidth - 50);
    const platform::TTextExtent size = canvas.TextExtent(shown);
    canvas.TextOut(rect.right - 5 - size.width, rect.top + (height - size.height) / 2, shown);
    return;
  }
  if (*kind == THotKeyParamKind::FontSize) {
    canvas.TextOut(rect.left + 5, textTop, text);
    return;
  }
  // What remains are the colour kinds: a framed swatch and, clear of it, the colour's name.
  canvas.TextOut(rect.left + ScaleToUIFont(38), textTop, text);
  const int side = height - 4;
  canvas.FrameRect({rect.left + 4, rect.top + 2, rect.left + 4 + side, rect.top + 2 + side}, kSwatchFrame);
  auto color = static_cast<uint32_t>(row.param.Value);
  // The automatic entry stands for no fixed colour, so the swatch shows a substitute: black for
  // the font colour, yellow for the other kind.
  if (color == kPaletteAutomatic) color = *kind == THotKeyParamKind::FontColor ? kDefaultFontColor : kDefaultHighlight;
  // Lies one pixel inside the frame on each side. In a row 29 high the side is 25, the frame runs
  // from 4 to 29 and the fill from 5 to 28.
  canvas.FillRect({rect.left + 5, rect.top + 3, rect.left + 3 + side, rect.top + 1 + side}, color);
}

// ---- Assigned Hot Keys ---------------------------------------------------------------------

TAssignedHotKeysForm::TAssignedHotKeysForm(QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::Bit(TDlgButtonKind::Ok)), m_rows(AssignedHotKeyRows()) {
  setWindowTitle(Text("Assigned Hot Keys"));
  QLabel* keys = AddLabel(this, "Hot keys:", 12, 8, 100);
  QLabel* commands = AddLabel(this, "Commands:", 160, 8, 200);
  // The distance between the two headings, 160 - 12 = 148, is reused when drawing, so the
  // descriptions stay under their heading if the labels are moved.
  m_descriptionOffset = commands->x() - keys->x();
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(Text("LstBx"));
  m_list->setGeometry(8, 26, 464, 300);
  m_list->SetItemHeight(QFontMetrics(font()).height() + 4);
  // The drawing below takes its texts from m_rows by index and not from the item, so m_rows has to
  // keep its order and size while the list exists.
  for (const TAssignedHotKeyRow& row : m_rows) m_list->AddItem(row.key + "\t" + row.description, row.userDefined ? 1 : 0);
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) {
    const TAssignedHotKeyRow& row = m_rows[static_cast<size_t>(index)];
    const QPalette& colors = palette();
    const QColor back = state.selected ? colors.highlight().color() : colors.base().color();
    const QColor ink = state.selected ? colors.highlightedText().color() : colors.text().color();
    const auto value = [](const QColor& c) {
      return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
    };
    canvas.FillRect(rect, value(back));
    canvas.SetFont({Face(m_list->font(), row.userDefined), value(ink)});
    const std::u16string key = platform::Utf8ToUtf16(row.key);
    const std::u16string description = platform::Utf8ToUtf16(row.description);
    // Measured over both texts together, so key and description share one top even if one of them
    // is taller.
    const int top = rect.top + (rect.bottom - rect.top - canvas.TextExtent(key + description).height) / 2;
    canvas.TextOut(rect.left + 5, top, key);
    canvas.TextOut(rect.left + 5 + m_descriptionOffset, top, description);
  };
  auto* copy = AddButton(this, "CopyBtn", "&Copy To Clipboard", QRect(8, 334, 140, 24));
  connect(copy, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  // The dialog was built with the OK button alone, and there is nothing to accept or discard, so
  // it reads Close.
  if (TDlgButton* close = DlgButtons()->Button(TDlgButtonKind::Ok)) close->setText(Text("Close"));
  resize(480, 400);
}

// Copies every row read when the form was built, whatever is selected in the list.
void TAssignedHotKeysForm::CopyBtnClick() { platform::SetClipboardText(AssignedHotKeysText(m_rows)); }
