#pragma once
// Pictures and shapes of RTF as the document's shapes: a "\pict" outside a shape becomes an
// inline picture, a "\shp" with a picture frame a floating shape behind an anchor (inline inside
// a SHAPE field's result), its "\sp" pairs its properties, and a text box's "\shptxt" text joins
// the flow. The groups' ordinary content is read by the caller's group parser.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/ReaderFrame.h"

class TRtfInput;
class TShape;

class TRtfShapeReader {
 public:
  // readContent parses the group at the read position as ordinary content, from after its
  // opening words to its "}" (consumed), saving state or not.
  using TReadContent = std::function<void(bool saveState)>;
  TRtfShapeReader(TDocLoadContext& context, TRtfInput& input, TReadContent readContent);
  ~TRtfShapeReader();

  // Each reads its group from after the opening words to the closing "}", consumed.
  // discarding: text is being dropped, so a new picture is too.
  void ReadPicture(bool discarding);
  // In a note a shape is no shape: its content is read as the note's, its picture inline.
  enum class TShapePlace : uint8_t { Body, Note };
  void ReadShape(TShapePlace place);
  void ReadPropertyName();
  void ReadPropertyValue();
  void ReadTextBox();

  // The position and wrap words of the shape being read; false for other words or without one.
  bool HandleWord(int keyword, int32_t n);

  // While set, new pictures go into this list (the pictures of list bullets) instead of the text.
  void SetPictureList(std::vector<TShape*>* pictures) { m_pictureList = pictures; }

 private:
  void SkipToGroupEnd();
  std::string ReadGroupBytes();
  void ReadWrapPolygon(const std::string& text);

  TDocLoadContext& m_context;
  TRtfInput& m_input;
  TReadContent m_readContent;
  // The "\shp" being read, and the picture being read when it is not a shape's.
  std::unique_ptr<TShape> m_shape;
  TShape* m_current = nullptr;
  int32_t m_propertyId = -1;
  bool m_inNoteShape = false;
  std::vector<TShape*>* m_pictureList = nullptr;
};
