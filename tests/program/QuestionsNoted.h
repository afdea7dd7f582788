#pragma once
// The file dialogs show as the user sees them; any other question is noted and answered with Esc.

#include <functional>
#include <string>
#include <vector>

#include "platform/UserPrompt.h"

namespace testsupport {

class TQuestionsNoted final : public platform::TPromptHandler {
 public:
  TQuestionsNoted() : m_previous(platform::SetPromptHandler(this)) {}
  ~TQuestionsNoted() override { platform::SetPromptHandler(m_previous); }
  TQuestionsNoted(const TQuestionsNoted&) = delete;
  TQuestionsNoted& operator=(const TQuestionsNoted&) = delete;

  platform::TPromptAnswer Answer(const platform::TPrompt& prompt,
                                 const std::function<platform::TPromptAnswer()>& interactive) override {
    if (prompt.kind == platform::TPromptKind::OpenFile) return interactive();
    asked.push_back(prompt.text);
    return {};
  }

  std::vector<std::string> asked;

 private:
  platform::TPromptHandler* m_previous;
};

}  // namespace testsupport
