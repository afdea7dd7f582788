#pragma once
// Lists placed by hand in a dialog of fixed measures, widened to show their rows whole.

class QListWidget;
class QWidget;

// Widens the list until its longest row shows without sideways scrolling. What stands to the
// right of it (and of each box holding it) moves along, and the boxes and the dialog grow by as
// much.
void FitListToRows(QListWidget& list, QWidget& dialog);
