// The Options dialog on each of its pages and the smaller option and command dialogs on a real
// display, for their screenshots: each is opened modally, photographed once it is painted, and
// closed.
//
//   qel_options_dialog_shots FOLDER
//     FOLDER/options-<page>.png for the eight pages, FOLDER/<name>.png for each smaller dialog
//     (font-sizes, optional-messages, plain-text, default-zoom, document-formats, zoom,
//     default-language, clip-library-options, add-to-favorites, organize-favorites, status-bar);
//     FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/PictureConversions.h"
#include "dialogs/OptionsEditorForm.h"
#include "dialogs/OptionsEditorServices.h"
#include "dialogs/SmallCommandForms.h"
#include "dialogs/SmallOptionForms.h"
#include "platform/QtBitmap.h"
#include "tests/support/ModalShots.h"

namespace {

// As in the program, the templates of new documents can be opened: their buttons are enabled.
class TShotServices final : public TOptionsEditorServices {
 public:
  bool CanEditNewDocumentDefaults() const override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  TShotServices services;
  (void)SetOptionsEditorServices(&services);
  for (int page = 0; page < kOptionsPageCount; ++page) {
    TOptionsEditorModel model(CopyOptionRecords());
    TOptionsEditorForm form(model, page);
    testsupport::Shoot(folder, ("options-" + std::to_string(page)).c_str(), form);
  }
  {
    TFontSizesForm form({});
    testsupport::Shoot(folder, "font-sizes", form);
  }
  {
    std::array<uint8_t, kOptionalMessageCount> answers{};
    answers[0] = 0x80;
    TOptionalMsgForm form(answers);
    testsupport::Shoot(folder, "optional-messages", form);
  }
  {
    TTxtSettingsForm form({6, 2});
    testsupport::Shoot(folder, "plain-text", form);
  }
  {
    TDefZoomForm form(-1);
    testsupport::Shoot(folder, "default-zoom", form);
  }
  {
    TDocFmtAssocForm form(TDefDocTemplates{});
    testsupport::Shoot(folder, "document-formats", form);
  }
  {
    TZoomModel model({100, TZoomMode::TextWidth}, TViewMode::Draft, {});
    TZoomForm form(model);
    testsupport::Shoot(folder, "zoom", form);
  }
  {
    // German has a spell checker, and shows its glyph.
    static const QPixmap glyph = QPixmap::fromImage(platform::BitmapImageView(GetSharedGlyph(kSharedGlyphSpellChecker, 0xFFFFFF)));
    TLanguageProofingHooks hooks;
    hooks.hasChecker = [](int language) { return language == 1031; };
    hooks.checkerGlyph = [] { return &glyph; };
    SetLanguageProofingHooks(hooks);
    TDefaultLanguageModel model({{"German", 1031}, {"<none>", 1024}, {"English (United States)", 1033}, {"German", 1031}},
                                1, 1031, 1033);
    TDefLangForm form(model);
    testsupport::Shoot(folder, "default-language", form);
  }
  {
    int32_t flags = 7;
    TClipLibraryOptionsModel model(flags);
    TOrganizeClipLibForm form(model, "/home/user/Corvanta/Vavi Dodezoz");
    testsupport::Shoot(folder, "clip-library-options", form);
  }
  {
    TAddToFavoritesModel model("/home/user/Corvanta/Favorites", {"Letters", "Letters/2024", "Work"}, "Letters/2024");
    TAddToFavFrm form(model);
    testsupport::Shoot(folder, "add-to-favorites", form);
  }
  {
    TOrgFavForm form("/home/user/Corvanta/Favorites");
    testsupport::Shoot(folder, "organize-favorites", form);
  }
  {
    TStatusBarItemsModel model(0xFC075, {});
    const std::vector<std::string> names{"Caret position (page and section)", "Caret position (line and column)",
                                         "Modified", "Insert/Overwrite mode", "Status icons", "Current language",
                                         "Spellcheck status", "Characters without spaces", "Characters with spaces",
                                         "Words", "File size", "Writing time", "Writing speed", "Writing target",
                                         "Draft View", "Draft View (wrap to window)", "Print Layout View",
                                         "Zoom slider", "Zoom", "Color mode"};
    TCustomizeStatusBar form(model, names);
    testsupport::Shoot(folder, "status-bar", form);
  }
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
