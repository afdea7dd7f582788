// A test host for the document window on a real display: a main window with the platform's MDI
// area opens the RTF file in a document window, and once it is shown writes a screenshot of the
// document area and the document's own off-screen painting of the same area.
//
//   qel_doc_window_host FILE.rtf OUTPUT-FOLDER

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "base/Folders.h"
#include "base/OptionRecords.h"
#include "base/StartupManagers.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "formats/DocumentLoader.h"
#include "platform/QtBitmap.h"
#include "platform/ui/MdiArea.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString folder = QString::fromLocal8Bit(argv[2]);
  InitSystemServices();
  TOptionRecords options;
  SetOptionRecords(&options);
  CreateDrawingManagers();
  InstallDocumentLoader();
  InstallDocFormFactory();

  int result = 1;
  {
    QWidget host;
    host.setWindowTitle(QStringLiteral("Corvanta document window test host"));
    host.setGeometry(0, 0, 900, 700);
    platform::ui::TMdiArea area(&host);
    area.Widget()->setGeometry(0, 0, 900, 700);
    AttachDocFormsToMdiArea(area);
    host.show();

    TPageLayout layout;
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    TDocOpeningOptions opening;
    opening.fileName = argv[1];
    if (!doc->Load(opening)) return 3;
    ShowDocForm(*doc);

    QTimer::singleShot(1500, [&] {
      TDocForm& form = *DocFormOf(*doc);
      const TDocArea& docArea = form.DocArea;
      const QPoint origin = form.Widget()->mapToGlobal(QPoint(docArea.left, docArea.top));
      const QImage screen =
          host.screen()->grabWindow(0, origin.x(), origin.y(), docArea.width, docArea.height).toImage();
      screen.save(folder + QStringLiteral("/screen.png"), "PNG");
      platform::TBitmap painted;
      if (painted.SetSize(docArea.width, docArea.height, platform::TPixelFormat::Bits32)) {
        form.PaintInto(painted);
        platform::BitmapImageView(painted).save(folder + QStringLiteral("/painted.png"), "PNG");
      }
      QFile status(folder + QStringLiteral("/status"));
      if (status.open(QIODevice::WriteOnly)) {
        QTextStream(&status) << "children=" << area.Children().size() << " pages=" << doc->Pages().size() << "\n";
      }
      result = 0;
      app.quit();
    });
    QTimer::singleShot(20000, &app, &QApplication::quit);
    app.exec();
    doc.reset();
  }
  FreeDrawingManagers();
  SetOptionRecords(nullptr);
  return result;
}
