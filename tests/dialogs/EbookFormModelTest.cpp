// The "Save As eBook" dialog's model, headless: metadata remembered per document and carried to
// the next book, the date check, the cover list, OK applying a changed cover as one step, and the
// margins and font-exception dialogs' models.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ProgramOptions.h"
#include "dialogs/EbookFormModel.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "tests/formats/epub/EpubBook.h"
#include "tests/support/ScopedOptions.h"

namespace {

namespace fs = std::filesystem;
using namespace epubtest;

class EbookFormModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetDocumentFiles returns the object it replaces. It is kept so that TearDown can put it back
    // for the tests that follow.
    m_files = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    InstallDocumentWriter();
    SetEbookMetadataStore(nullptr);  // a fresh store in memory
  }
  void TearDown() override {
    SetDocumentFiles(m_files);
    SetEbookMetadataStore(nullptr);
  }
  // The tests below write ebook settings into the global LoadSaveOptions(), which this member is
  // built on.
  testsupport::TScopedOptions<TLoadSaveOptions> m_loadSave{LoadSaveOptions()};

 private:
  TDocumentFiles* m_files = nullptr;
};

// Loads the body from memory and sets the file name only afterwards, so the "/docs/..." paths need
// not exist. The name still matters, because metadata are remembered under it and the title can
// fall back on it.
std::unique_ptr<TDoc> Document(const std::string& body, const fs::path& name) {
  bool loaded = false;
  auto doc = LoadRtfBytes(Rtf(body), &loaded);
  EXPECT_TRUE(loaded);
  doc->fileName = name;
  return doc;
}

TEST_F(EbookFormModel, MetadataComeBackForTheDocumentAndCarryToTheNextBook) {
  auto first = Document("\\pard Text.\\par", "/docs/first.rtf");
  first->properties.author = u"Ann Author";
  {
    // This model lives in a block of its own, so what the next one shows must have come through
    // Save() and the store.
    TEbookFormModel model(*first, testsupport::TempDir() / "first.epub", u"User", u"2026-12-16");
    // The document has no title property, so its first sentence is used, without the full stop.
    EXPECT_EQ(model.options.title, u"Text") << "the title a web page of it carries";
    EXPECT_EQ(model.options.author, u"Ann Author");
    EXPECT_EQ(model.options.date, u"2026-12-16");
    model.options.publisher = u"Pub House";
    model.options.rights = u"All rights reserved";
    model.options.price = u"USD 2.99";
    model.Save();
  }
  EXPECT_EQ(LoadSaveOptions().ebookLastSavedDoc, fs::path("/docs/first.rtf"));
  TEbookFormModel again(*first, testsupport::TempDir() / "first.epub", u"User", u"2030-01-01");
  EXPECT_EQ(again.options.price, u"USD 2.99");
  // The date saved with the document wins over the newer one passed in, which is only a default
  // for documents without a record.
  EXPECT_EQ(again.options.date, u"2026-12-16");

  auto second = Document("\\pard Other.\\par", "/docs/second.rtf");
  TEbookFormModel fresh(*second, testsupport::TempDir() / "second.epub", u"User", u"2030-01-01");
  // Publisher and rights carry over from the last saved book. Author, price and date belong to one
  // book: this document names no author, so the user name is taken, the price is empty and the
  // date is today's as passed in.
  EXPECT_EQ(fresh.options.author, u"User");
  EXPECT_EQ(fresh.options.publisher, u"Pub House");
  EXPECT_EQ(fresh.options.rights, u"All rights reserved");
  EXPECT_EQ(fresh.options.price, u"");
  EXPECT_EQ(fresh.options.date, u"2030-01-01");

  // A damaged record reads as far as it is whole.
  std::vector<uint8_t> record = EncodeEbookMetadata(again.options);
  // Cuts into the end of the record. The title is stored before the cut and must still be read, so
  // decoding keeps what it has instead of refusing the record.
  record.resize(record.size() - 3);
  EXPECT_EQ(DecodeEbookMetadata(record).title, u"Text");
}

