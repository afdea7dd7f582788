#pragma once
// Pictures of a Word binary file: inline pictures (special character 1, a picture header in the
// data stream with a Windows metafile or Office Drawing records) and drawn objects (special
// character 8, a shape anchor whose drawing lies in the table stream). Each becomes a shape of
// the document, inline (a shape token) or floating (a shape anchor range) in the current
// paragraph.

#include <cstdint>
#include <memory>
#include <span>

#include "formats/word/WordDefaults.h"

struct TDocLoadContext;

// Where the pictures of the file lie; spans the reader keeps for the whole load.
struct TWordPictureSources {
  TWordVersion version = TWordVersion::Word97;
  // "Data" for Word 97-2003 (empty when the file has none), the "WordDocument" stream for
  // Word 6/95.
  std::span<const uint8_t> dataStream;
  // "WordDocument", where a floating shape's picture may lie.
  std::span<const uint8_t> wordStream;
  // The drawing data ("DggInfo") and the shape anchors of the main text and of the header story
  // ("PlcSpaMom", "PlcSpaHdr"), from the table stream.
  std::span<const uint8_t> drawingData;
  std::span<const uint8_t> mainAnchors;
  std::span<const uint8_t> headerAnchors;
};

// What the character properties of the run say about its picture.
struct TWordPictureRun {
  bool oleObject = false;        // an embedded object's picture: nothing is inserted
  int32_t picturePosition = -1;  // of the picture header in the data stream
  // The piece's picture-scale modifier in tenths of a percent; 0 where it gives none.
  int32_t scaleX = 0;
  int32_t scaleY = 0;
};

// The story a drawn object is anchored in.
enum class TWordAnchorStory : uint8_t { Main, Header, Other };

struct TWordDrawnObject {
  bool inserted = false;       // a shape was placed
  int32_t textBoxNumber = -1;  // a text box whose paragraphs belong here; -1 none
};

class TWordPictureReader {
 public:
  TWordPictureReader(TDocLoadContext& context, const TWordPictureSources& sources);
  ~TWordPictureReader();
  TWordPictureReader(const TWordPictureReader&) = delete;
  TWordPictureReader& operator=(const TWordPictureReader&) = delete;

  // The inline picture of the run, appended to the current paragraph as a shape token. A
  // picture that cannot be shown inserts nothing; false only when its header lies outside the
  // data stream (the reading ends then, as for any failed read).
  [[nodiscard]] bool ReadInlinePicture(const TWordPictureRun& run);

  // The drawn object anchored at cp: a picture, floating where floating is allowed (not while
  // pasting into a note story, and not inside a SHAPE field), or the number of a text box whose
  // paragraphs the caller inlines.
  TWordDrawnObject ReadDrawnObject(const TWordPictureRun& run, int32_t cp, TWordAnchorStory story, bool floatingAllowed);

 private:
  struct TState;
  std::unique_ptr<TState> m_state;
};
