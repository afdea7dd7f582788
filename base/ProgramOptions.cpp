/*
 * Gives typed access to the program-wide settings: each function looks its record up by type in
 * what OptionRecords() returns. The record type alone selects the data, so two functions naming
 * the same type would share one record. Nothing is cached here, and the results are references: an
 * assignment through one changes the record itself, and a caller that wants to keep an old value
 * has to copy it.
 */
#include "base/ProgramOptions.h"

#include "base/OptionRecords.h"

TGeneralOptions& GeneralOptions() { return OptionRecords().Get<TGeneralOptions>(); }
TDefDocTemplates& DefDocTemplates() { return OptionRecords().Get<TDefDocTemplates>(); }
TEnvelopeTexts& EnvelopeTexts() { return OptionRecords().Get<TEnvelopeTexts>(); }
TNewDocParams& NewDocParams() { return OptionRecords().Get<TNewDocParams>(); }
TMainWindowPlace& MainWindowPlace() { return OptionRecords().Get<TMainWindowPlace>(); }
TPreviewOptions& PreviewOptions() { return OptionRecords().Get<TPreviewOptions>(); }
TFindReplaceOptions& FindReplaceOptions() { return OptionRecords().Get<TFindReplaceOptions>(); }
TViewOptions& ViewOptions() { return OptionRecords().Get<TViewOptions>(); }
TEditOptions& EditOptions() { return OptionRecords().Get<TEditOptions>(); }
TLoadSaveOptions& LoadSaveOptions() { return OptionRecords().Get<TLoadSaveOptions>(); }
TPrintOptions& PrintOptions() { return OptionRecords().Get<TPrintOptions>(); }
TAutocorrectSectionOptions& AutocorrectSectionOptions() { return OptionRecords().Get<TAutocorrectSectionOptions>(); }
TSaveAsWebOptions& SaveAsWebOptions() { return OptionRecords().Get<TSaveAsWebOptions>(); }
TClipLibraryOptions& ClipLibraryOptions() { return OptionRecords().Get<TClipLibraryOptions>(); }
TOverusedWordsOptions& OverusedWordsOptions() { return OptionRecords().Get<TOverusedWordsOptions>(); }
