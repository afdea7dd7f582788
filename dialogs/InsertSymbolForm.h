#pragma once
// "Symbols & Characters" (TInsertSymbolForm): the Insert Symbol tool window, which stays open
// beside the documents with favourite symbols, symbol hot keys, special characters and export to
// the clip library or the clipboard; and the modal symbol chooser, the same form without those,
// which hands one character and its font back to its caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "controls/CharMap.h"
#include "dialogs/InsertSymbolModel.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TAdvComboBox;
namespace platform::ui {
class TListBox;
}
class TDoc;

constexpr int kInsertSymbolHelpTopic = 7000;

class TInsertSymbolForm : public TFormEx, public TCharMapOwner {
 public:
  // offered: codes that replace the font's own characters (a chooser's), or none.
  TInsertSymbolForm(TInsertSymbolMode mode, const std::u16string& fontName, int32_t code,
                    const std::vector<int32_t>* offered = nullptr, QWidget* owner = nullptr);
  ~TInsertSymbolForm() override;

  TInsertSymbolMode Mode() const { return m_mode; }
  // The installed font of that name, else the default font, with the code selected (no preview).
  void SelectFontAndChar(const std::u16string& fontName, int32_t code);
  // The installed fonts, favourites first; the maps rebuild their fonts after it.
  void FillFontList();

  // The controls, for the window's own handlers and for tests.
  TCharMap& CharMap() const { return *m_charMap; }
  TCharMap& FavCharMap() const { return *m_favCharMap; }
  TAdvComboBox& FontBox() const { return *m_fontBox; }
  TAdvComboBox& SubsetBox() const { return *m_subsetBox; }
  QLabel& SubsetLabel() const { return *m_subsetLabel; }
  QLineEdit& CodeEdit() const { return *m_codeEdit; }
  QRadioButton& DecimalButton() const { return *m_decimal; }
  QRadioButton& HexButton() const { return *m_hex; }
  QLineEdit& HotKeyEdit() const { return *m_hotKeyEdit; }
  QPushButton& HotKeyButton() const { return *m_hotKeyBtn; }
  QToolButton& AddFavouriteButton() const { return *m_addFavBtn; }
  QToolButton& DeleteFavouriteButton() const { return *m_delFavBtn; }
  QPushButton& InsertButton() const { return *m_insertBtn; }
  QPushButton& CloseButton() const { return *m_closeBtn; }
  QPushButton& ClipButton() const { return *m_clipBtn; }
  QPushButton& CopyButton() const { return *m_copyBtn; }
  QTabWidget& Pages() const { return *m_pages; }
  platform::ui::TListBox& SpecialList() const { return *m_specialList; }
  const std::vector<TSymbol>& Favourites() const { return m_favourites; }

  // The handlers of the controls.
  void FontChanged();
  void SubsetChanged();
  void CodeChanged();
  void RadioClicked(bool hex);
  void AddFavouriteClick();
  void DeleteFavouriteClick();
  void InsertClick();
  void HotKeyClick();
  // "Add to Clip Li&brary" (true) and "S&end to Clipboard".
  void ExportClick(bool toClipLibrary);

  // After OK in a chooser: the chosen code and its font.
  int32_t ChosenCode() const { return m_chosenCode; }
  const std::u16string& ChosenFont() const { return m_chosenFont; }

  // TCharMapOwner.
  void BeginUpdate() override { ++m_updating; }
  void EndUpdate() override { --m_updating; }
  void ShowCode(std::optional<int32_t> code) override;
  int32_t CodeFieldValue() const override;
  void FillSubsets(const std::vector<TCharSubset>& subsets) override;
  void ShowSubset(int32_t block) override;
  TCharMap* ActiveMap() const override { return m_activeMap; }
  void SetActiveMap(TCharMap* map) override { m_activeMap = map; }
  void UpdateHotKeyDisplay() override;
  bool HexCodes() const override;
  TSymbolLargePreviewForm& LargePreview() override { return *m_preview; }
  void RepaintOtherMap(const TCharMap& map) override;
  void MapDoubleClicked(TCharMap& map) override;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void ArrangeAsChooser(bool offered);
  void UpdateFontControls();
  void StoreToolWindowState();
  void ShowFavourites();
  // The symbol the hot-key controls stand for: the favourites' selected cell when that map is
  // active and shows the field's code, else the main map's font and the code when it holds it.
  std::optional<TSymbol> HotKeySymbol() const;
  // The map whose symbol Insert and export take (the favourites when active and showing the
  // field's code), after the missing-code handling; none when there is nothing to take.
  TCharMap* MapForAction();
  // A code the map lacks: the messages, and in the tool window and the free chooser the search
  // of the other fonts; true when the code is selected afterwards.
  bool HandleMissingCode(int32_t code);
  void InsertIntoDocument(TDoc& doc, const TSymbol& symbol) const;
  bool Updating() const { return m_updating > 0; }

  TInsertSymbolMode m_mode;
  int m_updating = 0;
  TCharMap* m_activeMap = nullptr;
  std::vector<TSymbol> m_favourites;
  int32_t m_chosenCode = 0;
  std::u16string m_chosenFont;

  std::unique_ptr<TSymbolLargePreviewForm> m_preview;
  QTabWidget* m_pages = nullptr;
  QLabel* m_fontLabel = nullptr;
  TAdvComboBox* m_fontBox = nullptr;
  QLabel* m_subsetLabel = nullptr;
  TAdvComboBox* m_subsetBox = nullptr;
  TCharMap* m_charMap = nullptr;
  QLabel* m_favLabel = nullptr;
  QToolButton* m_addFavBtn = nullptr;
  QToolButton* m_delFavBtn = nullptr;
  TCharMap* m_favCharMap = nullptr;
  QLineEdit* m_codeEdit = nullptr;
  QRadioButton* m_decimal = nullptr;
  QRadioButton* m_hex = nullptr;
  QLabel* m_hotKeyLabel = nullptr;
  QLineEdit* m_hotKeyEdit = nullptr;
  QPushButton* m_hotKeyBtn = nullptr;
  platform::ui::TListBox* m_specialList = nullptr;
  QPushButton* m_clipBtn = nullptr;
  QPushButton* m_copyBtn = nullptr;
  QPushButton* m_insertBtn = nullptr;
  QPushButton* m_closeBtn = nullptr;
};

// Command 3580: the tool window, made on first use with the stored font and code, shown or
// brought to the front.
void ShowInsertSymbolForm();
// The tool window on the font (the default font when it is not installed) and the character,
// the main map focused with the character magnified (a SYMBOL field's double click).
void ShowInsertSymbolFormAt(const std::u16string& fontName, int32_t code);
// The tool window, or null before its first use.
TInsertSymbolForm* InsertSymbolToolWindow();
// Frees the tool window (the program ends; tests start afresh).
void FreeInsertSymbolToolWindow();

// The modal chooser: the chosen code (its font in fontName), or 0 when cancelled, fontName
// unchanged then. mode is Chooser or FixedFontChooser.
int32_t ChooseSymbol(std::u16string& fontName, int32_t code, const std::vector<int32_t>* offered,
                     TInsertSymbolMode mode);

// Hands the window to the symbol command, the SYMBOL field's double click and the chooser users
// below; refills its font list when the system's fonts change.
void InstallInsertSymbol();
