#pragma once
// The dialogs the font commands open: Font Format, Proportional Font Scaling, the language
// chooser and Default Language. Their windows are not built yet, so each is asked as a dialog
// prompt; only an installed prompt handler can answer one (FontDialogsAnswerable).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/FormatProps.h"

class TDoc;

// A prompt handler is there to answer the dialogs.
bool FontDialogsAnswerable();

// A character property set as the Font dialog's prompt carries it: "slot=value" for each set
// slot, separated by spaces ("2=1 6=3" bold, double underline).
std::string CharPropsText(const TCharProps& props);
// The set a text names, every slot not named unset; nothing when the text is malformed or names
// a slot outside the set.
std::optional<TCharProps> CharPropsFromText(std::string_view text);

// The Font Format dialog on props; on OK the working set comes back whole, the language unset.
bool ShowFontDialog(TCharProps& props);

// Proportional Font Scaling: the percentage chosen on OK when it is not 100. It starts at the
// last one ("FntScale") and keeps a valid one (1 to 1000) as the next start; an invalid entry
// keeps the dialog open.
std::optional<int32_t> ShowScaleFontDialog();

// Language chooser options.
constexpr uint32_t kChooseLanguageOfferNone = 0x01;
constexpr uint32_t kChooseLanguageReportUnchanged = 0x02;
// The language chooser on language: true on OK when the language changed (or always with
// kChooseLanguageReportUnchanged); the chosen one then moves to the front of the recent languages.
bool ChooseLanguage(int32_t& language, uint32_t options, const std::string& caption);

// Default Language on the document: on OK the chosen language (none when the box is cleared)
// becomes the document's default through its operation.
void ShowDefaultLanguageDialog(TDoc& doc);
