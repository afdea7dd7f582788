#pragma once
// The undoable steps that change shapes: their property lists, their pictures, their z-order
// and which shapes are selected.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/model/ShapeProps.h"
#include "document/ops/SubOperation.h"

class TDocGraphic;
class TShape;

// Exchanges the shape's property list; a horizontal rule gets its fill picture again.
class TFormatShapeOperation : public TSubOperation {
 public:
  TFormatShapeOperation(TDoc& doc, TShape& shape, int32_t par, const TShapeProps& props);
  void Undo() override;

 private:
  TShape& m_shape;
  int32_t m_par;
  TShapeProps m_props;
};

// Exchanges the shape's picture; the stored one is unloaded.
class TChangeShapeGraphicOperation : public TSubOperation {
 public:
  TChangeShapeGraphicOperation(TDoc& doc, TShape& shape, std::unique_ptr<TDocGraphic> graphic, int32_t par);
  ~TChangeShapeGraphicOperation() override;
  void Undo() override;

 private:
  TShape& m_shape;
  std::unique_ptr<TDocGraphic> m_graphic;
  int32_t m_par;
};

// Closes (and on undo opens again) the gap a floating shape leaves in the z-order.
class TRemoveShapeFromZOrderOperation : public TSubOperation {
 public:
  TRemoveShapeFromZOrderOperation(TDoc& doc, TShape& shape) : TSubOperation(doc), m_shape(shape) {}
  void Undo() override;

 private:
  TShape& m_shape;
};

// Gives the shape another z-order number and renumbers the shapes of its layer in between.
class TChangeShapeZOrderOperation : public TSubOperation {
 public:
  TChangeShapeZOrderOperation(TDoc& doc, TShape& shape, int32_t zOrder)
      : TSubOperation(doc), m_shape(shape), m_zOrder(zOrder) {}
  void Undo() override;

 private:
  TShape& m_shape;
  int32_t m_zOrder;
};

// The document's selected shapes become the recorded ones on every run.
class TSelShapesOperation : public TSubOperation {
 public:
  TSelShapesOperation(TDoc& doc, std::vector<TShape*> shapes) : TSubOperation(doc), m_shapes(std::move(shapes)) {}
  void Undo() override;

 private:
  std::vector<TShape*> m_shapes;
};

// Sorts shapes for painting: those placed in a page box first, then by z-order.
void SortShapesForPainting(std::vector<TShape*>& shapes);
