#pragma once
// The dialogs the font commands open: Font Format, Proportional Font Scaling, the language
// chooser and Default Language. Each is asked as a dialog prompt and shows its form through what
// the dialogs install; without that only an installed prompt handler can answer them
// (FontDialogsAnswerable).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/FormatProps.h"

class TDoc;

// A prompt handler is there to answer the dialogs.
bool FontDialogsAnswerable();

// Option bits of the Font Format dialog: every property may be left unset (a partial format),
// the highlight box disabled, the highlight offering "(Any)".
constexpr uint8_t kFontDialogUnsetAllowed = 0x01;
constexpr uint8_t kFontDialogNoHighlight = 0x04;
constexpr uint8_t kFontDialogAnyHighlight = 0x08;
// Help topics of the Font Format dialog's callers.
constexpr int32_t kFontDialogHelp = 9000;
constexpr int32_t kFontDialogBrushHelp = 9100;

// Shows the Font Format form on the set; true on OK with the set changed. The dialogs install it.
using TFontDialogRunner = std::function<bool(TCharProps& set, uint8_t options, int32_t helpContext)>;
void SetFontDialogRunner(TFontDialogRunner runner);
// The Font Format dialog can be shown (its form is installed, or a prompt handler answers).
bool FontDialogAvailable();
// A text a caller sets just before ShowFontDialog for the preview; the dialog clears it.
std::u16string& FontDialogPreviewText();

// A character property set as the Font dialog's prompt carries it: "slot=value" for each set
// slot, separated by spaces ("2=1 6=3" bold, double underline).
std::string CharPropsText(const TCharProps& props);
// The set a text names, every slot not named unset; nothing when the text is malformed or names
// a slot outside the set.
std::optional<TCharProps> CharPropsFromText(std::string_view text);

// The Font Format dialog on props with the option bits and help topic; on OK the working set
// comes back whole, the language unset.
bool ShowFontDialog(TCharProps& props, uint8_t options, int32_t helpContext);

// Proportional Font Scaling: the percentage chosen on OK when it is not 100. It starts at the
// last one ("FntScale") and keeps a valid one (1 to 1000) as the next start; an invalid entry
// keeps the dialog open.
std::optional<int32_t> ShowScaleFontDialog();
// A scaling percentage as typed: a whole number from 1 to 1000, "%" after it allowed.
std::optional<int32_t> ParseScalePercent(std::string_view text);

// Language chooser options.
constexpr uint32_t kChooseLanguageOfferNone = 0x01;
constexpr uint32_t kChooseLanguageReportUnchanged = 0x02;
// The language chooser on language: true on OK when the language changed (or always with
// kChooseLanguageReportUnchanged); the chosen one then moves to the front of the recent languages.
bool ChooseLanguage(int32_t& language, uint32_t options, const std::string& caption);
// Shows the chooser's form: the selected language on OK. The dialogs install it.
using TLanguageChooserRunner = std::function<std::optional<int32_t>(int32_t language, uint32_t options, const std::string& caption)>;
void SetLanguageChooserRunner(TLanguageChooserRunner runner);
// The chooser can be shown (its form is installed, or a prompt handler answers).
bool LanguageChooserAvailable();

// The Default Language dialog can be shown (its form is installed, or a prompt handler answers).
bool DefaultLanguageDialogAvailable();
// Default Language on the document: on OK the chosen language (none when the box is cleared)
// becomes the document's default through its operation.
void ShowDefaultLanguageDialog(TDoc& doc);
