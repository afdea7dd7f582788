// The shell's dialogs and the editor's tool windows on a real display, for their screenshots:
// Check for Updates, the program's Open dialog, Fast Navigation, the "Select object" floating
// toolbar, bullets and numbering (TListForm) with its Bullet Picture Size dialog, the nine pages of
// Quick Personalization, Sounds, Writing Target and the saved-search and batch Find & Replace
// editors. Each modal one is opened, photographed once it is painted, and closed; the floating
// toolbar is shown beside a window as the browse button shows it and photographed.
//
//   qel_shell_dialog_shots FOLDER
//     FOLDER/<name>.png and FOLDER/<name>.layout for each dialog; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/FileList.h"
#include "base/FormatProps.h"
#include "base/SettingsStorage.h"
#include "commands/PersonalizeForm.h"
#include "commands/ToolbarManager.h"
#include "controls/BarLayout.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ToolbarImages.h"
#include "dialogs/BulletPictureSizeForm.h"
#include "dialogs/ListForm.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/ListGallery.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/OperationMethods.h"
#include "editor/FastNavForm.h"
#include "editor/SelectionSlots.h"
#include "formats/DocumentLoader.h"
#include "panels/SavedSearchForms.h"
#include "platform/AudioDevice.h"
#include "platform/ClockAudioDevice.h"
#include "platform/UserPrompt.h"
#include "shell/CheckUpdateForm.h"
#include "shell/CommandSeams.h"
#include "shell/ExFileDialog.h"
#include "shell/FloatingToolbar.h"
#include "shell/SoundManager.h"
#include "shell/SoundScheme.h"
#include "shell/SoundSettingsForm.h"
#include "shell/WritingTargetForm.h"
#include "tests/support/FakePersonalizeServices.h"
#include "tests/support/ModalShots.h"
#include "tests/support/SoundSchemeBytes.h"
#include "tests/support/WaveBytes.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Shoot;

