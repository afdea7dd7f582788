/*
 * Shows the characters of a font for picking one, either in a floating tool window that inserts
 * into the command target document or in a modal chooser that returns a font and code. The main
 * map, the favourites map and the code field work together: m_activeMap names the map last acted
 * on, and HotKeySymbol and MapForAction use it only while its selection agrees with the code
 * field. Changes made by the program are bracketed by an update count, which the change handlers
 * test through Updating(). The tool window writes its font, character and favourites back to the
 * program's options as they change; choosers leave those alone. InstallInsertSymbol connects the
 * window to the editor, the symbol chooser and the font manager.
 */
#include "dialogs/InsertSymbolForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontInfo>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "base/FontManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "commands/ClipCommands.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "controls/AdvComboBox.h"
#include "controls/SymbolLargePreviewForm.h"
#include "dialogs/DialogPrompt.h"
#include "dialogs/HotKeyDialogs.h"
#include "document/layout/PageLayout.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/PreviewDocument.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextInsertion.h"
#include "editor/DocFormHooks.h"
#include "editor/SymbolFieldEditing.h"
#include "formats/SavingCommands.h"
#include "platform/SystemColors.h"
#include "platform/FontDatabase.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "proofing/SymbolChooser.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClientWidth = 543;
constexpr int kClientHeight = 381;
constexpr int kFontHintWidth = 230;
constexpr int kFontHintHeight = 50;
constexpr int kHotKeyFieldWidth = 100;
constexpr char kSymbolsFolder[] = "Symbols";

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// Owned by the window it was made over (the main window), so it goes with it; watched here.
QPointer<TInsertSymbolForm>& ToolWindowSlot() {
  // The pointer turns null when the window is destroyed, so the next ShowInsertSymbolForm makes a
  // new one.
  static QPointer<TInsertSymbolForm> window;
  return window;
}

// The hidden documents of exports are laid out by a layout of their own.
TPageLayout& ExportLayout() {
  // Static, so it outlives the documents that ExportClick creates over it and drops on return.
  static TPageLayout layout;
  return layout;
}


constexpr int kSpecialRowHeight = 16;
constexpr int kSpecialRowMargin = 4;
constexpr int kFavButtonGlyph = 9;
// The face special characters show in; fontconfig gives its metric twin where it is missing.
constexpr char16_t kSpecialCharacterFace[] = u"Times New Roman";

platform::TCanvasFont RowFont(const std::u16string& family, const QWidget& widget, uint32_t color) {
  platform::TCanvasFont font;
  font.face.family = family;
  // QFontInfo reports the size really in use, also for a widget font given in points, where QFont
  // itself has no pixel size.
  font.face.pixelSize = QFontInfo(widget.font()).pixelSize();
  font.color = color;
  return font;
}

// A special character's row: its character centred in the first tenth, its name after it, and
// the first hot key of its command at the right.
void DrawSpecialRow(platform::ui::TListBox& list, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                    platform::ui::TOwnerDrawState state) {
  // Row numbers are indexes into SpecialSymbols(), as the constructor fills the list in that
  // order.
  if (index < 0 || static_cast<size_t>(index) >= SpecialSymbols().size()) return;
  const TSpecialSymbol& symbol = SpecialSymbols()[static_cast<size_t>(index)];
  const uint32_t back = platform::SystemColor(state.selected ? platform::TSystemColor::Highlight : platform::TSystemColor::Window);
  const uint32_t ink = platform::SystemColor(state.selected ? platform::TSystemColor::HighlightText : platform::TSystemColor::WindowText);
  canvas.FillRect(rect, back);
  const int32_t tenth = (rect.right - rect.left) / 10;
  const int32_t height = rect.bottom - rect.top;
  const std::u16string character(1, symbol.code);
  canvas.SetFont(RowFont(kSpecialCharacterFace, list, ink));
  const platform::TTextExtent glyph = canvas.TextExtent(character);
  // In a row 400 wide the first tenth is 40, so a character 12 wide starts 14 from the left edge
  // and the name starts at 40.
  canvas.TextOut(rect.left + (tenth - glyph.width) / 2, rect.top + (height - glyph.height) / 2, character);
  // The name and the key use the list's own face. The font has to be set before they are measured,
  // or their extents would be those of the character's face.
  canvas.SetFont(RowFont(list.font().family().toStdU16String(), list, ink));
  const std::u16string name = platform::Utf8ToUtf16(symbol.name);
  const platform::TTextExtent text = canvas.TextExtent(name);
  canvas.TextOut(rect.left + tenth, rect.top + (height - text.height) / 2, name);
  const std::vector<uint32_t> keys = HotKeyManager().GetCommandKeys(symbol.command);
  if (keys.empty()) return;
  const std::u16string key = platform::Utf8ToUtf16(HotKeyToText(keys.front()));
  const platform::TTextExtent keyExtent = canvas.TextExtent(key);
  canvas.TextOut(rect.right - ScaleToUIFont(kSpecialRowMargin) - keyExtent.width, rect.top + (height - keyExtent.height) / 2, key);
}

