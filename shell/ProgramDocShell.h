#pragma once
// What documents and links ask of the running program: the main window's status bar, the
// document dispatcher's documents and quick-jump return point, the format templates, downloads,
// the clipboard's source address and the password cache. The program's wiring installs both.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Hyperlinks.h"
#include "document/model/DocShell.h"

class TProgramDocShell final : public TDocShellHooks {
 public:
  void StartProgress(const std::string& message, int32_t range) override;
  void StepProgress(int32_t position) override;
  void EndProgress() override;
  void ActivateDocument(TDoc& doc) override;
  void UpdateUserInterfaceNow() override;
  void OfferQuickJumpReturn(TQuickJumpReturn point) override;
  void ForgetQuickJumpReturn() override;
  bool TakeQuickJumpReturn(TQuickJumpReturn& point) override;
  bool CopyInProgress() const override;
  TDoc* ActiveDocument() const override;
  void ClearStatusMessage() override;
  std::shared_ptr<TDoc> FormatTemplate(TDoc& doc) override;
  void StylesChanged() override;
  bool DownloadFile(std::u16string_view scheme, std::u16string_view host, std::u16string_view path,
                    const std::filesystem::path& target) override;
  std::u16string UserName() const override;
  std::u16string PasteSourceLocation() const override;
  TCachedPassword CachedPassword() const override;
  void CachePassword(const std::filesystem::path& path, const std::string& protectedPassword) override;
  void DocumentScrolled(const TDoc& doc) override;

 private:
  // A progress shown over another one; the other comes back when it ends.
  struct TShownProgress {
    std::string message;
    int32_t range = 0;
    int32_t position = 0;
  };
  void ShowProgress(const TShownProgress& progress);

  std::vector<TShownProgress> m_progress;
  TCachedPassword m_password;
  bool m_openingTemplate = false;
};

// Following a link to a document of the program goes through the document dispatcher.
class TProgramHyperlinks final : public THyperlinkHooks {
 public:
  bool ActivateOpenDocument(const std::filesystem::path& file) override;
  bool OpenDocumentLinksInProgram() const override;
  void OpenDocumentInProgram(const std::filesystem::path& file) override;
};
