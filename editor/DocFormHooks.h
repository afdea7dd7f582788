#pragma once
// What the document window needs of the program above it (the command core, the main window
// and the document dispatcher) and the view options it reads. The shell installs the hooks at
// start-up; a hook left empty does nothing.

#include <cstdint>
#include <filesystem>
#include <vector>
#include <functional>
#include <string>
#include <string_view>

#include "document/model/TextRange.h"
#include "platform/Geometry.h"
#include "platform/HookRegistry.h"
#include "platform/ui/KeyCodes.h"

class QMenu;
class QWidget;
class TDoc;
class TDocForm;
namespace platform::ui {
class TMdiArea;
}

// A row of the clip-name pop-up: a clip, or a folder (its path ends with the separator), and
// whether it lies under the library's picture folders ("Images", "Symbols").
struct TClipNameRow {
  std::filesystem::path path;
  bool picture = false;
};

struct TDocFormHooks {
  // Runs the command through the command manager (its enabled test applies).
  TRequiredHook<void(int32_t id)> executeCommand{"TDocFormHooks.executeCommand"};
  TRequiredHook<bool(int32_t id)> isCommandEnabled{"TDocFormHooks.isCommandEnabled"};
  // The mouse works in a mode other than normal selection (Format Brush, highlighter, ...).
  TRequiredHook<bool()> mouseModeIsSpecial{"TDocFormHooks.mouseModeIsSpecial"};
  // The program's active document changes to this one (null: none).
  TRequiredHook<void(TDoc* doc)> setActiveDocument{"TDocFormHooks.setActiveDocument"};
  // The document dispatcher closes the document (not forced), which frees its window.
  TRequiredHook<void(TDoc& doc)> closeDocument{"TDocFormHooks.closeDocument"};
  TRequiredHook<void(int32_t event)> fireSoundEvent{"TDocFormHooks.fireSoundEvent"};
  // The Magnifying Glass step (command 206200) on the document: the direction, the document
  // point (pixels) that keeps its place and the step in percent.
  TRequiredHook<void(TDoc& doc, bool zoomIn, platform::TPoint keep, int32_t step)> stepMagnifier{"TDocFormHooks.stepMagnifier"};
  // The command's hint with its first hot key.
  TRequiredHook<std::u16string(int32_t id)> commandHint{"TDocFormHooks.commandHint"};
  // The main window's section menu of that "_MENU" resource, loaded once and bound to the
  // commands; null when there is none.
  TRequiredHook<QMenu*(std::string_view name)> popupMenu{"TDocFormHooks.popupMenu"};
  // The spelling menu of the word the spell-check manager checked last, for a right click at the
  // position; returns when the menu has closed.
  TRequiredHook<void(TDocForm& form, const TTextPos& click)> showSpellingMenu{"TDocFormHooks.showSpellingMenu"};
  TRequiredHook<void()> noteUserActivity{"TDocFormHooks.noteUserActivity"};
  TRequiredHook<void()> invalidateUserInterface{"TDocFormHooks.invalidateUserInterface"};
  TRequiredHook<void()> clearStatusMessage{"TDocFormHooks.clearStatusMessage"};
  // A plain message in the status bar (a drag's prompt or the size it gives).
  TRequiredHook<void(const std::u16string& text)> showStatusMessage{"TDocFormHooks.showStatusMessage"};
  // Files dropped on the document: inserted, or with links a hyperlink to each; one undo step.
  TRequiredHook<void(TDoc& doc, const std::vector<std::filesystem::path>& files, bool links)> insertDroppedFiles{"TDocFormHooks.insertDroppedFiles"};
  // Runs a parameterised command whose parameter is one signed 32-bit value.
  TRequiredHook<void(int32_t id, int32_t value)> executeIntCommand{"TDocFormHooks.executeIntCommand"};
  // Runs a command that takes a text (an address the desktop opens, for one).
  TRequiredHook<void(int32_t id, const std::u16string& text)> executeTextCommand{"TDocFormHooks.executeTextCommand"};
  // Runs the command with the document as its target.
  TRequiredHook<void(TDoc& doc, int32_t id)> executeCommandOn{"TDocFormHooks.executeCommandOn"};
  // The Format Picker adds the character format at the position to the Format Palette.
  TRequiredHook<void(TDoc& doc, const TTextPos& pos)> pickFormat{"TDocFormHooks.pickFormat"};
  // The status bar's message is kept before a quiet load and shown again after it.
  TRequiredHook<void()> saveStatusMessage{"TDocFormHooks.saveStatusMessage"};
  TRequiredHook<void()> restoreStatusMessage{"TDocFormHooks.restoreStatusMessage"};
  // The Customize Toolbars dialog is open: windows take no input, show no caret, do not close.
  TRequiredHook<bool()> isCustomizing{"TDocFormHooks.isCustomizing"};
  // ---- Keys the hot-key manager serves; each answers true when it used the key.
  // A key press the window leaves to the hot keys (shift bits 1 Shift, 2 Alt, 4 Ctrl).
  TRequiredHook<bool(uint8_t shift, int virtualKey)> processHotKey{"TDocFormHooks.processHotKey"};
  // System keys (Alt held) and their characters go to the manager before the window.
  TRequiredHook<bool(const platform::ui::TKeyStroke& stroke, int virtualKey)> sysKeyDown{"TDocFormHooks.sysKeyDown"};
  TRequiredHook<bool(const platform::ui::TKeyStroke& stroke, int virtualKey)> sysKeyUp{"TDocFormHooks.sysKeyUp"};
  TRequiredHook<bool(char16_t ch, uint8_t shift)> sysChar{"TDocFormHooks.sysChar"};
  // The manager used the last system key (its character is not handled again).
  TRequiredHook<bool()> lastKeyUsed{"TDocFormHooks.lastKeyUsed"};
  // The manager asked to drop the next character (Alt with a keypad key); asking clears it.
  TRequiredHook<bool()> takeSuppressedChar{"TDocFormHooks.takeSuppressedChar"};
  // Alt is held and keypad digits are being collected.
  TRequiredHook<bool()> collectingAltDigits{"TDocFormHooks.collectingAltDigits"};
  // Three releases of Ctrl alone: the Fast Navigation dialog.
  TRequiredHook<void(TDocForm& form)> openFastNavigation{"TDocFormHooks.openFastNavigation"};
  // ---- Typing sounds, played by the sound manager.
  TRequiredHook<bool()> typingSoundsEnabled{"TDocFormHooks.typingSoundsEnabled"};
  TRequiredHook<bool(int32_t event)> hasSound{"TDocFormHooks.hasSound"};
  // A held key does not stack the sound of this event.
  TRequiredHook<void(int32_t event)> setRepeatEvent{"TDocFormHooks.setRepeatEvent"};
  // The character of the keystroke about to sound (it picks the typewriter key).
  TRequiredHook<void(char16_t ch)> setLastTypedChar{"TDocFormHooks.setLastTypedChar"};
  // The sound manager's last typed key, which a held key compares with.
  int32_t lastTypedSoundKey = 0;
  // The Insert Symbol window opened (or brought to the front) on the font and character.
  TRequiredHook<void(const std::u16string& fontName, int32_t code)> showInsertSymbolForm{"TDocFormHooks.showInsertSymbolForm"};
  // ---- The clip library of the quick-insert pop-up: its clips (one asterisk), folders (two) or
  // clips of the current folder (three) whose names begin with the text, the clips of one of its
  // folders, and the clip inserted at the document's selection.
  TRequiredHook<std::vector<TClipNameRow>(std::u16string_view start, int stars)> searchClips{"TDocFormHooks.searchClips"};
  TRequiredHook<std::vector<TClipNameRow>(const std::filesystem::path& folder)> clipsOfFolder{"TDocFormHooks.clipsOfFolder"};
  TRequiredHook<void(TDoc& doc, const std::filesystem::path& clip)> insertClip{"TDocFormHooks.insertClip"};
  // The clip shown enlarged over the window (the pop-up's Preview button).
  TRequiredHook<void(const std::filesystem::path& clip, QWidget* owner)> previewClip{"TDocFormHooks.previewClip"};
  // The main window's area of child windows; documents are shown there.
  platform::ui::TMdiArea* mdiArea = nullptr;
};
TDocFormHooks& DocFormHooks();

// The view state the window reads; rulers and split view come with their own units and read as
// off until then.
enum class TScrollBarMode : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
struct TDocFormOptions {
  TScrollBarMode scrollBars = TScrollBarMode::Both;
  // "Navigation tool in the vertical scrollbar of document &window".
  bool navigationTool = true;
  bool fullScreen = false;
  bool fullScreenHidesScrollBars = true;
  // The rulers' view options and whether full screen hides them.
  bool horizontalRuler = false;
  bool verticalRuler = false;
  bool fullScreenHidesRulers = true;
  // "Select &whole words automatically".
  bool selectWholeWords = true;
};
TDocFormOptions& DocFormOptions();
