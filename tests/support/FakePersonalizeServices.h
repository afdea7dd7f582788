/*
 * Stands in for the program behind the wizard and lets a test set the answers and read back what
 * was asked. The settings live in two copies, the current one and the one taken by KeepSettings,
 * and restoring copies the second over the first. Rulers and board position are the exception:
 * they change through Execute, so a full restore needs the matching commands as well. Other calls
 * are counted or appended to lists, and demo documents belong to the fake until it is destroyed.
 */
#pragma once
// The Quick Personalization wizard's view of the program, faked for tests and the dialog shots.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/Personalize.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"

namespace testsupport {

// The program as the wizard sees it: settings in fields, commands recorded (those that toggle a
// setting toggle it here), documents as plain objects.
class TFakePersonalizeServices : public TPersonalizeServices {
 public:
  // Kept, restored and compared as a whole, so a field added here takes part in all three without
  // further code. Its initial values are the state that a test starts from.
  struct TSettings {
    int toolbarState = 1;
    int toolbarStyle = 0;
    int buttonSize = 1;
    bool compact = true;
    bool docBar = true;
    int docBarPosition = 1;
    bool docBarHiddenForOne = false;
    bool board = true;
    int boardPosition = 0;
    std::pair<bool, bool> rulers{true, true};
    int colorMode = 0;
    bool follows = false;
    bool typingSound = false;
    int typewriter = 0;
    bool animation = false;
    bool autoBackup = true;
    bool operator==(const TSettings&) const = default;
  };

