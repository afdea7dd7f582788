#pragma once
// The main window's area of child windows (MDI): children shown normal, minimised or maximised,
// each with its normal placement, a small icon and a minimum size of 100 x 100; activation
// reported with the new active child (none once the last one is gone); cascading and tiling as
// the program's users know them: cascade staggers the children by a caption and a frame, tile
// horizontal stacks full-width children, tile vertical sets full-height ones side by side.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class QWidget;

namespace platform::ui {

enum class TMdiChildState { Normal, Minimized, Maximized };

class TMdiArea {
 public:
  explicit TMdiArea(QWidget* parent);
  ~TMdiArea();
  TMdiArea(const TMdiArea&) = delete;
  TMdiArea& operator=(const TMdiArea&) = delete;

  // The area's own widget, for the main window's layout.
  QWidget* Widget() const;

  // Frames the window as a child of the area (hidden until it is shown). The child's frame goes
  // when the window is destroyed; closing the frame only asks the window to close.
  void AddChild(QWidget* window);
  // Takes the window out of the area, hidden and without a parent, for a later AddChild; the
  // next child is activated.
  void RemoveChild(QWidget* window);
  // The children from the front of the stack to the back.
  std::vector<QWidget*> Children() const;
  QWidget* ActiveChild() const;
  void Activate(QWidget* child);
  // Gets the new active child, none when no child is left to activate.
  void SetActivationHandler(std::function<void(QWidget* child)> handler);

  TMdiChildState State(const QWidget* child) const;
  // The child whose state changes may hand the activation on; the others keep their states.
  void SetState(QWidget* child, TMdiChildState state);
  // The frame's rectangle in the area's client pixels while the child is normal; kept while it
  // is minimised or maximised.
  TRect NormalPlacement(const QWidget* child) const;
  void SetNormalPlacement(QWidget* child, const TRect& rect);
  void SetSmallIcon(QWidget* child, const TBitmap& icon);
  // The size of the area's client rectangle.
  TRect ClientRect() const;

  void Cascade();
  void TileHorizontal();
  void TileVertical();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace platform::ui
