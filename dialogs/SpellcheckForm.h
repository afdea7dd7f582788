#pragma once
// The spelling dialog of the interactive check: the reported word, the replacement with the
// suggestions, the buttons and the user dictionaries, over its model. It sits at the bottom of
// the main window so that the selected word stays in view.

class QWidget;
class TSpellcheckDialogModel;

// Shows the dialog modally until one of its buttons (or its close box) ends it for this word.
void RunSpellcheckForm(TSpellcheckDialogModel& model, QWidget* owner = nullptr);
