// Legacy form fields through the Word 97-2003 reader: the data block in "Data" that a hidden
// character of the field's code names reads into the field's form data, a damaged block gives none.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/word/WordFormFieldData.h"
#include "tests/formats/FormFieldDescription.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

std::unique_ptr<TDoc> ReadWordFile(const fs::path& path) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::WordBinary;
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  const bool loaded = doc->Load(options);
  SetDocumentFiles(previous);
  EXPECT_TRUE(loaded) << path;
  return doc;
}

TFormFieldRecord CheckBox(bool checked, bool defaultChecked) {
  TFormFieldRecord record;
  record.type = TFormFieldType::CheckBox;
  record.checked = checked;
  record.defaultChecked = defaultChecked;
  record.name = u"Box";
  return record;
}

}  // namespace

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
