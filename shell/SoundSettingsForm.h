#pragma once
// The "Sounds" dialog over its model: the scheme, the list of events with their status glyphs and
// the typewriter box on the keystroke's row, the selected event's custom sound, Play, and enabling.

#include "base/Forms.h"
#include "shell/SoundSettingsModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSoundSettingsForm : public TStdDlgForm {
 public:
  TSoundSettingsForm(TSoundManager& manager, QWidget* owner);

  TSoundSettingsModel& Model() { return m_model; }

  QListWidget* EventLstBx() const { return m_events; }
  QComboBox* TWBox() const { return m_typewriter; }
  QPushButton* PlayBtn() const { return m_play; }
  QCheckBox* EnableChkBx() const { return m_enabled; }

  // Shows the model's state in the controls.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BrowseBtnClick();
  void CustSndBrowseBtnClick();
  void PlaceTypewriterBox();
  void RepaintEvents();

  TSoundSettingsModel m_model;
  bool m_updating = false;
  QLineEdit* m_scheme = nullptr;
  QPushButton* m_remove = nullptr;
  QListWidget* m_events = nullptr;
  QComboBox* m_typewriter = nullptr;
  QLineEdit* m_customSound = nullptr;
  QPushButton* m_customClear = nullptr;
  QPushButton* m_play = nullptr;
  QCheckBox* m_enabled = nullptr;
};

// Runs the dialog on the program's sound manager (command 641).
void ShowSoundSettingsDialog(QWidget* owner);
