#pragma once
// The "Print document" command: the print job with the program's Print dialog, or, for the
// command line's print-to, the named printer with all pages once and no dialog.

class TDoc;

void RunPrintCommand(TDoc& doc);
