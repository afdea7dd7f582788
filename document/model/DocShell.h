#pragma once
// What documents need of the application shell: the status-bar progress, activating another
// document, the program-wide signs of change, the quick-jump return point, the format templates,
// downloads and the password cache. The program installs its implementation at start-up; until
// then the neutral answers do nothing.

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

// What documents ask of the shell; the program implements all of it.
class TDocShellHooks {
 public:
  virtual ~TDocShellHooks() = default;

  // The status-bar progress: a message and a range, then positions, then the end (shown complete).
  virtual void StartProgress(const std::string& message, int32_t range) = 0;
  virtual void StepProgress(int32_t position) = 0;
  virtual void EndProgress() = 0;
  // Asks the main window to activate the document.
  virtual void ActivateDocument(TDoc& doc) = 0;
  // Updates menus, toolbars and bars now (not at the next idle pass).
  virtual void UpdateUserInterfaceNow() = 0;
  // Keeps the way back of a quick jump, unless one is pending already.
  virtual void OfferQuickJumpReturn(TQuickJumpReturn point) = 0;
  // The document dispatcher forgets the document a quick jump would return to.
  virtual void ForgetQuickJumpReturn() = 0;
  // Hands over the pending quick-jump return point and forgets it; false when none is pending.
  virtual bool TakeQuickJumpReturn(TQuickJumpReturn& point) = 0;
  // True while text is copied to the clipboard or the clip history, or dragged.
  virtual bool CopyInProgress() const = 0;
  // The active document, null when none.
  virtual TDoc* ActiveDocument() const = 0;
  // Clears the status-bar message.
  virtual void ClearStatusMessage() = 0;
  // The template new documents of the document's format start from, opened as a document; the
  // pointer frees it unless it is an open document. Null when there is none.
  virtual std::shared_ptr<TDoc> FormatTemplate(TDoc& doc) = 0;
  // The active document's style sheet changed: the styles pane, the style boxes and the interface
  // refresh.
  virtual void StylesChanged() = 0;
  // Downloads scheme://host/path over HTTP into the target file, with progress in the status bar
  // and a retry question; false when nothing was downloaded.
  virtual bool DownloadFile(std::u16string_view scheme, std::u16string_view host, std::u16string_view path,
                            const std::filesystem::path& target) = 0;
  // The user's name as new documents record it (the setting "UsrName").
  virtual std::u16string UserName() const = 0;
  // The address the content being pasted came from, against which its relative links resolve;
  // empty for ordinary loads.
  virtual std::u16string PasteSourceLocation() const = 0;
  // The password cache; opening a protected document tries its password first.
  virtual TCachedPassword CachedPassword() const = 0;
  // Fills the password cache: the file was given that (protected) password.
  virtual void CachePassword(const std::filesystem::path& path, const std::string& protectedPassword) = 0;
  // The document scrolled: a document shown beside it may follow.
  virtual void DocumentScrolled(const TDoc& doc) = 0;
};

// The neutral answers, until the shell is installed and in tests: nothing is shown, found or kept.
class TNullDocShellHooks : public TDocShellHooks {
 public:
  void StartProgress(const std::string& /*message*/, int32_t /*range*/) override {}
  void StepProgress(int32_t /*position*/) override {}
  void EndProgress() override {}
  void ActivateDocument(TDoc& /*doc*/) override {}
  void UpdateUserInterfaceNow() override {}
  void OfferQuickJumpReturn(TQuickJumpReturn /*point*/) override {}
  void ForgetQuickJumpReturn() override {}
  bool TakeQuickJumpReturn(TQuickJumpReturn& /*point*/) override { return false; }
  bool CopyInProgress() const override { return false; }
  TDoc* ActiveDocument() const override { return nullptr; }
  void ClearStatusMessage() override {}
  std::shared_ptr<TDoc> FormatTemplate(TDoc& /*doc*/) override { return nullptr; }
  void StylesChanged() override {}
  bool DownloadFile(std::u16string_view /*scheme*/, std::u16string_view /*host*/, std::u16string_view /*path*/,
                    const std::filesystem::path& /*target*/) override {
    return false;
  }
  std::u16string UserName() const override { return {}; }
  std::u16string PasteSourceLocation() const override { return {}; }
  TCachedPassword CachedPassword() const override { return {}; }
  void CachePassword(const std::filesystem::path& /*path*/, const std::string& /*protectedPassword*/) override {}
  void DocumentScrolled(const TDoc& /*doc*/) override {}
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
