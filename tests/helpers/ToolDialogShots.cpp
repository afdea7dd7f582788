// The tool dialogs on a real display, for their screenshots: each is opened modally, photographed
// once it is painted, and closed.
//
//   qel_tool_dialog_shots FOLDER
//     FOLDER/<dialog>.png for thesaurus and factory-settings; FOLDER/done at the end

#include <QApplication>
#include <QFile>

#include "dialogs/FactSettingsForm.h"
#include "dialogs/ThesForm.h"
#include "proofing/ThesData.h"
#include "tests/support/ModalShots.h"
#include "tests/support/MythesThesaurus.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    std::string bytes = testsupport::MythesThesaurusBytes();
    if (bytes.empty()) bytes = "\xEF\xBB\xBFhappy|2\n(adj)|glad|felicitous (similar term)\n(adj)|content\nglad|1\n(adj)|happy\n";
    const TThesData data = TThesData::FromBytes(bytes);
    testsupport::ShootRun(folder, "thesaurus", [&] { (void)RunThesForm(data, u"happy", 1033); });
  }
  testsupport::ShootRun(folder, "factory-settings", [] { (void)RunFactSettingsForm(); });
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
