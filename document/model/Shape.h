#pragma once
// TShape: a picture or shape placed in a document, inline as an object character (token 27) or
// floating behind a shape anchor. This holds what paragraph storage reads and records: its
// properties, its picture and where in the text it is anchored.

#include <cstdint>
#include <memory>

#include "base/HandleTable.h"
#include "document/model/ShapeProps.h"

class TDocGraphic;
class TField;
class TPar;

class TShape {
 public:
  TShape();
  ~TShape();
  TShape(const TShape&) = delete;
  TShape& operator=(const TShape&) = delete;

  THandle Handle() const { return m_handle; }
  TShapeProps& Props() { return m_props; }
  const TShapeProps& Props() const { return m_props; }
  // A horizontal rule: the list holds "pctHR", "dxHeightHR" or "dxWidthHR", or "fHorizRule" > 0.
  bool IsHorizontalRule() const;
  // The natural size in screen pixels, each side at most 4000.
  void GetNaturalPixelSize(int32_t& width, int32_t& height) const;

  // The shape's picture; a new shape's has no kind yet.
  TDocGraphic& Graphic() { return *m_graphic; }
  const TDocGraphic& Graphic() const { return *m_graphic; }
  // Puts another picture of this shape in place and gives back the one it held.
  std::unique_ptr<TDocGraphic> SwapGraphic(std::unique_ptr<TDocGraphic> graphic);

  // The paragraph and character index of the shape's anchor (its object character or its
  // anchor's start), recorded when the paragraph is normalised.
  TPar* AnchorPar() const { return m_anchorPar; }
  int32_t AnchorChar() const { return m_anchorChar; }
  void SetAnchorPosition(TPar* par, int32_t character);
  // The floating-shape anchor; null for an inline shape.
  TField* AnchorObject() const { return m_anchorObject; }
  void SetAnchorObject(TField* anchor) { m_anchorObject = anchor; }

  // Removed: its text is out of the document (in the undo history); it is neither laid out nor
  // painted.
  bool IsRemoved() const { return (m_flags & kRemovedFlag) != 0; }
  void SetRemoved(bool removed) { m_flags = static_cast<uint8_t>(removed ? (m_flags | kRemovedFlag) : (m_flags & ~kRemovedFlag)); }

 private:
  TShapeProps m_props;
  std::unique_ptr<TDocGraphic> m_graphic;
  TPar* m_anchorPar = nullptr;
  int32_t m_anchorChar = 0;
  TField* m_anchorObject = nullptr;
  static constexpr uint8_t kRemovedFlag = 0x04;
  uint8_t m_flags = 0;
  THandle m_handle;
};

// The shapes of the run by handle.
THandleTable<TShape>& ShapeHandles();
