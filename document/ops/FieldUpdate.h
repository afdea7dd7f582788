#pragma once
// Field update: each field's result computed from the document and written between its marks
// (in place when only letters and digits of the same length change), as sub-operations of the
// operation under way; per page while headers and footers are laid out; and the deferred update
// after pagination that lays out headers and footers again with page and word counts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/FormatProps.h"
#include "document/model/FieldList.h"
#include "document/model/TextRange.h"

class TCompoundFragment;
class TDoc;
class TField;
class TSection;

// The types an update computes, and those whose results depend on the pages.
const TFieldTypeSet& UpdatableFieldTypes();
const TFieldTypeSet& PageDependentFieldTypes();

// The longest result a field takes.
constexpr size_t kMaxFieldResult = 256;

// One queued result.
struct TFieldUpdatedValueInfo {
  TField* field = nullptr;
  std::u16string text;
  TCharProps props{};                   // all unset but for NOTEREF
  int32_t language = 0;
  TTextRange range;                     // the field's range when it was computed
  bool inPlace = false;
};

// What one update keeps while it computes its fields.
struct TFieldUpdateContext {
  std::vector<TFieldUpdatedValueInfo> queue;
  bool statisticsTaken = false;
  int32_t words = 0;
  int32_t characters = 0;
};

// The number page pageIndex of the section shows: its place in the document, or counted from the
// start number of the nearest section at or before it that restarts numbering.
int32_t PageNumberOf(TDoc& doc, int32_t pageIndex, const TSection& section);

// Computes the field's result into info (field, text, props, language, range).
void ComputeFieldResult(TDoc& doc, TField& field, TFieldUpdatedValueInfo& info, TFieldUpdateContext& context);
// Queues the result when it differs from the field's text or look; an empty result is "(None)".
void QueueFieldReplacement(TDoc& doc, const TFieldUpdatedValueInfo& info, TFieldUpdateContext& context);

// Updates the fields of the types within the ranges (or the one range when fragments is null),
// recording into the operation under way.
void UpdateFields(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TFieldTypeSet& types);
// Updates every field of the range as one operation, with the document paginated in full
// before and after so that page numbers are right; nothing without range objects.
void UpdateFieldsPaginated(TDoc& doc, const TTextRange& range);
// Entering Print Preview: every field of the main text with pagination when the option asks for
// it, then the page fields.
void UpdateFieldsOnEnteringPrintPreview(TDoc& doc);
// The deferred update after pagination; true when it laid the headers and footers out again.
bool UpdatePageFields(TDoc& doc, bool forced);

// Gives each field the type and the code of its keyword followed by its parameter text, then
// updates it.
void ChangeFieldProps(TDoc& doc, const std::vector<TField*>& fields, uint8_t fieldType,
                      const std::vector<std::u16string>& parameters);

// Milliseconds since the user's last input; the shell installs the event loop's clock.
using TIdleClock = std::function<int64_t()>;
// Installs the idle clock (empty: never idle) and returns the previous one.
TIdleClock SetIdleClock(TIdleClock clock);
// A test seam whose default is the real behaviour; it registers no hook.
// The time DATE and TIME fields show; tests install a fixed clock (empty: the system's).
using TFieldClock = std::function<TDateTime()>;
TFieldClock SetFieldClock(TFieldClock clock);

// Installs the methods of the update-fields and field-properties kinds, and the update of a
// header's or footer's fields for a page that the model's UpdateFieldsForPage calls.
void InstallFieldUpdateOperation();
