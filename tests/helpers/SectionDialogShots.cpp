// The columns, page settings, line numbers, notes, page numbering format, paste special and date
// and time dialogs on a real display, for their screenshots: each is opened modally,
// photographed once it is painted, and closed.
//
//   qel_section_dialog_shots FOLDER
//     FOLDER/<dialog>.png for columns, page-settings, line-numbers, footnotes, convert-notes,
//     page-numbering, paste-special, date-time and edit-date-format; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "base/DateTime.h"
#include "base/DateTimeFormats.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/DateTimeDialog.h"
#include "dialogs/FootnoteDialog.h"
#include "dialogs/PageNumberFormatDialog.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/PasteSpecialDialog.h"
#include "document/model/Document.h"
#include "tests/support/ModalShots.h"

namespace {

using testsupport::Shoot;

// Builds a fresh list on each call, so the columns, page settings and footnote forms each get
// their own copy of the two choices.
TApplyToList Choices() {
  TApplyToList list;
  list.choices = {{u"Whole document", TApplyTo::WholeDocument}, {u"This section", TApplyTo::ThisSection}};
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // One page record serves two dialogs: the column widths are worked out against it, and the page
  // settings model is built from it. It is therefore initialised before either block runs.
  TPageSettings page;
  InitPageSettings(page);
  {
    TSectionFormat format;
    format.columnCount = 4;
    // The count and the unequal flag have to be set before the next call, which takes them
    // together with the page to give the four columns widths of their own. The model is built only
    // after that.
    format.equalWidth = 0;
    MakeColumnWidthsExplicit(format, page);
    TColumnsModel model(format, page);
    TColumnEditForm form(model, Choices());
    Shoot(folder, "columns", form);
  }
  {
    // In each block the model is declared before its form, so the form is destroyed first and
    // never outlives the model it was built on.
    TPageSettingsModel model({page, {}});
    TPageFormatForm form(model, Choices(), 0);
    Shoot(folder, "page-settings", form);
  }
  {
    TLineNumbersModel model({1, 1, 0, 0});
    TLineNumForm form(model);
    Shoot(folder, "line-numbers", form);
  }
  // Only the footnote form takes this document. It is declared outside the block and so lives
  // until main returns.
  auto doc = CreateWindowlessDocument();
  {
    TNoteSettings notes;
    notes.footnotes = {1, 0, 1, 0};
    notes.endnotes = {3, 2, 1, 0};
    TFootnoteModel model(notes, {}, {TFootnoteDialogMode::Insert, true, true, false});
    TFootnoteFrm form(*doc, model, Choices());
    Shoot(folder, "footnotes", form);
  }
  {
    TConvertNotesModel model(true, false);
    TConvertNotesForm form(model);
    Shoot(folder, "convert-notes", form);
  }
  {
    TPageNumberFormatModel model({.format = 3, .start = 4});
    TPgnFmtForm form(model);
    Shoot(folder, "page-numbering", form);
  }
  {
    TPasteSpecialModel model;
    TPasteSpecialForm form(model);
    Shoot(folder, "paste-special", form);
  }
  {
    // The clock is read at run time, so this picture differs from one run to the next.
    const TDateParts now = DecodeDateTime(Now());
    TDateTimeModel model(DateTimeFormatInfo(), {{"English (United States)", 1033}}, 1033, 1033,
                         {now.year, now.month, now.day, now.hour, now.minute, now.second});
    TDateTimeForm form(model);
    Shoot(folder, "date-time", form);
  }
  {
    TEditDateFmtForm form(u"dddd, MMMM d, yyyy", false, 1033);
    Shoot(folder, "edit-date-format", form);
  }
  // Created empty once the last Shoot has returned, so a script that waits for it finds every
  // dialog already dealt with.
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
