// Legacy form fields through the RTF reader and writer: the "\formfield" data of a check box or
// text field stays with its field, a check box without a result shows its box, and what is
// written back is a form field again, a check box without the box we show for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "formats/WriterFrame.h"
#include "tests/formats/FormFieldDescription.h"
#include "tests/formats/rtf/RtfLoad.h"

namespace {

struct TFormCase {
  std::string field;      // the field group
  std::string described;  // formfieldtest::DescribedFormFields of the loaded document
  std::string written;    // what the writer puts in the instruction
};

std::string RtfOf(const std::string& field) { return "{\\rtf1\\ansi\\pard " + field + "\\par}"; }

std::string RtfWritten(TDoc& doc) {
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::Rtf;
  options.target = &target;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return std::string(reinterpret_cast<const char*>(target.Data()), target.Length());
}

const std::vector<TFormCase>& Cases() {
  static const std::vector<TFormCase> cases = {
      {"{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres1\\ffdefres0\\ffsize0{\\*\\ffname Check1}}}}}"
       "{\\fldrslt }}",
       "FORMCHECKBOX type 1 checked 1 default 0 auto name Check1 text  | [x]\n",
       "{\\*\\formfield{\\fftype1\\ffres1\\ffdefres0\\ffsize0{\\*\\ffname Check1}}}"},
      // 25: the state is the default's.
      {"{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres25\\ffdefres1{\\*\\ffname Agreed}}}}}"
       "{\\fldrslt }}",
       "FORMCHECKBOX type 1 checked 1 default 1 auto name Agreed text  | [x]\n",
       "{\\*\\formfield{\\fftype1\\ffres1\\ffdefres1\\ffsize0{\\*\\ffname Agreed}}}"},
      {"{\\field{\\*\\fldinst{ FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres0\\ffdefres1\\ffsize1\\ffhps24"
       "{\\*\\ffname Big}}}}}{\\fldrslt }}",
       "FORMCHECKBOX type 1 checked 0 default 1 size 24 name Big text  | [ ]\n",
       "{\\*\\formfield{\\fftype1\\ffres0\\ffdefres1\\ffsize1\\ffhps24{\\*\\ffname Big}}}"},
      {"{\\field{\\*\\fldinst{ FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname Name}{\\*\\ffdeftext Your name}}}}}"
       "{\\fldrslt Ann}}",
       "FORMTEXT type 0 checked 0 default 0 auto name Name text Your name | Ann\n",
       "{\\*\\formfield{\\fftype0{\\*\\ffname Name}{\\*\\ffdeftext Your name}}}"},
      // A text field without a result shows the blank Word shows.
      {"{\\field{\\*\\fldinst{ FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname Blank}}}}}{\\fldrslt }}",
       "FORMTEXT type 0 checked 0 default 0 auto name Blank text  | _____\n",
       "{\\*\\formfield{\\fftype0{\\*\\ffname Blank}}}"},
  };
  return cases;
}

}  // namespace

TEST(RtfFormFields, ReaderKeepsTheFormDataAndShowsCheckBoxes) {
  for (const TFormCase& c : Cases()) {
    bool loaded = false;
    const std::unique_ptr<TDoc> doc = LoadRtfBytes(RtfOf(c.field), &loaded);
    ASSERT_TRUE(loaded) << c.field;
    EXPECT_EQ(formfieldtest::DescribedFormFields(*doc), c.described) << c.field;
  }
}

TEST(RtfFormFields, WriterWritesFormFieldsBackAndTheyReadTheSame) {
  for (const TFormCase& c : Cases()) {
    const std::unique_ptr<TDoc> doc = LoadRtfBytes(RtfOf(c.field));
    const std::string rtf = RtfWritten(*doc);
    EXPECT_NE(rtf.find(c.written), std::string::npos) << c.field << "\n" << rtf;
    // A check box's box comes from its data: peers would show a written result beside it.
    EXPECT_EQ(rtf.find("\\'a8"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\'fd"), std::string::npos) << rtf;
    bool loaded = false;
    const std::unique_ptr<TDoc> again = LoadRtfBytes(rtf, &loaded);
    ASSERT_TRUE(loaded) << rtf;
    EXPECT_EQ(formfieldtest::DescribedFormFields(*again), c.described) << rtf;
  }
}
