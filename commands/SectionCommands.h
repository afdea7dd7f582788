#pragma once
// The section, document template, Format Brush, Format Palette and formatting comparison
// commands of the table range. Section commands act at the caret or on the section highlighted
// in the Control Board's sections page (TableCommandHooks.h).

#include <array>
#include <cstdint>
#include <functional>

#include "platform/HookRegistry.h"

class TDoc;

constexpr int32_t kCommandApplyDocumentTemplate = 15500;
constexpr int32_t kCommandApplyFormatBrush = 15550;
constexpr int32_t kCommandColumns = 15600;
constexpr int32_t kCommandChangeSectionBreak = 15640;
constexpr int32_t kCommandMergeNextSection = 15641;
constexpr int32_t kCommandMergePreviousSection = 15642;
constexpr int32_t kCommandSectionProperties = 15643;
// 15650 to 15653: continuous, next page, even page, odd page.
constexpr int32_t kCommandBreakContinuous = 15650;
constexpr int32_t kCommandBreakOddPage = 15653;
constexpr int32_t kCommandGoToSection = 15660;
constexpr int32_t kCommandSelectSection = 15661;
constexpr int32_t kCommandMergeWithPreviousSection = 15662;
constexpr int32_t kCommandMergeWithNextSection = 15663;
constexpr int32_t kCommandDeleteSection = 15664;
constexpr int32_t kCommandInsertSectionBreak = 15670;
constexpr int32_t kCommandGoToSectionStart = 15675;
constexpr int32_t kCommandPageNumberFormat = 15700;
constexpr int32_t kCommandInsertPageNumbers = 15750;
constexpr int32_t kCommandFindSimilarFont = 17000;
constexpr int32_t kCommandFindSimilarParagraph = 17001;
constexpr int32_t kCommandFindSimilarFormatting = 17002;
constexpr int32_t kCommandCompareFormatting = 17005;

// The "Insert Page Numbers" dialog, installed by the dialogs: the choice (position, alignment,
// number on the first page) in and out; true on OK. Until it is installed the command is off.
using TPageNumbersDialog = std::function<bool(std::array<uint8_t, 3>& choice)>;
void SetPageNumbersDialog(TPageNumbersDialog dialog);

// The columns and page numbering format dialogs, installed by the dialogs; each runs on the
// document and applies what was chosen. Until they are installed their commands are off.
struct TSectionDialogs {
  TRequiredHook<bool(TDoc&)> columns{"TSectionDialogs.columns"};
  TRequiredHook<bool(TDoc&)> pageNumberFormat{"TSectionDialogs.pageNumberFormat"};
  TRequiredHook<void(TDoc&)> applyTemplate{"TSectionDialogs.applyTemplate"};
};
void SetSectionDialogs(TSectionDialogs dialogs);

bool IsSectionCommand(int32_t id);
// doc may be null: the Format Palette needs none.
bool IsSectionCommandEnabled(TDoc* doc, int32_t id);
void ExecuteSectionCommand(TDoc* doc, int32_t id);
uint8_t GetSectionCommandCheckState(TDoc* doc, int32_t id);
