#pragma once
// The program's message dialog: caption and icon by kind, the text, a row of buttons, and for an
// optional message the "Do not ask again" box with the explanation that ticking it shows.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "base/MessageBox.h"
#include "platform/UserPrompt.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// Makes the viewer of the explanation: a child of the parent that shows the rich hint text ("^"
// codes) wrapped to the width, as tall as its lines. The controls install it at start-up; without
// one the dialog has no explanation.
using TRichTextViewerFactory = std::function<QWidget*(QWidget* parent, const std::u16string& text, int width)>;
// Installs the factory and returns the previous one.
TRichTextViewerFactory SetRichTextViewerFactory(TRichTextViewerFactory factory);

class TMessageDlgForm : public QDialog {
 public:
  // Builds the dialog that `info` describes and resets its one-shot fields.
  explicit TMessageDlgForm(TMessageDlgInfo& info);

  // What the prompt seam is asked: the button captions (without access-key marks) in row order.
  platform::TPrompt Prompt() const;
  // Shows the dialog modally and tells what the user did.
  platform::TPromptAnswer RunModal();
  // The number of the button at a choice of the prompt; -1 for none.
  int ButtonAtChoice(int choice) const;

  int DefaultButtonNumber() const { return m_defaultButton; }  // -1: no default button
  int EscButtonNumber() const { return m_escButton; }          // -1: Esc only closes
  QPushButton* Button(int number) const;
  QLabel* TextLabel() const { return m_text; }
  QLabel* IconLabel() const { return m_icon; }
  QCheckBox* DontAskBox() const { return m_dontAsk; }
  QWidget* Viewer() const { return m_viewer; }
  QFrame* ViewerBevel() const { return m_bevel; }
  bool IsOkAlone() const { return m_buttons == kMbOk; }

  // The "Do not ask again" box was ticked or cleared: shows or hides the explanation.
  void DontAskClick();

 private:
  void ButtonClick(int number);

  uint16_t m_buttons;
  std::array<QPushButton*, kMessageButtonCount> m_buttonWidgets{};
  std::vector<int> m_order;  // button numbers from left to right
  int m_defaultButton = -1;
  int m_escButton = -1;
  int m_clicked = -1;
  QLabel* m_text = nullptr;
  QLabel* m_icon = nullptr;
  QCheckBox* m_dontAsk = nullptr;
  QWidget* m_viewer = nullptr;
  QFrame* m_bevel = nullptr;
  int m_viewerTop = 0;
};