// The favourites buttons' glyphs, drawn by us: an arrow down into the favourites, a cross.
QIcon FavouriteButtonIcon(bool add) {
  const int side = ScaleToUIFont(kFavButtonGlyph);
  QPixmap glyph(side, side);
  // A new pixmap's contents are undefined until filled, and the glyph needs a see-through
  // background.
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = QApplication::palette().color(QPalette::ButtonText);
  if (add) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF({QPointF(0, side * 0.25), QPointF(side, side * 0.25), QPointF(side / 2.0, side * 0.8)}));
  } else {
    // The stroke grows with the glyph: 1.5 at side 9, 3 at side 18, and never thinner than 1.5.
    painter.setPen(QPen(ink, std::max(1.5, side / 6.0)));
    painter.drawLine(QPointF(1, 1), QPointF(side - 1, side - 1));
    painter.drawLine(QPointF(side - 1, 1), QPointF(1, side - 1));
  }
  return QIcon(glyph);
}

bool IsInstalledFont(const std::u16string& name) {
  const TRegFont* font = FontManager().FindFont(name);
  // The font manager can hold a record for a font the system lacks, so finding one isn't enough.
  return font != nullptr && font->Installed;
}

// The program's default face where the system has it, else the face the system draws it in, so
// that the font box can show it.
std::u16string DefaultFontName() {
  const std::u16string name = FontManager().DefaultFont().Name;
  if (IsInstalledFont(name)) return name;
  const std::u16string drawn = platform::DrawnFontFamily(name);
  // When neither face is installed the program's default name is returned all the same, so callers
  // can't rely on the result being installed.
  return IsInstalledFont(drawn) ? drawn : name;
}

}  // namespace

TInsertSymbolForm::TInsertSymbolForm(TInsertSymbolMode mode, const std::u16string& fontName, int32_t code,
                                     const std::vector<int32_t>* offered, QWidget* owner)
    : TFormEx(owner), m_mode(mode) {
  // Raised for the whole construction, so that filling the controls doesn't run the change
  // handlers; lowered again as the last step.
  ++m_updating;
  setWindowTitle(Text(std::string_view(kInsertSymbolCaption)));
  setObjectName("InsertSymbolForm");
  SetHelpContext(kInsertSymbolHelpTopic);
  BuildControls();
  // Needs the main map's cell size, so the controls must be built first.
  m_preview = std::make_unique<TSymbolLargePreviewForm>(this, m_charMap->CellWidth(), m_charMap->CellHeight());
  m_activeMap = m_charMap;

  if (mode == TInsertSymbolMode::ToolWindow) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // The stored favourites have to be read before ShowFavourites, which writes m_favourites back
    // over them.
    m_favourites = ParseFavouriteSymbols(HotKeyManager().favoriteSymbols);
    ShowFavourites();
    for (const TSpecialSymbol& symbol : SpecialSymbols()) m_specialList->AddItem(std::string(symbol.name));
    m_specialList->setCurrentRow(0);
  }
  (HexCodes() ? m_hex : m_decimal)->setChecked(true);
  // An empty list still counts as an offer, unlike a null pointer. It is set before the map's
  // fonts are refreshed and before UpdateFontControls asks whether there is one.
  if (offered) m_charMap->OfferedCharacters = *offered;
  if (mode == TInsertSymbolMode::ToolWindow) {
    SelectFontAndChar(fontName, code);
  } else {
    // A chooser keeps the caller's font, installed or not: its name and codes stay.
    m_charMap->FontName = fontName.empty() ? QApplication::font().family().toStdU16String() : fontName;
    m_charMap->RefreshFonts();
    m_charMap->SelectChar(code, nullptr, kNoScrollHint, false);
  }
  // Runs once the map has its font name, because the list is built around that name and then
  // selects it.
  FillFontList();
  if (mode != TInsertSymbolMode::ToolWindow) ArrangeAsChooser(offered != nullptr);
  UpdateHotKeyDisplay();
  --m_updating;
}

TInsertSymbolForm::~TInsertSymbolForm() = default;

