// The password, batch conversion and install-a-copy dialogs on a real display, for their
// screenshots: each is opened modally, photographed once it is painted, and closed.
//
//   qel_file_dialog_shots FOLDER
//     FOLDER/<dialog>.png for password-opening, password-saving, batch-conversion,
//     install-portable and install-destination; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "dialogs/BatchConversionForm.h"
#include "dialogs/InstallToForm.h"
#include "dialogs/PasswordForms.h"
#include "tests/support/ModalShots.h"

using testsupport::Shoot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    TEncPswdForOpeningForm form(true);
    Shoot(folder, "password-opening", form);
  }
  {
    TEncPswdForSavingForm form("Remembered1", true);
    Shoot(folder, "password-saving", form);
  }
  {
    TBatConvForm form;
    form.PrepareFolders(std::filesystem::temp_directory_path());
    Shoot(folder, "batch-conversion", form);
  }
  TInstallCopyServices services;
  services.direction = TInstallDirection::MakePortable;
  services.programFiles = "/opt";
  services.volumes = [] { return std::vector<std::filesystem::path>{"/"}; };
  {
    TInstallToForm form(services);
    Shoot(folder, "install-portable", form);
  }
  {
    TInstallToForm form(services);
    Shoot(folder, "install-destination", form,
          [](QDialog& dialog) { static_cast<TInstallToForm&>(dialog).DlgButtons()->Click(TDlgButtonKind::Ok); });
  }
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
