// Picture names of a web-page export, and what removing an earlier export's
// pictures keeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/html/WebPictureNames.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Checks how exported pictures get their names, which names count as exported, and what is deleted
// before a new export. The three belong together: removal may delete only files whose names the
// export could have given, so the name pattern decides what a user keeps. The tests work on real
// files in temporary folders, since both naming and removal look at what is on disk.
void Touch(const fs::path &path) { std::ofstream(path) << "x"; }

// Emptied first, because a picture left by an earlier run would shift the numbers the namer gives.
fs::path FreshFolder(const char *name) {
  const fs::path folder = testsupport::TempDir() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(WebPictureNames, NumbersFromOnePassingOverExistingFiles) {
  const fs::path folder = FreshFolder("names");
  Touch(folder / "Img000002.png");
  // With number 2 taken on disk the names run 1, 3, 4. The count goes on across extensions, so the
  // .jpg does not start again at 1.
  TWebPictureNamer namer(folder, u"");
  EXPECT_EQ(namer.NamePicture(u".png"), u"Img000001.png");
  EXPECT_EQ(namer.NamePicture(u".png"), u"Img000003.png");
  EXPECT_EQ(namer.NamePicture(u".jpg"), u"Img000004.jpg");

  TWebPictureNamer separate(folder, u"page_files/");
  EXPECT_EQ(separate.NamePicture(u".svg"), u"page_files/Img000001.svg");
  EXPECT_EQ(WebPicturesFolder("/x/My page.htm"), u"My page_files/");
  fs::remove_all(folder);
}

TEST(WebPictureNames, ExportedNames) {
  struct Case {
    std::u16string name;
    bool exported;
  };
  // Six digits or more after "Img" pass, five do not. "symbol" names count only as .png, and the
  // match starts at the first character, so "myImg000001.png" is refused.
  const Case cases[] = {{u"Img000001.png", true},  {u"Img1234000001.jpg", true}, {u"symbol17.png", true},
                        {u"Img00001.png", false},  {u"Img000001", false},        {u"symbol17.jpg", false},
                        {u"Img00000a.png", false}, {u"notes.txt", false},        {u"myImg000001.png", false}};
  for (const Case &c : cases) EXPECT_EQ(IsExportedPictureName(c.name), c.exported);
}

TEST(WebPictureNames, RemovalKeepsWhatTheExportDidNotWrite) {
  const fs::path folder = FreshFolder("removal") / "page_files";
  fs::create_directories(folder / "sub");
  for (const char *name : {"Img000001.png", "symbol99.png", "mine.doc"}) Touch(folder / name);
  // The name looks exported, but removal does not go down into subfolders.
  Touch(folder / "sub" / "Img000002.png");
  RemoveExportedPictures(folder);
  EXPECT_FALSE(fs::exists(folder / "Img000001.png"));
  EXPECT_FALSE(fs::exists(folder / "symbol99.png"));
  EXPECT_TRUE(fs::exists(folder / "mine.doc"));
  EXPECT_TRUE(fs::exists(folder / "sub" / "Img000002.png"));

  const fs::path only = folder.parent_path() / "only_files";
  fs::create_directories(only);
  Touch(only / "Img000001.png");
  RemoveExportedPictures(only);
  EXPECT_FALSE(fs::exists(only)) << "a folder left empty goes";
  fs::remove_all(folder.parent_path());
}

}  // namespace
