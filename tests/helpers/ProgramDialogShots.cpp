// The program's dialogs that no other shot program photographs, on a real display: the Print,
// Font, Paragraph, Borders, Tabs and hyphenation dialogs, the AutoCorrect options, the tool
// dialogs of the commands and of the shell. Each is opened modally, photographed once it is
// painted, and closed.
//
//   qel_program_dialog_shots FOLDER
//     FOLDER/<name>.png and FOLDER/<name>.layout for each dialog; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <array>

#include "base/FileList.h"
#include "base/FormatRecords.h"
#include "base/MessageDlgForm.h"
#include "commands/AssignedHotKeys.h"
#include "commands/CaretOptions.h"
#include "commands/CustomizeToolbarsForm.h"
#include "controls/EditColPalForm.h"
#include "dialogs/BordersDialog.h"
#include "dialogs/FontFormatForm.h"
#include "dialogs/GoToForm.h"
#include "dialogs/HotKeyDialogs.h"
#include "dialogs/HotKeysForm.h"
#include "dialogs/CustomizeHyphForm.h"
#include "dialogs/HyphOptionsForm.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/OverusedWordsForm.h"
#include "dialogs/ParagraphDialog.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/TabsDialog.h"
#include "dialogs/envelopes/AddressBookEditor.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/AddressEntryForm.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "dialogs/envelopes/EnvelopePrinting.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "dialogs/print/DuplexWizard.h"
#include "dialogs/print/PrintDialog.h"
#include "panels/FindReplaceForm.h"
#include "proofing/AutocorrectOptionsForm.h"
#include "proofing/CustomizeHyphModel.h"
#include "proofing/HyphManager.h"
#include "proofing/HyphOptionsModel.h"
#include "shell/AboutForm.h"
#include "shell/FolderHistoryEditorForm.h"
#include "tests/support/ModalShots.h"

