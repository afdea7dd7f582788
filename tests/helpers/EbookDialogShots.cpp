// The "Save As eBook", "Page margins", "Font Embedding Exceptions" and "Save As Web Page" dialogs
// on a real display, for their screenshots: each is opened modally, photographed once it is
// painted, and closed.
//
//   qel_ebook_dialog_shots FOLDER
//     FOLDER/ebook.png, FOLDER/ebook-margins.png, FOLDER/ebook-fonts.png, FOLDER/save-as-web.png;
//     FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "base/ProgramOptions.h"
#include "dialogs/EbookForms.h"
#include "dialogs/SaveAsWebForm.h"
#include "document/model/Document.h"
#include "tests/support/ModalShots.h"

using testsupport::Shoot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  LoadSaveOptions().ebookFontSave = 2;
  LoadSaveOptions().ebookFontEmbed = "Liberation Mono";
  {
    auto doc = CreateWindowlessDocument();
    doc->properties.author = u"Ann Author";
    TEbookFormModel model(*doc, "/tmp/A Book.epub", u"User", u"2026-12-16");
    model.options.publisher = u"Pub House";
    TEbookForm form(model);
    Shoot(folder, "ebook", form);
  }
  {
    TEbookPgMargForm form;
    Shoot(folder, "ebook-margins", form);
  }
  {
    TEbookEmbedForm form;
    Shoot(folder, "ebook-fonts", form);
  }
  {
    auto doc = CreateWindowlessDocument();
    doc->properties.title = u"A Web Page";
    doc->properties.author = u"Ann Author";
    SaveAsWebOptions().backgroundColor = 0xE0F0FF;
    TSaveAsWebDialog dialog(*doc, "/tmp/A Web Page.htm");
    TSaveAsWebForm form(dialog);
    Shoot(folder, "save-as-web", form);
  }
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
