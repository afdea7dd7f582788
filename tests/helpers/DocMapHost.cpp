// A test host for the document map on a real display, standing in for the Control Board until it
// is built: the map of the RTF file's headings on the left, a hyperlink box of sample markup
// below it, the document window on the right. It hands the map the headings again whenever the
// document marks them stale, as the Control Board does. Keys: Ctrl+S writes the document to
// OUTPUT-FOLDER/saved-N.rtf (N counting from 1), Ctrl+Z undoes, Ctrl+P writes a screenshot of the
// map and the box to OUTPUT-FOLDER/map.png, Ctrl+Q ends the host. Once shown it writes OUTPUT-FOLDER/status with the
// screen points of each row's text and of the place below the last row.
//
//   qel_doc_map_host FILE.rtf OUTPUT-FOLDER

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextStream>
#include <QTimer>

#include "base/Folders.h"
#include "base/OptionRecords.h"
#include "base/StartupManagers.h"
#include "controls/Headings.h"
#include "controls/HyperBox.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocForm.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/ui/MdiArea.h"

namespace {

constexpr int kMapWidth = 260;

std::u16string SampleMarkup() {
  std::u16string text = u"\u0016\u000CSample box\u000C\u0016\r";
  text += MakeHyperBoxLinkById(~1, u"\u0006") + u" " + MakeHyperBoxLinkById(1, u"A link") + u"\r";
  text += u"\u0009 checked \u0008 unchecked\r\u0011";
  text += u"\u0013255\u0013 red \u0013" + std::u16string(u"65280") + u"\u0013 green\r";
  text += u"\u000E8421504\u000Egrey text\u000E\u000E and wrapped words that run on past the edge";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString folder = QString::fromLocal8Bit(argv[2]);
  InitSystemServices();
  TOptionRecords options;
  SetOptionRecords(&options);
  CreateDrawingManagers();
  InstallOperationMethods();
  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallDocFormFactory();

  int result = 1;
  {
    QWidget host;
    host.setWindowTitle(QStringLiteral("Corvanta document map test host"));
    host.setGeometry(0, 0, 1000, 700);
    TDocMap map(&host);
    map.setGeometry(0, 0, kMapWidth, 400);
    THyperBox box(&host);
    box.setGeometry(0, 410, kMapWidth, 280);
    box.LinesPerPage = (280 - 8) / box.GetLineHeight();
    box.Text = SampleMarkup();
    box.Reflow();
    platform::ui::TMdiArea area(&host);
    area.Widget()->setGeometry(kMapWidth + 10, 0, 1000 - kMapWidth - 10, 700);
    AttachDocFormsToMdiArea(area);
    host.show();

    TPageLayout layout;
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    TDocOpeningOptions opening;
    opening.fileName = argv[1];
    if (!doc->Load(opening)) return 3;
    ShowDocForm(*doc);

    std::unique_ptr<TDocMapItems> items;
    auto refill = [&] {
      items = BuildDocMapItems(*doc, items.get());
      doc->Flags().Clear(TDocFlag::DocumentMapStale);
      map.Doc = doc.get();
      map.SetItems(items.get());
      map.Filled = true;
      map.UpdatingFromCaret = true;
      map.Rebuild(items->HeadingOfParagraph(doc->caret.paragraph));
      map.UpdatingFromCaret = false;
    };
    refill();
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
      if (doc->Flags().Test(TDocFlag::DocumentMapStale)) refill();
    });
    refresh.start(100);

    int saves = 0;
    QShortcut save(QKeySequence(QStringLiteral("Ctrl+S")), &host);
    save.setContext(Qt::ApplicationShortcut);
    QObject::connect(&save, &QShortcut::activated, [&] {
      TDocSavingOptions saving;
      saving.fileName = (folder + QStringLiteral("/saved-%1.rtf").arg(++saves)).toStdString();
      if (!WriteDocument(*doc, saving).Ok()) result = 4;
    });
    QShortcut undo(QKeySequence(QStringLiteral("Ctrl+Z")), &host);
    undo.setContext(Qt::ApplicationShortcut);
    QObject::connect(&undo, &QShortcut::activated, [&] { doc->History().Undo(); });
    QShortcut shot(QKeySequence(QStringLiteral("Ctrl+P")), &host);
    shot.setContext(Qt::ApplicationShortcut);
    QObject::connect(&shot, &QShortcut::activated, [&] {
      const QPoint origin = host.mapToGlobal(QPoint(0, 0));
      host.screen()->grabWindow(0, origin.x(), origin.y(), kMapWidth, 690).save(folder + QStringLiteral("/map.png"), "PNG");
    });

    QShortcut quit(QKeySequence(QStringLiteral("Ctrl+Q")), &host);
    quit.setContext(Qt::ApplicationShortcut);
    QObject::connect(&quit, &QShortcut::activated, &app, &QApplication::quit);

    QTimer::singleShot(1500, [&] {
      QFile status(folder + QStringLiteral("/status"));
      if (!status.open(QIODevice::WriteOnly)) return;
      QTextStream out(&status);
      const int rows = static_cast<int>(map.Rows().size());
      for (int row = 0; row < rows; ++row) {
        const TDocMapItem& item = (*items)[map.Rows()[static_cast<size_t>(row)]];
        const QPoint point = map.mapToGlobal(
            QPoint(map.TextLeft(item.level) + 4, (row - map.TopIndex()) * map.RowHeight() + 3 + map.RowHeight() / 2));
        out << "row" << row << "=" << point.x() << "," << point.y() << " ";
      }
      const QPoint below = map.mapToGlobal(QPoint(map.TextLeft(0) + 4, rows * map.RowHeight() + 3 + map.RowHeight() / 2));
      out << "below=" << below.x() << "," << below.y() << " rows=" << rows << "\n";
      result = 0;
    });
    app.exec();
    doc.reset();
  }
  FreeDrawingManagers();
  SetOptionRecords(nullptr);
  return result;
}
