#pragma once
// TDocGraphic: the picture of one shape. Every picture lives in a backing file that it keeps
// open; the decoded picture (metafile, PNG, JPEG or SVG) is loaded from it only when needed and
// may be dropped again at any time, so documents with many large pictures keep few decoded.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/FileIo.h"
#include "platform/Geometry.h"
#include "platform/Metafile.h"
#include "platform/SvgImage.h"

class TMemory;
class TShape;

enum class TGraphicKind : uint8_t {
  Metafile = 0,  // enhanced metafile, also made from Windows-metafile bytes
  Png = 1,
  Jpeg = 2,
  Svg = 3,
  None = 255,
};

// What painting a picture needs of the document that shows it.
class TPictureView {
 public:
  virtual ~TPictureView() = default;
  // Twips as device pixels at the document's vertical resolution and zoom.
  virtual int32_t TwipsToPixelsY(int32_t twips) const = 0;
  // The (negative) font height of a size in half points at the zoom.
  virtual int32_t FontHeightFromSize(int32_t halfPoints) const = 0;
  // Adds a rectangle to the marks painted inverted over the selection.
  virtual void AddSelectionMark(const platform::TRect& rect) = 0;
  // True while the document is painted for printing or a preview.
  virtual bool PaintsForPrint() const = 0;
};

// Bits of TShapePaintInfo::flags.
constexpr uint32_t kPaintSelectedShape = 0x01;  // draw the selection handles
constexpr uint32_t kPaintHighlighted = 0x02;    // the shape lies in the selected text

// What the painters of lines and pages hand to TDocGraphic::Paint.
struct TShapePaintInfo {
  platform::TCanvas* canvas = nullptr;
  platform::TRect dest;  // device pixels
  uint32_t color = 0xFF000000;  // automatic
  uint32_t flags = 0;
  TPictureView* view = nullptr;
};

// While set, picture files are used as they are instead of being copied (the picture insertion
// sets it when its caller asks for it).
extern bool UsePictureFilesAsTheyAre;

// The squares of the eight sizing handles of a rectangle (top-left, top-middle, top-right,
// middle-left, middle-right, bottom-left, bottom-middle, bottom-right), each of side size.
std::array<platform::TRect, 8> SizingHandleRects(const platform::TRect& rect, int32_t size);

class TDocGraphic {
 public:
  // An unloaded picture of no kind, owned by the shape.
  explicit TDocGraphic(TShape* owner);
  // Drops the decoded picture, closes the backing file and deletes it when the picture owns it.
  ~TDocGraphic();
  TDocGraphic(const TDocGraphic&) = delete;
  TDocGraphic& operator=(const TDocGraphic&) = delete;

  TShape* Owner() const { return m_owner; }
  TGraphicKind Kind() const { return m_kind; }
  void SetKind(TGraphicKind kind) { m_kind = kind; }

  // Sets the backing file. With adopt (or while UsePictureFilesAsTheyAre is set) the given file
  // is used as it is; the picture deletes it later only when it lies in the program's temporary
  // folder, so a user's own file is never deleted. Otherwise the file's contents (or, without a
  // file name, the data) are copied into a new temporary file that the picture owns. The
  // backing file is then kept open for reading. False when no backing file could be set up.
  [[nodiscard]] bool SetFile(const std::filesystem::path& fileName, std::span<const uint8_t> data, bool adopt);
  const std::filesystem::path& FileName() const { return m_fileName; }
  // True when the picture deletes its backing file when it goes.
  bool OwnsFile() const { return m_ownsFile; }
  bool IsFileOpen() const { return m_file.has_value(); }
  // The backing file's bytes (what the writers copy); empty when it cannot be read.
  std::vector<uint8_t> FileBytes() const;

