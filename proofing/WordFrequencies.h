#pragma once
// A document's table of word and phrase frequencies, for the Overused Words window: every word
// and repeated phrase with its occurrences in text order. Built on request and reused while the
// document's undo position is the one it was built at.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDoc;

// Flags of an occurrence record: bytes 0 to 2.
constexpr uint32_t kFrequencyNumber = 0x000001;
constexpr uint32_t kFrequencyPhrase = 0x000100;
constexpr uint32_t kFrequencyUnwanted = 0x010000;

// One occurrence; the first record of an entry carries the entry's number of occurrences.
struct TFrequencyRecord {
  int32_t par = 0;
  int32_t start = 0;
  int32_t end = 0;
  uint32_t flags = 0;
  int32_t count = 0;
};

struct TFrequencyItem {
  std::string text;
  int32_t firstRecord = 0;  // index into the table's records
};

struct TUndoPosition {
  uint32_t lastOperation = 0;
  uint32_t nextRedo = 0;
  bool operator==(const TUndoPosition&) const = default;
};

// Taken by the unwanted-list editor: every table is rebuilt on its next use.
constexpr uint32_t kStaleOperationId = 0x80000000;

struct TWordFrequencyTable {
  std::vector<TFrequencyItem> items;  // sorted by text without regard to case
  std::vector<TFrequencyRecord> records;
  TUndoPosition builtAt;
  int32_t mainLanguage = 0;

  int32_t CountOf(const TFrequencyItem& item) const { return records[item.firstRecord].count; }
  uint32_t FlagsOf(const TFrequencyItem& item) const { return records[item.firstRecord].flags; }
};

TUndoPosition CurrentUndoPosition(const TDoc& doc);

// Polled every 50 paragraphs and groups; true once the user pressed Esc.
using TEscapeCheck = std::function<bool()>;

// The document's table, built unless the one it holds is still current; null (and the table
// dropped) when Esc cancelled the build.
const TWordFrequencyTable* WordFrequencies(TDoc& doc, const TEscapeCheck& escapePressed);
