#pragma once
// The "Manual Hyphenation: %s" dialog: the word in a box where a click chooses the hyphenation
// point. Its rules (TManualHyphModel) stand apart from the box (THyphenationBox) and the window
// (TManualHyphForm).

#include <cstdint>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "platform/ui/CustomControl.h"
#include "proofing/ManualHyphenation.h"

class QPushButton;

class TManualHyphModel {
 public:
  explicit TManualHyphModel(const TManualHyphenationQuestion& question);

  const std::u16string& Word() const { return m_question.word; }
  const std::vector<int32_t>& Suggestions() const { return m_question.suggestions; }
  // The allowed points: a hyphen after first..last characters.
  int32_t First() const { return m_question.first; }
  int32_t Last() const { return m_question.last; }
  bool Allowed(int32_t point) const { return point >= First() && point <= Last(); }
  // The chosen point; -1 for none.
  int32_t Position() const { return m_position; }
  // A click at that boundary: clamped into the allowed points.
  void Choose(int32_t boundary);
  // "&Hyphenate" is the default button while a point is chosen, else "Do&n't Hyphenate".
  bool HyphenateIsDefault() const { return m_position >= 0; }
  // New suggestions (after "C&ustomize..."): the point moves to the last allowed one.
  void SetSuggestions(std::vector<int32_t> suggestions);
  // The word with "-" at the chosen point, as the prompt's answer names it.
  std::u16string AnswerValue() const;

 private:
  TManualHyphenationQuestion m_question;
  int32_t m_position = -1;
};

// The word box: the word in bold 12-point type, the points outside the allowed ones on silver,
// red lines at the suggestions and the chosen point between two blue triangles.
class THyphenationBox : public platform::ui::TCustomControl {
 public:
  THyphenationBox(TManualHyphModel& model, QWidget* parent);
  // Fired after a click chose a point.
  std::function<void()> OnChoose;
  // The x of each character boundary, one more than the characters.
  const std::vector<int32_t>& Boundaries() const { return m_boundaries; }
  // The boundary nearest to the x.
  int32_t BoundaryAt(int32_t x) const;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  platform::TCanvasFont Font() const;
  void Measure();

  TManualHyphModel& m_model;
  std::vector<int32_t> m_boundaries;
  int32_t m_textHeight = 0;
};

class TManualHyphForm : public TFormEx {
 public:
  TManualHyphForm(TManualHyphModel& model, int32_t language, QWidget* owner = nullptr);

  THyphenationBox* Box() const { return m_box; }
  QPushButton* HyphenateButton() const { return m_yes; }
  QPushButton* DontHyphenateButton() const { return m_no; }

 private:
  void ShowChoice();
  void Customize();

  TManualHyphModel& m_model;
  int32_t m_language;
  THyphenationBox* m_box = nullptr;
  QPushButton* m_yes = nullptr;
  QPushButton* m_no = nullptr;
};

// Installs the dialog as the manual hyphenation's window.
void InstallManualHyphenationDialog();