// Creates the controls first and connects them at the end, so no handler can run against a control
// that doesn't exist yet. Both maps get the form itself, through which they report back.
void TInsertSymbolForm::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  m_pages = new QTabWidget(this);
  outer->addWidget(m_pages);

  auto* mapPage = new QWidget(m_pages);
  auto* grid = new QGridLayout(mapPage);
  m_fontLabel = new QLabel("&Font:", mapPage);
  m_fontBox = new TAdvComboBox(mapPage, platform::ui::TComboBox::TStyle::DropDownList);
  m_fontBox->setObjectName("FontCmbBx");
  m_fontBox->setMaxVisibleItems(20);
  m_fontLabel->setBuddy(m_fontBox);
  // The box owns its preview window: each font's name in that font.
  new TComboBoxHint(*m_fontBox, [](TAdvComboBox& box, int index) -> std::optional<TComboPreview> {
    const std::string name = index >= 0 ? box.ItemText(index) : box.Text();
    if (name.empty()) return std::nullopt;
    TComboPreview preview;
    preview.text = platform::Utf8ToUtf16(name);
    preview.fontName = name;
    preview.pointSize = 14;
    preview.width = kFontHintWidth;
    preview.height = kFontHintHeight;
    return preview;
  }, kFontHintWidth, kFontHintHeight);
  m_subsetLabel = new QLabel("&Subset:", mapPage);
  m_subsetBox = new TAdvComboBox(mapPage, platform::ui::TComboBox::TStyle::DropDownList);
  m_subsetBox->setObjectName("SubsetCmbBx");
  m_subsetBox->setMaxVisibleItems(20);
  m_subsetLabel->setBuddy(m_subsetBox);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(m_fontLabel);
  fontRow->addWidget(m_fontBox, 1);
  fontRow->addWidget(m_subsetLabel);
  fontRow->addWidget(m_subsetBox, 1);
  grid->addLayout(fontRow, 0, 0, 1, 4);

  m_charMap = new TCharMap(*this, TCharMap::TKind::Main, mapPage);
  grid->addWidget(m_charMap, 1, 0, 1, 4);

  m_favLabel = new QLabel("Fa&vorite symbols:", mapPage);
  // Our own drawings stand in for the "Marlett" glyphs of these buttons.
  m_addFavBtn = new QToolButton(mapPage);
  m_addFavBtn->setObjectName("AddToFavBtn");
  m_addFavBtn->setIcon(FavouriteButtonIcon(true));
  m_addFavBtn->setToolTip("Add to Favorite symbols");
  m_delFavBtn = new QToolButton(mapPage);
  m_delFavBtn->setObjectName("DelFavBtn");
  m_delFavBtn->setIcon(FavouriteButtonIcon(false));
  m_delFavBtn->setToolTip("Delete Favorite symbol");
  auto* favRow = new QHBoxLayout;
  favRow->addWidget(m_favLabel);
  favRow->addStretch(1);
  favRow->addWidget(m_addFavBtn);
  favRow->addWidget(m_delFavBtn);
  grid->addLayout(favRow, 2, 0, 1, 4);
  m_favCharMap = new TCharMap(*this, TCharMap::TKind::Favourites, mapPage);
  m_favLabel->setBuddy(m_favCharMap);
  grid->addWidget(m_favCharMap, 3, 0, 1, 4);

  auto* codeLabel = new QLabel("Symbol &code:", mapPage);
  m_codeEdit = new QLineEdit(mapPage);
  m_codeEdit->setObjectName("CodeEdt");
  codeLabel->setBuddy(m_codeEdit);
  m_decimal = new QRadioButton("&decimal", mapPage);
  m_hex = new QRadioButton("&hexadecimal", mapPage);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(codeLabel);
  codeRow->addWidget(m_codeEdit);
  codeRow->addWidget(m_decimal);
  codeRow->addWidget(m_hex);
  codeRow->addStretch(1);
  m_hotKeyLabel = new QLabel("Hot key:", mapPage);
  m_hotKeyEdit = new QLineEdit(mapPage);
  m_hotKeyEdit->setObjectName("HotKeyEdt");
  // The key is only displayed here; HotKeyClick is the way to change it.
  m_hotKeyEdit->setReadOnly(true);
  m_hotKeyEdit->setMinimumWidth(ScaleToUIFont(kHotKeyFieldWidth));
  m_hotKeyEdit->setBackgroundRole(QPalette::Button);
  m_hotKeyBtn = new QPushButton("Cha&nge...", mapPage);
  m_hotKeyBtn->setObjectName("HotKeyBtn");
  codeRow->addWidget(m_hotKeyLabel);
  codeRow->addWidget(m_hotKeyEdit);
  codeRow->addWidget(m_hotKeyBtn);
  grid->addLayout(codeRow, 4, 0, 1, 4);
  grid->setRowStretch(5, 1);
  // This must stay page 0 and the special characters page 1: SelectFontAndChar, InsertClick and
  // ExportClick go by these numbers.
  m_pages->addTab(mapPage, "Character Map");

  m_specialList = new platform::ui::TListBox(m_pages, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_specialList->setObjectName("SpecSymbLstBx");
  m_specialList->SetItemHeight(ScaleToUIFont(kSpecialRowHeight));
  m_specialList->OnDrawItem = DrawSpecialRow;
  m_pages->addTab(m_specialList, "Special Characters");

  auto* buttons = new QHBoxLayout;
  m_clipBtn = new QPushButton("Add to Clip Li&brary", this);
  m_copyBtn = new QPushButton("S&end to Clipboard", this);
  m_insertBtn = new QPushButton("Insert", this);
  m_insertBtn->setDefault(true);
  m_closeBtn = new QPushButton("Close", this);
  buttons->addWidget(m_clipBtn);
  buttons->addWidget(m_copyBtn);
  buttons->addStretch(1);
  buttons->addWidget(m_insertBtn);
  buttons->addWidget(m_closeBtn);
  outer->addLayout(buttons);
  resize(kClientWidth, kClientHeight);

  connect(m_fontBox, &QComboBox::activated, this, [this] { FontChanged(); });
  connect(m_subsetBox, &QComboBox::activated, this, [this] { SubsetChanged(); });
  // Unlike the clicked and activated signals around it, this one also fires when the program sets
  // the text, so CodeChanged depends on the update guard.
  connect(m_codeEdit, &QLineEdit::textChanged, this, [this] { CodeChanged(); });
  connect(m_decimal, &QRadioButton::clicked, this, [this] { RadioClicked(false); });
  connect(m_hex, &QRadioButton::clicked, this, [this] { RadioClicked(true); });
  connect(m_addFavBtn, &QToolButton::clicked, this, [this] { AddFavouriteClick(); });
  connect(m_delFavBtn, &QToolButton::clicked, this, [this] { DeleteFavouriteClick(); });
  connect(m_hotKeyBtn, &QPushButton::clicked, this, [this] { HotKeyClick(); });
  connect(m_insertBtn, &QPushButton::clicked, this, [this] { InsertClick(); });
  connect(m_closeBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_clipBtn, &QPushButton::clicked, this, [this] { ExportClick(true); });
  connect(m_copyBtn, &QPushButton::clicked, this, [this] { ExportClick(false); });
  m_specialList->OnDblClick = [this](platform::ui::TListBox&) { InsertClick(); };
}

