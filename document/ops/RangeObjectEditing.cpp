#include "document/ops/RangeObjectEditing.h"

#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "base/ContentToken.h"
#include "document/model/Paragraph.h"

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/ops/InsDelFieldOperation.h"
#include "document/ops/TextInsertion.h"

void InsertFieldAt(TDoc& doc, std::unique_ptr<TField> field, const TTextPos& start, const TTextPos& end,
                   TMarkPlacement placement) {
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, false, field.release());
  sub->startPar = start.paragraph;
  sub->startChar = start.character;
  sub->startSkip = placement == TMarkPlacement::Enclosing ? 0 : std::numeric_limits<int32_t>::max();
  sub->endPar = end.paragraph;
  sub->endChar = end.character;
  sub->endSkip = std::numeric_limits<int32_t>::max();
  Perform(std::move(sub));
}

void RemoveField(TDoc& doc, TField& field) {
  const TTextRange range = FieldRange(doc, field);
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, true, &field);
  sub->startPar = range.start.paragraph;
  sub->startChar = range.start.character;
  sub->endPar = range.end.paragraph;
  sub->endChar = range.end.character;
  Perform(std::move(sub));
}

TField& InsertFieldOfType(TDoc& doc, uint8_t fieldType, std::u16string_view arguments) {
  const TTextPos start = doc.caret;
  const TTextPos end = InsertPlainText(doc, fieldType == kFieldTypeNumWords ? u"a" : u"?", start, 0);
  std::unique_ptr<TField> field = CreateField(fieldType);
  field->text = FieldKeyword(fieldType);
  if (!arguments.empty()) field->text += u" " + std::u16string(arguments);
  TField& made = *field;
  InsertFieldAt(doc, std::move(field), start, end);
  doc.CurrentPostActions().caret = end;
  return made;
}

std::vector<TDetachedMark> DetachFieldsForEdit(TDoc& doc, const TTextRange& range) {
  struct TMet {
    TDetachedMark mark;
    TTextPos pos;
  };
  std::vector<TMet> met;
  std::unordered_map<TField*, int> counts;
  std::unordered_map<TField*, TTextPos> starts;
  std::unordered_set<TField*> empties;  // empty objects stay whatever is deleted around them
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    par.Normalize();
    ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t counter) {
      TTextPos pos;
      SetTextPos(pos, p, counter);
      if (ComparePositions(pos, range.start) < 0 || ComparePositions(pos, range.end) > 0) return;
      TField* field = FieldHandles().Lookup(handle);
      if (field == nullptr) return;
      met.push_back({{field, isStart}, pos});
      ++counts[field];
      if (isStart) starts[field] = pos;
      else if (starts.contains(field) && SamePos(starts[field], pos)) empties.insert(field);
    });
  }
  std::vector<TDetachedMark> detached;
  // From the last token to the first, so that the places of earlier ones stay.
  for (auto it = met.rbegin(); it != met.rend(); ++it) {
    if (counts[it->mark.field] > 1 && !empties.contains(it->mark.field)) continue;
    auto sub = std::make_unique<TInsDelFieldOperation>(doc, true, it->mark.field);
    sub->marks = it->mark.isStart ? fmStart : fmEnd;
    sub->options = fmoNotOwned;
    sub->startPar = sub->endPar = it->pos.paragraph;
    sub->startChar = sub->endChar = it->pos.character;
    Perform(std::move(sub));
    detached.insert(detached.begin(), it->mark);
  }
  return detached;
}

void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at) {
  for (const TDetachedMark& mark : marks) {
    auto sub = std::make_unique<TInsDelFieldOperation>(doc, false, mark.field);
    sub->marks = mark.isStart ? fmStart : fmEnd;
    sub->options = fmoNotOwned;
    sub->startPar = sub->endPar = at.paragraph;
    sub->startChar = sub->endChar = at.character;
    sub->startSkip = sub->endSkip = std::numeric_limits<int32_t>::max();
    Perform(std::move(sub));
  }
}
