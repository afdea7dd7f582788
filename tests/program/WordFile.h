#pragma once
// A small Word 97-2003 file for the tests that open one: a paragraph of text written by the
// program's own writer, so no outside file is needed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "formats/WriterFrame.h"
#include "tests/program/ProgramFixture.h"

namespace testsupport {

inline void WriteWordFile(const std::filesystem::path& path, const std::string& text) {
  ProgramWiring();  // the program's readers and writers
  const std::filesystem::path source = path.parent_path() / (path.stem().string() + "-source.rtf");
  std::ofstream(source, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << text
                                          << "\\par}";
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  opening.fileName = source;
  opening.format = TDocFormat::Rtf;
  ASSERT_TRUE(doc->Load(opening));
  TDocSavingOptions saving;
  saving.format = TDocFormat::WordBinary;
  saving.fileName = path;
  ASSERT_TRUE(WriteDocument(*doc, saving).Ok());
  doc.reset();
  std::filesystem::remove(source);
}

}  // namespace testsupport
