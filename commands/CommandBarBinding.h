#pragma once
// The command bars' binding to the command manager: their items' enabled and checked states,
// hints and undo names, their clicks, the customising mode and what the zoom box shows.

// Installs the binding and the toolbar manager's layouts; the binding lives to the end of the run.
void InstallCommandBarBinding();
// True once after the styles of the document the bars show changed (another document, or a
// style added, removed or renamed): the style box then refills.
bool TakeStyleListChange();
