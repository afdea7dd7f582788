// The Go To window, the Hyperlink dialog and the style name, keyboard layout, manual hyphenation
// and File Conversion dialogs on a real display, for their screenshots: each modal one is opened,
// photographed once it is painted, and closed; the tool window is shown and photographed.
//
//   qel_navigation_dialog_shots FOLDER
//     FOLDER/<dialog>.png for go-to, hyperlink, style-name, keyboard-layouts, manual-hyphenation
//     and file-conversion; FOLDER/done at the end

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "dialogs/GoToForm.h"
#include "dialogs/HyperlinkForm.h"
#include "dialogs/KeyLayoutDialog.h"
#include "dialogs/ManualHyphDialog.h"
#include "dialogs/StyleNameDialog.h"
#include "dialogs/TextConvForm.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/OperationMethods.h"
#include "formats/text/TextEncodings.h"
#include "tests/support/ModalShots.h"


int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  InstallOperationMethods();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    TGoToForm& form = GoToForm();
    form.SelectTarget(TGoToKind::Line);
    form.show();
    QEventLoop wait;
    QTimer::singleShot(800, &wait, &QEventLoop::quit);
    wait.exec();
    testsupport::GrabWindow(form, folder + QStringLiteral("/go-to.png"));
    form.hide();
  }
  auto doc = CreateWindowlessDocument();
  (void)PerformOperation(*doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{u"See www.example.com for more.", 0});
  doc->caret.character = 8;
  {
    THyperlinkModel model(*doc, 4540, HyperlinkDialogServices());
    THyperlinkForm form(model);
    testsupport::Shoot(folder, "hyperlink", form);
  }
  {
    TStyleNameModel model(doc->Styles(), u"Normal");
    TStyleNameForm form(model);
    testsupport::Shoot(folder, "style-name", form);
  }
  {
    TKeyLayoutModel model({"English (United States)", "German (Germany)", "Russian (Russia)"}, 2, 0);
    TChooseKeyLayoutForm form(model);
    testsupport::Shoot(folder, "keyboard-layouts", form);
  }
  {
    TManualHyphenationQuestion question;
    question.word = u"hyphenation";
    question.language = 1033;
    question.suggestions = {2, 6};
    question.first = 3;
    question.last = 8;
    TManualHyphModel model(question);
    TManualHyphForm form(model, question.language);
    testsupport::Shoot(folder, "manual-hyphenation", form);
  }
  {
    TTextConversionRecord record;
    record.mode = TTextConversionMode::Save;
    record.previewText = u"Caf\u00E9 au lait\rSecond line \u0416";
    record.encoding = TTextEncoding::Utf8;
    TTextConvModel model(record);
    model.ChooseEncoding(5);
    TTextConvForm form(model, 0);
    testsupport::Shoot(folder, "file-conversion", form);
  }
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
