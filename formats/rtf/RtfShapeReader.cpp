/*
 * Reads RTF picture and shape groups into TShape objects and puts the kept ones into the document,
 * each referred to from the current paragraph or from the bullet picture list. The shape being
 * read stays out of the document until its group ends, because only then are its type and picture
 * known. Meanwhile m_readContent walks the group, and the handlers called during that walk find
 * their target in m_current. Because that walk can come back into this class, the methods save
 * m_shape and m_current before it and put them back afterwards.
 */
#include "formats/rtf/RtfShapeReader.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ShapePropNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfPictureReader.h"

namespace {

// These two ids do not take a plain number in ReadPropertyValue: the first is read as nested
// content, the second as a list of points.
constexpr int32_t kPropPicture = 260;
constexpr int32_t kPropWrapPolygon = 899;
constexpr int32_t kShapeTypeTextBox = 202;

// Takes the whole text or nothing: " +12 " gives 12, while "12a", an empty text or a number too
// big for int32_t gives nullopt. The plus sign is stripped by hand because from_chars does not
// accept one.
std::optional<int32_t> ParseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

TRtfShapeReader::TRtfShapeReader(TDocLoadContext& context, TRtfInput& input, TReadContent readContent)
    : m_context(context), m_input(input), m_readContent(std::move(readContent)) {}

TRtfShapeReader::~TRtfShapeReader() = default;

void TRtfShapeReader::ReadPicture(bool discarding) {
  // A SHAPE field's result repeats the shape as a plain picture.
  if (IsInShapeField(m_context) && m_shape == nullptr) {
    // Reading it as well would put the same shape into the document twice.
    SkipToGroupEnd();
    return;
  }
  // Stays empty when the picture belongs to the shape in m_shape; that difference decides below
  // who adds the shape to the document.
  std::unique_ptr<TShape> owned;
  TShape* shape = m_shape.get();
  if (shape == nullptr) {
    owned = std::make_unique<TShape>(&m_context.Doc);
    shape = owned.get();
  }
  // Property pairs inside the picture's group must reach this shape, so it is current only for the
  // length of the read.
  TShape* outer = m_current;
  m_current = shape;
  TRtfPicture picture;
  ReadRtfPicture(m_input, picture, [this] { m_readContent(false); });
  m_current = outer;
  bool ok = false;
  if (shape->IsHorizontalRule()) {
    // A rule is drawn in its fill colour; its picture data only stands in for other readers.
    InitHorizontalLineProps(shape->Props());
    ok = shape->MakeFillColorPicture();
  } else {
    ok = PutRtfPictureIntoShape(picture, *shape);
  }
  if (owned == nullptr) {
    // The shape still belongs to ReadShape, which tests for this kind after its group has been
    // read.
    if (!ok) shape->Graphic().SetKind(TGraphicKind::None);  // "\shp" drops a shape without a picture
    return;
  }
  // The group had to be read even when discarding, to move the input past it; the new shape is
  // simply deleted here.
  if (!ok || discarding) return;
  // Released first, as the document keeps the pointer and owned would delete the shape on return.
  TShape* added = owned.release();
  m_context.Doc.AddShape(added);
  if (m_pictureList != nullptr) {
    m_pictureList->push_back(added);
  } else {
    m_context.CurPar->AppendToken(ttShape, static_cast<int32_t>(added->Handle()));
  }
}

void TRtfShapeReader::ReadShape(TShapePlace place) {
  if (place == TShapePlace::Note) {
    // The old value is put back rather than false, so a shape nested in a note's shape does not
    // end the outer one's state.
    const bool outer = std::exchange(m_inNoteShape, true);
    m_readContent(false);
    m_inNoteShape = outer;
    return;
  }
  // Shapes can nest: the outer one waits here while the inner one takes over m_shape and
  // m_current.
  std::unique_ptr<TShape> outerShape = std::move(m_shape);
  TShape* outerCurrent = m_current;
  m_shape = std::make_unique<TShape>(&m_context.Doc);
  // With the type removed, FindProp yields a value only if the file gives one. ReadTextBox then
  // sees 0 and the check after the read falls back to a picture frame.
  m_shape->Props().DeleteProp(kShapePropShapeType);
  m_current = m_shape.get();
  m_readContent(false);
  std::unique_ptr<TShape> shape = std::move(m_shape);
  m_shape = std::move(outerShape);
  m_current = outerCurrent;
  // Only picture frames with a picture are kept; text boxes gave their text to the flow.
  const int32_t type = shape->Props().FindProp(kShapePropShapeType).value_or(kShapeTypePictureFrame);
  // Returning here deletes the shape, since it has not been released yet.
  if (type != kShapeTypePictureFrame || shape->Graphic().Kind() == TGraphicKind::None) return;
  TShape* added = shape.release();
  // A SHAPE field already marks the place in the text, so the shape goes in as an inline token
  // without an anchor field.
  if (IsInShapeField(m_context)) {
    added->Props().wrapKind = swInline;
    m_context.Doc.AddShape(added);
    m_context.CurPar->AppendToken(ttShape, static_cast<int32_t>(added->Handle()));
    return;
  }
  // A floating shape needs a wrap kind above zero; a missing or negative "\shpwr" becomes square
  // wrapping.
  if (added->Props().wrapKind <= 0) added->Props().wrapKind = swSquare;
  m_context.Doc.AddShape(added);
  std::unique_ptr<TField> anchor = CreateFieldOfKind(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(added->Handle());
  TField* field = anchor.release();
  m_context.Doc.AddRangeObject(field);
  // Start and end carry the same handle with nothing between them, so the anchor marks a point in
  // the paragraph and covers no text.
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
  m_context.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
}

// Stores values as they come, so a repeated word overwrites the earlier one. The words ending in
// "pg" fill placedRect, apart from the position kept in the properties.
bool TRtfShapeReader::HandleWord(int keyword, int32_t n) {
  if (m_current == nullptr) return false;
  TShapeProps& props = m_current->Props();
  switch (keyword) {
    case kwShpleft: props.position.left = n; return true;
    case kwShptop: props.position.top = n; return true;
    case kwShpright: props.position.right = n; return true;
    case kwShpbottom: props.position.bottom = n; return true;
    case kwShpleftpg: m_current->placedRect.left = n; return true;
    case kwShptoppg: m_current->placedRect.top = n; return true;
    case kwShprightpg: m_current->placedRect.right = n; return true;
    case kwShpbottompg: m_current->placedRect.bottom = n; return true;
    case kwShpwr: props.wrapKind = n; return true;
    case kwShpwrk: props.wrapSide = n; return true;
    case kwShpz: props.zOrder = n; return true;
    default: return false;
  }
}

// Leaves the id in m_propertyId for the value group that follows; -1 makes ReadPropertyValue skip
// that group.
void TRtfShapeReader::ReadPropertyName() {
  const std::string name = ReadGroupBytes();
  const int32_t id = FindShapePropName(name);
  // A note's shape gives only its picture.
  m_propertyId = m_current != nullptr || (m_inNoteShape && id == kPropPicture) ? id : -1;
}

void TRtfShapeReader::ReadPropertyValue() {
  const int32_t id = m_propertyId;
  // Cleared before reading, so a value without a name of its own is skipped and pairs nested in
  // this value start afresh.
  m_propertyId = -1;
  // Past this test, every id but the picture's has a current shape, which the code below relies on
  // when it uses m_current.
  if (id < 0 || (m_current == nullptr && id != kPropPicture)) {
    SkipToGroupEnd();
    return;
  }
  if (id == kPropPicture) {
    m_readContent(false);
    return;
  }
  const std::string text = ReadGroupBytes();
  if (id == kPropWrapPolygon) {
    ReadWrapPolygon(text);
    return;
  }
  // A value that is no number leaves the property as it was.
  if (const std::optional<int32_t> value = ParseNumber(text)) m_current->Props().SetProp(id, *value);
}

// "8;5;(x,y);(x,y);...": the element size and count are passed over, each "(x,y)" adds a point.
void TRtfShapeReader::ReadWrapPolygon(const std::string& text) {
  // "8;2;(0,0);(100,0)" gives two points, because the search jumps from one "(" to the next. The
  // closing point is dropped only from more than three, so a square written as five points keeps
  // four and a triangle never falls to two.
  std::vector<platform::TPoint> points;
  for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
    const size_t comma = text.find(',', open);
    const size_t close = text.find(')', open);
    // In "(5);(1,2)" the first comma lies beyond the first ")", so that group is passed over and
    // the search goes on to (1,2).
    if (comma == std::string::npos || close == std::string::npos || comma > close) continue;
    const std::optional<int32_t> x = ParseNumber(std::string_view(text).substr(open + 1, comma - open - 1));
    const std::optional<int32_t> y = ParseNumber(std::string_view(text).substr(comma + 1, close - comma - 1));
    if (x && y) points.push_back({*x, *y});
  }
  // Writers close the polygon by repeating its first point.
  if (points.size() > 3 && points.front().x == points.back().x && points.front().y == points.back().y) points.pop_back();
  TMemory& polygon = m_current->Props().wrapPolygon;
  // The "::" picks the free function that unpacks the property; without it the name would mean
  // this method. Points already stored stay in front of the new ones.
  std::vector<platform::TPoint> all = ::ReadWrapPolygon(polygon);
  all.insert(all.end(), points.begin(), points.end());
  WriteWrapPolygon(polygon, all);
}

// The type must have been read before the text: a shape whose type is not yet known counts as 0
// and its text is skipped.
void TRtfShapeReader::ReadTextBox() {
  const bool textBox =
      m_current != nullptr && m_current->Props().FindProp(kShapePropShapeType).value_or(0) == kShapeTypeTextBox;
  if (!textBox) {
    SkipToGroupEnd();
    return;
  }
  // The text belongs to the flow at the shape's place, not to the shape.
  TShape* current = m_current;
  // With m_shape and m_current empty, a picture in the text becomes a picture of its own, and
  // position words there cannot change the box.
  std::unique_ptr<TShape> shape = std::move(m_shape);
  m_current = nullptr;
  m_readContent(true);
  m_shape = std::move(shape);
  m_current = current;
}

void TRtfShapeReader::SkipToGroupEnd() {
  while (true) {
    const int c = m_input.PeekInGroup();
    if (c < 0) return;
    if (c == '{') {
      m_input.SkipGroup();
    } else {
      // A backslash takes the next character with it, so the brace in "\}" does not count as the
      // end of the group.
      m_input.Advance(c == '\\' ? 2 : 1);
    }
    m_input.KeepFilled();
  }
}

// The group's bytes up to its "}" (consumed), without control words and nested groups.
std::string TRtfShapeReader::ReadGroupBytes() {
  std::string bytes;
  while (true) {
    const int c = m_input.PeekInGroup();
    if (c < 0) return bytes;
    if (c == '{') {
      m_input.SkipGroup();
    } else if (c == '\\' && IsRtfLetter(m_input.Peek(1))) {
      TRtfToken token;
      m_input.ReadControlWord(token);
    } else if (c == '\\') {
      const int next = m_input.Peek(1);
      // Only an escaped backslash or brace gives a byte; for other symbols the pair is dropped.
      if (next == '\\' || next == '{' || next == '}') bytes.push_back(static_cast<char>(next));
      m_input.Advance(2);
    } else {
      // Line breaks and other control bytes are not part of the value in RTF, so a name split over
      // two lines is joined again.
      if (c >= 32) bytes.push_back(static_cast<char>(c));
      m_input.Advance(1);
    }
    m_input.KeepFilled();
  }
}
