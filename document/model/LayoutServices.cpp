#include "document/model/LayoutServices.h"

#include <algorithm>

TBox::~TBox() = default;

void TBox::Reset() {
  flags = 0;
  parent = nullptr;
  page = nullptr;
  rect = {};
  paddingLeft = paddingTop = paddingRight = 0;
  fillY = 0;
  children.clear();
  lines.clear();
}

void TPage::Reset() {
  TBox::Reset();
  pageNumber = 0;
  settings = {};
  headerArea = {};
  footerArea = {};
  shapes.clear();
  shapeRects.clear();
  for (TFragmentPtr& fragment : carriedOver) fragment.reset();
}

int32_t TPage::EffectiveTopMargin() const { return std::max(settings.marginTop, headerArea.bottom); }

int32_t TPage::EffectiveBottomMargin() const {
  return std::max(settings.marginBottom, settings.pageHeight - footerArea.top);
}

TLayoutServices::~TLayoutServices() = default;
