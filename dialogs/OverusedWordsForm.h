#pragma once
// The Overused Words window over its model: a floating tool window with the pages
// "Repetitions", "Frequencies" and "Overlong Sentences". One window serves the whole program.

#include <array>
#include <memory>

#include "base/Forms.h"
#include "platform/Canvas.h"
#include "proofing/OverusedWordsWindowModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TCommandBarButton;
class TUpDownEdit;
namespace platform::ui {
class TListBox;
}

class TOverusedWordsForm : public TFloatingNonModalForm {
 public:
  explicit TOverusedWordsForm(QWidget* owner = nullptr);

  TOverusedWordsWindowModel& Model() { return m_model; }
  // Switches to the page (and presses its Previous or Next button).
  void Handle(const TOverusedWordsRequest& request);
  void RefreshFrequencies(bool keep);
  void UpdateControls();

  // The controls, for tests.
  QTabWidget* Pages() const { return m_pages; }
  platform::ui::TListBox* List() const { return m_list; }
  QWidget* AbortedPanel() const { return m_abortedPanel; }
  QPushButton* ResumeButton() const { return m_resume; }
  TUpDownEdit* DistanceEdit() const { return m_distance; }
  TUpDownEdit* SentenceEdit() const { return m_sentence; }
  QPushButton* IgnoreButton() const { return m_ignore; }
  QPushButton* AddUnwantedButton() const { return m_addUnwanted; }
  QPushButton* RemoveUnwantedButton() const { return m_removeUnwanted; }
  QPushButton* NextOccurrenceButton() const { return m_nextOccurrence; }
  TCommandBarButton* CommandButton(int index) const { return m_commands.at(static_cast<size_t>(index)); }
  // "Send to Clipboard" of the list's pop-up menu.
  void SendToClipboard();
  // Rows whose entry does not fit show it whole in a hint; empty for the others.
  std::u16string RowHint(int row) const;

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildRepetitionsPage(QWidget* page);
  void BuildFrequenciesPage(QWidget* page);
  void BuildSentencesPage(QWidget* page);
  void FindWord(TSearchDirection direction, bool quiet);
  void FindSentence(TSearchDirection direction, bool quiet);
  void FillList();
  void DrawEntry(int row, platform::TCanvas& canvas, const platform::TRect& rect, bool selected);
  TDoc* ActiveDoc() const;

  TOverusedWordsWindowModel m_model;
  QTabWidget* m_pages = nullptr;
  QCheckBox* m_inflected = nullptr;
  QCheckBox* m_homophones = nullptr;
  QPushButton* m_customInflections = nullptr;
  QPushButton* m_customHomophones = nullptr;
  TUpDownEdit* m_distance = nullptr;
  QPushButton* m_wordNext = nullptr;
  QPushButton* m_ignore = nullptr;
  platform::ui::TListBox* m_list = nullptr;
  QWidget* m_abortedPanel = nullptr;
  QPushButton* m_resume = nullptr;
  QPushButton* m_previousOccurrence = nullptr;
  QPushButton* m_nextOccurrence = nullptr;
  QPushButton* m_selectAll = nullptr;
  QPushButton* m_unwanted = nullptr;
  QPushButton* m_addUnwanted = nullptr;
  QPushButton* m_removeUnwanted = nullptr;
  std::array<TCommandBarButton*, 6> m_commands{};
  TUpDownEdit* m_sentence = nullptr;
  QPushButton* m_sentenceNext = nullptr;
  bool m_updating = false;
  bool m_quiet = false;
};

// The program's window, made on first use.
TOverusedWordsForm& OverusedWordsForm();
// Installs the window as the proofing subsystem's Overused Words window.
void InstallOverusedWordsWindow();
