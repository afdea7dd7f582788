// The rules of Document Formats & Templates and of Zoom, without widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dialogs/SmallOptionDialogsModel.h"
#include "formats/SavingCommands.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Drives the models behind two option dialogs directly, without building a form. The document
// format tests select a row, write through the model and read the change back from its record of
// template names, or from the shared options once that record is stored. The zoom tests hand the
// model a callback and check which states reach it and in what order. Each test builds its own
// model, and the one that writes the shared options puts both records under scoped guards first.
TEST(DocumentFormatsModel, EachSavableFormatKeepsItsTemplateAndOneIsTheDefault) {
  const std::vector<TDocFormat> formats{TDocFormat::Rtf, TDocFormat::WordBinary, TDocFormat::Docx, TDocFormat::Protected,
                                        TDocFormat::PlainText};
  EXPECT_EQ(TDocumentFormatsModel::Formats(), formats);
  TDocumentFormatsModel model(TDefDocTemplates{});
  struct TCase {
    int row;
    const char* before;
    const char* chosen;
  };
  const TCase cases[] = {{0, "Normal.rtf", "Letters/Letter.rtf"}, {1, "Normal.rtf", "Memo.doc"},
                         {2, "Normal.rtf", "Report.docx"},        {3, "Normal.rtf", "Secret.rtf"},
                         {4, "Plain.rtf", "Notes.rtf"}};
  // Each row is read before it is written, so a template stored under the wrong row shows up in a
  // later pass: if row 0 wrote the field of row 1, row 1 would read Letters/Letter.rtf instead of
  // Normal.rtf.
  for (const TCase& c : cases) {
    model.Select(c.row);
    EXPECT_EQ(model.Template(), c.before) << c.row;
    model.SetTemplate(c.chosen);
  }
  const TDefDocTemplates& templates = model.Templates();
  EXPECT_EQ(templates.templateRtf, "Letters/Letter.rtf");
  EXPECT_EQ(templates.templateDoc, "Memo.doc");
  EXPECT_EQ(templates.templateDocx, "Report.docx");
  EXPECT_EQ(templates.templateCod, "Secret.rtf");
  EXPECT_EQ(templates.templateTxt, "Notes.rtf");

  EXPECT_EQ(model.DefaultFormat(), TDocFormat::Rtf);
  model.SetDefaultFormat(TDocFormat::Docx);
  EXPECT_EQ(model.Templates().defaultFormat, "DOCX");
  // Odt is not in Formats(), so the call leaves the Docx set just before in place rather than
  // falling back to Rtf.
  model.SetDefaultFormat(TDocFormat::Odt);
  EXPECT_EQ(model.DefaultFormat(), TDocFormat::Docx) << "a format that cannot be saved is refused";
}

TEST(DocumentFormatsModel, AMissingTemplateIsNamedByItsPath) {
  const fs::path folder = testsupport::TempDir() / "document-formats-templates";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Only one of the two default template names exists on disk. The row selected at the start finds
  // its Normal.rtf and yields an empty path; row 4 wants Plain.rtf and gets the full path back.
  std::ofstream(folder / "Normal.rtf") << "{\\rtf1}";
  TDocumentFormatsModel model(TDefDocTemplates{});
  EXPECT_EQ(model.MissingTemplate(folder), fs::path());
  model.Select(4);
  EXPECT_EQ(model.MissingTemplate(folder), folder / "Plain.rtf");
}

TEST(DocumentFormatsModel, StoringTheRecordGivesNewDocumentsItsFormat) {
  // Both guards come before the store because it writes two shared records: the templates
  // themselves and the default format in the saving options, where the text "TXT" becomes
  // TDocFormat::PlainText.
  testsupport::TScopedOptions<TDefDocTemplates> templates(DefDocTemplates());
  testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
  TDefDocTemplates chosen;
  chosen.defaultFormat = "TXT";
  StoreDefDocTemplates(chosen);
  EXPECT_EQ(DefDocTemplates().defaultFormat, "TXT");
  EXPECT_EQ(SavingOptions().defaultFormat, TDocFormat::PlainText);
}

TEST(ZoomModel, EveryChoiceZoomsAtOnceAndCancelPutsTheZoomBack) {
  std::vector<TZoomState> applied;
  TZoomModel model({120, TZoomMode::Fixed}, TViewMode::PrintLayout, [&applied](const TZoomState& s) { applied.push_back(s); });
  EXPECT_EQ(model.Choice(), -1) << "120 % is none of the choices";
  model.SetChoice(0);
  model.SetChoice(5);
  // 900 is above the upper limit, so the callback receives kMaxZoomPercent. A fit choice changes
  // only the fit kind and keeps the percentage: 200 survives choice 5, and the limited value
  // survives choice 4.
  model.SetPercent(900);
  model.SetChoice(4);
  const std::vector<TZoomState> expected{{200, TZoomMode::Fixed}, {200, TZoomMode::WholePage},
                                         {kMaxZoomPercent, TZoomMode::Fixed}, {kMaxZoomPercent, TZoomMode::TextWidth}};
  EXPECT_EQ(applied, expected);
  EXPECT_EQ(model.Choice(), 4);
  // Restoring goes through the same callback as a choice, which is why the opening state turns up
  // as the last applied entry.
  model.Restore();
  EXPECT_EQ(applied.back(), (TZoomState{120, TZoomMode::Fixed})) << "the zoom and fit kind of the opening";
}

TEST(ZoomModel, TheChoiceFollowsTheFitKindOrThePercentage) {
  struct TCase {
    TZoomState state;
    int choice;
  };
  // The fit kind decides before the percentage does: 100 with PageWidth is choice 3, and only 100
  // with Fixed is choice 1.
  const TCase cases[] = {{{75, TZoomMode::Fixed}, 2},   {{100, TZoomMode::PageWidth}, 3}, {{100, TZoomMode::TextWidth}, 4},
                         {{100, TZoomMode::WholePage}, 5}, {{100, TZoomMode::TwoPages}, 6}, {{100, TZoomMode::Fixed}, 1}};
  for (const TCase& c : cases) EXPECT_EQ(TZoomModel(c.state, TViewMode::PrintLayout, {}).Choice(), c.choice) << c.choice;
}

TEST(ZoomModel, TheDraftViewsCannotFitPages) {
  struct TCase {
    TViewMode view;
    std::vector<bool> enabled;  // 200 %, 100 %, 75 %, page width, text width, whole pages, two pages
  };
  const TCase cases[] = {{TViewMode::PrintLayout, {true, true, true, true, true, true, true}},
                         {TViewMode::Draft, {true, true, true, false, true, false, false}},
                         {TViewMode::DraftWrapped, {true, true, true, false, false, false, false}}};
  // SetChoice is called for disabled rows too, so the model itself has to refuse them. The
  // expected numbers of callbacks are 7 for the print layout, 4 for the draft and 3 for the
  // wrapped draft.
  for (const TCase& c : cases) {
    int applied = 0;
    TZoomModel model({100, TZoomMode::Fixed}, c.view, [&applied](const TZoomState&) { ++applied; });
    for (int i = 0; i < static_cast<int>(kZoomChoices.size()); ++i) {
      EXPECT_EQ(model.ChoiceEnabled(i), c.enabled[static_cast<size_t>(i)]) << static_cast<int>(c.view) << " " << i;
      model.SetChoice(i);
    }
    EXPECT_EQ(applied, static_cast<int>(std::count(c.enabled.begin(), c.enabled.end(), true)))
        << "a disabled choice zooms nothing";
  }
}

}  // namespace
