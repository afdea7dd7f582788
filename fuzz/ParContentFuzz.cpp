// Paragraph content arrives from files, the clipboard and undo records: any bytes must be
// admitted or refused without a read past the end, admitted content must walk, normalise and
// read back consistently, and handles of destroyed objects must never be followed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/HandleTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "platform/ByteOrder.h"

namespace {

// Live objects that patched streams refer to, of every kind normalisation looks at.
struct TObjects {
  TField fields[7] = {TField(TFieldKind::Field, kFieldTypeIndexEntry), TField(TFieldKind::Field, kFieldTypeSymbol),
                      TField(TFieldKind::Bookmark),  TField(TFieldKind::NoteText),
                      TField(TFieldKind::NoteReference), TField(TFieldKind::DropCap),
                      TField(TFieldKind::ShapeAnchor)};
  TShape shapes[2];
  THandle deadShape;
  TObjects() {
    shapes[1].Props().SetProp(kShapePropPctHR, 100);
    TShape dead;
    deadShape = dead.Handle();
    fields[6].SetAnchoredShape(shapes[0].Handle());
  }
};

void IgnoreBadHandle(THandleKind, THandle) {}

// Gives object tokens handles of their kind, some live, some stale, so that the walks behind
// the check get exercised too.
void PatchHandles(std::vector<uint8_t>& bytes, const TObjects& objects) {
  TContentWalker walker(bytes.data(), static_cast<int32_t>(bytes.size()));
  TContentItem item;
  while (walker.Next(item)) {
    if (!item.isToken) continue;
    uint8_t* p = bytes.data() + item.offset;
    const uint32_t pick = static_cast<uint32_t>(item.token.value) % 8;
    THandle handle = 0;
    switch (item.token.tag) {
      case ttShape: handle = pick < 2 ? objects.shapes[pick].Handle() : objects.deadShape; break;
      case ttFieldStart:
      case ttFieldEnd: handle = objects.fields[pick % 7].Handle(); break;
      case ttSectionBreak: handle = 0x30000001; break;
      case ttRowEnd: handle = 0x40000001; break;
      case cpFont: handle = 0x10000001; break;
      default: continue;
    }
    platform::WriteU32LE(p + 3, handle);
    platform::WriteU16LE(p + 7, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TObjects objects;
  static const bool quiet = (SetHandleReporter(IgnoreBadHandle), true);
  (void)quiet;
  if (size < 1 || size > (1u << 20)) return 0;

  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) PatchHandles(bytes, objects);
  const std::vector<uint8_t> original = bytes;
  const int32_t length = static_cast<int32_t>(bytes.size());
  if (AdmitOutsideContent(bytes.data(), length) != TParContentError::None) {
    if (bytes != original) __builtin_trap();  // refused content is left as it was
    return 0;
  }

  TDoc doc;
  TPar par(doc);
  if (par.SetOutsideContent(original.data(), length) != TParContentError::None) __builtin_trap();
  for (int round = 0; round < 2; ++round) {
    {
      TParText text = GetParText(par);
      if (text.Length() != par.CharCount()) __builtin_trap();
      for (int32_t i = 0; i < par.CharCount(); i += 1 + par.CharCount() / 16) {
        if (GetParChar(par, i) != text.Text()[i]) __builtin_trap();
        const int32_t offset = par.CharToOffset(i);
        if (offset < 0 || offset >= par.Content().Length() || par.CharEndOffset(i) > par.Content().Length())
          __builtin_trap();
      }
      if (par.CharCount() > 0 && par.GetLastChar() == 0) __builtin_trap();
    }
    TParAnsiText ansi = par.GetAnsiText();
    (void)par.GetSectionBreak();
    NormalizeParContent(par);
  }
  // Normalised content is still content the check admits.
  std::vector<uint8_t> normalized(par.Content().Data(), par.Content().Data() + par.Content().Length());
  if (AdmitOutsideContent(normalized.data(), static_cast<int32_t>(normalized.size())) != TParContentError::None)
    __builtin_trap();
  return 0;
}