// The book is named as Save As Web Page names the page: the title given there, else the
// document's title, else its first sentence; the file's name only when it has no words.
TEST_F(EbookFormModel, TheTitleIsTheDocumentsOwn) {
  struct TCase {
    const char* name;
    std::string body;
    std::u16string titleProperty;
    std::u16string webTitle;
    std::u16string title;
  };
  // The rows go up and down the order of preference. The third sets both the property and the web
  // page title, and the latter wins. The last has no text at all, so the file name without its
  // extension, "named", is left.
  const TCase cases[] = {
      {"first sentence", "\\pard Annual report 2026. Sales rose.\\par", u"", u"", u"Annual report 2026"},
      {"title property", "\\pard Some text.\\par", u"The Property", u"", u"The Property"},
      {"web page title", "\\pard Some text.\\par", u"The Property", u"The Page", u"The Page"},
      {"no words", "\\pard\\par", u"", u"", u"named"},
  };
  for (const TCase& c : cases) {
    auto doc = Document(c.body, "/docs/named.rtf");
    doc->properties.title = c.titleProperty;
    if (!c.webTitle.empty()) doc->webInfo = {c.webTitle, u"", u""};
    TEbookFormModel model(*doc, testsupport::TempDir() / "named.epub", u"User", u"2026-12-16");
    EXPECT_EQ(model.options.title, c.title) << c.name;
  }
}

TEST_F(EbookFormModel, Validation) {
  const struct {
    std::u16string date;
    // Year, month and day need exactly 4, 2 and 2 digits, so "2002-5" and "20021" fail. The values
    // are checked too: year 0000, month 13 and day 32 are refused, as is anything after a whole
    // date.
    bool valid;
  } dates[] = {{u"1995", true},    {u"2002-05", true},   {u"2012-07-31", true}, {u"2002-5", false},
               {u"0000", false},   {u"2002-13", false},  {u"2002-01-32", false}, {u"20021", false},
               {u"abcd", false},   {u"2012-07-31x", false}};
  // The narrowing to char is for the failure message alone, and these dates are plain ASCII.
  for (const auto& c : dates) EXPECT_EQ(IsValidEbookDate(c.date), c.valid) << std::string(c.date.begin(), c.date.end());

  auto doc = Document("\\pard Text.\\par", "/docs/v.rtf");
  TEbookFormModel model(*doc, testsupport::TempDir() / "v.epub", u"", u"2026-12-16");
  // The date passed in is valid, so the blank title is the one thing wrong. Each later step
  // repairs the last error before it makes the next, so that one error is tested at a time.
  model.options.title.clear();
  EXPECT_EQ(model.Validate(), TEbookFormError::BlankTitle);
  EXPECT_EQ(model.ErrorMessage(TEbookFormError::BlankTitle), "This value cannot be blank.");
  model.options.title = u"T";
  model.options.date = u"2002-5";
  EXPECT_EQ(model.Validate(), TEbookFormError::BadDate);
  EXPECT_EQ(model.ErrorMessage(TEbookFormError::BadDate),
            "Publication date must be in the form YYYY, YYYY-MM, or YYYY-MM-DD.");
  model.options.date.clear();
  // A path that does not exist can be added to the list. Validate() is what reports it.
  model.AddPictureFile(testsupport::TempDir() / "no-such-picture.png");
  EXPECT_EQ(model.Validate(), TEbookFormError::MissingCoverFile);
}

