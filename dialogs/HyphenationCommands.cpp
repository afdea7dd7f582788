/*
 * Runs the hyphenation dialog on a copy of the document's settings and acts on the answer. OK
 * stores the copy through an operation, Manual passes it to the manual run, and Cancel drops it.
 * The chooser parameter keeps this logic apart from the widgets; the overload with an owner plugs
 * in the real dialog.
 */
#include "dialogs/HyphenationCommands.h"

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "dialogs/HyphOptionsForm.h"
#include "proofing/ManualHyphenation.h"

int HyphenationLanguage(TDoc& doc) {
  TCharProps props;
  GetCommonCharFormat(doc, doc.Selection(), props);
  // A selection in several languages has no common value, so the language at the caret decides.
  if (props[cpLanguage] != kUnsetProp) return props[cpLanguage];
  return LanguageAt(doc, doc.caret.paragraph, doc.caret.character);
}

void RunHyphenationCommand(TDoc& doc, const THyphOptionsChooser& choose) {
  THyphenationSettings options = doc.layoutState.hyphenation;
  switch (choose(options, HyphenationLanguage(doc))) {
    case THyphOptionsResult::Ok:
      (void)PerformOperation(doc, TOperationKind::SetHyphenationOptions, THyphenationArgs{&options});
      break;
    case THyphOptionsResult::Manual:
      (void)HyphenateManually(doc, options);
      break;
    case THyphOptionsResult::Cancel:
      break;
  }
}

void RunHyphenationCommand(TDoc& doc, QWidget* owner) {
  RunHyphenationCommand(doc, [owner](THyphenationSettings& options, int languageId) {
    return ShowHyphenationOptions(options, languageId, owner);
  });
}

void ToggleAutomaticHyphenation(TDoc& doc) {
  // Flips a copy, so the document changes through the operation alone.
  THyphenationSettings options = doc.layoutState.hyphenation;
  options.automatic = !options.automatic;
  (void)PerformOperation(doc, TOperationKind::SetHyphenationOptions, THyphenationArgs{&options});
}
