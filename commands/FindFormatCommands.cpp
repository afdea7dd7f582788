/*
 * Ties eight command ids to one box of the Find window and one part of its format pattern, then
 * runs the matching dialog on that part. The lookup, the availability test and the execution share
 * a single table, so an id needs just one row to work in all three. Execution passes the window a
 * callback that edits the pattern in place and answers whether the dialog was confirmed.
 */
#include "commands/FindFormatCommands.h"

#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/FontCommands.h"
#include "commands/FontDialogs.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/StyleDialogHooks.h"
#include "document/model/Document.h"

namespace {

enum class TPatternPart : uint8_t { Font, Paragraph, Style, Language };

struct TFindFormatCommand {
  int32_t id;
  TFindBox box;
  TPatternPart part;
};

constexpr TFindFormatCommand kFindFormatCommands[] = {
    {kCommandFindFontDialog, TFindBox::Find, TPatternPart::Font},
    {kCommandFindParagraphFormat, TFindBox::Find, TPatternPart::Paragraph},
    {kCommandFindStyle, TFindBox::Find, TPatternPart::Style},
    {kCommandFindLanguage, TFindBox::Find, TPatternPart::Language},
    {kCommandReplaceFontDialog, TFindBox::Replace, TPatternPart::Font},
    {kCommandReplaceParagraphFormat, TFindBox::Replace, TPatternPart::Paragraph},
    {kCommandReplaceStyle, TFindBox::Replace, TPatternPart::Style},
    {kCommandReplaceLanguage, TFindBox::Replace, TPatternPart::Language},
};

const TFindFormatCommand* FindFormatCommandOf(int32_t id) {
  for (const TFindFormatCommand& command : kFindFormatCommands)
    if (command.id == id) return &command;
  return nullptr;
}

// Tests the dialog alone; FindFormatCommandAvailable adds the test for the Find window.
bool DialogAvailable(TPatternPart part) {
  switch (part) {
    case TPatternPart::Font: return FontDialogAvailable();
    case TPatternPart::Paragraph: return ParagraphDialogs() != nullptr;
    case TPatternPart::Style: return StyleNameDialogInstalled();
    case TPatternPart::Language: return LanguageChooserAvailable();
  }
  return false;
}

// The find pattern may ask for any highlight; a replacement sets one or none.
uint8_t FontDialogOptions(TFindBox box) {
  return box == TFindBox::Find ? kFontDialogUnsetAllowed | kFontDialogAnyHighlight : kFontDialogUnsetAllowed;
}

bool EditPart(const TFindFormatCommand& command, const TDoc& doc, TCharProps& chars, TParFormat& par,
              std::u16string& styleName) {
  // A reference into the pattern, so the language chooser writes its result straight into chars.
  int32_t& language = chars[cpLanguage];
  switch (command.part) {
    case TPatternPart::Font: {
      // The Font dialog gives its set back without a language: the pattern keeps the one the
      // Language button chose.
      const int32_t kept = language;
      if (!ShowFontDialog(chars, FontDialogOptions(command.box), kFontDialogHelp)) return false;
      language = kept;
      return true;
    }
    case TPatternPart::Paragraph:
      // ParagraphDialogs() is used without a null test here: ExecuteFindFormatCommand has already
      // asked DialogAvailable for this part.
      return ParagraphDialogs()->ShowParagraphDialog(par, kParagraphDialogUnsetAllowed, kParagraphDialogHelp);
    case TPatternPart::Style: return AskStyleNameOf(doc.Styles(), styleName);
    case TPatternPart::Language: return ChooseLanguage(language, kChooseLanguageOfferNone, "Language");
  }
  return false;
}

}  // namespace

bool IsFindFormatCommand(int32_t id) { return FindFormatCommandOf(id) != nullptr; }

bool FindFormatCommandAvailable(int32_t id) {
  const TFindFormatCommand* command = FindFormatCommandOf(id);
  return command && EditCommandHooks().HasWindow(TEditWindow::FindReplace) && DialogAvailable(command->part);
}

void ExecuteFindFormatCommand(int32_t id) {
  const TFindFormatCommand* command = FindFormatCommandOf(id);
  const TDoc* doc = CommandTargetDoc();
  // A document is required for all eight commands, though only the Style dialog reads it, for its
  // list of styles.
  if (!command || !doc || !FindFormatCommandAvailable(id)) return;
  // The callback captures locals by reference, so it may run only during this call and must not be
  // kept by the window. The table row it reads is static.
  EditCommandHooks().EditFindFormat(command->box, [&](TCharProps& chars, TParFormat& par, std::u16string& styleName) {
    return EditPart(*command, *doc, chars, par, styleName);
  });
}
