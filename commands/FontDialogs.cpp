/*
 * Shows the font, scaling and language dialogs, each as a round trip through text. The current
 * value is written as a string and asked through AskDialog, and the string that comes back is
 * parsed and checked before anything is stored. An installed form and a prompt handler therefore
 * pass the same checks. Forms are reached through hook slots and hook tables, which may be empty;
 * the matching availability functions tell a caller whether a form or a handler is present. Cancel
 * and an unusable answer both leave the caller's value as it was, except in the scaling dialog,
 * which asks again after a bad entry.
 */
#include "commands/FontDialogs.h"

#include <charconv>
#include <sstream>

#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "commands/ReferenceDialogHooks.h"
#include "commands/SmallDialogHooks.h"
#include "document/model/Document.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int32_t kMinFontScale = 1;
constexpr int32_t kMaxFontScale = 1000;

// Accepts the text only when from_chars consumes all of it. "-5" gives -5, while "", " 5", "+5",
// "5a" and a number too large for int32_t give nothing.
std::optional<int32_t> NumberOf(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Asks the dialog, shown by the window when it has one; the answer's value when it ended with OK.
std::optional<std::string> AskDialog(const std::string& caption, const std::string& value,
                                     const std::function<platform::TPromptAnswer()>& window = {}) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = value;
  // Without a window callback, an empty one that returns a default answer takes its place, so
  // AskUser is handed a callable in both cases.
  platform::TPromptAnswer answer =
      platform::AskUser(prompt, window ? window : std::function<platform::TPromptAnswer()>([] { return platform::TPromptAnswer{}; }));
  // Choice 0 is the index of OK in prompt.choices. The callbacks below set it only once their form
  // has returned a value.
  if (answer.choice != 0) return std::nullopt;
  return std::move(answer.value);
}

TRequiredHookFor<TFontDialogRunner>& FontDialogRunner() {
  // A function-local static is built on first use, so the slot already exists if another file's
  // static initialisation reaches it.
  static TRequiredHookFor<TFontDialogRunner> runner{"TFontDialogRunner"};
  return runner;
}
CORVANTA_REGISTER_HOOK_SLOT(FontDialogRunner);

TRequiredHookFor<TLanguageChooserRunner>& LanguageChooserRunner() {
  static TRequiredHookFor<TLanguageChooserRunner> runner{"TLanguageChooserRunner"};
  return runner;
}
CORVANTA_REGISTER_HOOK_SLOT(LanguageChooserRunner);

}  // namespace


bool FontDialogsAnswerable() { return platform::PromptHandlerInstalled(); }

void SetFontDialogRunner(TFontDialogRunner runner) { FontDialogRunner() = std::move(runner); }

bool FontDialogAvailable() { return static_cast<bool>(FontDialogRunner()) || FontDialogsAnswerable(); }

std::u16string& FontDialogPreviewText() {
  static std::u16string text;
  return text;
}

// Writes the slots in index order and skips unset ones. A fully unset set gives an empty string,
// which CharPropsFromText reads back as fully unset.
std::string CharPropsText(const TCharProps& props) {
  std::string text;
  for (size_t slot = 0; slot < props.size(); ++slot) {
    if (props[slot] == kUnsetProp) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(slot) + '=' + std::to_string(props[slot]);
  }
  return text;
}

// Starts from an all-unset set and fills in the named slots. One bad word rejects the whole text;
// if a slot is named twice the later value wins, so "2=1 2=0" leaves slot 2 at 0.
std::optional<TCharProps> CharPropsFromText(std::string_view text) {
  TCharProps props = AllUnsetCharProps();
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // NumberOf refuses an empty part, so "=1" and "2=" both fail here.
    const std::optional<int32_t> slot = NumberOf(std::string_view(word).substr(0, equals));
    const std::optional<int32_t> value = NumberOf(std::string_view(word).substr(equals + 1));
    if (!slot || !value || *slot < 0 || *slot >= kCharPropCount) return std::nullopt;
    props[static_cast<size_t>(*slot)] = *value;
  }
  return props;
}

bool ShowFontDialog(TCharProps& props, uint8_t options, int32_t helpContext) {
  const std::optional<std::string> answer = AskDialog("Font Format", CharPropsText(props), [&] {
    platform::TPromptAnswer shown;
    // The form edits a copy, so a cancelled form cannot leave half-made changes in props.
    TCharProps working = props;
    const TFontDialogRunner& runner = FontDialogRunner();
    if (runner && runner(working, options, helpContext)) {
      shown.choice = 0;
      shown.value = CharPropsText(working);
    }
    return shown;
  });
  // Cleared before the first return, so after a cancel or a bad answer too; otherwise the next
  // caller that sets no preview text would show this one's.
  FontDialogPreviewText().clear();
  if (!answer) return false;
  std::optional<TCharProps> chosen = CharPropsFromText(*answer);
  if (!chosen) return false;
  (*chosen)[cpLanguage] = kUnsetProp;
  // This replaces the set instead of merging into it: a slot the answer does not name ends up
  // unset even if it had a value on entry.
  props = *chosen;
  return true;
}

