#pragma once
// "Check for Updates": the first page asks before contacting the server; a newer release shows
// what changed and offers the update; the update downloads with progress and, once queued,
// the program closes.

#include <memory>

#include "base/Forms.h"
#include "shell/UpdateCheck.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

constexpr const char* kCheckUpdateCaption = "Check for Updates";

class TCheckUpdateForm : public TFormEx {
 public:
  TCheckUpdateForm(TVendorSite server, QWidget* owner);
  ~TCheckUpdateForm() override;

  void ContinueBtnClick();
  void UpdtBtnClick();
  void MoreBtnClick();
  // The installer is queued: the main window is to close.
  bool InstallerQueued() const { return m_installerQueued; }
  TUpdateCheck& Check() { return m_check; }

  // Close, Cancel, Esc and the close box: a running download asks first.
  void reject() override;

 private:
  void TimerTick();

  TUpdateCheck m_check;
  bool m_installerQueued = false;
  QLabel* m_lbl1;
  QCheckBox* m_autoBx;
  QLabel* m_lbl2;
  QPlainTextEdit* m_detailsMemo;
  QLabel* m_lbl3;
  QLabel* m_lbl4;
  QProgressBar* m_progressBar;
  QPushButton* m_continueBtn;
  QPushButton* m_moreBtn;
  QPushButton* m_updtBtn;
  QPushButton* m_closeBtn;
  QTimer* m_timer;
};

// The "Check for Updates" command: without an update server it says so; else the dialog runs,
// the day is stored as the last check, and a queued installer closes the main window.
void RunUpdateCheck();
// Installs the command and the monthly check when the main window closes.
void InstallUpdateCheck();
