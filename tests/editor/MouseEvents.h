#pragma once
// Mouse events sent to a document window the way the window system delivers them: presses,
// moves with the buttons held, releases and the double click that replaces a second press.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "editor/DocForm.h"

namespace testsupport {

class TMouseEvents {
 public:
  TMouseEvents(TDocForm& form, TDoc& doc) : m_form(form), m_doc(doc) {}

  // The middle of character k of the paragraph's first line, client pixels.
  platform::TPoint CharPoint(int32_t par, int32_t k) const {
    TLine& line = *m_doc.Par(par).Lines().front();
    const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    const int32_t left = m_doc.View().ZoomScale(GetLineCharX(LayoutContextOf(m_doc), line, k));
    const int32_t right = m_doc.View().ZoomScale(GetLineCharX(LayoutContextOf(m_doc), line, k + 1));
    const int32_t y = origin.y + m_doc.View().TwipsToPixelsY(line.Top) + 5;
    return m_form.DocumentToWindow({origin.x + (left + right) / 2, y});
  }
  // The left edge of character k.
  platform::TPoint CharEdge(int32_t par, int32_t k) const {
    TLine& line = *m_doc.Par(par).Lines().front();
    const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    const int32_t x = origin.x + m_doc.View().ZoomScale(GetLineCharX(LayoutContextOf(m_doc), line, k));
    return m_form.DocumentToWindow({x, origin.y + m_doc.View().TwipsToPixelsY(line.Top) + 5});
  }

  void Press(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, modifiers, p);
  }
  void Release(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, modifiers, p);
  }
  void Move(platform::TPoint p, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseMove, Qt::NoButton, buttons, modifiers, p);
  }
  void Click(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Press(p, modifiers);
    Release(p, modifiers);
  }
  // The second click of a pair, as the window system reports it.
  void DoubleClick(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, modifiers, p);
    Release(p, modifiers);
  }
  void RightPress(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, modifiers, p);
  }
  void RightRelease(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, modifiers, p);
  }
  void RightDoubleClick(platform::TPoint p, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, modifiers, p);
    RightRelease(p, modifiers);
  }
  void MiddlePress(platform::TPoint p) { Send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {}, p); }
  void MiddleRelease(platform::TPoint p) { Send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {}, p); }
  // Press, a move past the drag distance, a move to the end, release.
  void Drag(platform::TPoint from, platform::TPoint to, Qt::KeyboardModifiers modifiers = {}) {
    Press(from, modifiers);
    Move({from.x + 10, from.y}, Qt::LeftButton, modifiers);
    Move(to, Qt::LeftButton, modifiers);
    Release(to, modifiers);
  }

 private:
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
            platform::TPoint p) {
    QWidget* window = m_form.Widget();
    const QPointF local(p.x, p.y);
    QMouseEvent event(type, local, window->mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(window, &event);
  }

  TDocForm& m_form;
  TDoc& m_doc;
};

}  // namespace testsupport
