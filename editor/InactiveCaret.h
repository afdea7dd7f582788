#pragma once
// The caret of a document window drawn inverted while another window holds the focus (the Go To
// window), so the user sees where the document stands. It is hidden before the caret moves and
// when the window takes the focus again.

class TDocForm;

void ShowInactiveCaret(TDocForm& form);
void HideInactiveCaret(TDocForm& form);
bool InactiveCaretShown(const TDocForm& form);
