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
  std::function<void(int32_t id)> executeCommand;
  std::function<bool(int32_t id)> isCommandEnabled;
  // The mouse works in a mode other than normal selection (Format Brush, highlighter, ...).
  std::function<bool()> mouseModeIsSpecial;
  // The program's active document changes to this one (null: none).
  std::function<void(TDoc* doc)> setActiveDocument;
  // The document dispatcher closes the document (not forced), which frees its window.
  std::function<void(TDoc& doc)> closeDocument;
  std::function<void(int32_t event)> fireSoundEvent;
  // The Magnifying Glass step (command 206200) on the document: the direction, the document
  // point (pixels) that keeps its place and the step in percent.
  std::function<void(TDoc& doc, bool zoomIn, platform::TPoint keep, int32_t step)> stepMagnifier;
  // The command's hint with its first hot key.
  std::function<std::u16string(int32_t id)> commandHint;
  // The main window's section menu of that "_MENU" resource, loaded once and bound to the
  // commands; null when there is none.
  std::function<QMenu*(std::string_view name)> popupMenu;
  // The spelling menu of the word the spell-check manager checked last, for a right click at the
  // position; returns when the menu has closed.
  std::function<void(TDocForm& form, const TTextPos& click)> showSpellingMenu;
  std::function<void()> noteUserActivity;
  std::function<void()> invalidateUserInterface;
  std::function<void()> clearStatusMessage;
  // A plain message in the status bar (a drag's prompt or the size it gives).
  std::function<void(const std::u16string& text)> showStatusMessage;
  // Files dropped on the document: inserted, or with links a hyperlink to each; one undo step.
  std::function<void(TDoc& doc, const std::vector<std::filesystem::path>& files, bool links)> insertDroppedFiles;
  // Runs a parameterised command whose parameter is one signed 32-bit value.
  std::function<void(int32_t id, int32_t value)> executeIntCommand;
  // Runs a command that takes a text (an address the desktop opens, for one).
  std::function<void(int32_t id, const std::u16string& text)> executeTextCommand;
  // Runs the command with the document as its target.
  std::function<void(TDoc& doc, int32_t id)> executeCommandOn;
  // The Format Picker adds the character format at the position to the Format Palette.
  std::function<void(TDoc& doc, const TTextPos& pos)> pickFormat;
  // The status bar's message is kept before a quiet load and shown again after it.
  std::function<void()> saveStatusMessage;
  std::function<void()> restoreStatusMessage;
  // The Customize Toolbars dialog is open: windows take no input, show no caret, do not close.
  std::function<bool()> isCustomizing;
  // ---- Keys the hot-key manager serves; each answers true when it used the key.
  // A key press the window leaves to the hot keys (shift bits 1 Shift, 2 Alt, 4 Ctrl).
  std::function<bool(uint8_t shift, int virtualKey)> processHotKey;
  // System keys (Alt held) and their characters go to the manager before the window.
  std::function<bool(const platform::ui::TKeyStroke& stroke, int virtualKey)> sysKeyDown;
  std::function<bool(const platform::ui::TKeyStroke& stroke, int virtualKey)> sysKeyUp;
  std::function<bool(char16_t ch, uint8_t shift)> sysChar;
  // The manager used the last system key (its character is not handled again).
  std::function<bool()> lastKeyUsed;
  // The manager asked to drop the next character (Alt with a keypad key); asking clears it.
  std::function<bool()> takeSuppressedChar;
  // Alt is held and keypad digits are being collected.
  std::function<bool()> collectingAltDigits;
  // Three releases of Ctrl alone: the Fast Navigation dialog.
  std::function<void(TDocForm& form)> openFastNavigation;
  // ---- Typing sounds, played by the sound manager.
  std::function<bool()> typingSoundsEnabled;
  std::function<bool(int32_t event)> hasSound;
  // A held key does not stack the sound of this event.
  std::function<void(int32_t event)> setRepeatEvent;
  // The character of the keystroke about to sound (it picks the typewriter key).
  std::function<void(char16_t ch)> setLastTypedChar;
  // The sound manager's last typed key, which a held key compares with.
  int32_t lastTypedSoundKey = 0;
  // The Insert Symbol window opened (or brought to the front) on the font and character.
  std::function<void(const std::u16string& fontName, int32_t code)> showInsertSymbolForm;
  // ---- The clip library of the quick-insert pop-up: its clips (one asterisk), folders (two) or
  // clips of the current folder (three) whose names begin with the text, the clips of one of its
  // folders, and the clip inserted at the document's selection.
  std::function<std::vector<TClipNameRow>(std::u16string_view start, int stars)> searchClips;
  std::function<std::vector<TClipNameRow>(const std::filesystem::path& folder)> clipsOfFolder;
  std::function<void(TDoc& doc, const std::filesystem::path& clip)> insertClip;
  // The clip shown enlarged over the window (the pop-up's Preview button).
  std::function<void(const std::filesystem::path& clip, QWidget* owner)> previewClip;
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