void TInsertSymbolForm::ArrangeAsChooser(bool offered) {
  m_insertBtn->setText("OK");
  m_closeBtn->setText("Cancel");
  // Without the tab bar the special characters can't be reached; they run commands and have no
  // font and code to return.
  m_pages->tabBar()->hide();
  for (QWidget* widget : std::initializer_list<QWidget*>{m_favLabel, m_addFavBtn, m_delFavBtn, m_favCharMap, m_hotKeyLabel,
                                                         m_hotKeyEdit, m_hotKeyBtn, m_clipBtn, m_copyBtn})
    widget->hide();
  (void)offered;  // the layout closes the gaps the hidden controls leave
  if (m_mode == TInsertSymbolMode::FixedFontChooser) {
    m_fontLabel->hide();
    m_fontBox->hide();
  }
  // Shrinks the window to the controls that are still visible, so it has to come after the hiding.
  adjustSize();
}

void TInsertSymbolForm::SelectFontAndChar(const std::u16string& fontName, int32_t code) {
  // The tool window falls back to a default face for a font that isn't installed, whereas a
  // chooser keeps the caller's name.
  m_charMap->FontName = IsInstalledFont(fontName) ? fontName : DefaultFontName();
  m_charMap->RefreshFonts();
  m_charMap->SelectChar(code, nullptr, kNoScrollHint, false);
  UpdateFontControls();
  // Brings the map forward if the special characters were showing, as the selection would
  // otherwise be out of sight.
  m_pages->setCurrentIndex(0);
  UpdateHotKeyDisplay();
}

void TInsertSymbolForm::FillFontList() {
  {
    // The name comes from the map and not from the box, whose own selection is lost when it is
    // cleared.
    const std::u16string shown = m_charMap->FontName;
    BeginUpdate();
    m_fontBox->Clear();
    for (const TRegFont* font : FontManager().FillFontNames())
      m_fontBox->AddItem(platform::Utf16ToUtf8(font->Name), static_cast<int64_t>(font->Handle));
    // A chooser's font stays in the list even when the system lacks it.
    if (m_mode != TInsertSymbolMode::ToolWindow && m_fontBox->findText(Text(shown), Qt::MatchFixedString) < 0)
      m_fontBox->AddItem(platform::Utf16ToUtf8(shown), -1);
    EndUpdate();
  }
  // Selects the map's font again in the rebuilt box. The font manager's refresh hook also leads
  // here, so this happens while the window is open too.
  UpdateFontControls();
  m_charMap->RefreshFonts();
  m_favCharMap->RefreshFonts();
}

void TInsertSymbolForm::UpdateFontControls() {
  BeginUpdate();
  const QString font = Text(m_charMap->FontName);
  // Names are compared without regard to case, as the fixed-string search below does, so a
  // difference in case alone doesn't move the selection.
  if (m_fontBox->currentText().compare(font, Qt::CaseInsensitive) != 0) {
    int index = m_fontBox->findText(font, Qt::MatchFixedString);
    // If the default face isn't listed either, the index stays -1 and the box shows no font.
    if (index < 0) index = m_fontBox->findText(Text(DefaultFontName()), Qt::MatchFixedString);
    m_fontBox->SetItemIndexSilently(index);
  }
  const bool fixedFont = m_mode == TInsertSymbolMode::FixedFontChooser;
  m_fontLabel->setVisible(!fixedFont);
  m_fontBox->setVisible(!fixedFont);
  const TRegFont* record = FontManager().FindFont(m_charMap->FontName);
  // Has to be worked out again after each font change, since the answer depends on the font's
  // table, its listing and its kind as well as on the number of subsets.
  const bool subsets = ShowsSubsetList({.subsetCount = static_cast<size_t>(m_subsetBox->Count()),
                                        .fontHasTable = m_charMap->FontHasCharacterTable(),
                                        .offeredCodes = m_charMap->OfferedCharacters.has_value(),
                                        .fontListed = m_fontBox->findText(font, Qt::MatchFixedString) >= 0,
                                        .symbolFont = record != nullptr && record->IsSymbol});
  m_subsetLabel->setVisible(subsets);
  m_subsetBox->setVisible(subsets);
  EndUpdate();
}

