/*
 * Tests and runs the heading commands on the document map. Both entry points fetch the map afresh
 * through Map, so a map that is gone or has no document is handled in one place. The enabled test
 * also reports why a command is refused, while the execute function does not repeat that test and
 * relies on the caller having made it.
 */
#include "commands/DocMapCommands.h"

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/ViewCommandHooks.h"
#include "controls/Headings.h"
#include "platform/ClipboardText.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kExpandAll = 6550;
constexpr int32_t kCollapseAll = 6551;
constexpr int32_t kDeleteHeadings = 6570;
constexpr int32_t kDeleteHeadingsWithBody = 6571;
constexpr int32_t kHeadingsToBodyText = 6575;
constexpr int32_t kSelectHeadings = 6580;
constexpr int32_t kSelectHeadingsWithBody = 6581;
constexpr int32_t kPromoteHeadings = 6582;
constexpr int32_t kDemoteHeadings = 6583;
constexpr int32_t kSendMapToClipboard = 6585;
constexpr int kCopyEvent = 2320;

// Why a map without headings refuses: no levels shown, only level 1, or more levels.
constexpr TWhyDisabled kWhyNoLevels = static_cast<TWhyDisabled>(55);
// These values are indexes into the reason table of DisabledReasons.cpp and have to move with its
// texts.
constexpr TWhyDisabled kWhyNoLevelOneHeading = static_cast<TWhyDisabled>(56);
constexpr TWhyDisabled kWhyNoHeading = static_cast<TWhyDisabled>(57);
constexpr TWhyDisabled kWhyCannotPromote = static_cast<TWhyDisabled>(58);
constexpr TWhyDisabled kWhyCannotDemote = static_cast<TWhyDisabled>(59);

// A map without a document counts as no map, so callers need one null test.
TDocMap* Map() {
  TDocMap* map = ViewCommandHooks().DocumentMap();
  return map != nullptr && map->Doc != nullptr ? map : nullptr;
}

// The setting is one less than the deepest level named: 0 picks the text for "Heading 1", 1 the
// text for "Heading 1" or "Heading 2", and 2 gives code 57, filled as "Heading 3".
bool RefuseWithoutHeadings() {
  const int levels = ViewOptions().documentMapLevels;
  return RefuseCommand(levels == 0 ? kWhyNoLevels : levels == 1 ? kWhyNoLevelOneHeading : kWhyNoHeading);
}

}  // namespace

bool IsDocMapCommand(int32_t id) {
  switch (id) {
    case kExpandAll: case kCollapseAll: case kDeleteHeadings: case kDeleteHeadingsWithBody: case kHeadingsToBodyText:
    case kSelectHeadings: case kSelectHeadingsWithBody: case kPromoteHeadings: case kDemoteHeadings:
    case kSendMapToClipboard:
      return true;
    default: return false;
  }
}

bool IsDocMapCommandEnabled(int32_t id) {
  TDocMap* map = Map();
  // Needs a map but no rows, so it is answered before the test for an empty map.
  if (id == kSendMapToClipboard) return map != nullptr || RefuseWithoutHeadings();
  if (map == nullptr || map->Rows().empty()) return RefuseWithoutHeadings();
  // Expanding and collapsing take a setting above 0.
  if (id == kExpandAll || id == kCollapseAll) return ViewOptions().documentMapLevels > 0 || RefuseCommand(kWhyNoLevels);
  if (id == kPromoteHeadings) return map->CanShiftLevels(-1) || RefuseCommand(kWhyCannotPromote);
  if (id == kDemoteHeadings) return map->CanShiftLevels(1) || RefuseCommand(kWhyCannotDemote);
  return true;
}

void ExecuteDocMapCommand(int32_t id) {
  TDocMap* map = Map();
  if (map == nullptr) return;
  switch (id) {
    case kExpandAll: map->ExpandAll(); break;
    case kCollapseAll: map->CollapseAll(); break;
    case kDeleteHeadings: map->DeleteHeadings(false); break;
    case kDeleteHeadingsWithBody: map->DeleteHeadings(true); break;
    case kHeadingsToBodyText: map->HeadingsToBodyText(); break;
    case kSelectHeadings: map->SelectHeadingsInDocument(false); break;
    case kSelectHeadingsWithBody: map->SelectHeadingsInDocument(true); break;
    case kPromoteHeadings: map->ShiftLevels(-1); break;
    case kDemoteHeadings: map->ShiftLevels(1); break;
    case kSendMapToClipboard:
      platform::SetClipboardText(platform::Utf16ToUtf8(map->MapText()));
      ShellServices().FireEvent(kCopyEvent);
      break;
    default: break;
  }
}
