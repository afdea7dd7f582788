#pragma once
// A stack of released objects for reuse. Selections, layout lines and boxes are taken and given
// back for nearly every editing step and repaint, so they are recycled instead of allocated; once
// the program holds more than kPoolMemoryLimit bytes they go back to the heap instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ProcessMemory.h"


template <typename T>
class TObjectPool {
 public:
  explicit TObjectPool(size_t initialRoom) : m_initialRoom(initialRoom) {}

  // The object given back last, or null when the pool is empty.
  std::unique_ptr<T> Take() {
    if (m_stack.empty()) return nullptr;
    std::unique_ptr<T> object = std::move(m_stack.back());
    m_stack.pop_back();
    return object;
  }
  // Keeps the object for reuse, or destroys it while memory is high.
  void Give(std::unique_ptr<T> object) {
    if (platform::PoolMemoryIsHigh()) return;
    if (m_stack.capacity() == 0) m_stack.reserve(m_initialRoom);
    m_stack.push_back(std::move(object));
  }
  size_t Count() const { return m_stack.size(); }
  // Frees every pooled object.
  void Clear() { std::vector<std::unique_ptr<T>>().swap(m_stack); }
  // The memory trim: frees every pooled object and starts again with room for 32.
  void Trim() {
    Clear();
    m_initialRoom = 32;
  }

 private:
  size_t m_initialRoom;
  std::vector<std::unique_ptr<T>> m_stack;  // doubles when full
};