TEST_F(EbookFormModel, TheCoverListAndOkApplyingAChangedCoverAsOneStep) {
  // Three pictures in paragraphs 0 to 2. The first, 199 by 400, is no cover candidate. The 10 by
  // 10 one is, because it is fitted to the page, and so is the 300 by 300 one.
  auto doc = Document("\\pard " + PictureRtf(199, 400, 0xFF0000, false) + "\\par\\pard " +
                          PictureRtf(10, 10, 0x00FF00, false, true) + "\\par\\pard " + PictureRtf(300, 300, 0x0000FF, true) +
                          "\\par",
                      "/docs/covers.rtf");
  TEbookFormModel model(*doc, testsupport::TempDir() / "covers.epub", u"", u"2026-12-16");
  ASSERT_EQ(model.Entries().size(), 4u) << "(None), two candidates, Load from file";
  EXPECT_TRUE(model.Entries().front().none);
  EXPECT_TRUE(model.Entries().back().load);
  // Entry 0 is "(None)" and paragraph 0 gives no candidate, so entry and paragraph numbers happen
  // to agree here. They are separate counts, and code must not use one for the other.
  EXPECT_EQ(model.Entries()[1].cover.paragraph, 1) << "a fit-to-page picture of any size is a candidate";
  EXPECT_EQ(model.Selected(), 1) << "the first candidate is the cover without the bookmark";
  EXPECT_FALSE(model.ChangedCover());
  // Entry 3 is the last one, "Load from file". Selecting it leaves the earlier choice in place.
  model.Select(3);
  EXPECT_EQ(model.Selected(), 1) << "Load from file is no choice of its own";

  model.Select(2);
  // Set once the selection differs from the cover the dialog opened with. It is asserted because
  // the next line dereferences it.
  ASSERT_TRUE(model.ChangedCover());
  EXPECT_EQ(model.ChangedCover()->paragraph, 2);
  // The preview leaves the document as it is.
  const fs::path preview = model.WritePreview();
  EXPECT_TRUE(ReadBook(preview).Has("Ops/images/cover.jpg"));
  // The bookmark is looked up in the document's field list, so the list is refreshed before each
  // search. Without that, a bookmark just added could be missed, or its absence here would prove
  // nothing.
  RefreshFieldList(*doc);
  EXPECT_EQ(FindBookmark(*doc, u"_ebook_cover"), nullptr);
  model.Save();
  RefreshFieldList(*doc);
  const TField* bookmark = FindBookmark(*doc, u"_ebook_cover");
  ASSERT_NE(bookmark, nullptr);
  // Save() is what writes the choice into the document, as a bookmark on the picture in paragraph
  // 2. The reopened model finds its cover through that bookmark.
  EXPECT_EQ(bookmark->range.start.paragraph, 2);
  TEbookFormModel reopened(*doc, testsupport::TempDir() / "covers.epub", u"", u"2026-12-16");
  EXPECT_EQ(reopened.Selected(), 2) << "the bookmarked candidate is chosen";
}

TEST_F(EbookFormModel, MarginsAndFontExceptions) {
  // Options keep margins with a decimal point whatever the locale. The model shows them with the
  // separator passed in, so 2.25 becomes "2,25", and Store() turns "1,5" back into "1.5".
  LoadSaveOptions().ebookMargins = {"0.5", "1", "2.25", "0"};
  TEbookMarginsModel margins = TEbookMarginsModel::FromOptions(u',');
  EXPECT_EQ(margins.margins[2], u"2,25");
  margins.margins[0] = u"-1";
  // InvalidField() gives the index of the field to correct, and -1 when all four are valid.
  // Negative numbers are refused, while 0 is allowed.
  EXPECT_EQ(margins.InvalidField(), 0);
  margins.margins[0] = u"1,5";
  margins.margins[3] = u"x";
  EXPECT_EQ(margins.InvalidField(), 3);
  margins.margins[3] = u"3";
  margins.unit = 4;
  EXPECT_EQ(margins.InvalidField(), -1);
  margins.Store();
  EXPECT_EQ(LoadSaveOptions().ebookMargins, (std::array<std::string, 4>{"1.5", "1", "2.25", "3"}));
  EXPECT_EQ(LoadSaveOptions().ebookMarginUnit, 4);

  // The option is one string of font names parted by CR LF. "Gone Font" is not among the installed
  // fonts passed below.
  LoadSaveOptions().ebookFontEmbed = "Gone Font\r\nArial";
  TEbookEmbedModel embed = TEbookEmbedModel::FromOptions({u"Arial", u"Courier New"});
  // Installed fonts come first, and a remembered font that is missing is added after them, still
  // checked. Otherwise opening the dialog and pressing OK would drop it from the option.
  EXPECT_EQ(embed.fonts, (std::vector<std::u16string>{u"Arial", u"Courier New", u"Gone Font"}));
  EXPECT_EQ(embed.checked, (std::vector<bool>{true, false, true}));
  // checked runs parallel to fonts, so the two must keep the same length and order. Store() writes
  // the names whose flag is set, here the second and the third.
  embed.checked = {false, true, true};
  embed.Store();
  EXPECT_EQ(LoadSaveOptions().ebookFontEmbed, "Courier New\r\nGone Font");
}

}  // namespace
