#pragma once
// What the DOCX body, table and picture readers keep while one file is read: the run state of
// the block being read, the open complex fields, the paragraph list that collects a note, header,
// footer or text box, the sections in reading order and the table being built.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/Field.h"
#include "document/model/TableRow.h"

class TField;
class TPar;
class TSection;

// Complex fields are tracked this deep; deeper ones keep only their result text.
constexpr int kMaxDocxFieldLevels = 17;

// One block (the body, a header or footer part, a note, a text box) read as paragraphs.
struct TDocxRunState {
  TCharProps run{};          // the run being collected
  TCharProps parDefaults{};  // the paragraph's default run properties
  TCharProps written{};      // last written into the paragraph
  int32_t tableDepth = 0;
  TField* pendingCustomMark = nullptr;  // a note reference whose own mark follows
};

// Where a range began: its paragraph and that paragraph's length then.
struct TDocxRangeStart {
  TPar* par = nullptr;
  int32_t length = 0;
};

// One level of open complex fields: its field once made, its instruction while collected.
struct TDocxOpenField {
  TField* field = nullptr;
  std::u16string instruction;
  std::optional<TFormFieldRecord> formField;  // "w:ffData" of the begin
  bool collecting = false;
  bool made = false;  // "separate" came, or the field was made at its end
  TDocxRangeStart start;
};

// The table being read at depth 1.
struct TDocxTableBuild {
  std::unique_ptr<TTableRow> baseRow;  // the table's row format before its rows
  int32_t leftIndent = 0;              // "w:tblInd", honoured for left alignment only
  std::unique_ptr<TTableRow> row;      // the row being built; null between rows
  int32_t firstPar = -1;               // the table's first paragraph in its list
  int32_t lastRowEndPar = -1;          // its last row end so far
};

struct TDocxBodyState {
  TDocxRunState* block = nullptr;
  std::vector<TDocxOpenField> fields;
  int32_t openFieldLevels = 0;  // levels begun, also beyond the tracked ones
  // The list a note, header, footer or text box collects its paragraphs in; null for the body.
  std::vector<std::unique_ptr<TPar>>* storyList = nullptr;
  // The document's sections as the body made them; the last one is current.
  std::vector<TSection*> sections;
  std::set<std::u16string> bookmarkNames;
  // Bookmarks whose end is still to come, with their "w:id".
  std::vector<std::pair<std::u16string, TField*>> pendingBookmarks;
  TDocxTableBuild table;
  bool inTextBox = false;
};
