#pragma once
// A place where a higher layer installs its implementation of an interface the document code
// declares. Until something is installed the interface's own defaults answer.

#include <utility>

template <typename THooks>
class THookSlot {
 public:
  THooks& Get() { return m_installed ? *m_installed : m_defaults; }
  // Installs hooks (null: the defaults again) and returns the previous ones.
  THooks* Install(THooks* hooks) { return std::exchange(m_installed, hooks); }

 private:
  THooks m_defaults;
  THooks* m_installed = nullptr;
};
