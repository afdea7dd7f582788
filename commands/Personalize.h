#pragma once
// The Quick Personalization wizard's rules apart from its widgets: nine pages whose choices act
// on the main window at once while the part concerned blinks red, a typing demonstration in a
// document of the wizard's own, Finish that keeps and Cancel that puts everything back. What it
// changes in the program it reaches through TPersonalizeServices, which the shell implements.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDoc;

// Highlight bits: what blinks with the red frame.
constexpr uint8_t kHighlightToolbars = 0x01;
constexpr uint8_t kHighlightControlBoard = 0x02;
constexpr uint8_t kHighlightDocumentBar = 0x04;
constexpr uint8_t kHighlightRulers = 0x08;
constexpr uint8_t kHighlightDemoTyped = 0x10;

struct TTemplateFont {
  std::u16string name;
  int32_t halfPoints = 0;
};

class TPersonalizeServices {
 public:
  virtual ~TPersonalizeServices() = default;

  // ---- Commands.
  virtual void Execute(int32_t id) = 0;
  virtual bool IsChecked(int32_t id) = 0;
  virtual bool FullScreen() = 0;

  // ---- The run: what Cancel restores is kept at the start; the temporary switches (backups,
  // safeguard interval, main window state, spell checking as you type, Davaz Uvez, view mode and
  // name counter of new documents) come back at the end whatever the outcome.
  virtual void KeepSettings() = 0;
  virtual void SuspendForWizard() = 0;
  virtual void ResumeAfterWizard() = 0;
  virtual int ActiveViewMode() = 0;  // 0 when there is no document
  virtual void InvalidateUserInterface() = 0;
  // The program is closing because the storage device it runs from is being removed.
  virtual bool ClosingForDeviceRemoval() = 0;
  // That device has been removed.
  virtual bool DeviceRemoved() = 0;

  // ---- What Cancel puts back, from the kept copy.
  virtual std::pair<bool, bool> SavedRulers() = 0;  // horizontal, vertical
  virtual int SavedBoardPosition() = 0;
  virtual void RestoreOptionRecords() = 0;
  // Both toolbar layouts and the colour modes, then the options applied.
  virtual void RestoreLayoutsAndColorModes() = 0;
  virtual void RestoreSoundSettings() = 0;

  // ---- The template of new documents.
  // The font of the template's main text; the template is not kept open, since the demo documents
  // are made from it.
  virtual std::optional<TTemplateFont> ReadTemplateFont() = 0;
  // Applies the font (unless empty) and the size (unless 0) to the template's main text and saves it.
  virtual void SaveTemplateFont(const TTemplateFont& font) = 0;
  virtual std::vector<std::u16string> FontNames() = 0;

  // ---- Toolbars: state 0 hidden, 1 shown, 2 autohide.
  virtual int ToolbarState() = 0;
  virtual void SetToolbarState(int state) = 0;
  virtual int ToolbarStyle() = 0;
  virtual int ButtonSize() = 0;
  virtual bool CompactSpacing() = 0;
  // Marks the current layout changed and applies it.
  virtual void SetButtonSize(int size) = 0;
  virtual void SetCompactSpacing(bool compact) = 0;

  // ---- Document bar (position 1 top, 3 left, 4 right, 2 bottom, 0 embedded) and Control Board
  // (position 0 left, 1 right, 2 both).
  virtual bool DocBarShown() = 0;
  virtual void SetDocBarShown(bool shown) = 0;
  virtual int DocBarPosition() = 0;
  virtual void SetDocBarPosition(int position) = 0;
  virtual bool DocBarHiddenForOne() = 0;
  virtual void SetDocBarHiddenForOne(bool hidden) = 0;
  virtual bool BoardShown() = 0;
  virtual void SetBoardShown(bool shown) = 0;
  virtual int BoardPosition() = 0;
  // The active document window's rulers.
  virtual std::pair<bool, bool> RulersShown() = 0;

  // ---- Colours: mode 0 light, 1 dark, 2 custom; the 17 document colour presets.
  virtual int ColorMode() = 0;
  virtual void SetColorMode(int mode) = 0;
  virtual bool FollowsSystem() = 0;
  virtual void SetFollowsSystem(bool follows) = 0;
  virtual bool SystemHasColorSetting() = 0;
  virtual std::vector<std::string> ColorPresetNames() = 0;
  virtual bool PresetMatches(int preset) = 0;
  virtual void ApplyColorPreset(int preset) = 0;

  // ---- Sounds, typing animation, caret, backups, help.
  virtual void OfferStandardSoundScheme() = 0;
  virtual bool SoundsReady() = 0;
  virtual bool SoundSchemeFileExists() = 0;
  virtual bool TypingSound() = 0;
  // On, a scheme file is found when the typing sound has none; the sounds are reloaded.
  virtual void SetTypingSound(bool on) = 0;
  virtual std::vector<std::string> Typewriters() = 0;
  virtual int Typewriter() = 0;  // index
  virtual void SetTypewriter(int index) = 0;
  // Whether the program has a typing animation to switch.
  virtual bool TypingAnimationAvailable() = 0;
  virtual bool TypingAnimation() = 0;
  virtual void SetTypingAnimation(bool on) = 0;
  virtual void EditCaretOptions() = 0;
  virtual bool AutoBackup() = 0;
  virtual void SetAutoBackup(bool on) = 0;
  virtual void ShowHelp(int32_t helpId) = 0;