// Every page of the wizard in one run: each is photographed, then Next leads to the following
// one; the run ends as Cancel ends it.
void ShootPersonalizationPages(const QString& folder, TPersonalizeForm& form, TPersonalizeModel& model) {
  QTimer::singleShot(100, &form, [folder, &form, &model] {
    if (!form.windowHandle() || !form.windowHandle()->isExposed()) return ShootPersonalizationPages(folder, form, model);
    QTimer::singleShot(400, &form, [folder, &form, &model] {
      const int page = model.Page();
      testsupport::GrabWindow(form, folder + QStringLiteral("/personalize-%1.png").arg(page + 1));
      if (page + 1 < TPersonalizeModel::kPageCount) {
        form.Changed(TPersonalizeControl::NextBtn);
        ShootPersonalizationPages(folder, form, model);
      } else {
        model.SetModalResult(TPersonalizeModel::kModalCancel);
        form.done(TPersonalizeModel::kModalCancel);
      }
    });
  });
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const fs::path work = fs::path(folder.toStdString());
  InstallOperationMethods();
  InstallDocumentLoader();

  {
    TCheckUpdateForm form(TVendorSite{"https", "updates.example.com"}, nullptr);
    Shoot(folder, "check-for-updates", form);
  }
  {
    // A folder of documents, as the Open command shows it.
    const fs::path documents = work / "Documents";
    fs::create_directories(documents / "Letters");
    for (const char* name : {"Annual report.rtf", "Minutes of the meeting.rtf", "Notes.txt"})
      WriteFile(documents / name, "{\\rtf1\\ansi Text.\\par}");
    TFileList history(TFileListKind::Folders);
    history.AddToTop(documents);
    history.AddToTop(documents / "Letters");
    uint8_t previewKind = 1;
    TExFileDialogSetup setup;
    setup.title = "Open";
    setup.filters = {"All Documents (*.rtf;*.docx;*.doc;*.odt;*.txt)", "Rich Text Format (*.rtf)", "Text Files (*.txt)",
                     "All Files (*.*)"};
    setup.start = documents;
    setup.option = "Open as read-only";
    setup.multiple = true;
    TExOpenDialog dialog(setup, history, previewKind, nullptr);
    Shoot(folder, "open", dialog);
  }
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  doc->fileName = "Annual report.rtf";
  (void)PerformOperation(*doc, TOperationKind::InsertTextAtCaret,
                         TInsertTextArgs{u"The year in review.\rSales grew in every region.\rOutlook", 0});
  {
    // Two destinations are marked already: their buttons show blue.
    (void)MarkSelectionSlot(1, *doc);
    (void)MarkSelectionSlot(3, *doc);
    TFastNavForm form(*doc);
    Shoot(folder, "fast-navigation", form);
    FreeSelectionSlot(1);
    FreeSelectionSlot(3);
  }
  {
    // The browse button's picker, beside the window whose scroll bar opened it; the toolbar
    // manager lays out every bar, as it does from the program's start.
    (void)ToolbarManager();
    InstallCommandSeams();
    // The images, as the main window's bands load them when they are filled.
    SetCommandBarMetrics(BarLayout().CompactSpacing(), BarLayout().ButtonSize());
    LoadToolbarImageStrip(CommandBarMetrics().IconSize);
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Annual report.rtf"));
    owner.resize(600, 400);
    owner.show();
    TFloatingToolbar toolbar(0, &owner);
    const QPoint beside = owner.mapToGlobal(QPoint(owner.width() - 20, 120));
    toolbar.ShowAt({beside.x() - toolbar.frameGeometry().width(), beside.y()});
    testsupport::ShootWindow(folder, "select-object", toolbar);
  }
  {
    TListForm form(*doc, ListGallery().View(TListKind::Bulleted).front(), false, 0,
                   kListDialogGallery | kListDialogNoListItem | kListDialogApplyScope, u"Bullets and Numbering");
    Shoot(folder, "bullets-and-numbering", form);
  }
  {
    TListForm form(*doc, ListGallery().View(TListKind::MultiLevel).front(), false, 0,
                   kListDialogGallery | kListDialogNoListItem | kListDialogApplyScope, u"Bullets and Numbering");
    Shoot(folder, "bullets-and-numbering-outline", form);
  }
  {
    // A picture bullet of a picture 36 points wide.
    auto* picture = new TShape(doc.get());
    doc->AddShape(picture);
    picture->Props().naturalWidth = 600;
    picture->Props().naturalHeight = 600;
    std::unique_ptr<TAutoList> list = CloneAutoList(*ListGallery().View(TListKind::Bulleted).front());
    list->levels[0].pictureBullet = picture->Handle();
    list->levels[0].charProps[cpSize] = kUnsetProp;
    TBulPicSizeFrm form(*list, 0, *doc, {}, kPreviewSingleLabel);
    Shoot(folder, "bullet-picture-size", form);
  }
  {
    testsupport::TFakePersonalizeServices services;
    TPersonalizeModel model(services, false);
    model.Start();
    uint32_t color = 0xD77800;
    TPersonalizeForm form(model, {[&color] { return color; }, [&color](uint32_t c) { color = c; }, [] {}});
    // No question of the pages may stop the run.
    platform::TScriptedPrompts prompts;
    ShootPersonalizationPages(folder, form, model);
    form.exec();
    model.End();
  }
  {
    // A scheme with a typewriter: its box stands on the keystroke's row.
    platform::SetAudioDevice(std::make_unique<platform::TClockAudioDevice>(platform::TClockDeviceKind::Recording));
    std::vector<testsupport::TSchemeSound> sounds = {{"SAVEDOC", testsupport::WaveBytes({1, 8, 8000, 800, false})}};
    for (int key = 1; key <= 2; ++key)
      sounds.push_back({TypewriterKeyKeyword(1, key), testsupport::WaveBytes({1, 8, 8000, 800, false})});
    const std::vector<uint8_t> scheme = testsupport::SoundSchemeBytes(sounds);
    const fs::path schemePath = work / "Office.csn";
    std::ofstream(schemePath, std::ios::binary).write(reinterpret_cast<const char*>(scheme.data()), static_cast<std::streamsize>(scheme.size()));
    TSettingsStorage store;
    TSoundManager manager(store);
    manager.Settings().schemePath = schemePath;
    TSoundSettingsForm form(manager, nullptr);
    Shoot(folder, "sounds", form);
  }
  {
    TTargetForm form(*doc, nullptr);
    Shoot(folder, "writing-target", form);
  }
  {
    TSavedSearchList& searches = SavedSearches();
    const auto search = [](const char16_t* name, const char16_t* find, const char16_t* replace) {
      auto saved = std::make_unique<TSavedSearch>();
      saved->name = name;
      saved->findText = find;
      saved->replaceText = replace;
      saved->withReplacement = true;
      return saved;
    };
    searches.push_back(search(u"British spelling", u"colour", u"color"));
    searches.push_back(search(u"Double spaces", u"  ", u" "));
    searches.push_back(search(u"Straight quotes", u"\"", u"\u201C"));
    SortSavedSearches(searches);
    {
      TSavedSearchEditor editor(TSavedSearchEditor::TMode::Edit);
      TEditSavedSearchForm form(editor);
      Shoot(folder, "edit-saved-searches", form);
      editor.Cancel();
    }
    {
      TSavedSearchEditor editor(TSavedSearchEditor::TMode::Choose);
      TEditSavedSearchForm form(editor);
      Shoot(folder, "choose-saved-search", form);
      editor.Cancel();
    }
    {
      TBatchEditor editor({BatchLine(u"Clean-up", {u"Double spaces", u"Straight quotes"}),
                           BatchLine(u"Spelling", {u"British spelling"})},
                          u"Clean-up", 0);
      TBFRForm form(editor);
      Shoot(folder, "batch-find-replace", form);
    }
  }
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
