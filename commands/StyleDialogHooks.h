#pragma once
// The "Style" dialog the Style command opens: the dialogs layer installs it at start-up; until
// then the command is disabled as not part of this version.

#include <functional>
#include <memory>

class TDoc;
class TFormatStyleListInfo;

constexpr int32_t kCommandStyleDialog = 9300;

// The edited style sheet on OK or Apply, none on Cancel.
using TStyleListDialog = std::function<std::unique_ptr<TFormatStyleListInfo>(TDoc& doc)>;
// Installs the dialog (empty: none) and returns the previous one.
TStyleListDialog SetStyleListDialog(TStyleListDialog dialog);
bool StyleListDialogInstalled();
// Runs the dialog on the document and hands what it edited to the document-styles operation.
void RunStyleListDialog(TDoc& doc);
