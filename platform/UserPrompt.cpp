/*
 * Routes a question to the installed handler, or straight to the caller's own dialog when there is
 * none. A scripted handler installs itself on construction, keeps the one it replaced and puts
 * that back on destruction, so nested scripts must end in reverse order of their creation. The
 * installed handler is a plain pointer that this code neither owns nor locks.
 */
#include "platform/UserPrompt.h"

#include <algorithm>

namespace platform {
namespace {

TPromptHandler* g_handler = nullptr;

}  // namespace

TPromptAnswer AskUser(const TPrompt& prompt, const std::function<TPromptAnswer()>& interactive) {
  if (g_handler) return g_handler->Answer(prompt, interactive);
  return interactive();
}

TPromptHandler* SetPromptHandler(TPromptHandler* handler) {
  TPromptHandler* previous = g_handler;
  g_handler = handler;
  return previous;
}

bool PromptHandlerInstalled() { return g_handler != nullptr; }

TScriptedPrompts::TScriptedPrompts() : m_previous(SetPromptHandler(this)) {}

TScriptedPrompts::~TScriptedPrompts() { SetPromptHandler(m_previous); }

void TScriptedPrompts::Push(TPromptAnswer answer) { m_script.push_back({{}, std::move(answer)}); }

void TScriptedPrompts::PushChoice(std::string caption, bool optionChecked) {
  TPromptAnswer answer;
  answer.optionChecked = optionChecked;
  m_script.push_back({std::move(caption), answer});
}

void TScriptedPrompts::PushEscape(bool optionChecked) {
  TPromptAnswer answer;
  answer.optionChecked = optionChecked;
  Push(answer);
}

TPromptAnswer TScriptedPrompts::Answer(const TPrompt& prompt, const std::function<TPromptAnswer()>&) {
  // Recorded before the script is looked at, so a prompt that meets an empty script is listed too.
  m_asked.push_back(prompt);
  if (m_script.empty()) return {};
  TScriptedAnswer next = std::move(m_script.front());
  m_script.pop_front();
  // A caption can be resolved only now, against the prompt that arrived: with choices Yes and No,
  // "No" gives 1 and an absent caption gives kPromptEscape. An empty caption keeps the index that
  // was pushed.
  if (!next.choiceCaption.empty()) {
    const auto it = std::find(prompt.choices.begin(), prompt.choices.end(), next.choiceCaption);
    next.answer.choice = it == prompt.choices.end() ? kPromptEscape : static_cast<int>(it - prompt.choices.begin());
  }
  return next.answer;
}

}  // namespace platform
