/*
 * Sizes the page to its container once, on creation, then keeps the optional content control
 * stretched over the whole page each time the page is resized.
 */
#include "panels/BoardPage.h"

TBoardPage::TBoardPage(QWidget* container) : QWidget(container) {
  setAutoFillBackground(false);
  if (container != nullptr) setGeometry(0, 0, container->width(), container->height());
}

void TBoardPage::SetContent(QWidget* content) {
  m_content = content;
  if (m_content != nullptr) m_content->setGeometry(0, 0, width(), height());
}

void TBoardPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_content != nullptr) m_content->setGeometry(0, 0, width(), height());
}
