#pragma once
// Compares a rendered picture with a PNG in tests/data/ within a tolerance: pixels whose
// channels all lie within channelTolerance count as equal, and at most maxDifferingShare of the
// pixels may differ. A failed comparison writes the actual picture and a difference picture
// (differing pixels red on a faded copy) into golden-failures/ of the working folder. Run with
// CORVANTA_UPDATE_GOLDEN=1 to rewrite the PNGs, then look at them before committing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

struct TImageTolerance {
  int channel = 40;
  double differingShare = 0.005;
};

inline bool WritePngFile(const std::filesystem::path& path, const platform::TBitmap& bitmap) {
  const std::vector<uint8_t> bytes = platform::EncodePng(bitmap);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && out.good();
}

// The pixels of two pictures of one size that differ beyond the tolerance's channel; with a
// difference picture, it gets them red on a faded copy of the actual picture.
inline int64_t DifferingPixels(const platform::TBitmap& actual, const platform::TBitmap& expected, int channel,
                               platform::TBitmap* difference = nullptr) {
  int64_t differing = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const uint32_t a = actual.PixelColor(x, y);
      const uint32_t e = expected.PixelColor(x, y);
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF)));
      const bool differs = worst > channel;
      if (differs) ++differing;
      const uint32_t faded = 0xC0C0C0 | ((a & 0xFEFEFE) >> 2);
      if (difference) difference->SetPixelColor(x, y, differs ? 0x0000FF : faded);
    }
  return differing;
}

// Whether the two pictures are alike within the tolerance, quietly.
inline bool AlikeWithin(const platform::TBitmap& actual, const platform::TBitmap& expected, TImageTolerance tolerance) {
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) return false;
  const double share = static_cast<double>(DifferingPixels(actual, expected, tolerance.channel)) /
                       (static_cast<double>(actual.Width()) * actual.Height());
  return share <= tolerance.differingShare;
}

// Compares two pictures within the tolerance; a failure writes the actual picture and the
// difference picture into golden-failures/ under the name.
inline testing::AssertionResult MatchesImage(const platform::TBitmap& actual, const platform::TBitmap& expected,
                                             const std::string& name, TImageTolerance tolerance = {}) {
  platform::TBitmap difference;
  int64_t differing = 0;
  const bool sameSize = expected.Width() == actual.Width() && expected.Height() == actual.Height();
  if (sameSize && difference.SetSize(actual.Width(), actual.Height(), platform::TPixelFormat::Bits24)) {
    differing = DifferingPixels(actual, expected, tolerance.channel, &difference);
    const double share = static_cast<double>(differing) / (static_cast<double>(actual.Width()) * actual.Height());
    if (share <= tolerance.differingShare) return testing::AssertionSuccess();
  }

  const std::filesystem::path folder = ArtifactDir() / "golden-failures";
  std::filesystem::create_directories(folder);
  WritePngFile(folder / (name + "-actual.png"), actual);
  if (sameSize) WritePngFile(folder / (name + "-difference.png"), difference);
  testing::AssertionResult failure = testing::AssertionFailure();
  if (!sameSize)
    return failure << name << ": " << actual.Width() << "x" << actual.Height() << " against " << expected.Width() << "x"
                   << expected.Height() << "; pictures in " << folder;
  return failure << name << ": " << differing << " pixels differ; pictures in " << folder;
}

inline testing::AssertionResult MatchesGoldenImage(const platform::TBitmap& actual, const std::string& name,
                                                   TImageTolerance tolerance = {}) {
  const std::filesystem::path golden = DataDir() / "images" / (name + ".png");
  if (std::getenv("CORVANTA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(golden.parent_path());
    if (!WritePngFile(golden, actual)) return testing::AssertionFailure() << "cannot write " << golden;
    return testing::AssertionSuccess();
  }
  std::ifstream in(golden, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::TBitmap expected;
  const bool decoded = !bytes.empty() && platform::DecodePng(bytes, platform::TDecodeLimits{uint64_t{1} << 26}, expected) ==
                                             platform::TDecodeStatus::Ok;
  if (decoded) return MatchesImage(actual, expected, name, tolerance);
  const std::filesystem::path folder = ArtifactDir() / "golden-failures";
  std::filesystem::create_directories(folder);
  WritePngFile(folder / (name + "-actual.png"), actual);
  return testing::AssertionFailure() << "no readable golden image " << golden << "; the picture is in " << folder;
}

}  // namespace testsupport
