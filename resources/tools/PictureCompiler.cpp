// Draws one of the program's SVG pictures at a fixed size into a PNG (with its transparency) or
// a JPEG (over white) resource:
//
//   corvanta_piccomp <picture.svg> <out.png | out.jpg> <width> <height>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/QtBitmap.h"

namespace {

constexpr int kJpegQuality = 90;

// Ends the process with status 1 instead of returning, so the code after each check may rely on
// the checked condition.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "corvanta_piccomp: " << message << "\n";
  std::exit(1);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path);
}

// Text without a leading number makes atoi return 0, so "abc" is refused by the same range check
// as "0"; 1 and 4096 themselves are accepted.
int Dimension(const char* text) {
  const int value = std::atoi(text);
  if (value < 1 || value > 4096) Fail(std::string("bad size ") + text);
  return value;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) Fail("usage: corvanta_piccomp <picture.svg> <out.png | out.jpg> <width> <height>");
  const std::string source = argv[1];
  const std::string target = argv[2];
  const int width = Dimension(argv[3]);
  const int height = Dimension(argv[4]);
  // The ending is compared exactly, so "a.JPG" is refused by the next check rather than treated as
  // a JPEG.
  const bool jpeg = target.ends_with(".jpg");
  if (!jpeg && !target.ends_with(".png")) Fail(target + ": neither .png nor .jpg");
  const std::vector<uint8_t> bytes = ReadBytes(source);
  QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (!renderer.isValid()) Fail(source + ": not an SVG picture");
  QImage image(width, height, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so the ground must be laid before drawing. JPEG has
  // no alpha channel, hence white there.
  image.fill(jpeg ? Qt::white : Qt::transparent);
  {
    // The inner block destroys the painter, which ends its work on the image before the pixels are
    // read.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture fills the whole rectangle, so one with other proportions than width to height is
    // stretched.
    renderer.render(&painter, QRectF(0, 0, width, height));
  }
  platform::TBitmap bitmap;
  if (!platform::BitmapFromImage(image, bitmap)) Fail(source + ": no room for the picture");
  const std::vector<uint8_t> encoded = jpeg ? platform::EncodeJpeg(bitmap, kJpegQuality) : platform::EncodePng(bitmap);
  // An empty result means the encoder failed; stopping here keeps Write from replacing the target
  // with an empty file.
  if (encoded.empty()) Fail("cannot encode " + target);
  Write(target, encoded);
  return 0;
}
