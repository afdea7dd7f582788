#pragma once
// Pictures of a DOCX package: DrawingML inline and anchored pictures, horizontal rules as VML
// rectangles and picture bullets as VML pictures, with the picture bytes stored once per package
// as media files (metafiles and SVG as their PNG rendering, the SVG beside it).

#include <string>

class TDocxWriteContext;
class TShape;
class TXML;

class TDocxPictureWriter {
 public:
  explicit TDocxPictureWriter(TDocxWriteContext& context);

  // Stores the picture's bytes as a media file and gives the id of an image relationship of the part.
  std::string StoreDocxPicture(TShape& shape, TXML* partRoot);
  // Stores the SVG file itself and links it to the blip through the SVG extension.
  void WriteDocxSvgBlip(TShape& shape, TXML* partRoot, TXML* blip);
  // The shape (picture or horizontal rule) into the run of the part.
  void WriteDocxShape(TShape& shape, TXML* partRoot, TXML* run);
  // A picture bullet as a VML picture inside "w:numPicBullet".
  void WriteVmlBullet(TShape& shape, TXML* partRoot, TXML* numPicBullet);

 private:
  void WriteDrawing(TShape& shape, TXML* partRoot, TXML* run);
  void WriteHorizontalRule(TShape& shape, TXML* run);

  TDocxWriteContext& m_context;
};