void TInsertSymbolForm::ShowFavourites() {
  // Two parallel lists: entry i of the codes belongs to entry i of the fonts.
  std::vector<int32_t> codes;
  std::vector<std::u16string> fonts;
  for (const TSymbol& symbol : m_favourites) {
    codes.push_back(symbol.code);
    fonts.push_back(symbol.fontName);
  }
  m_favCharMap->SetFavourites(std::move(codes), std::move(fonts));
  // A chooser never loads the favourites, so storing its empty list would wipe the user's.
  if (m_mode == TInsertSymbolMode::ToolWindow) HotKeyManager().favoriteSymbols = FavouriteSymbolLines(m_favourites);
}

void TInsertSymbolForm::ShowCode(std::optional<int32_t> code) {
  m_codeEdit->setText(code ? Text(SymbolCodeText(*code, HexCodes())) : QString());
}

int32_t TInsertSymbolForm::CodeFieldValue() const {
  // The same text means different codes in the two notations: "41" is 41 in decimal and 65 in
  // hexadecimal.
  return ReadSymbolCode(m_codeEdit->text().toStdU16String(), HexCodes());
}

void TInsertSymbolForm::FillSubsets(const std::vector<TCharSubset>& subsets) {
  m_subsetBox->Clear();
  // Each entry carries its block number, by which ShowSubset finds it and SubsetChanged knows what
  // was picked.
  for (const TCharSubset& subset : subsets) m_subsetBox->AddItem(subset.name, subset.block);
}

void TInsertSymbolForm::ShowSubset(int32_t block) { m_subsetBox->SetItemIndexSilently(m_subsetBox->IndexOfObject(block)); }

// The notation lives in the program's options and not in the radio buttons, so RadioClicked must
// change the flag for it to take effect.
bool TInsertSymbolForm::HexCodes() const { return (GeneralOptions().flags & kGeneralFlagHexSymbolCodes) != 0; }

void TInsertSymbolForm::RepaintOtherMap(const TCharMap& map) {
  (&map == m_charMap ? m_favCharMap : m_charMap)->Repaint();
}

void TInsertSymbolForm::MapDoubleClicked(TCharMap&) { InsertClick(); }

std::optional<TSymbol> TInsertSymbolForm::HotKeySymbol() const {
  const int32_t code = CodeFieldValue();
  // A favourite counts only while its map is active and its code is the one in the field.
  // Otherwise the main font must contain the code; if it doesn't, there is no symbol and the hot
  // key can't be changed.
  if (m_activeMap == m_favCharMap && !m_favCharMap->Codes().empty() && m_favCharMap->SelectedCode() == code)
    return TSymbol{m_favCharMap->SelectedFontName(), code};
  if (m_charMap->Grid().IndexOf(code)) return TSymbol{m_charMap->FontName, code};
  return std::nullopt;
}

// Follows a change of selection, code or favourites: it sets which buttons are usable, shows the
// key, and ends by storing the tool window's font and character.
void TInsertSymbolForm::UpdateHotKeyDisplay() {
  m_addFavBtn->setEnabled(!m_charMap->Codes().empty());
  m_delFavBtn->setEnabled(!m_favourites.empty());
  const std::optional<TSymbol> symbol = HotKeySymbol();
  m_hotKeyBtn->setEnabled(symbol.has_value());
  if (!symbol) {
    m_hotKeyEdit->clear();
  } else {
    int index = -1;
    const uint32_t key = HotKeyManager().FindSymbolKey(symbol->code, symbol->fontName, index);
    m_hotKeyEdit->setText(key != 0 ? Text(HotKeyToText(key)) : QString("(None)"));
  }
  StoreToolWindowState();
}

void TInsertSymbolForm::StoreToolWindowState() {
  // An empty map has no selection worth remembering, so the last stored font and character stay.
  if (m_mode != TInsertSymbolMode::ToolWindow || m_charMap->Codes().empty()) return;
  GeneralOptions().insertSymbolFont = platform::Utf16ToUtf8(m_charMap->FontName);
  GeneralOptions().insertSymbolChar = std::clamp(m_charMap->SelectedCode(), kFirstSymbolCode, kLastSymbolCode);
}

void TInsertSymbolForm::FontChanged() {
  if (Updating()) return;
  // With no text in the box the map keeps its present font.
  m_charMap->FontName = m_fontBox->Text().empty() ? m_charMap->FontName : platform::Utf8ToUtf16(m_fontBox->Text());
  m_charMap->RefreshFonts();
  m_charMap->Repaint();
  m_favCharMap->Repaint();
  // Comes after the map has taken the new font, whose table and kind decide whether the subset
  // list shows.
  UpdateFontControls();
}

void TInsertSymbolForm::SubsetChanged() {
  if (Updating() || m_subsetBox->ItemIndex() < 0) return;
  const auto block = static_cast<int32_t>(m_subsetBox->ItemObject(m_subsetBox->ItemIndex()));
  const std::vector<int32_t>& codes = m_charMap->Codes();
  std::optional<size_t> first;
  size_t last = 0;
  // Finds the first and last positions of the block among the font's codes. If it covers positions
  // 95 to 190, the code at 95 is selected and 190 goes along as the scroll hint.
  for (size_t i = 0; i < codes.size(); ++i) {
    if (SubsetOfCode(codes[i]) != block) continue;
    if (!first) first = i;
    last = i;
  }
  // The font may have no character of this block; the selection then stays where it is.
  if (!first) return;
  m_charMap->SelectChar(codes[*first], nullptr, static_cast<int32_t>(last), false);
  m_favCharMap->Repaint();
}

