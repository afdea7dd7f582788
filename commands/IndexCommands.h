#pragma once
// Indexes and index entries by command: building or modifying an index, marking a new entry and
// marking every entry a two-column concordance table lists.

#include <string>

class TDoc;

enum class TIndexSource : uint8_t { Selection, CaretOrNew };
enum class TIndexDialog : uint8_t { Show, Skip };
// 5295, 5330, 5331: the first index at the selection, or the one at the caret; elsewhere the
// document's index after asking whether to modify it (Cancel leaves the caret as it was), else a
// new one with the remembered field code.
void EditIndex(TDoc& doc, TIndexSource source, TIndexDialog dialog);
// 5300, 5301: an XE field for the selected text (or the word at the caret) through the index-entry
// dialog, which may mark every occurrence instead.
void NewIndexEntry(TDoc& doc);
// 5303: marks the first column of the first two-column table of a chosen document as index
// entries with the second column as their texts, and says how many entries were added.
void IndexAutoMark(TDoc& doc);

// The INDEX field code a new index starts from (setting "INDEX_Instr").
std::u16string& RememberedIndexCode();
