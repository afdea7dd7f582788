// The Field, Table Of Contents, Entries Of Table Of Contents, Index and Proportional Font Scaling
// dialogs on a real display, for their screenshots: each is opened modally on a fixture document,
// photographed once it is painted, and closed.
//
//   qel_reference_dialog_shots FOLDER
//     FOLDER/<dialog>.png for field, table-of-contents, toc-entries, index and font-scaling;
//     FOLDER/done at the end

#include <QApplication>
#include <QFile>

#include "dialogs/FieldForm.h"
#include "dialogs/IndexForms.h"
#include "dialogs/TocForms.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/ops/OperationMethods.h"
#include "editor/DocForm.h"
#include "formats/DocumentLoader.h"
#include "tests/support/ModalShots.h"

namespace {

// A document with headings, a bookmark, a footnote and index entries.
std::unique_ptr<TDoc> Fixture() {
  const std::string rtf =
      "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}{\\s2 Quote;}}"
      "\\pard\\s1 Introduction\\par\\pard {\\*\\bkmkstart Intro}Text{\\*\\bkmkend Intro} with a note"
      "{\\super\\chftn{\\footnote\\pard{\\super\\chftn} A footnote about the introduction}} "
      "{\\field{\\*\\fldinst XE \"Topic\" \\\\f \"main\"}}\\par}";
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  (void)doc->Load(options);
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  InstallOperationMethods();
  InstallDocumentLoader();
  InstallDocFormFactory();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::unique_ptr<TDoc> doc = Fixture();
  {
    TFieldDialogModel model(*doc, 1033, {2024, 3, 5, 14, 30, 0});
    model.ChooseEntry(21);
    model.SetHyperlink(true);
    TFieldForm form(model);
    testsupport::Shoot(folder, "field", form);
  }
  {
    TTocOptions options;
    options.rightAligned = 1;
    options.tabLeader = 1;
    TTocDialogModel model(options, {});
    TTOCForm form(*doc, model);
    testsupport::Shoot(folder, "table-of-contents", form);
  }
  {
    TTocOptions options;
    options.styles = u"Quote,2";
    options.bookmark = u"Intro";
    TTocEntriesModel model(options, doc->Styles(), {u"Intro"});
    TTOCEntryForm form(model);
    testsupport::Shoot(folder, "toc-entries", form);
  }
  {
    TIndexDialogModel model(u"INDEX \\c \"2\" \\h \"A\" \\e \"\t\" \\y2 \\z \"1033\"", true, 1033, {u"main"}, {u"Intro"});
    TIndexForm form(*doc, model);
    testsupport::Shoot(folder, "index", form);
  }
  {
    TScaleFontForm form(150);
    testsupport::Shoot(folder, "font-scaling", form);
  }
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
