// A small standard dialog on a real display for the controls' end-to-end test: its button row
// (OK, Apply, Cancel), a number field with arrows, a check list, a track bar and a hot-key box.
// It writes where the user should click to the ready file (screen points: the up arrow, the
// second row's check box, the hot-key box, OK), and when OK closes it, a screenshot taken just
// before and the values the controls hold to the status file.
//
//   qel_controls_dialog SCREENSHOT.png READY-FILE STATUS-FILE

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "base/Forms.h"
#include "controls/ValidCmp.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/TrackBar.h"

namespace {

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream(&file) << text;
}

QString Point(const QWidget* widget, QPoint local) {
  const QPoint global = widget->mapToGlobal(local);
  return QStringLiteral("%1 %2").arg(global.x()).arg(global.y());
}

class TControlsDialog : public TStdDlgForm {
 public:
  TControlsDialog(QString screenshot, QString status)
      : TStdDlgForm(nullptr, TDlgButtons::kOkApplyCancel), m_screenshot(std::move(screenshot)), m_status(std::move(status)) {
    setWindowTitle(QStringLiteral("Controls"));
    resize(360, 260);
    auto* label = new QLabel(QStringLiteral("&Width:"), this);
    label->move(12, 14);
    widthField = new TUpDownEdit(this);
    widthField->setGeometry(80, 10, 70, 22);
    widthField->Min = 10;
    widthField->Max = 500;
    widthField->SetTailString(u" cm");
    widthField->SetValue(150);
    label->setBuddy(widthField);
    list = new platform::ui::TCheckListBox(this);
    list->setGeometry(12, 44, 160, 90);
    for (const char* text : {"Standard", "Formatting", "Tables"}) list->AddItem(text);
    list->SetChecked(0, true);
    bar = new platform::ui::TTrackBar(this, platform::ui::TTrackBarOrientation::Vertical);
    bar->setGeometry(200, 10, 30, 140);
    bar->SetRange(-4, 4);
    bar->SetPosition(-2);
    keyBox = new platform::ui::THotKey(this);
    keyBox->setGeometry(12, 150, 160, 22);
    widthField->setFocus();
  }

  TUpDownEdit* widthField;
  platform::ui::TCheckListBox* list;
  platform::ui::TTrackBar* bar;
  platform::ui::THotKey* keyBox;

  // The screen point of the row's check box.
  QString BoxPoint(int index) const {
    const platform::TRect rect = list->ItemRect(index);
    const QPoint global =
        list->viewport()->mapToGlobal(QPoint(rect.left + list->DrawingIndent() / 2, (rect.top + rect.bottom) / 2));
    return QStringLiteral("%1,%2").arg(global.x()).arg(global.y());
  }

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    TStdDlgForm::DlgButtonClick(button);
    if (button != TDlgButtonKind::Ok) return button.has_value();
    // The dialog stays until the clicks' changes are on the screen, and then closes with OK.
    setResult(kModalNone);
    QTimer::singleShot(300, this, [this] {
      screen()->grabWindow(0).save(m_screenshot, "PNG");
      WriteStatus();
      done(kModalOk);
    });
    return true;
  }

  void WriteStatus() const {
    const TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok);
    const TDlgButton* cancel = DlgButtons()->Button(TDlgButtonKind::Cancel);
    const TDlgButtons& row = *DlgButtons();
    WriteFile(m_status, QStringLiteral("width=%1 text=%2 checks=%3%4%5 bar=%6 key=%7 okleft=%8 cancelleft=%9 "
                                       "buttonwidth=%10 spacing=%11 margin=%12 box1=%13 box2=%14\n")
                            .arg(widthField->Value())
                            .arg(widthField->text().replace(' ', '_'))
                            .arg(list->Checked(0))
                            .arg(list->Checked(1))
                            .arg(list->Checked(2))
                            .arg(bar->Position())
                            .arg(keyBox->HotKey())
                            .arg(QWidget::width() - ok->x())
                            .arg(QWidget::width() - cancel->x())
                            .arg(row.ButtonWidth)
                            .arg(row.ButtonSpacing)
                            .arg(row.RightMargin)
                            .arg(BoxPoint(1))
                            .arg(BoxPoint(2)));
  }

 private:
  QString m_screenshot;
  QString m_status;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  TControlsDialog dialog(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[3]));
  const QString readyFile = QString::fromLocal8Bit(argv[2]);
  dialog.show();
  dialog.activateWindow();
  QTimer::singleShot(500, [&] {
    platform::ui::TUpDown* arrows = dialog.widthField->UpDown();
    const TDlgButton* ok = dialog.DlgButtons()->Button(TDlgButtonKind::Ok);
    WriteFile(readyFile, QStringLiteral("%1 %2 %3 %4\n")
                             .arg(Point(arrows, QPoint(arrows->width() / 2, arrows->height() / 4)))
                             .arg(dialog.BoxPoint(1).replace(',', ' '))
                             .arg(Point(dialog.keyBox, dialog.keyBox->rect().center()))
                             .arg(Point(ok, ok->rect().center())));
  });
  QTimer::singleShot(20000, &app, &QApplication::quit);  // nobody clicked OK
  dialog.exec();
  return 0;
}