void TInsertSymbolForm::CodeChanged() {
  if (Updating()) return;
  // Typing a code refers to the main map, even if a favourite was selected before.
  m_activeMap = m_charMap;
  const int32_t code = CodeFieldValue();
  // A code the font lacks leaves the old selection in place. MapForAction later notices that the
  // field and the selection differ and offers to search other fonts.
  if (m_charMap->Grid().IndexOf(code)) m_charMap->SelectChar(code, nullptr, kNoScrollHint, false);
  UpdateHotKeyDisplay();
  m_charMap->Repaint();
  m_favCharMap->Repaint();
}

void TInsertSymbolForm::RadioClicked(bool hex) {
  if (Updating()) return;
  const std::u16string text = m_codeEdit->text().toStdU16String();
  // Must be read before the flag changes, because the text is still in the old notation.
  const int32_t shown = ReadSymbolCode(text, HexCodes());
  uint32_t& flags = GeneralOptions().flags;
  flags = hex ? flags | kGeneralFlagHexSymbolCodes : flags & ~kGeneralFlagHexSymbolCodes;
  if (shown >= kFirstSymbolCode && shown <= kLastSymbolCode) {
    BeginUpdate();
    // Only the notation changes: 65 is read as decimal and written back as hexadecimal 41. The
    // guard keeps this from being taken for a newly typed code.
    m_codeEdit->setText(Text(SymbolCodeText(shown, hex)));
    EndUpdate();
  } else if (const int32_t again = ReadSymbolCode(text, hex); again != kInvalidSymbolCode && again >= kFirstSymbolCode) {
    // The text didn't give a usable code in the old notation but does in the new one. For
    // instance, "E9" is no decimal number but is 233 in hexadecimal, so it is handled as if just
    // typed.
    CodeChanged();
  }
}

void TInsertSymbolForm::AddFavouriteClick() {
  if (m_charMap->Codes().empty()) return;
  const TSymbol symbol{m_charMap->FontName, m_charMap->SelectedCode()};
  const size_t index = AddFavouriteSymbol(m_favourites, symbol);
  // The favourites map must hold the new list before the symbol can be selected in it.
  ShowFavourites();
  UpdateHotKeyDisplay();
  const TSymbol& shown = m_favourites[index];
  // The font name goes along because the same code may be a favourite in several fonts.
  m_favCharMap->SelectChar(shown.code, &shown.fontName, kNoScrollHint, false);
}

void TInsertSymbolForm::DeleteFavouriteClick() {
  // Without favourites there is no selected index to remove.
  if (m_favourites.empty()) return;
  const std::optional<size_t> next = RemoveFavouriteSymbol(m_favourites, static_cast<size_t>(m_favCharMap->SelectedIndex()));
  ShowFavourites();
  if (!next) {
    // With no favourite left to select, the main map takes over as the active one, so that hot
    // keys and insertion refer to it again.
    m_activeMap = m_charMap;
    m_charMap->setFocus();
  } else {
    const TSymbol& shown = m_favourites[*next];
    m_favCharMap->SelectChar(shown.code, &shown.fontName, kNoScrollHint, false);
  }
  m_charMap->Repaint();
  UpdateHotKeyDisplay();
}