  // Records the id first, so commands without an effect here are seen too. The two ruler commands
  // toggle, so running one twice changes nothing in the end. The ids 6505 to 6507 set the board
  // position to 0 to 2: 6506 gives 1.
  void Execute(int32_t id) override {
    executed.push_back(id);
    if (id == 6060) now.rulers.first = !now.rulers.first;
    if (id == 6065) now.rulers.second = !now.rulers.second;
    if (id >= 6505 && id <= 6507) now.boardPosition = id - 6505;
  }
  // Any other id reads as unchecked, whatever the settings are.
  bool IsChecked(int32_t id) override { return id == 290 && printPreview; }
  bool FullScreen() override { return fullScreen; }
  void KeepSettings() override { kept = now; }
  // A flag and not a count: one resume ends any number of suspends, and a test can see from it
  // whether the wizard resumed the program.
  void SuspendForWizard() override { suspended = true; }
  void ResumeAfterWizard() override { suspended = false; }
  int ActiveViewMode() override { return viewMode; }
  void InvalidateUserInterface() override {}
  bool ClosingForDeviceRemoval() override { return deviceLeaving; }
  bool DeviceRemoved() override { return deviceRemoved; }
  std::pair<bool, bool> SavedRulers() override { return kept.rulers; }
  int SavedBoardPosition() override { return kept.boardPosition; }
  // Copies everything back except the rulers and the board position, which keep their current
  // values. If the first ruler was kept as shown and is now hidden, it is still hidden after this
  // call, until command 6060 toggles it.
  void RestoreOptionRecords() override {
    const std::pair<bool, bool> rulers = now.rulers;
    const int position = now.boardPosition;
    now = kept;
    now.rulers = rulers;  // the rulers and the board's side go back through their commands
    now.boardPosition = position;
    restored.push_back("options");
  }
  // Only notes the call: the colour mode is part of the settings that RestoreOptionRecords has
  // copied back. The sound settings below work the same way.
  void RestoreLayoutsAndColorModes() override { restored.push_back("layouts and colour modes"); }
  void RestoreSoundSettings() override { restored.push_back("sounds"); }
  std::optional<TTemplateFont> ReadTemplateFont() override { return templateFont; }
  // Goes to a field of its own, so ReadTemplateFont still returns the original font afterwards and
  // a test can compare the two.
  void SaveTemplateFont(const TTemplateFont& font) override { savedTemplate = font; }
  std::vector<std::u16string> FontNames() override { return {u"Arial", u"Liberation Serif", u"Times New Roman"}; }
  int ToolbarState() override { return now.toolbarState; }
  void SetToolbarState(int state) override { now.toolbarState = state; }
  int ToolbarStyle() override { return now.toolbarStyle; }
  int ButtonSize() override { return now.buttonSize; }
  bool CompactSpacing() override { return now.compact; }
  void SetButtonSize(int size) override { now.buttonSize = size; }
  void SetCompactSpacing(bool compact) override { now.compact = compact; }
  bool DocBarShown() override { return now.docBar; }
  void SetDocBarShown(bool shown) override { now.docBar = shown; }
  int DocBarPosition() override { return now.docBarPosition; }
  void SetDocBarPosition(int position) override { now.docBarPosition = position; }
  bool DocBarHiddenForOne() override { return now.docBarHiddenForOne; }
  void SetDocBarHiddenForOne(bool hidden) override { now.docBarHiddenForOne = hidden; }
  bool BoardShown() override { return now.board; }
  void SetBoardShown(bool shown) override { now.board = shown; }
  int BoardPosition() override { return now.boardPosition; }
  std::pair<bool, bool> RulersShown() override { return now.rulers; }
  int ColorMode() override { return now.colorMode; }
  void SetColorMode(int mode) override { now.colorMode = mode; }
  bool FollowsSystem() override { return now.follows; }
  void SetFollowsSystem(bool follows) override { now.follows = follows; }
  bool SystemHasColorSetting() override { return true; }
  std::vector<std::string> ColorPresetNames() override { return {"Default", "Paper", "Night"}; }
  bool PresetMatches(int preset) override { return preset == matchingPreset; }
  // Makes the applied preset the one that matches. The current colour mode stays as it is, and
  // restoring the settings does not bring the earlier preset back.
  void ApplyColorPreset(int preset) override { matchingPreset = preset; }
  void OfferStandardSoundScheme() override { ++soundOffers; }
  bool SoundsReady() override { return false; }
  bool SoundSchemeFileExists() override { return schemeFile; }
  bool TypingSound() override { return now.typingSound; }
  void SetTypingSound(bool on) override { now.typingSound = on; }
  std::vector<std::string> Typewriters() override { return {"Typewriter 1", "Typewriter 2"}; }
  int Typewriter() override { return now.typewriter; }
  void SetTypewriter(int index) override { now.typewriter = index; }
  bool TypingAnimationAvailable() override { return true; }
  bool TypingAnimation() override { return now.animation; }
  void SetTypingAnimation(bool on) override { now.animation = on; }
  void EditCaretOptions() override { ++caretDialogs; }
  bool AutoBackup() override { return now.autoBackup; }
  void SetAutoBackup(bool on) override { now.autoBackup = on; }
  void ShowHelp(int32_t id) override { helps.push_back(id); }
  int OpenDocumentCount() override { return openDocuments; }
  // The fake owns the document and the caller gets a plain pointer. The count starts at 1, so the
  // first demo document makes it 2.
  TDoc* NewDemoDocument() override {
    docs.push_back(std::make_unique<TDoc>(&layout));
    ++openDocuments;
    return docs.back().get();
  }
  // Notes the document and lowers the count but does not destroy it, so pointers to it in the
  // records stay valid for the checks.
  void CloseUnsaved(TDoc* doc) override {
    closed.push_back(doc);
    --openDocuments;
  }
  // Collects the text by document; the document's own content is not touched.
  void TypeChar(TDoc& doc, char16_t c) override { typed[&doc] += c; }
  void UndoAll(TDoc& doc) override {
    typed[&doc].clear();
    ++undoAlls;
  }
  // A missing font or size is recorded as missing, so a test can tell a change of one from a
  // change of both.
  void ApplyFont(TDoc& doc, const std::optional<std::u16string>& font, std::optional<int32_t> size) override {
    fontsApplied.push_back({&doc, font, size});
  }
  void HideInactiveCaret() override {}
  void ShowInactiveCaret() override {}
  void ShowHighlights(uint8_t bits) override { highlights.push_back(bits); }

  // Until KeepSettings is called the kept copy holds the initial values, and a restore would
  // return to those.
  TSettings now, kept;
  // These lie outside TSettings, so keeping and restoring the settings leaves them alone.
  bool fullScreen = false, printPreview = false, deviceLeaving = false, deviceRemoved = false, suspended = false, schemeFile = true;
  int viewMode = 0, matchingPreset = 1, soundOffers = 0, caretDialogs = 0, undoAlls = 0, openDocuments = 1;
  std::optional<TTemplateFont> templateFont = TTemplateFont{u"Liberation Serif", 24};
  std::optional<TTemplateFont> savedTemplate;
  std::vector<int32_t> executed, helps;
  std::vector<std::string> restored;
  std::vector<uint8_t> highlights;
  // Must be declared before the documents, which are given its address: members are destroyed in
  // reverse order, so the layout outlives them.
  TPageLayout layout;
  std::vector<std::unique_ptr<TDoc>> docs;
  std::vector<TDoc*> closed;
  std::map<TDoc*, std::u16string> typed;
  struct TApplied {
    TDoc* doc;
    std::optional<std::u16string> font;
    std::optional<int32_t> size;
  };
  std::vector<TApplied> fontsApplied;
};

}  // namespace testsupport
