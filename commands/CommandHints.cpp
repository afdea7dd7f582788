/*
 * Builds the texts that explain a command to the user. GetHint finds the name, from fixed rules
 * for a few commands and otherwise from a resource table, and then appends the hot key and
 * category if asked. GetExtHint builds on GetHint and adds the help text, remarks and, for a
 * disabled command, the reason. Both replace an aliased identifier first, so the steps after that
 * see the replacement. The tables are loaded once, on the first request.
 */
#include "commands/CommandHints.h"

#include <array>
#include <string_view>

#include "base/Colors.h"
#include "base/Folders.h"
#include "base/FormatRecords.h"
#include "base/IdTextResource.h"
#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"
#include "commands/CommandHooks.h"
#include "commands/HintRemarks.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"
#include "resources/Resources.h"

namespace {

constexpr std::string_view kUnknownCommand = "Unknown command";
constexpr int32_t kInstallCommand = 660;
constexpr int32_t kBrowsePrevious = 4225;
constexpr int32_t kBrowseNext = 4226;
constexpr int32_t kFontSizeCommand = 212200;

// What Previous and Next browse by, by browse kind.
constexpr std::array<std::string_view, 13> kBrowseKinds = {
    "find",     "graphic",  "heading", "section", "page",       "field",             "hyperlink",
    "bookmark", "footnote", "endnote", "repetition", "overlong sentence", "table"};

// Commands shown with another command's hint.
int32_t HintAlias(int32_t id) {
  // The callers keep the replaced identifier, so the hot key and category shown for 4537 are also
  // those of 4531.
  if (id == 4537) return 4531;
  if (id == 5301) return 5300;
  return id;
}

// Parameterised commands and twins whose hot keys are bound to another identifier.
int32_t HotKeyAlias(int32_t id) {
  // Used for the hot-key lookup alone; the hint and category still go by the identifier given.
  switch (id) {
    case 291: return 290;
    case 7410: return 7200;
    case 206100: return 6160;
    case 209050: return 9060;
    case 212100: return 12060;
    case 212200: return 12080;
    default: return id;
  }
}

// A trailing help topic: its digits and the character in front of them come off the text.
int32_t TakeHelpTopic(std::string& text) {
  // "Help 42" gives 42 and leaves "Help": the scan stops at the 4 and the erase starts one
  // character earlier, at the space.
  size_t digits = text.size();
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
  // Without trailing digits the text stays whole and 0 stands for no topic.
  if (digits == text.size()) return 0;
  const std::string number = text.substr(digits);
  text.erase(digits > 0 ? digits - 1 : 0);
  // Nine digits at most keep the number within range whatever the resource holds.
  return number.size() > 9 ? 0 : std::stoi(number);
}

std::string ReplaceAll(std::string_view text, char from, std::string_view to) {
  std::string out;
  for (const char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void TCommandHints::Load() {
  // Tables handed to the constructor set m_loaded, so they are not replaced by the resources.
  if (m_loaded) return;
  m_hints = FindResource("COMMANDHINTS", "COMMANDHINTS");
  m_extHints = FindResource("COMMANDHINTS", "COMMANDEXTHINTS");
  m_loaded = true;
}

std::string TCommandHints::GetHint(int32_t id, uint32_t options) {
  Load();
  id = HintAlias(id);
  std::string hint;
  if (id == kInstallCommand) {
    hint = PortableMode ? "Install as non-portable" : "Install as portable";
  } else if (id == kBrowsePrevious || id == kBrowseNext) {
    const uint8_t kind = CommandHooks().BrowseKind();
    // A kind beyond the 13 names leaves the hint empty, and it is then treated like an unknown
    // command.
    if (kind < kBrowseKinds.size()) {
      hint = std::string(id == kBrowsePrevious ? "Previous " : "Next ") + std::string(kBrowseKinds[kind]);
    }
  } else if (id >= 0) {
    hint = FindIdTableText(m_hints, static_cast<uint32_t>(id));
  }
  // Returning here keeps hot key and category from being added to a missing name.
  if (hint.empty()) return (options & kHintEmptyWhenUnknown) ? std::string() : std::string(kUnknownCommand);
  if (options & kHintWithHotKey) {
    if (const std::string hotKey = GetCommandHotKeyText(id); !hotKey.empty()) hint += " (" + hotKey + ")";
  }
  if (options & kHintWithCategory) {
    if (const uint8_t category = CategoryOfCommand(id); category != kNoCategory) {
      hint += " (Category: " + CategoryDisplayName(category) + ")";
    }
  }
  return hint;
}

std::string TCommandHints::GetExtHint(int32_t id, int32_t& helpTopic) {
  Load();
  id = HintAlias(id);
  // With no options set, an unknown command shows "Unknown command" in the heading rather than a
  // blank.
  std::string text = "^b" + GetHint(id, 0) + "^d";
  if (const std::string hotKey = GetCommandHotKeyText(id); !hotKey.empty()) text += "     ^b^C" + hotKey + "^d";
  helpTopic = 0;
  std::string extended = id >= 0 ? FindIdTableText(m_extHints, static_cast<uint32_t>(id)) : std::string();
  if (!extended.empty()) {
    // The topic number must come off before the text is appended, or its digits would show in the
    // hint.
    helpTopic = TakeHelpTopic(extended);
    // In this command's text '%' stands for the decimal separator; other texts keep theirs.
    if (id == kFontSizeCommand) extended = ReplaceAll(extended, '%', platform::LocaleDecimalSeparator());
    text += "^p^p" + extended;
  }
  text += ZoridaVuroSaveRemark(id);
  TCommandManager& manager = CommandManager();
  // GetDisabledHint takes no identifier, so it is read straight after this command's enabled test.
  // While toolbars are being customised no reason is shown.
  if (manager.IsEnabled(id)) {
    text += CommandModeRemarks(id);
  } else if (!manager.ToolbarCustomizing()) {
    text += "^p^p^D" + manager.GetDisabledHint() + "^A";
  }
  if (helpTopic != 0) text += "^p^pPress ^bF1^d for more details.";
  return text;
}

std::string GetCommandHotKeyText(int32_t id) {
  const std::vector<std::string> texts = CommandHooks().HotKeyTexts(HotKeyAlias(id));
  return texts.empty() ? std::string() : texts.front();
}

std::string FormatComplexCommandCaption(TCaptionKind kind, const TVarCommand_Param& param) {
  switch (kind) {
    case TCaptionKind::Font: return FormatOneArgument("Font (%s)", platform::Utf16ToUtf8(param.Text));
    case TCaptionKind::FontSize: {
      // The value counts half points: 21 gives 10 and a remainder, so "10" plus the separator plus
      // "5".
      std::string points = std::to_string(param.Value / 2);
      if (param.Value % 2 != 0) points += platform::LocaleDecimalSeparator() + "5";
      return FormatOneArgument("Font size (%s pt)", points);
    }
    case TCaptionKind::FontColor: return FormatOneArgument("Font color (%s)", GetColorName(static_cast<uint32_t>(param.Value)));
    case TCaptionKind::Highlight: {
      const auto color = static_cast<uint32_t>(param.Value);
      return FormatOneArgument("Highlight color (%s)", color == kColorAuto ? std::string("(None)") : GetColorName(color));
    }
  }
  return {};
}
