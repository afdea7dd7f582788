/*
 * Declares the dialog that RunSetup builds around an existing TSetupWizard and runs with exec()
 * only if the wizard is still open after Start(). The accessors hand out the control pointers
 * themselves, so a caller reads or changes a control directly. The wizard is held by reference and
 * has to outlive the form.
 */
#pragma once
// The setup wizard's window: a title band, the logo, one page per wizard step and the Back, Next
// and Cancel buttons. It shows the state of TSetupWizard and hands every action to it.

#include <QDialog>

// Forward declarations are enough because only pointers and references are used here; a source
// that calls into a control has to include its Qt header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;
class QFileSystemModel;
class TSetupWizard;

// Without the Q_OBJECT macro the class can declare no signals or slots of its own, but Qt's
// signals can still be connected to its plain member functions or to lambdas.
class TMainDlgForm : public QDialog {
 public:
  TMainDlgForm(TSetupWizard& wizard, const QImage& logo);

  QPushButton* BackBtn() const { return m_backBtn; }
  QPushButton* NextBtn() const { return m_nextBtn; }
  QPushButton* CancelBtn() const { return m_cancelBtn; }
  QCheckBox* LicenseChkBx() const { return m_licenseChkBx; }
  QLineEdit* DestDirEdt() const { return m_destDirEdt; }
  QTreeView* DestDirLstBx() const { return m_destDirLstBx; }
  QCheckBox* PortableChkBx() const { return m_portableChkBx; }
  QPushButton* PortableInfoBtn() const { return m_portableInfoBtn; }
  QComboBox* DestDirCmbBx() const { return m_destDirCmbBx; }
  QListWidget* SelCompLstBx() const { return m_selCompLstBx; }
  QLabel* SelCompDiskSpaceReqLbl2() const { return m_requiredLbl; }
  QLabel* SelCompDiskSpaceAvailLbl2() const { return m_availableLbl; }
  QLabel* StartSummaryLbl() const { return m_summaryLbl; }
  QCheckBox* InstallToAllChkBx() const { return m_installToAllChkBx; }
  QCheckBox* DesktopChkBx() const { return m_desktopChkBx; }
  QLabel* FinishLbl() const { return m_finishLbl; }
  QCheckBox* FinishChkBx() const { return m_finishChkBx; }
  QLabel* TopLbl() const { return m_topLbl; }
  QStackedWidget* PgCtrl() const { return m_pgCtrl; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // QDialog calls reject() when Esc is pressed, so that key does not come in through closeEvent
  // first.
  void reject() override;

 private:
  void BuildPages();
  void Refresh();
  void ComponentChanged(QListWidgetItem* item);
  void ConnectControls();

  TSetupWizard& m_wizard;
  // Qt signals such as QListWidget::itemChanged also fire when code changes a control, not only
  // when the user does; a flag like this can tell the two apart.
  bool m_refreshing = false;
  QLabel* m_topLbl = nullptr;
  QStackedWidget* m_pgCtrl = nullptr;
  QPushButton* m_backBtn = nullptr;
  QPushButton* m_nextBtn = nullptr;
  QPushButton* m_cancelBtn = nullptr;
  QPlainTextEdit* m_licenseMemo = nullptr;
  QCheckBox* m_licenseChkBx = nullptr;
  QLineEdit* m_destDirEdt = nullptr;
  QTreeView* m_destDirLstBx = nullptr;
  QFileSystemModel* m_folders = nullptr;
  QCheckBox* m_portableChkBx = nullptr;
  QPushButton* m_portableInfoBtn = nullptr;
  QComboBox* m_destDirCmbBx = nullptr;
  QListWidget* m_selCompLstBx = nullptr;
  QLabel* m_requiredLbl = nullptr;
  QLabel* m_availableLbl = nullptr;
  QLabel* m_summaryLbl = nullptr;
  QCheckBox* m_installToAllChkBx = nullptr;
  QCheckBox* m_desktopChkBx = nullptr;
  QLabel* m_finishLbl = nullptr;
  QCheckBox* m_finishChkBx = nullptr;
};

// The logo as an image, from the installer's own PNG reader; a null image when it is refused.
QImage LoadLogo();
