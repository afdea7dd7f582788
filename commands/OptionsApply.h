#pragma once
// The program's option records (base/ProgramOptions.h) pushed into the records that the
// measurement conversions, layout, painting, the document windows, the writers and the readers
// read: once the settings are read and again whenever the Options dialog is confirmed, so that
// a changed option shows in every open window at once.

void ApplyOptionRecords();
