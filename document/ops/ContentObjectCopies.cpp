/*
 * Duplicates paragraph content while giving the copy its own shapes and fields. The constructor
 * scans a span of source paragraphs and records which fields may be copied; Copy then walks
 * content and lets CopyObjectToken swap the handles. The map m_fields links the two stages and
 * makes both marks of a field name the same copy.
 */
#include "document/ops/ContentObjectCopies.h"

#include <memory>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/ops/ShapeOperations.h"

TContentObjectCopies::TContentObjectCopies(const TDoc& source, TDoc& owner, int32_t firstPar, int32_t lastPar,
                                           TCopiedRangeObjects kinds)
    : m_owner(owner) {
  std::map<THandle, int> marks;
  for (int32_t p = firstPar; p <= lastPar; ++p) {
    const TMemory& text = source.Par(p).Content();
    for (const TContentItem& item : TContentWalker(text.Data(), text.Length()))
      if (item.isToken && (item.token.tag == ttFieldStart || item.token.tag == ttFieldEnd))
        ++marks[static_cast<THandle>(item.token.value)];
  }
  // A count of 2 stands for a start and an end mark. Fields left out here have no map entry, so
  // their marks are dropped later.
  for (const auto& [handle, count] : marks) {
    const TField* field = FieldHandles().Lookup(handle);
    if (count != 2 || field == nullptr) continue;
    if (kinds == TCopiedRangeObjects::FieldsOnly && field->Kind() != TFieldKind::Field) continue;
    // kNoHandle means admitted but not yet copied; the copy is made when the first mark is met.
    m_fields.emplace(handle, kNoHandle);
  }
}

void TContentObjectCopies::Copy(const TMemory& content, TMemory& out) {
  // A true answer also covers a mark that was dropped, so the original token is never appended in
  // its place.
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length()))
    if (!item.isToken || !CopyObjectToken(item.token, out)) out.Append(content.Data() + item.offset, item.size);
}

bool TContentObjectCopies::CopyObjectToken(const TContentToken& token, TMemory& out) {
  if (token.tag != ttShape && token.tag != ttFieldStart && token.tag != ttFieldEnd) return false;
  const auto handle = static_cast<THandle>(token.value);
  const THandle copy = token.tag == ttShape ? CopyShape(handle) : CopyField(handle);
  if (copy != kNoHandle) AppendContentToken(out, token.tag, static_cast<int32_t>(copy));
  return true;
}

THandle TContentObjectCopies::CopyShape(THandle handle) {
  TShape* shape = ShapeHandles().Lookup(handle);
  TShape* copy = shape ? CloneShape(m_owner, *shape) : nullptr;
  return copy ? copy->Handle() : kNoHandle;
}

// The start mark creates the copy and the end mark finds its handle in the map. The entry lasts as
// long as this object, so a second independent copy of the same content needs a new
// TContentObjectCopies.
THandle TContentObjectCopies::CopyField(THandle handle) {
  const auto it = m_fields.find(handle);
  TField* field = FieldHandles().Lookup(handle);
  if (it == m_fields.end() || !field) return kNoHandle;
  if (it->second != kNoHandle) return it->second;
  auto copy = std::make_unique<TField>(field->Kind(), field->FieldType());
  copy->flags = field->flags;
  copy->text = field->text;
  copy->storedResult = field->storedResult;
  copy->noteKind = field->noteKind;
  copy->dropCap = field->dropCap;
  copy->formField = field->formField;
  // The anchored shape is cloned too, otherwise both fields would refer to one shape.
  if (TShape* anchored = ShapeHandles().Lookup(field->AnchoredShape()))
    if (TShape* shape = CloneShape(m_owner, *anchored)) copy->SetAnchoredShape(shape->Handle());
  it->second = copy->Handle();
  // m_copies holds plain pointers, so destroying this object does not free the fields.
  m_copies.push_back(copy.release());
  return it->second;
}