// Trims spaces, drops one trailing "%", then trims again for a space before the sign. " 150 % "
// becomes "150 %", then "150", and gives 150. "%" alone, "150%%", "12.5", "0" and "1001" give
// nothing.
std::optional<int32_t> ParseScalePercent(std::string_view text) {
  const auto trim = [](std::string_view view) {
    while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    return view;
  };
  std::string_view number = trim(text);
  if (!number.empty() && number.back() == '%') number = trim(number.substr(0, number.size() - 1));
  const std::optional<int32_t> percent = NumberOf(number);
  if (!percent || *percent < kMinFontScale || *percent > kMaxFontScale) return std::nullopt;
  return percent;
}

// Loops until the answer is cancelled or holds a valid percentage. An empty result means either a
// cancel or a choice of 100, so callers can treat both as nothing to scale.
std::optional<int32_t> ShowScaleFontDialog() {
  TGeneralOptions& options = GeneralOptions();
  std::string shown = std::to_string(options.fontScale);
  for (;;) {
    const std::optional<std::string> answer = AskDialog("Proportional Font Scaling", shown, [&options] {
      platform::TPromptAnswer chosen;
      const auto& form = ReferenceDialogs().scaleFont;
      // The form starts from the stored scale on each round; the rejected text reaches only the
      // prompt's value.
      if (const std::optional<int32_t> percent = form ? form(options.fontScale) : std::nullopt) {
        chosen.choice = 0;
        chosen.value = std::to_string(*percent);
      }
      return chosen;
    });
    if (!answer) return std::nullopt;
    const std::optional<int32_t> percent = ParseScalePercent(*answer);
    if (!percent) {
      shown = *answer;
      continue;
    }
    // Stored before the test for 100, so choosing 100 still becomes the next starting value
    // although the caller gets nothing.
    options.fontScale = *percent;
    if (*percent == 100) return std::nullopt;
    return percent;
  }
}

void SetLanguageChooserRunner(TLanguageChooserRunner runner) { LanguageChooserRunner() = std::move(runner); }

bool LanguageChooserAvailable() { return static_cast<bool>(LanguageChooserRunner()) || FontDialogsAnswerable(); }

// Writes to language and to the recent list only after every check has passed. A false result
// covers cancel, an unusable number, a "no proofing" choice that was not offered and, unless
// kChooseLanguageReportUnchanged is set, the same language chosen again.
bool ChooseLanguage(int32_t& language, uint32_t options, const std::string& caption) {
  const std::optional<std::string> answer = AskDialog(caption, std::to_string(language), [&] {
    platform::TPromptAnswer shown;
    const TLanguageChooserRunner& runner = LanguageChooserRunner();
    if (const std::optional<int32_t> chosen = runner ? runner(language, options, caption) : std::nullopt) {
      shown.choice = 0;
      shown.value = std::to_string(*chosen);
    }
    return shown;
  });
  if (!answer) return false;
  const std::optional<int32_t> chosen = NumberOf(*answer);
  if (!chosen || *chosen <= 0) return false;
  if (*chosen == kNoProofingLanguage && !(options & kChooseLanguageOfferNone)) return false;
  if (*chosen == language && !(options & kChooseLanguageReportUnchanged)) return false;
  language = *chosen;
  LangManager().AddRecentLanguage(language);
  return true;
}

bool DefaultLanguageDialogAvailable() { return SmallDialogs().defaultLanguage != nullptr || FontDialogsAnswerable(); }

// "No default language" travels as an empty text in both directions: a default of 0 or less is
// shown as empty, and a form that returns 0 answers with empty.
void ShowDefaultLanguageDialog(TDoc& doc) {
  const std::optional<std::string> answer =
      AskDialog("Default Language", doc.defaultLanguage > 0 ? std::to_string(doc.defaultLanguage) : std::string(), [&doc] {
        platform::TPromptAnswer shown;
        const auto& form = SmallDialogs().defaultLanguage;
        if (const std::optional<int32_t> chosen = form ? form(doc) : std::nullopt) {
          shown.choice = 0;
          shown.value = *chosen > 0 ? std::to_string(*chosen) : std::string();
        }
        return shown;
      });
  if (!answer) return;
  // An empty answer is the cleared "Associate all new text" box: no default language.
  std::optional<int32_t> language = answer->empty() ? 0 : NumberOf(*answer);
  // A typed "0" passes and clears the default just as an empty text does; a negative number or
  // other text changes nothing.
  if (!language || *language < 0) return;
  PerformOperation(doc, TOperationKind::SetDefaultLanguage, TLanguageArgs{*language});
  // 0 stands for no language here, so it must not enter the recent list.
  if (*language > 0) LangManager().AddRecentLanguage(*language);
}
