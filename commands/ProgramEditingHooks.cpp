/*
 * Connects the editing code of the document layer to the program's own operations, edit state and
 * options. One object without state of its own answers the hooks by forwarding to free functions
 * or by reading an option at the time of the call, so it needs no notice when an option changes.
 * The apostrophe rule is installed separately, as a plain function.
 */
#include "commands/ProgramEditingHooks.h"

#include "base/CharClasses.h"
#include "base/ProgramOptions.h"
#include "commands/EditCommands.h"
#include "document/model/Document.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/ListOperations.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TableRowFormats.h"
#include "proofing/AutocorrectManager.h"

namespace {

// Bit of "General" "FlagsDOff": "Always treat apostrophes as punctuation marks".
constexpr uint32_t kFlagsDOffApostrophesArePunctuation = 0x01;

class TProgramEditingHooks final : public TEditingHooks {
 public:
  // The leading :: is needed: without it the name would find this member and the call would
  // recurse without end.
  void FixUpTable(TDoc& doc, int32_t par) override { (void)::FixUpTable(doc, par); }

  void ApplyStyle(TDoc& doc, int32_t style) override {
    TTextRange caret;
    MakeTextRange(caret, doc.caret, doc.caret);
    ::ApplyStyle(doc, nullptr, &caret, nullptr, nullptr, TApplyFormats::Yes, style);
  }

  void ResetParagraphsToStyle(TDoc& doc, const TTextRange& range) override {
    ResetToStyleFormat(doc, nullptr, &range, TResetTarget::Paragraphs);
  }

  void RemoveListFromSelection(TDoc& doc) override { ::RemoveListFromSelection(doc); }

  void ApplyFirstSectionToMainText(TDoc& doc, const TSectionFormat& format, const TPageSettings& settings) override {
    ::ApplyFirstSectionToMainText(doc, format, settings);
  }

  bool OvertypeMode() const override { return EditCommandState().overwrite; }

  TSmartSpaceOptions SmartSpaceOptions(int32_t language) const override {
    const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(language);
    return TSmartSpaceOptions{.opening = options.NoSpaceAfter,
                              .closing = options.NoSpaceBefore,
                              .quoteStyle = options.QuoteStyle,
                              .flags2 = options.Flags2};
  }
};

// The stored bit has the opposite sense, hence the comparison with zero: 0x01 gives false, 0x00
// gives true.
bool ApostrophesBelongToWords() { return (GeneralOptions().flagsDOff & kFlagsDOffApostrophesArePunctuation) == 0; }

}  // namespace

void InstallEditingHooks() {
  // Static because its address is handed over and has to stay valid after this function returns.
  static TProgramEditingHooks hooks;
  (void)SetEditingHooks(&hooks);
  SetApostropheOptionHook(ApostrophesBelongToWords);
}
