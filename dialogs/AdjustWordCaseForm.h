#pragma once
// "Add Word To Dictionary": how a word written with capitals may be capitalised, as three choices
// with the forms each allows shown beneath it.

class QWidget;
struct TWordCapitalization;

// The choice (1 lower case, 2 capitalised, 3 capitals) on OK, 0 on Cancel.
int RunAdjustWordCaseForm(const TWordCapitalization& forms, int languageId, QWidget* owner = nullptr);