// Deals with a code the main font lacks and returns true only if the main map ends up with that
// code selected. Depending on the code and mode it reports a bad number, just informs, or offers
// to look for another font.
bool TInsertSymbolForm::HandleMissingCode(int32_t code) {
  const std::u16string codeText = m_codeEdit->text().toStdU16String();
  switch (MissingCodeAnswer(code, m_mode)) {
    case TMissingCodeAnswer::InvalidNumber:
      (void)ShowMessageBox(kMsgInvalidSymbolNumber, TMessageKind::Error, kMbOk);
      m_codeEdit->setFocus();
      return false;
    case TMissingCodeAnswer::InformOnly:
      (void)ShowMessageBoxFmtW(kMsgFontLacksCode, codeText, TMessageKind::Information, kMbOk);
      return false;
    case TMissingCodeAnswer::AskToSearch:
      break;
  }
  if (ShowMessageBoxFmtW(kMsgSearchOtherFonts, codeText, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
    return false;
  const TRegFont* found = nullptr;
  char32_t searched = static_cast<char32_t>(code);
  if (TDoc* doc = CommandTargetDoc()) {
    // Brings the caret's typing attributes up to date before the document's own fallback choice is
    // asked for a font.
    UpdateTypingAttrs(*doc, doc->caret, true);
    found = ChooseFallbackFont(*doc, searched, FontManager().FindFont(m_charMap->FontName));
  } else {
    // With no target document the first font in list order that covers the character wins.
    for (TRegFont* font : FontManager().FillFontNames()) {
      if (FontManager().FontCoversChar(font->Name, searched)) {
        found = font;
        break;
      }
    }
  }
  // The font is applied by way of the font box, so one that isn't listed there counts as not
  // found.
  const int index = found ? m_fontBox->findText(Text(found->Name), Qt::MatchFixedString) : -1;
  if (index < 0) {
    (void)ShowMessageBoxFmtW(kMsgNoFontHasCode, codeText, TMessageKind::Information, kMbOk);
    return false;
  }
  m_fontBox->SetItemIndexSilently(index);
  // Called directly because the silent selection before it doesn't trigger it; this is what gives
  // the map the new font.
  FontChanged();
  m_activeMap = m_charMap;
  m_charMap->SelectChar(static_cast<int32_t>(searched), nullptr, kNoScrollHint, false);
  // Checked once more, as the map of the new font may still not show the character.
  return m_charMap->SelectedCode() == static_cast<int32_t>(searched);
}

// Returns the map whose selection matches the code field, or null when the action should stop. It
// can show message boxes and switch the font, so callers ask once and then read the font and code
// from the returned map.
TCharMap* TInsertSymbolForm::MapForAction() {
  const int32_t code = CodeFieldValue();
  TCharMap* map = m_activeMap == m_favCharMap && !m_favCharMap->Codes().empty() && m_favCharMap->SelectedCode() == code
                      ? m_favCharMap
                      : m_charMap;
  if (map->Codes().empty()) return nullptr;
  if (map->SelectedCode() == code) return map;
  return HandleMissingCode(code) ? m_charMap : nullptr;
}

// Takes the document as an argument so that InsertClick can pass the command target and
// ExportClick its hidden document.
void TInsertSymbolForm::InsertIntoDocument(TDoc& doc, const TSymbol& symbol) const {
  (void)PerformOperation(doc, TOperationKind::InsertSymbol, TInsertSymbolArgs{symbol.code, symbol.fontName});
}

void TInsertSymbolForm::InsertClick() {
  // The special characters are commands, so they are executed and not inserted by font and code.
  if (m_mode == TInsertSymbolMode::ToolWindow && m_pages->currentIndex() == 1) {
    const int row = m_specialList->currentRow();
    if (row >= 0 && row < static_cast<int>(kSpecialSymbolCount))
      ExecuteCommand(SpecialSymbols()[static_cast<size_t>(row)].command);
    return;
  }
  TCharMap* map = MapForAction();
  if (!map) return;
  const TSymbol symbol{map->SelectedFontName(), map->SelectedCode()};
  if (m_mode != TInsertSymbolMode::ToolWindow) {
    // Stored before closing, since ChooseSymbol reads them once exec has returned.
    m_chosenCode = symbol.code;
    m_chosenFont = symbol.fontName;
    done(kModalOk);
    return;
  }
  // Without a target document the click does nothing and the window stays open.
  if (TDoc* doc = CommandTargetDoc()) InsertIntoDocument(*doc, symbol);
}

void TInsertSymbolForm::HotKeyClick() {
  const std::optional<TSymbol> symbol = HotKeySymbol();
  if (!symbol) return;
  int index = -1;
  uint32_t key = HotKeyManager().FindSymbolKey(symbol->code, symbol->fontName, index);
  // The dialog starts from the present key and changes it in place; cancelling leaves the list as
  // it was.
  if (!ShowHotKeyDialog(key, platform::Utf8ToUtf16(SymbolHotKeyTarget(*symbol)), true)) return;
  // Taking the key from another symbol may have moved this one's line.
  (void)HotKeyManager().FindSymbolKey(symbol->code, symbol->fontName, index);
  std::vector<std::u16string>& lines = HotKeyManager().symbolList;
  // The old line goes before the new one is added, while its index still holds. A key of 0 adds
  // nothing, which leaves the symbol without a hot key.
  if (index >= 0) lines.erase(lines.begin() + index);
  if (key != 0) lines.push_back(SymbolHotKeyLine(*symbol, key));
  UpdateHotKeyDisplay();
}

void TInsertSymbolForm::ExportClick(bool toClipLibrary) {
  const fs::path folder = SavingOptions().clipLibraryFolder / kSymbolsFolder;
  if (toClipLibrary) {
    std::error_code error;
    fs::create_directories(folder, error);  // a failure shows as a save that does not happen
  }
  // A hidden document receives just this symbol, so saving or copying it doesn't touch the user's
  // document or its selection.
  std::unique_ptr<TDoc> doc = CreateDocument(&ExportLayout());
  InitPreviewDocument(*doc);
  std::u16string name;
  if (m_pages->currentIndex() == 1) {
    const int row = m_specialList->currentRow();
    if (row < 0 || row >= static_cast<int>(kSpecialSymbolCount)) return;
    const TSpecialSymbol& special = SpecialSymbols()[static_cast<size_t>(row)];
    // The command works on the current target, so the hidden document is put in that place and
    // taken out again at once, before it can be destroyed.
    PushCommandTargetDoc(doc.get());
    ExecuteCommand(special.command);
    PopCommandTargetDoc();
    name = SpecialSymbolClipName(special);
  } else {
    TCharMap* map = MapForAction();
    // The user may decline to search for a missing code or the search may fail; nothing is saved
    // or copied then.
    if (!map) return;
    const TSymbol symbol{map->SelectedFontName(), map->SelectedCode()};
    InsertIntoDocument(*doc, symbol);
    name = SymbolClipName(symbol);
  }
  if (toClipLibrary) {
    const fs::path clip = folder / fs::path(name);
    (void)SaveToPath(*doc, clip, false);
    std::error_code error;
    // The save's own result is not used; whether the file is there decides if the clip library is
    // told about it.
    if (!fs::exists(clip, error)) return;
    ClipLibraryHooks().ChooseClip(clip);
    ClipLibraryHooks().MarkForRefresh();
    return;
  }
  // Selects the single character at the start of paragraph 0, without which the copy command would
  // have no selection to work on.
  SelectRange(*doc, TTextPos{0, 0}, TTextPos{0, 1}, sfReplace);
  PushCommandTargetDoc(doc.get());
  ExecuteCommand(kCmdCopy);
  PopCommandTargetDoc();
}

void TInsertSymbolForm::moveEvent(QMoveEvent* event) {
  // The enlarged preview is a window of its own and doesn't follow this one, so a map that is
  // showing it has to place it again.
  TFormEx::moveEvent(event);
  for (TCharMap* map : {m_charMap, m_favCharMap})
    if (map->isVisible() && map->PreviewShown()) map->PlacePreview();
}

void TInsertSymbolForm::hideEvent(QHideEvent* event) {
  TFormEx::hideEvent(event);
  // For the same reason it must be hidden explicitly, or it would remain on the screen alone.
  m_preview->hide();
}

// Null while no tool window exists; asking doesn't create one.
TInsertSymbolForm* InsertSymbolToolWindow() { return ToolWindowSlot().data(); }

// Deleting null does nothing, so this may be called with no window open, and the slot clears
// itself.
void FreeInsertSymbolToolWindow() { delete ToolWindowSlot().data(); }

void ShowInsertSymbolForm() {
  QPointer<TInsertSymbolForm>& window = ToolWindowSlot();
  // An existing window is reused with its present font and character; the remembered ones matter
  // only when a new one is made.
  if (!window) {
    const TGeneralOptions& general = GeneralOptions();
    const std::u16string font =
        general.insertSymbolFont.empty() ? DefaultFontName() : platform::Utf8ToUtf16(general.insertSymbolFont);
    window = new TInsertSymbolForm(TInsertSymbolMode::ToolWindow, font, general.insertSymbolChar, nullptr,
                                   QApplication::activeWindow());
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void ShowInsertSymbolFormAt(const std::u16string& fontName, int32_t code) {
  ShowInsertSymbolForm();
  // The slot can't be empty here, as the call before it creates the window if needed.
  TInsertSymbolForm& window = *ToolWindowSlot();
  window.SelectFontAndChar(fontName, code);
  window.CharMap().setFocus();
  window.CharMap().SelectChar(code, nullptr, kNoScrollHint, true);
}

// Returns the chosen code, or 0 for no choice, in which case fontName is unchanged. Request and
// answer are a record of font name, tab and decimal code, such as "Times New Roman", a tab and 65.
int32_t ChooseSymbol(std::u16string& fontName, int32_t code, const std::vector<int32_t>* offered,
                     TInsertSymbolMode mode) {
  const std::string record = platform::Utf16ToUtf8(fontName) + "\t" + std::to_string(code);
  const std::optional<std::string> answer =
      AskDialogRecord(kInsertSymbolCaption, record, [&]() -> std::optional<std::string> {
        TInsertSymbolForm form(mode, fontName, code, offered, QApplication::activeWindow());
        if (form.exec() != kModalOk) return std::nullopt;
        return platform::Utf16ToUtf8(form.ChosenFont()) + "\t" + std::to_string(form.ChosenCode());
      });
  if (!answer) return 0;
  // Splits at the last tab, so a tab within the font name would stay with the name.
  const size_t tab = answer->rfind('\t');
  if (tab == std::string::npos) return 0;
  // Always read as decimal, whatever notation the user prefers, because the record is written with
  // std::to_string.
  const int32_t chosen = ReadSymbolCode(platform::Utf8ToUtf16(answer->substr(tab + 1)), false);
  if (chosen == kInvalidSymbolCode || chosen == 0) return 0;
  fontName = platform::Utf8ToUtf16(answer->substr(0, tab));
  return chosen;
}

void InstallInsertSymbol() {
  // Connects the form to code that reaches it through hooks; it must run before any of them is
  // used.
  DocFormHooks().showInsertSymbolForm = ShowInsertSymbolFormAt;
  SetSymbolChooser([](std::u16string& fontName, int32_t code, const std::vector<int32_t>* offered, bool fixedFont) {
    return ChooseSymbol(fontName, code, offered,
                        fixedFont ? TInsertSymbolMode::FixedFontChooser : TInsertSymbolMode::Chooser);
  });
  FontManager().SetFontListRefreshHook([] {
    // Refills the list only in a tool window that exists; a new window reads the fonts itself
    // while it is built.
    if (TInsertSymbolForm* window = InsertSymbolToolWindow()) window->FillFontList();
  });
  // The system's font set changed (fonts installed or removed while the program runs).
  QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, qApp, [] { FontManager().Refresh(); });
}
