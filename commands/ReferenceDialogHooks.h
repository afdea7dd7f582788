#pragma once
// The dialogs the field, table-of-contents, index and font-scaling commands open: Field, Table Of
// Contents, Index and Proportional Font Scaling. The dialogs layer installs them at start-up; the
// commands ask them through the prompt seam, so a script of answers stands in for them in tests.
// Until they are installed (and no script answers) the commands are disabled as not built.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/HookRegistry.h"

class TDoc;
struct TTocOptions;

struct TReferenceDialogs {
  // The field type in and out (255 none) and one code per field: the whole code in, the
  // arguments after the keyword out.
  TRequiredHook<bool(TDoc& doc, uint8_t& type, std::vector<std::u16string>& codes)> field{"TReferenceDialogs.field"};
  // Table Of Contents on the options, which it changes on OK.
  TRequiredHook<bool(TDoc& doc, TTocOptions& options)> tableOfContents{"TReferenceDialogs.tableOfContents"};
  // Index on an INDEX code ("INDEX ..."), in and out, with the code a new index leaves for the
  // next one (without identifier and bookmark); columns only outside table cells.
  TRequiredHook<bool(TDoc& doc, std::u16string& code, std::u16string& remembered, bool columnsAllowed)> index{"TReferenceDialogs.index"};
  // Proportional Font Scaling starting at the percentage: the valid percentage chosen on OK.
  TRequiredHook<std::optional<int32_t>(int32_t percent)> scaleFont{"TReferenceDialogs.scaleFont"};
};

void SetReferenceDialogs(TReferenceDialogs dialogs);
const TReferenceDialogs& ReferenceDialogs();
