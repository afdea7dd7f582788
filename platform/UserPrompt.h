#pragma once
// The one seam through which the program asks the user anything: message boxes, and later every
// dialog whose answer decides what the program does. The interactive handler runs the dialog that
// the caller built; tests install a script of answers, so every path runs headless.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class TPromptKind {
  Message,        // the program's message dialog
  SystemMessage,  // the minimal box used when the program's own dialog cannot be built
  ChooseFolder,   // a folder picker; the answer's value is the folder
  OpenFile,       // an open dialog starting at the prompt's value; the answer's value is the file
  Dialog,         // a modal dialog of the program; choice 0 is OK, anything else Cancel
  SaveFile,       // a save dialog: the choices are its file types, the answer's choice the type
                  // chosen (Esc: Cancel), its value the path and the option its check box
};

// What is asked, as the user would see it. Texts are UTF-8.
struct TPrompt {
  TPromptKind kind = TPromptKind::Message;
  std::string caption;
  std::string text;
  std::vector<std::string> choices;  // button captions, left to right
  std::string option;                // caption of a check box; empty when there is none
  std::string value;                 // the initial value of an entry (a folder, a name)
};

constexpr int kPromptEscape = -1;

// What the user did.
struct TPromptAnswer {
  int choice = kPromptEscape;  // index into the prompt's choices; kPromptEscape for Esc or close
  bool optionChecked = false;
  std::string value;
};

class TPromptHandler {
 public:
  virtual ~TPromptHandler() = default;
  // Answers the prompt; `interactive` shows the caller's dialog modally and returns what the user did.
  virtual TPromptAnswer Answer(const TPrompt& prompt, const std::function<TPromptAnswer()>& interactive) = 0;
};

// Asks through the installed handler; without one the dialog runs interactively.
TPromptAnswer AskUser(const TPrompt& prompt, const std::function<TPromptAnswer()>& interactive);
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a handler (nullptr: interactive again) and returns the one it replaces.
TPromptHandler* SetPromptHandler(TPromptHandler* handler);
// A handler answers the prompts. A dialog that is only a prompt so far (its window not built)
// can be answered only then: interactively nothing would show.
bool PromptHandlerInstalled();

// Answers from a script in order and records every prompt; it installs itself for its lifetime.
// Once the script is used up every prompt is answered with Esc, so nothing ever blocks.
class TScriptedPrompts : public TPromptHandler {
 public:
  TScriptedPrompts();
  ~TScriptedPrompts() override;
  TScriptedPrompts(const TScriptedPrompts&) = delete;
  TScriptedPrompts& operator=(const TScriptedPrompts&) = delete;

  // Queues an answer given by the index of the choice.
  void Push(TPromptAnswer answer);
  // Queues an answer that presses the button with this caption (Esc when the prompt has none).
  void PushChoice(std::string caption, bool optionChecked = false);
  // Queues Esc.
  void PushEscape(bool optionChecked = false);

  const std::vector<TPrompt>& Asked() const { return m_asked; }
  size_t Remaining() const { return m_script.size(); }

  TPromptAnswer Answer(const TPrompt& prompt, const std::function<TPromptAnswer()>& interactive) override;

 private:
  struct TScriptedAnswer {
    std::string choiceCaption;  // resolved against the prompt's choices when not empty
    TPromptAnswer answer;
  };
  std::deque<TScriptedAnswer> m_script;
  std::vector<TPrompt> m_asked;
  TPromptHandler* m_previous;
};

}  // namespace platform
