#pragma once
// Laid-out lines, boxes and pages as golden text for tests: the dumps themselves are the layout
// library's, compared here with the files in tests/data/layout/.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/layout/LayoutDump.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/support/TestSupport.h"

// Compares a dump with tests/data/layout/<name>.txt; CORVANTA_UPDATE_GOLDEN=1 rewrites the file
// (review the change by hand).
inline void ExpectLayoutGolden(const std::string& name, const std::string& dump) {
  const std::filesystem::path path = testsupport::DataDir() / "layout" / (name + ".txt");
  if (std::getenv("CORVANTA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << dump;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(dump, golden.str()) << name;
}