// Each dialog has a block of its own, with the model declared before the form that uses it. The
// form is therefore destroyed first, and both are gone before the next dialog is built. Keep that
// order when adding one.
int main(int argc, char** argv) {
  // Must come before any widget is created. It also takes argc by reference and removes the
  // options Qt itself understands, so the count is checked only afterwards.
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  // The argument arrives in the locale's 8-bit encoding, so it is decoded as such to keep folder
  // names with non-ASCII characters intact.
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    // The dialog gets its page count and printer names from values set here, with no document
    // opened. "Office" is both in the list and the name passed after it.
    TPrintDialogDocument document;
    document.pageCount = 5;
    TPrintDialogModel model(document, {"Office", "Home"}, "Office");
    TPrintDialogForm form(model);
    testsupport::Shoot(folder, "print", form);
  }
  {
    TTwoSidePrnOptFrm form(TDuplexSettings{}, "Office");
    testsupport::Shoot(folder, "two-sided-printing", form);
  }
  {
    // Value-initialised properties stand in for a selection, so no document is needed. The
    // paragraph and tabs dialogs below are opened the same way.
    TFontFormatForm form(TCharProps{}, 0);
    testsupport::Shoot(folder, "font", form);
  }
  {
    TParFormatForm form(TParFormat{}, 0, 0);
    testsupport::Shoot(folder, "paragraph", form);
  }
  {
    TBorderForm form(0, 0, 0);
    testsupport::Shoot(folder, "borders-and-shading", form);
  }
  {
    TBorderSpaceForm form({0, 0, 0, 0});
    testsupport::Shoot(folder, "border-spacing", form);
  }
  {
    TEditTabsForm form(TTabSettings{}, -1, false);
    testsupport::Shoot(folder, "tabs", form);
  }
  {
    TEditTabStopForm form(720);
    testsupport::Shoot(folder, "tab-position", form);
  }
  {
    TGoToForm form;
    testsupport::Shoot(folder, "go-to", form);
  }
  {
    TOverusedWordsForm form;
    testsupport::Shoot(folder, "overused-words", form);
  }
  {
    TChooseHotKeyFrm form(false);
    testsupport::Shoot(folder, "choose-hot-key", form);
  }
  {
    TTextCursorOptions options;
    // The options are a named local declared ahead of the model, so they outlive both the model
    // and the form built on it.
    TCaretOptionsModel model(options);
    TCaretOptForm form(model);
    testsupport::Shoot(folder, "caret-options", form);
  }
  // ShowAutocorrectOptions opens its window itself, so there is no form object here to pass to
  // Shoot. ShootRun is given the call to make instead. 1033 is the Windows language identifier of
  // English (United States).
  testsupport::ShootRun(folder, "autocorrect-options", [] { (void)ShowAutocorrectOptions(1033, std::nullopt); });
  {
    TAboutForm form(nullptr);
    testsupport::Shoot(folder, "about", form);
  }
  {
    // Each of the three lists has at least one entry: two fonts, two sizes and one colour.
    THotKeysModel model({{u"Liberation Serif", u"DejaVu Sans"}, {16, 24}, {0x0000FF}});
    THotKeysFrm form(model);
    testsupport::Shoot(folder, "hot-keys", form);
  }
  {
    TEnvelopeModel model(false);
    TEnvelopeForm form(model, nullptr);
    testsupport::Shoot(folder, "envelope", form);
  }
  {
    TManageAddrBookFrm form;
    testsupport::Shoot(folder, "address-books", form);
  }
  {
    TMessageDlgInfo info;
    // The buttons are bit flags, so the three are combined into one value.
    info.Buttons = kMbYes | kMbNo | kMbCancel;
    info.Kind = TMessageKind::Confirmation;
    info.OptMsgId = 10;
    info.Text = "Do you want to save the changes you made to Document1?";
    TMessageDlgForm form(info);
    testsupport::Shoot(folder, "message", form);
  }
  {
    TCustomizeToolbarsForm form;
    testsupport::Shoot(folder, "customize-toolbars", form);
  }
  {
    TAssignedHotKeysForm form;
    testsupport::Shoot(folder, "assigned-hot-keys", form);
  }
  {
    // Both hyphenation models below are built on this one object, so it is declared first and must
    // outlive them. That is why the two dialogs share a block, unlike the others.
    TLangHyphData language(1033);
    THyphOptionsModel model(THyphenationSettings{true, true, 360, 0}, language);
    THyphOptForm form(model, nullptr);
    testsupport::Shoot(folder, "hyphenation-options", form);
    // Built after the options dialog has been photographed. That form and its model still exist at
    // this point, as their scope ends only with the block.
    TCustomizeHyphModel custom(language);
    TCustomizeHyphForm customForm(custom, nullptr);
    testsupport::Shoot(folder, "customize-hyphenation", customForm);
  }
  {
    // The callback accepts whatever text it is given, so it never turns an entry down.
    TStrEditForm form(u"Letters", "Rename", [](const std::u16string&) { return true; });
    testsupport::Shoot(folder, "string-edit", form);
  }
  {
    // A list created here is edited, and it must outlive the form that is given it.
    TFileList history(TFileListKind::Folders);
    TEdtFldrHistoryLstFrm form(history, nullptr);
    testsupport::Shoot(folder, "folder-history", form);
  }
  {
    // The first braces hold the three column headings, the second a single row. The row has three
    // values as well, one under each heading: "Ann" under Name, "1 Main St" under Street,
    // "Springfield" under City.
    TCsvImportModel model(TCsvTable{{u"Name", u"Street", u"City"}, {{u"Ann", u"1 Main St", u"Springfield"}}}, {}, {});
    TImportCSVForm form(model);
    testsupport::Shoot(folder, "import-addresses", form);
  }
  {
    // The title and the instruction are finished texts, so the sheet count in the message is a
    // literal and is not worked out from a print job.
    TTwoSidePrintFrm form("Two-Sided Printing (Office)", "Please place 2 blank paper sheet(s)", 0, 16);
    testsupport::Shoot(folder, "two-sided-printing-pass", form);
  }
  {
    THotKeyModel model(0, u"'Arial' symbol #65", true);
    THotKeyForm form(model);
    testsupport::Shoot(folder, "hot-key", form);
  }
  {
    TEditColPalFrm form;
    testsupport::Shoot(folder, "edit-colors", form);
  }
  {
    TEditAddrForm form(TEnvAddress{}, std::nullopt);
    testsupport::Shoot(folder, "address", form);
  }
  {
    TEnvelopePrintChoices choices;
    // Only the printer is chosen; the other fields keep the defaults of the type.
    choices.printer = "Office";
    TEnvelopePrintForm form(choices);
    testsupport::Shoot(folder, "print-envelopes", form);
  }
  {
    TPageSettings page;
    // An A4 page in twips, 1440 to the inch: 11906 / 1440 is about 8.27 inches (210 mm) and 16838
    // / 1440 about 11.69 inches (297 mm). The margins are one inch each, which leaves 11906 - 2 *
    // 1440 = 9026 twips between left and right.
    page.pageWidth = 11906;
    page.pageHeight = 16838;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 1440;
    TPageNumbersModel model({1, 2, 1}, page);
    TPageNumForm form(model);
    testsupport::Shoot(folder, "page-numbers", form);
  }
  {
    // No address book: the choosing list says so.
    TAddressBookEditorModel model(TAddressBookEditorMode::Choose, false, {});
    // The list of books passed to the model is empty, so no index from 0 up would name one. The
    // call comes before the form is built, so the form starts from the model in this state.
    model.LoadBook(-1);
    TEditAddrBookFrm form(model, {});
    testsupport::Shoot(folder, "address-book", form);
  }
  {
    TFindReplaceModel model;
    TFindReplaceForm form(nullptr, model);
    testsupport::Shoot(folder, "find-replace", form);
  }
  // Opening the file for writing creates it, empty. This comes after the last dialog, so a script
  // that waits for the file knows that every block above has run.
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
