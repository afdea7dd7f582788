#pragma once
// The AutoCorrect command over existing text: the rules applied one at a time to the selected
// paragraphs (or the caret's whole story), each change offered in the suggestion window, and the
// number of accepted changes reported at the end. One Undo afterwards reverts them all.

class TDoc;

inline constexpr char kMsgAutocorrectComplete[] = "AutoCorrect complete.\r%d change(s) made.";

void RunAutoCorrect(TDoc& doc);
