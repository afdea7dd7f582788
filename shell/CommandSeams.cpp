#include "shell/CommandSeams.h"

#include <QApplication>
#include <QMessageBox>

#include "base/Folders.h"
#include "commands/DynamicMenus.h"
#include "commands/HelpCommands.h"
#include "commands/WindowCommands.h"
#include "editor/DocForm.h"
#include "document/model/Document.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"

namespace {

class TShellMenuSource : public TDynamicMenuSource {
 public:
  std::filesystem::path FavoritesFolder() const override {
    return GetProgramFolder(TProgramFolderKind::User) / "Favorites";
  }
  bool HasDocumentDispatcher() const override { return DocDispatcher() != nullptr; }
  std::vector<std::filesystem::path> RecentDocuments() const override {
    return OptionsHolder().RecentDocs.Entries();
  }
  bool RecentDocumentsLocked() const override { return OptionsHolder().RecentDocs.Locked(); }
  std::vector<std::u16string> DocumentWindowCaptions() const override {
    std::vector<std::u16string> captions;
    for (const TDoc* doc : DispatchedDocuments()) captions.push_back(DocumentCaption(*doc));
    return captions;
  }
  int ActiveDocumentIndex() const override {
    const auto& docs = DispatchedDocuments();
    for (size_t i = 0; i < docs.size(); ++i)
      if (docs[i] == ActiveDocument()) return static_cast<int>(i);
    return -1;
  }
  bool OpenPath(const std::filesystem::path& path) override {
    return DocDispatcher() && DocDispatcher()->OpenPath(path);
  }
  bool OpenDocumentFile(const std::filesystem::path& path) override {
    return DocDispatcher() && DocDispatcher()->OpenDocumentFile(path, TDocFormat::Detect, 0);
  }
};

class TShellWindowHooks : public TWindowCommandHooks {
 public:
  platform::ui::TMdiArea* MdiArea() override { return MainForm() ? &MainForm()->MdiArea() : nullptr; }
  std::vector<QWidget*> DocumentWindows() override {
    std::vector<QWidget*> windows;
    for (const TDoc* doc : DispatchedDocuments())
      if (TDocForm* form = DocFormOf(*doc)) windows.push_back(form->Widget());
    return windows;
  }
  void ActivateDocumentAt(size_t position) override {
    const auto& docs = DispatchedDocuments();
    if (DocDispatcher() && position < docs.size()) DocDispatcher()->ActivateDocument(*docs[position]);
  }
};

void ShowAboutBox() {
  QMessageBox::about(MainForm() ? MainForm()->Widget() : nullptr, QStringLiteral("About Corvanta"),
                     QStringLiteral("Corvanta %1").arg(QApplication::applicationVersion()));
}

}  // namespace

void InstallCommandSeams() {
  static TShellMenuSource source;
  SetDynamicMenuSource(&source);
  static TShellWindowHooks windowHooks;
  SetWindowCommandHooks(&windowHooks);
  SetAboutBoxHandler(ShowAboutBox);
  SetDownloadsAvailableQuery([] {
    const TMainFormHooks& hooks = MainFormHooks();
    return hooks.downloadsAvailable && hooks.downloadsAvailable();
  });
}
