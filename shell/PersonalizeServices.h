/*
 * Connects the wizard's abstract services with the shell, so that the wizard reaches the program
 * through virtual calls. Apart from the backup choice, settings are read from and changed in the
 * running program, while the Saved methods answer from the copy taken by KeepSettings. An object
 * serves one run, because that copy and the pending backup choice are lost with it.
 */
#pragma once
// What the Quick Personalization wizard changes in the running program: the main window, its
// bars, options, colour modes, sounds, the template of new documents and the demo documents.

#include <memory>
#include <optional>

#include "commands/Personalize.h"

class TPersonalizeShellServices final : public TPersonalizeServices {
 public:
  TPersonalizeShellServices();
  ~TPersonalizeShellServices() override;

  void Execute(int32_t id) override;
  bool IsChecked(int32_t id) override;
  bool FullScreen() override;
  // Comes before SuspendForWizard and before any setter, or the copy would already contain the
  // run's changes.
  void KeepSettings() override;
  void SuspendForWizard() override;
  // Ends what SuspendForWizard began and applies the choice made with SetAutoBackup.
  void ResumeAfterWizard() override;
  int ActiveViewMode() override;
  void InvalidateUserInterface() override;
  bool ClosingForDeviceRemoval() override;
  bool DeviceRemoved() override;
  std::pair<bool, bool> SavedRulers() override;
  int SavedBoardPosition() override;
  // This and the next two methods together take back a cancelled run; each covers a different part
  // of the kept settings.
  void RestoreOptionRecords() override;
  void RestoreLayoutsAndColorModes() override;
  void RestoreSoundSettings() override;
  // Gives nullopt when the template cannot be opened or has no paragraph.
  std::optional<TTemplateFont> ReadTemplateFont() override;
  void SaveTemplateFont(const TTemplateFont& font) override;
  std::vector<std::u16string> FontNames() override;
  int ToolbarState() override;
  void SetToolbarState(int state) override;
  int ToolbarStyle() override;
  int ButtonSize() override;
  bool CompactSpacing() override;
  void SetButtonSize(int size) override;
  void SetCompactSpacing(bool compact) override;
  bool DocBarShown() override;
  void SetDocBarShown(bool shown) override;
  int DocBarPosition() override;
  void SetDocBarPosition(int position) override;
  bool DocBarHiddenForOne() override;
  void SetDocBarHiddenForOne(bool hidden) override;
  bool BoardShown() override;
  void SetBoardShown(bool shown) override;
  int BoardPosition() override;
  std::pair<bool, bool> RulersShown() override;
  int ColorMode() override;
  void SetColorMode(int mode) override;
  bool FollowsSystem() override;
  void SetFollowsSystem(bool follows) override;
  bool SystemHasColorSetting() override;
  std::vector<std::string> ColorPresetNames() override;
  bool PresetMatches(int preset) override;
  void ApplyColorPreset(int preset) override;
  void OfferStandardSoundScheme() override;
  bool SoundsReady() override;
  bool SoundSchemeFileExists() override;
  bool TypingSound() override;
  void SetTypingSound(bool on) override;
  std::vector<std::string> Typewriters() override;
  int Typewriter() override;
  void SetTypewriter(int index) override;
  bool TypingAnimationAvailable() override;
  bool TypingAnimation() override;
  void SetTypingAnimation(bool on) override;
  void EditCaretOptions() override;
  // The pending choice if there is one, otherwise the value from before the run.
  bool AutoBackup() override;
  void SetAutoBackup(bool on) override;
  void ShowHelp(int32_t helpId) override;
  int OpenDocumentCount() override;
  // Null when no document could be made.
  TDoc* NewDemoDocument() override;
  void CloseUnsaved(TDoc* doc) override;
  void TypeChar(TDoc& doc, char16_t c) override;
  void UndoAll(TDoc& doc) override;
  void ApplyFont(TDoc& doc, const std::optional<std::u16string>& font, std::optional<int32_t> halfPoints) override;
  void HideInactiveCaret() override;
  void ShowInactiveCaret() override;
  // The bits describe the full set of marked areas, so 0 removes the marks.
  void ShowHighlights(uint8_t bits) override;

 private:
  // Defined in the source file, which spares users of this header the includes for all the option
  // records.
  struct TKept;
  std::unique_ptr<TKept> m_kept;
  // The backup choice of the last page, applied when the wizard ends (backups wait meanwhile).
  std::optional<bool> m_autoBackup;
};

// Command 620 and the first-run offer run the wizard with these services.
void RunQuickPersonalizationInShell(bool firstRun);
