// Legacy form fields through the DOCX reader and writer: "w:ffData" of a field's begin stays with
// its field, a check box without a result shows its box, and what is written back is a form
// field again, a check box without the box we show for it; a check box's state also survives
// RTF -> DOCX -> RTF.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "formats/WriterFrame.h"
#include "tests/formats/FormFieldDescription.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"

namespace {

struct TFormCase {
  std::string data;       // the children of "w:ffData"
  std::string code;       // the instruction
  std::string result;     // the runs between "separate" and "end"; none without
  std::string described;  // formfieldtest::DescribedFormFields of the loaded document
  std::string written;    // the "w:ffData" the writer makes of it
};

std::string FieldRuns(const TFormCase& c) {
  std::string runs = "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData>" + c.data + "</w:ffData></w:fldChar></w:r>"
                     "<w:r><w:instrText xml:space=\"preserve\"> " + c.code + " </w:instrText></w:r>";
  if (!c.result.empty()) runs += "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + c.result;
  return runs + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::unique_ptr<TDoc> LoadCase(const TFormCase& c) {
  docxtest::TDocxPackage package;
  package.body = "<w:p>" + FieldRuns(c) + "</w:p>";
  bool loaded = false;
  auto doc = docxtest::LoadDocx(package, &loaded);
  EXPECT_TRUE(loaded) << c.data;
  return doc;
}

const std::vector<TFormCase>& Cases() {
  static const std::vector<TFormCase> cases = {
      {"<w:name w:val=\"Check1\"/><w:enabled/><w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/><w:checked/></w:checkBox>",
       "FORMCHECKBOX", "", "FORMCHECKBOX type 1 checked 1 default 0 auto name Check1 text  | [x]\n",
       "<w:ffData><w:name w:val=\"Check1\"/><w:enabled/><w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/>"
       "<w:checked w:val=\"1\"/></w:checkBox></w:ffData>"},
      // Without "w:checked" the state is the default's.
      {"<w:name w:val=\"Agreed\"/><w:checkBox><w:sizeAuto/><w:default w:val=\"1\"/></w:checkBox>", "FORMCHECKBOX", "",
       "FORMCHECKBOX type 1 checked 1 default 1 auto name Agreed text  | [x]\n",
       "<w:checkBox><w:sizeAuto/><w:default w:val=\"1\"/><w:checked w:val=\"1\"/></w:checkBox>"},
      {"<w:name w:val=\"Big\"/><w:checkBox><w:size w:val=\"24\"/><w:default w:val=\"1\"/><w:checked w:val=\"0\"/>"
       "</w:checkBox>",
       "FORMCHECKBOX", "", "FORMCHECKBOX type 1 checked 0 default 1 size 24 name Big text  | [ ]\n",
       "<w:checkBox><w:size w:val=\"24\"/><w:default w:val=\"1\"/><w:checked w:val=\"0\"/></w:checkBox>"},
      {"<w:name w:val=\"Name\"/><w:textInput><w:default w:val=\"Your name\"/></w:textInput>", "FORMTEXT",
       "<w:r><w:t>Ann</w:t></w:r>", "FORMTEXT type 0 checked 0 default 0 auto name Name text Your name | Ann\n",
       "<w:ffData><w:name w:val=\"Name\"/><w:enabled/><w:textInput><w:default w:val=\"Your name\"/></w:textInput>"
       "</w:ffData>"},
  };
  return cases;
}

}  // namespace

TEST(DocxFormFields, ReaderKeepsTheFormDataAndShowsCheckBoxes) {
  for (const TFormCase& c : Cases()) {
    const std::unique_ptr<TDoc> doc = LoadCase(c);
    EXPECT_EQ(formfieldtest::DescribedFormFields(*doc), c.described) << c.data;
  }
}

TEST(DocxFormFields, WriterWritesFormFieldsBackAndTheyReadTheSame) {
  for (const TFormCase& c : Cases()) {
    const std::unique_ptr<TDoc> doc = LoadCase(c);
    const std::vector<uint8_t> bytes = docxtest::SaveDocx(*doc);
    const docxtest::TDocxWritten written(bytes);
    EXPECT_TRUE(written.Contains("word/document.xml", c.written)) << written.Part("word/document.xml");
    // A check box's box is drawn from its data: a result beside it would show twice in peers.
    EXPECT_EQ(written.Contains("word/document.xml", "separate"), c.code != "FORMCHECKBOX")
        << written.Part("word/document.xml");
    const std::unique_ptr<TDoc> again = docxtest::LoadDocxBytes(bytes, "form-fields.docx");
    EXPECT_EQ(formfieldtest::DescribedFormFields(*again), c.described) << c.data;
  }
}

TEST(DocxFormFields, CheckBoxStateSurvivesRtfToDocxToRtf) {
  const std::string rtf =
      "{\\rtf1\\ansi\\pard "
      "{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres1\\ffdefres0{\\*\\ffname On}}}}}{\\fldrslt }}"
      "{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres0\\ffdefres1\\ffsize1\\ffhps30{\\*\\ffname Off}}}}}"
      "{\\fldrslt }}\\par}";
  const std::string described =
      "FORMCHECKBOX type 1 checked 1 default 0 auto name On text  | [x]\n"
      "FORMCHECKBOX type 1 checked 0 default 1 size 30 name Off text  | [ ]\n";
  const std::unique_ptr<TDoc> first = LoadRtfBytes(rtf);
  ASSERT_EQ(formfieldtest::DescribedFormFields(*first), described);
  const std::unique_ptr<TDoc> docx = docxtest::LoadDocxBytes(docxtest::SaveDocx(*first), "form-round-trip.docx");
  EXPECT_EQ(formfieldtest::DescribedFormFields(*docx), described);
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::Rtf;
  options.target = &target;
  ASSERT_TRUE(WriteDocument(*docx, options).Ok());
  const std::unique_ptr<TDoc> back =
      LoadRtfBytes(std::string(reinterpret_cast<const char*>(target.Data()), target.Length()));
  EXPECT_EQ(formfieldtest::DescribedFormFields(*back), described);
}
