// Legacy form fields through the Word 97-2003 reader and writer: the data block in "Data" that a
// hidden character of the field's code names reads into the field's form data, a damaged block
// gives none, a check box without a result shows its box, and what is written back is that
// block again, a check box without the box we show for it; RTF -> DOC -> RTF keeps it all.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordFib.h"
#include "formats/word/WordFormFieldData.h"
#include "platform/CompoundFile.h"
#include "tests/formats/FormFieldDescription.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/word/WordFileReading.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

TBytes Written(TDoc& doc, TDocFormat format) {
  TMemory target;
  TDocSavingOptions options;
  options.format = format;
  options.target = &target;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return TBytes(target.Data(), target.Data() + target.Length());
}

TBytes Stream(const TBytes& file, const char16_t* name) {
  platform::TCompoundStatus status{};
  const std::unique_ptr<platform::TCompoundFile> storage = platform::TCompoundFile::FromBytes(file, status);
  TBytes bytes;
  if (storage != nullptr) EXPECT_EQ(storage->ReadStream(name, bytes), platform::TCompoundStatus::Ok);
  return bytes;
}

// The modifiers of the character that names a form field's data: hidden, data, special, then
// where the data lies.
const TBytes kDataCharModifiers = {0x02, 0x08, 0x01, 0x06, 0x08, 0x01, 0x55, 0x08, 0x01, 0x03, 0x6A};

// The text follows the file information block; these cases are all 8-bit text.
constexpr ptrdiff_t kTextStart = 1536;

struct TFormCase {
  std::string field;      // the RTF field group
  std::string described;  // formfieldtest::DescribedFormFields of the loaded document
};

const std::vector<TFormCase>& Cases() {
  static const std::vector<TFormCase> cases = {
      {"{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres1\\ffdefres0{\\*\\ffname Check1}}}}}{\\fldrslt }}",
       "FORMCHECKBOX type 1 checked 1 default 0 auto name Check1 text  | [x]\n"},
      {"{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres0\\ffdefres1\\ffsize1\\ffhps24"
       "{\\*\\ffname Big}}}}}{\\fldrslt }}",
       "FORMCHECKBOX type 1 checked 0 default 1 size 24 name Big text  | [ ]\n"},
      {"{\\field{\\*\\fldinst{ FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname Name}{\\*\\ffdeftext Your name}}}}}"
       "{\\fldrslt Ann}}",
       "FORMTEXT type 0 checked 0 default 0 auto name Name text Your name | Ann\n"},
      // A text field without a result shows the blank Word shows.
      {"{\\field{\\*\\fldinst{ FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname Blank}}}}}{\\fldrslt }}",
       "FORMTEXT type 0 checked 0 default 0 auto name Blank text  | _____\n"},
  };
  return cases;
}

std::string RtfOf(const std::string& field) { return "{\\rtf1\\ansi\\pard " + field + "\\par}"; }

TFormFieldRecord CheckBox(bool checked, bool defaultChecked) {
  TFormFieldRecord record;
  record.type = TFormFieldType::CheckBox;
  record.checked = checked;
  record.defaultChecked = defaultChecked;
  record.name = u"Box";
  return record;
}

}  // namespace

TEST(WordFormFields, WriterStoresTheDataAndOurReaderReadsItBack) {
  for (const TFormCase& c : Cases()) {
    const std::unique_ptr<TDoc> doc = LoadRtfBytes(RtfOf(c.field));
    ASSERT_EQ(formfieldtest::DescribedFormFields(*doc), c.described) << c.field;
    const TBytes file = Written(*doc, TDocFormat::WordBinary);
    // The data character names the block at the start of "Data", which holds the field's record.
    const TBytes word = Stream(file, u"WordDocument");
    const auto at = std::search(word.begin(), word.end(), kDataCharModifiers.begin(), kDataCharModifiers.end());
    ASSERT_NE(at, word.end()) << c.field;
    const TBytes data = Stream(file, u"Data");
    const size_t offset = static_cast<size_t>(at - word.begin()) + kDataCharModifiers.size();
    ASSERT_LE(offset + 4, word.size());
    const uint32_t location = word[offset] | word[offset + 1] << 8 | word[offset + 2] << 16 | static_cast<uint32_t>(word[offset + 3]) << 24;
    EXPECT_EQ(ReadWordFormFieldData(data, location), doc->RangeObjects().front()->formField) << c.field;
    // A check box's box is drawn from its data: a result beside it would show twice in peers.
    const auto text = word.begin() + kTextStart;
    const auto textEnd = text + ParseWordFib(word).storyLength[static_cast<size_t>(TWordStory::Main)];
    EXPECT_EQ(std::find_if(text, textEnd, [](uint8_t c) { return c == 0xA8 || c == 0xFD; }), textEnd) << c.field;
    const std::unique_ptr<TDoc> again = ReadWord(file, "form-fields.doc");
    EXPECT_EQ(formfieldtest::DescribedFormFields(*again), c.described) << c.field;
  }
}