  // ---- Documents.
  virtual int OpenDocumentCount() = 0;
  // A new document past the limit of open documents; it becomes the active one.
  virtual TDoc* NewDemoDocument() = 0;
  virtual void CloseUnsaved(TDoc* doc) = 0;
  virtual void TypeChar(TDoc& doc, char16_t c) = 0;
  virtual void UndoAll(TDoc& doc) = 0;
  // Applies the font and size (unset parts left) to the document's main text as one operation.
  virtual void ApplyFont(TDoc& doc, const std::optional<std::u16string>& font, std::optional<int32_t> halfPoints) = 0;
  virtual void HideInactiveCaret() = 0;
  virtual void ShowInactiveCaret() = 0;

  // ---- The red frames: marks what the bits name and repaints it.
  virtual void ShowHighlights(uint8_t bits) = 0;
};

enum class TPersonalizeControl : uint8_t {
  ToolBandBtn, ClassicBtn, SmallBtn, NormalBtn, LargeBtn, CompactBtn, NoncompactBtn,
  DocBarBtn, DocBarBtnT, DocBarBtnL, DocBarBtnR, DocBarBtnB, DocBarBtnE, DocBarHideBtn,
  AutohideBtn, CBoardBtn, CBoardBtnL, CBoardBtnR, CBoardBtnLR, RulerBtn,
  ColModeCmbBx, AutoColModeChkBx, GUIColorCmbBx, ColSchemeCmbBx, FntBx, FntSzBx,
  SoundBx, TWBox, InsCharAnimBx, CaretOptBtn, BackupBtn1, BackupBtn2,
  InfoBtn, BackBtn, NextBtn, CancelBtn,
};

// What a page's controls show, as SetPage takes it from the settings.
struct TPersonalizePageState {
  int toolbarStyle = 0;
  int buttonSize = 0;
  bool compact = true;
  bool docBarShown = false;
  int docBarPosition = 1;
  bool docBarHiddenForOne = false;
  bool autohide = false;
  bool boardShown = false;
  int boardPosition = 0;
  int colorMode = 0;
  bool followsSystem = false;
  int colorPreset = -1;
  enum class TRulers : uint8_t { Clear, Checked, Grayed } rulers = TRulers::Clear;
  int fontIndex = -1;
  int sizeIndex = -1;
  bool soundEnabled = false;
  bool soundChecked = false;
  std::vector<std::string> typewriters;
  int typewriter = -1;
  bool typewriterEnabled = false;
  bool typingAnimationAvailable = false;
  bool typingAnimation = false;
  bool autoBackup = false;
  bool infoVisible = false;
  bool backVisible = false;
  std::string nextCaption;
};

class TPersonalizeModel {
 public:
  static constexpr int kPageCount = 9;
  static constexpr int kSizes[] = {16, 18, 20, 22, 24, 26, 28, 30, 32};  // 8 to 16 points
  static constexpr char16_t kDemoText[] = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit.";
  static constexpr int kModalFinish = 1;
  static constexpr int kModalCancel = 2;

  TPersonalizeModel(TPersonalizeServices& services, bool firstRun);

  // Steps 1 to 12 of the run: leaves full screen and Print Preview, keeps the settings, suspends
  // what must not run meanwhile, reads the template's font.
  void Start();
  // After the form has closed: restores on Cancel, writes the template on a changed Finish, closes
  // the demo documents and gives back the temporary switches.
  void End();

  int Page() const { return m_page; }
  static const char* PageTitle(int page);
  static int32_t PageHelpId(int page);
  const TPersonalizePageState& State() const { return m_state; }
  // Reads the settings into the page's state; the ready flag is clear meanwhile.
  void SetPage();
  bool Ready() const { return m_ready; }

  const std::vector<std::u16string>& Fonts() const { return m_fonts; }
  const std::vector<TDoc*>& DemoDocuments() const { return m_demo; }
  std::u16string ChosenFont() const { return m_chosenFont; }
  int32_t ChosenSize() const { return m_chosenSize; }

  // A control event; checked is a check box's or radio button's state, index a combo box's
  // selection (-1 none).
  void ControlChange(TPersonalizeControl sender, bool checked = false, int index = -1);
  // The title bar's close button or Alt+F4: may the form close?
  bool CloseQuery();
  int ModalResult() const { return m_modalResult; }
  void SetModalResult(int result) { m_modalResult = result; }
  const std::vector<std::string>& PresetNames() const { return m_presetNames; }

  // Timer 1 (every 50 ms): blinking and typing; random gives 0 to 699.
  void Tick(uint32_t now, const std::function<int()>& random);
  uint8_t Highlights() const { return m_highlights; }
  int TypedCount() const { return m_typed; }
  // Takes back the frames and the typing.
  void ClearHighlights();
  void ApplyDemoFont();

  // The closing information of first-run mode after Finish and after Cancel.
  static std::string ClosingInformation(bool finished);
  std::string CancelQuestion() const;

 private:
  TDoc* DemoDocument() const { return m_demo.empty() ? nullptr : m_demo.back(); }
  void Toggle(uint8_t bit, uint32_t now);
  void OpenDemoDocuments(bool atLeastOne);

  TPersonalizeServices& m_services;
  bool m_firstRun;
  int m_page = 0;
  bool m_ready = false;
  int m_modalResult = 0;
  TPersonalizePageState m_state;
  std::vector<std::u16string> m_fonts;
  std::vector<std::string> m_presetNames;
  std::vector<TDoc*> m_demo;
  std::optional<TTemplateFont> m_template;
  std::u16string m_initialFont;
  std::u16string m_chosenFont;
  int32_t m_initialSize = 0;
  int32_t m_chosenSize = 0;
  int m_fontIndex = -1;
  int m_sizeIndex = -1;
  int m_rememberedViewMode = 0;
  uint8_t m_highlights = 0;
  int m_typed = 0;
  uint32_t m_lastTime = 0;
  bool m_soundOffered = false;
};
