#pragma once
// What documents need of the application shell: the status-bar progress, activating another
// document, the program-wide signs of change and the quick-jump return document. The shell
// installs its implementation at start-up; until then the defaults do nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;

// Where a quick jump from the document list came from: Go Back returns there first.
struct TQuickJumpReturn {
  TDoc* doc = nullptr;
  TTextPos caret;
  TFragmentPtr selection;  // null: nothing was selected
};

// The password cache: the file a password was last given for (saved under a new name with a
// password, or previewed) and that password, protected under the run key.
struct TCachedPassword {
  std::filesystem::path path;  // empty: nothing cached
  std::string protectedPassword;
};

class TDocShellHooks {
 public:
  virtual ~TDocShellHooks() = default;

  // The status-bar progress: a message and a range, then positions, then the end (shown complete).
  virtual void StartProgress(const std::string& /*message*/, int32_t /*range*/) {}
  virtual void StepProgress(int32_t /*position*/) {}
  virtual void EndProgress() {}
  // Asks the main window to activate the document.
  virtual void ActivateDocument(TDoc& /*doc*/) {}
  // Updates menus, toolbars and bars now (not at the next idle pass).
  virtual void UpdateUserInterfaceNow() {}
  // The document dispatcher forgets the document a quick jump would return to.
  virtual void ForgetQuickJumpReturn() {}
  // Hands over the pending quick-jump return point and forgets it; false when none is pending.
  virtual bool TakeQuickJumpReturn(TQuickJumpReturn& /*point*/) { return false; }
  // True while text is copied to the clipboard or the clip history, or dragged.
  virtual bool CopyInProgress() const { return false; }
  // The active document, null when none.
  virtual TDoc* ActiveDocument() const { return nullptr; }
  // Clears the status-bar message.
  virtual void ClearStatusMessage() {}
  // The template new documents of the document's format start from, opened as a document; the
  // pointer frees it unless it is an open document. Null when there is none.
  virtual std::shared_ptr<TDoc> FormatTemplate(TDoc& /*doc*/) { return nullptr; }
  // The active document's style sheet changed: the styles pane, the style boxes and the interface
  // refresh.
  virtual void StylesChanged() {}
  // Downloads scheme://host/path over HTTP into the target file, with progress in the status bar
  // and a retry question; false when nothing was downloaded.
  virtual bool DownloadFile(std::u16string_view /*scheme*/, std::u16string_view /*host*/, std::u16string_view /*path*/,
                            const std::filesystem::path& /*target*/) {
    return false;
  }
  // The user's name as new documents record it (the setting "UsrName").
  virtual std::u16string UserName() const { return {}; }
  // The address the content being pasted came from, against which its relative links resolve;
  // empty for ordinary loads.
  virtual std::u16string PasteSourceLocation() const { return {}; }
  // The password cache; opening a protected document tries its password first.
  virtual TCachedPassword CachedPassword() const { return {}; }
  // The document scrolled: a document shown beside it may follow.
  virtual void DocumentScrolled(const TDoc& /*doc*/) {}
};

// The installed hooks, or the defaults.
TDocShellHooks& DocShell();
// Installs the shell's hooks (null: the defaults again) and returns the previous ones.
TDocShellHooks* SetDocShellHooks(TDocShellHooks* hooks);

// The status-bar progress for the lifetime of the scope: started with its message and range,
// ended however the scope is left. An empty optional stands for work that shows none.
class TProgressDisplay {
 public:
  TProgressDisplay(const std::string& message, int32_t range) { DocShell().StartProgress(message, range); }
  ~TProgressDisplay() { DocShell().EndProgress(); }
  TProgressDisplay(const TProgressDisplay&) = delete;
  TProgressDisplay& operator=(const TProgressDisplay&) = delete;

  void Step(int32_t position) { DocShell().StepProgress(position); }
};

// Set after any document changed; the shell's idle pass reads and clears it.
extern bool AnyDocumentChanged;
// Set when a section's format, note options, header links or break changed, so that the section
// controls show the new values; the shell's idle pass reads and clears it.
extern bool SectionFormattingChanged;