  // true drops the decoded picture; false loads it from the backing file by kind (a file that
  // is missing, damaged or over the pixel limit leaves it unloaded). Nothing happens when the
  // picture already is in the state asked for.
  void SetUnloaded(bool unloaded);
  bool IsUnloaded() const { return m_unloaded; }
  // Bytes the decoded picture counts against the program-wide total: width x 3 x height, or the
  // metafile's size.
  uint64_t LoadedSize() const { return m_loadedSize; }
  void UpdateLoadedSize();

  // Loads, then the decoded raster: the PNG or JPEG bitmap, or an SVG's rendering at its natural
  // size; none for a metafile.
  const platform::TBitmap* GetRasterImage();
  // Loads, then the metafile of kind 0, or none.
  const platform::TMetafile* GetMetafile();
  // Loads, then the SVG picture of kind 3, or none.
  platform::TSVGImage* GetSvg();
  // Loads, then a new 24-bit bitmap of the picture (a metafile rendered at the shape's natural
  // pixel size); none when the picture cannot be loaded.
  std::unique_ptr<platform::TBitmap> CreateBitmap();
  // PNG bytes of a metafile rendered at the shape's natural pixel size, made once.
  const std::vector<uint8_t>& MakePngCopy();
  // The SVG text of kind 3 as a zlib stream, made once and kept while the picture lives (also
  // when it is unloaded); empty for other kinds.
  const std::vector<uint8_t>& SvgZlibStream();
  // The number of distinct colours (more than 256 counts as 257), counted once.
  int GetColorCount();
  void SetColorCount(int count) { m_colorCount = count; }
  // Fills the buffer with a wrap polygon traced from the picture's outline, or the default one.
  void MakeWrapPolygon(TMemory& target);
  // A new picture of the same shape reduced to 2^(level + 1) colours, kept as a PNG in a new
  // temporary file; none when this picture has no more colours than that.
  std::unique_ptr<TDocGraphic> MakeColorReducedCopy(int level, bool showProgress);

  // Paints the picture, a horizontal rule or the placeholder, then the selection marks.
  void Paint(const TShapePaintInfo& info);
  // The lightened rendering of the last highlighted paint; none until one was made.
  const platform::TBitmap* HighlightBitmap() const { return m_highlight.get(); }

  // The mapping mode of a Windows-metafile source (8, anisotropic, by default).
  int32_t MetafileMappingMode = 8;
  // The picture's own size as its source stated it, for the writers.
  int32_t SourceWidth = 0;
  int32_t SourceHeight = 0;
  // The backing file of a kind-0 picture holds Windows-metafile bytes.
  bool FromWindowsMetafile = false;
  // Paints from the decoded picture; the memory policy unloads the least used first.
  uint32_t UseCount = 0;

 private:
  bool Load();
  void Unload();
  // Unloads after a one-off job when picture memory is high.
  void UnloadIfMemoryHigh();
  void CloseFile();
  void PaintRule(const TShapePaintInfo& info);
  void PaintPicture(const TShapePaintInfo& info);
  void PaintPlaceholder(const TShapePaintInfo& info);
  void PaintSelection(const TShapePaintInfo& info);
  const platform::TBitmap* HighlightAt(int width, int height);
  void GetNaturalPixelSize(int32_t& width, int32_t& height) const;

  TShape* m_owner;
  TGraphicKind m_kind = TGraphicKind::None;
  bool m_unloaded = true;
  int m_colorCount = 0;
  std::filesystem::path m_fileName;
  bool m_ownsFile = false;
  std::optional<platform::TInputFile> m_file;
  uint64_t m_loadedSize = 0;
  std::unique_ptr<platform::TMetafile> m_metafile;
  std::unique_ptr<platform::TBitmap> m_raster;  // PNG or JPEG
  std::unique_ptr<platform::TSVGImage> m_svg;
  std::vector<uint8_t> m_pngCopy;
  std::vector<uint8_t> m_svgZlib;
  std::unique_ptr<platform::TBitmap> m_highlight;
};
