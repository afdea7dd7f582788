#pragma once
// Puts stand-in editing methods in place of kinds' installed ones for its
// lifetime, and the installed ones back afterwards.

#include <utility>
#include <vector>

#include "document/ops/OperationDispatcher.h"

class TStandInMethods {
public:
  TStandInMethods() = default;
  TStandInMethods(const TStandInMethods &) = delete;
  TStandInMethods &operator=(const TStandInMethods &) = delete;
  void Install(TOperationKind kind, TOperationMethods methods) {
    m_replaced.emplace_back(kind,
                            SetOperationMethods(kind, std::move(methods)));
  }
  ~TStandInMethods() {
    for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it)
      SetOperationMethods(it->first, std::move(it->second));
  }

private:
  std::vector<std::pair<TOperationKind, TOperationMethods>> m_replaced;
};
