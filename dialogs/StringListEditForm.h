#pragma once
// The string-list editor's window over its model: the entry field (or the drop-down of
// predefined values), the sorted list, Add, Delete, Delete All and the file buttons.

class QWidget;
class TStringListEditModel;

// Shows the editor modally; true when OK closed it.
bool RunStringListEditForm(TStringListEditModel& model, QWidget* owner = nullptr);
