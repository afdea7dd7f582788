// The tool dialogs on a real display, for their screenshots: each is opened modally, photographed
// once it is painted, and closed.
//
//   qel_tool_dialog_shots FOLDER
//     FOLDER/<dialog>.png for thesaurus, factory-settings, spellcheckers, document-properties,
//     apply-template and spotlight-settings; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "dialogs/ApplyTemplateForm.h"
#include "dialogs/DocPropertiesForm.h"
#include "dialogs/FactSettingsForm.h"
#include "dialogs/SpellcheckEditForm.h"
#include "dialogs/SpotlightForm.h"
#include "dialogs/ThesForm.h"
#include "document/model/Document.h"
#include "document/ops/OperationMethods.h"
#include "editor/DocForm.h"
#include "proofing/SpellcheckBackup.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/ThesData.h"
#include "tests/support/ModalShots.h"
#include "tests/support/MythesThesaurus.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  // The Spotlight preview lays out, formats and paints a sample document.
  InstallOperationMethods();
  // Both installers run before the first dialog is opened, because what they register is
  // process-wide and the Spotlight form further down depends on it.
  InstallDocFormFactory();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    std::string bytes = testsupport::MythesThesaurusBytes();
    // The fallback is a tiny thesaurus in the same text form. The number after the bar says how
    // many meaning lines follow: happy|2 is followed by two, glad|1 by one. It must keep an entry
    // for happy, the word looked up below.
    if (bytes.empty()) bytes = "\xEF\xBB\xBFhappy|2\n(adj)|glad|felicitous (similar term)\n(adj)|content\nglad|1\n(adj)|happy\n";
    const TThesData data = TThesData::FromBytes(bytes);
    // RunThesForm gets no form from here, so the call itself is passed as a callable to be run and
    // photographed, where Shoot would need a form object.
    testsupport::ShootRun(folder, "thesaurus", [&] { (void)RunThesForm(data, u"happy", 1033); });
  }
  testsupport::ShootRun(folder, "factory-settings", [] { (void)RunFactSettingsForm(); });
  {
    // The dictionaries are written below the output folder and stay there after the run.
    const std::filesystem::path dictionaries = std::filesystem::path(folder.toStdString()) / "Spellcheck";
    std::filesystem::create_directories(dictionaries);
    // Each stream is a temporary that closes at the end of its statement, so all four files are
    // complete on disk before the manager is built on the folder.
    std::ofstream(dictionaries / "german.tlx") << "Wort\r\n";
    std::ofstream(dictionaries / "My Dictionary 1.tlx") << "Corvanta\r\n";
    // Each Count must match the number of LexiconN lines under it. Deutsch has one fixed and one
    // editable word list; Schweiz shares german.tlx and has no editable section, so the dialog
    // gets a set of each kind.
    std::ofstream(dictionaries / "Deutsch.csc") << "[General]\nLanguage=1031\n[Fixed Lexicons]\nCount=1\n"
                                                   "Lexicon1=german.tlx\n[Editable Lexicons]\nCount=1\n"
                                                   "Lexicon1=My Dictionary 1.tlx\n";
    std::ofstream(dictionaries / "Schweiz.csc") << "[General]\nLanguage=2055\n[Fixed Lexicons]\nCount=1\n"
                                                   "Lexicon1=german.tlx\n";
    // The manager is a local that is installed by address, so it has to be withdrawn before this
    // block ends and destroys it.
    TSpellcheckManager manager(dictionaries, {});
    (void)SetSpellcheckManager(&manager);
    // TSpellcheckEditForm, run inside its backup set as the Options dialog runs it.
    testsupport::ShootRun(folder, "spellcheckers", [] { (void)ShowSpellcheckersDialog(); });
    // Ends the backup set while the manager is still installed; the next line takes the manager
    // away.
    EndSpellcheckBackup();
    (void)SetSpellcheckManager(nullptr);
  }
  {
    TDocProps props;
    props.title = u"Quarterly report";
    props.author = u"Ada Example";
    props.company = u"Example Ltd";
    props.comments = u"Figures for the third quarter.\nDraft.";
    TDocPropertiesModel model(props);
    TDocPropertiesForm form(model);
    testsupport::Shoot(folder, "document-properties", form);
  }
  {
    std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
    TApplyTemplateModel model(*doc,
                              {{"Normal.rtf", u"Template \"Normal.rtf\"", false},
                               {"Letters/Formal.rtf", u"Template \"Letters/Formal.rtf\"", false},
                               {"Report.rtf", u"Report.rtf", false},
                               {{}, u"Zorida Vuro", true}},
                              [](const TImportSource&) { return TImportSourceDocument{}; });
    TApplyTemplateForm form(model);
    testsupport::Shoot(folder, "apply-template", form);
  }
  {
    TSpotlightSettingsModel model(0x49 | spotlight_flags::kParagraph, 72, 900, 72);
    TSpotlightForm form(model);
    testsupport::Shoot(folder, "spotlight-settings", form);
  }
  // Reached only after every dialog has been run; the exit status is 1 if the marker cannot be
  // created.
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
