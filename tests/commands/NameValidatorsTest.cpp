// The name checks of "New bookmark" and "Rename Clip", with the questions scripted: which names
// pass, which message each refusal gives, and that the length is judged before the characters.

#include "commands/NameValidators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

TEST(NameValidatorsTest, BookmarkNames) {
  // The content needs the bookmark's handle before the document exists, so the field is released
  // to a raw pointer first and then handed over in the document's field list.
  TField* intro = CreateBookmark(u"Intro").release();
  TTextDoc text({{TContentBuilder().Start(intro->Handle()).Text(u"one").End(intro->Handle()).Mark()}}, {intro});
  TDoc& doc = text.doc();

  struct TCase {
    std::u16string name;
    const char* answer;  // to the question about the existing bookmark; null: none asked
    bool accepted;
    std::string message;
  };
  // The existing bookmark is "Intro". Typing "intro" also meets the question, so names are
  // compared without regard to case, and the message quotes the stored spelling rather than the
  // typed one.
  const std::vector<TCase> cases = {
      {u"", nullptr, false, "This value cannot be blank."},
      {u"_picturebullets", nullptr, false, "\"_picturebullets\" is a reserved bookmark name. Please choose another name."},
      {u"a-b", nullptr, false,
       "A bookmark name can contain only letters, digits, and underscores, and cannot begin with a digit."},
      {u"1st", nullptr, false,
       "A bookmark name can contain only letters, digits, and underscores, and cannot begin with a digit."},
      {u"new_one", nullptr, true, ""},
      {u"intro", "No", false, "Bookmark \"Intro\" already exists.\nWould you like to delete the existing bookmark \"Intro\" first?"},
      {u"Intro", "Yes", true, "Bookmark \"Intro\" already exists.\nWould you like to delete the existing bookmark \"Intro\" first?"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    platform::TScriptedPrompts prompts;
    // An answer is scripted only where a choice is expected. Plain refusals are also noted in
    // Asked(), which is why both kinds are checked by the same count and text.
    if (c.answer) prompts.PushChoice(c.answer);
    EXPECT_EQ(ValidateBookmarkName(doc, c.name), c.accepted);
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.Asked().empty());
    } else {
      // Exactly one prompt per refused name: a name that breaks several rules still gets a single
      // message. The Yes case is accepted but has asked its question too.
      ASSERT_EQ(prompts.Asked().size(), 1u);
      EXPECT_EQ(prompts.Asked()[0].text, c.message);
    }
  }
}

TEST(NameValidatorsTest, ClipNames) {
  // The folder is emptied first, because a file left by an earlier run could clash with a name
  // that should pass.
  const std::filesystem::path folder = testsupport::TempDir() / "clip-names";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The files' content does not matter here; the cases turn on their names and extensions.
  for (const char* name : {"Letter head.rtf", "Greeting.rtf", "Greeting2.txt"}) std::ofstream(folder / name) << "x";
  // The clip being renamed. Its folder and its .rtf extension decide which other files count as a
  // clash.
  const std::filesystem::path clip = folder / "Letter head.rtf";

  struct TCase {
    std::u16string name;
    bool accepted;
    std::string message;
  };
  // 128 letters plus a question mark make 129 characters, one over the longest accepted name. The
  // message about length shows that the length check comes before the check for invalid
  // characters.
  const std::u16string long129 = std::u16string(128, u'a') + u"?";
  // "Greeting2" passes because only Greeting2.txt has that name, while "GREETING" is refused
  // against Greeting.rtf although the case differs.
  const std::vector<TCase> cases = {
      {u"Letter head", true, ""},  // its own name
      {u"Closing", true, ""},
      {u"Greeting2", true, ""},  // another extension
      {u"", false, "This value cannot be blank."},
      {std::u16string(128, u'a'), true, ""},
      {long129, false, "The clip name is too long."},
      {u"a:b", false, "The clip name contains invalid character: \":\""},
      {u"GREETING", false,
       "A clip with same name (\"GREETING\") is already present in the current clip folder. Please choose a "
       "different name."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name.size());
    platform::TScriptedPrompts prompts;
    EXPECT_EQ(ValidateClipName(clip, c.name), c.accepted);
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.Asked().empty());
    } else {
      ASSERT_EQ(prompts.Asked().size(), 1u);
      EXPECT_EQ(prompts.Asked()[0].text, c.message);
    }
  }
}

}  // namespace