TEST(WordFormFields, DamagedDataLocationGivesAFieldWithoutData) {
  const std::unique_ptr<TDoc> doc = LoadRtfBytes(RtfOf(Cases().front().field));
  TBytes file = Written(*doc, TDocFormat::WordBinary);
  const auto at = std::search(file.begin(), file.end(), kDataCharModifiers.begin(), kDataCharModifiers.end());
  ASSERT_NE(at, file.end());
  std::fill_n(at + static_cast<ptrdiff_t>(kDataCharModifiers.size()), 4, 0x7F);
  const std::unique_ptr<TDoc> read = ReadWord(file, "form-fields.doc");
  EXPECT_EQ(formfieldtest::DescribedFormFields(*read), "FORMCHECKBOX |  \n");
}

TEST(WordFormFields, RecordsReadOnlyFromWholeBlocks) {
  const TBytes box = WordFormFieldDataBlock(CheckBox(true, false));
  struct TBlockCase {
    const char* what;
    TBytes stream;
    int64_t position;
    std::optional<TFormFieldRecord> read;
  };
  TBytes shifted(7, 0);
  shifted.insert(shifted.end(), box.begin(), box.end());
  TBytes asDefault = WordFormFieldDataBlock(CheckBox(false, true));
  asDefault[72] = static_cast<uint8_t>(asDefault[72] | 25 << 2);  // the state "as the default"
  TBytes longer = box;
  longer[0] = static_cast<uint8_t>(box.size() + 1);
  TBytes bigHeader = box;
  bigHeader[4] = static_cast<uint8_t>(box.size() + 1);
  TBytes longName = box;
  longName[78] = 200;  // the name's count runs past the block
  TBytes otherVersion = box;
  otherVersion[68] = 0;
  const std::vector<TBlockCase> cases = {
      {"whole", box, 0, CheckBox(true, false)},
      {"further on", shifted, 7, CheckBox(true, false)},
      {"state as default", asDefault, 0, CheckBox(true, true)},
      {"position past the stream", box, static_cast<int64_t>(box.size()), std::nullopt},
      {"no position", box, -1, std::nullopt},
      {"length past the stream", longer, 0, std::nullopt},
      {"header past the length", bigHeader, 0, std::nullopt},
      {"name past the block", longName, 0, std::nullopt},
      {"not a form field's record", otherVersion, 0, std::nullopt},
  };
  for (const TBlockCase& c : cases) EXPECT_EQ(ReadWordFormFieldData(c.stream, c.position), c.read) << c.what;
}

TEST(WordFormFields, FieldsOfWordFilesKeepTheirData) {
  struct TCorpusCase {
    const char* file;
    std::string first;  // the first form field's kept data
  };
  for (const TCorpusCase& c : {TCorpusCase{"Bug47287.doc", "type 0 name Text1"}, TCorpusCase{"Bug52583.doc", "type 2 name duck"}}) {
    const fs::path path = testsupport::CorpusDir() / "doc" / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "corpus missing: " << path;
    const std::unique_ptr<TDoc> doc = ReadWordFile(path);
    const auto fields = doc->RangeObjects();
    const auto form = std::find_if(fields.begin(), fields.end(), [](const TField* field) { return field->formField.has_value(); });
    ASSERT_NE(form, fields.end()) << c.file;
    EXPECT_EQ("type " + std::to_string(static_cast<int>((*form)->formField->type)) + " name " +
                  formfieldtest::Narrowed((*form)->formField->name),
              c.first);
  }
}

TEST(WordFormFields, FormDataSurvivesRtfToDocToRtf) {
  std::string rtf = "{\\rtf1\\ansi\\pard ";
  std::string described;
  for (const TFormCase& c : Cases()) {
    rtf += c.field + " ";
    described += c.described;
  }
  rtf += "\\par}";
  const std::unique_ptr<TDoc> first = LoadRtfBytes(rtf);
  ASSERT_EQ(formfieldtest::DescribedFormFields(*first), described);
  const std::unique_ptr<TDoc> doc = ReadWord(Written(*first, TDocFormat::WordBinary), "form-fields.doc");
  EXPECT_EQ(formfieldtest::DescribedFormFields(*doc), described);
  const TBytes written = Written(*doc, TDocFormat::Rtf);
  const std::string back = std::string(written.begin(), written.end());
  EXPECT_NE(back.find("{\\*\\formfield{\\fftype1\\ffres0\\ffdefres1\\ffsize1\\ffhps24{\\*\\ffname Big}}}"), std::string::npos) << back;
  EXPECT_EQ(formfieldtest::DescribedFormFields(*LoadRtfBytes(back)), described);
}
