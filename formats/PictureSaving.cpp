/*
 * Converts the selected pictures to files and numbers their names. SavePictures sends the first
 * picture through the dialog, whose answer sets the folder, type, prefix and number in the shared
 * PictureNaming state, and the remaining pictures are then named from that state. SavePicture
 * settles each path, and SavePictureAs encodes the picture before it touches the file. The state
 * outlives the command, so the next one continues from it.
 */
#include "formats/PictureSaving.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/ColorReduction.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocShell.h"
#include "document/model/PictureMemory.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "formats/SavingCommands.h"
#include "platform/BmpCodec.h"
#include "platform/EmfWriter.h"
#include "platform/FileIo.h"
#include "platform/GifCodec.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/SaveFileDialog.h"
#include "platform/WmfWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kJpegQuality = 90;
constexpr int kGifColorLevel = 7;  // 256 colours

struct TPictureTypeInfo {
  const char* name;
  const char* extension;
};
// The order must match TPictureFileType, whose values index this table and the dialog's type list.
// SVG must stay last because PictureFileTypes removes it with pop_back.
constexpr std::array<TPictureTypeInfo, 7> kPictureTypes = {{
    {"Bitmaps", ".bmp"},
    {"Enhanced Metafiles", ".emf"},
    {"Metafiles", ".wmf"},
    {"JPEG images", ".jpg"},
    {"GIF images", ".gif"},
    {"PNG images", ".png"},
    {"SVG images", ".svg"},
}};

const char* ExtensionOf(TPictureFileType type) { return kPictureTypes[static_cast<size_t>(type)].extension; }

// The file's bytes in the type; empty when the picture cannot be converted.
std::vector<uint8_t> EncodePicture(TDocGraphic& picture, TPictureFileType type) {
  const TGraphicKind kind = picture.Kind();
  const bool ownMetafile = kind == TGraphicKind::Metafile;
  // A picture already of the type is copied as it is.
  if ((type == TPictureFileType::Emf && ownMetafile && !picture.FromWindowsMetafile) ||
      (type == TPictureFileType::Wmf && ownMetafile && picture.FromWindowsMetafile) ||
      (type == TPictureFileType::Jpeg && kind == TGraphicKind::Jpeg) ||
      (type == TPictureFileType::Png && kind == TGraphicKind::Png) ||
      (type == TPictureFileType::Svg && kind == TGraphicKind::Svg))
    return picture.FileBytes();
  // SVG is only ever copied from an SVG picture. For other kinds the empty result makes
  // SavePictureAs report an error.
  if (type == TPictureFileType::Svg) return {};
  std::unique_ptr<platform::TBitmap> bitmap = picture.CreateBitmap();
  if (!bitmap || bitmap->IsEmpty()) return {};
  switch (type) {
    case TPictureFileType::Bmp:
      ConvertToPalettedBitmap(*bitmap);
      return platform::EncodeBmp(*bitmap);
    case TPictureFileType::Emf: return platform::WriteBitmapEmf(*bitmap);
    case TPictureFileType::Wmf: return platform::WriteBitmapWmf(*bitmap);
    case TPictureFileType::Jpeg: return platform::EncodeJpeg(*bitmap, kJpegQuality);
    case TPictureFileType::Gif:
      // GIF holds at most 256 colours: exactly when the picture has no more, else the nearest.
      if (ConvertToPalettedBitmap(*bitmap) == 0) *bitmap = ReduceBitmapColors(*bitmap, kGifColorLevel, false);
      return platform::EncodeGif(*bitmap);
    case TPictureFileType::Png:
      ConvertToPalettedBitmap(*bitmap);
      return platform::EncodePng(*bitmap);
    default: return {};
  }
}

// The name for the counter's number: the prefix, the number padded to its width, the extension.
fs::path NumberedName(const TPictureNaming& naming) {
  std::string number = std::to_string(naming.counter);
  // With two digits, 8 becomes "08", while 100 is already wider and stays "100".
  if (static_cast<int>(number.size()) < naming.digits)
    number.insert(0, static_cast<size_t>(naming.digits) - number.size(), '0');
  fs::path name(naming.prefix);
  // The += operator joins text without a path separator, which / would insert.
  name += number;
  name += ExtensionOf(naming.type);
  return name;
}

void NextNumber(TPictureNaming& naming) {
  // After 2147483647 the numbering starts again at 1.
  naming.counter = naming.counter >= std::numeric_limits<int32_t>::max() ? 1 : naming.counter + 1;
}

// Takes the numbering on from the name the user chose: "Photo07" goes on with 08 in two digits.
void TakeNumberingFrom(TDoc& doc, TPictureNaming& naming, const fs::path& chosen) {
  const std::u16string stem = chosen.stem().u16string();
  // Walks back over the digits at the end of the name. "Photo07" gives digitsAt 5, counter 7,
  // digits 2 and prefix "Photo", so the next name is "Photo08".
  size_t digitsAt = stem.size();
  while (digitsAt > 0 && stem[digitsAt - 1] >= u'0' && stem[digitsAt - 1] <= u'9') --digitsAt;
  // Nine digits are at most 999999999, which fits the 32-bit counter.
  const size_t digitCount = std::min<size_t>(stem.size() - digitsAt, 9);
  if (digitCount > 0) {
    naming.counter = static_cast<uint32_t>(std::stoul(std::string(stem.end() - digitCount, stem.end())));
    naming.digits = static_cast<int>(stem.size() - digitsAt);
    naming.prefix = stem.substr(0, digitsAt);
  } else if (IsSinglePictureSelected(doc)) {
    // With a single picture, a name without a number is not carried on: the prefix returns to
    // "Picture" and the counter runs on.
    naming.prefix = u"Picture";
  } else {
    // The chosen name counts as number 1, because NextNumber runs before the next name is made:
    // "Holiday" is followed by "Holiday2" when the width is 1.
    naming.counter = 1;
    naming.prefix = stem.empty() ? u"Picture" : stem;
  }
}

}  // namespace

std::vector<platform::TSaveFileType> PictureFileTypes(bool withSvg) {
  std::vector<platform::TSaveFileType> types;
  for (const TPictureTypeInfo& type : kPictureTypes) types.push_back({type.name, type.extension});
  if (!withSvg) types.pop_back();
  return types;
}

TPictureNaming& PictureNaming() {
  static TPictureNaming naming;
  return naming;
}

bool SavePictureAs(TDocGraphic& picture, const fs::path& path, TPictureFileType type) {
  const std::vector<uint8_t> bytes = EncodePicture(picture, type);
  // Converting loaded the picture; a one-off job must not keep it in memory.
  if (IsPictureMemoryHigh()) picture.SetUnloaded(true);
  if (bytes.empty()) {
    ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, path), TMessageKind::Error, kMbOk);
    return false;
  }
  try {
    platform::TOutputFile file = platform::TOutputFile::CreateReplacing(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
    return true;
  } catch (const platform::EFileError& error) {
    ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, path, error.OsError()), TMessageKind::Error, kMbOk);
    return false;
  }
}

bool SavePicture(TDoc& doc, TDocGraphic& picture, bool ask, bool allSvg) {
  TPictureNaming& naming = PictureNaming();
  // The type may be left from an earlier all-SVG selection. The dialog does not list SVG this
  // time, so the remembered type falls back to PNG.
  if (naming.type == TPictureFileType::Svg && !allSvg) naming.type = TPictureFileType::Png;
  // The counter holds the last number used, so it advances before the name is built.
  NextNumber(naming);
  if (naming.folder.empty()) naming.folder = SavingOptions().saveFolder;
  fs::path path = naming.folder / NumberedName(naming);
  if (ask) {
    platform::TSaveFileRequest request;
    request.title = "Save Picture As";
    request.proposed = path;
    request.types = PictureFileTypes(allSvg);
    request.typeIndex = static_cast<int>(naming.type);
    request.subject = platform::TFileDialogSubject::Pictures;
    const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
    if (!choice) return false;
    path = choice->path;
    // The dialog's index counts from zero in the order of PictureFileTypes, so it converts
    // directly to the enum.
    naming.type = static_cast<TPictureFileType>(choice->typeIndex);
    naming.folder = path.parent_path();
    TakeNumberingFrom(doc, naming, path);
  } else {
    std::error_code error;
    // Looking at the link itself makes a symbolic link count as taken even when its target is
    // gone. If the status cannot be read, the loop ends and the write reports any problem.
    while (fs::exists(fs::symlink_status(path, error))) {
      NextNumber(naming);
      path = naming.folder / NumberedName(naming);
    }
  }
  return SavePictureAs(picture, path, naming.type);
}

int32_t SavePictures(TDoc& doc) {
  std::vector<TShape*> shapes;
  CountSelectedPictures(doc, &shapes, nullptr, pkInline);
  if (shapes.empty()) return 0;
  const bool allSvg = std::all_of(shapes.begin(), shapes.end(),
                                  [](TShape* shape) { return shape->Graphic().Kind() == TGraphicKind::Svg; });
  std::optional<TProgressDisplay> progress;
  if (shapes.size() > 1) progress.emplace("Saving pictures...", static_cast<int32_t>(shapes.size()));
  // Cancelling or failing on the first picture ends the command, since the others depend on the
  // naming chosen there.
  if (!SavePicture(doc, shapes.front()->Graphic(), true, allSvg)) return 0;
  int32_t saved = 1;
  for (size_t i = 1; i < shapes.size(); ++i) {
    if (progress) progress->Step(static_cast<int32_t>(i));
    // A later picture that fails is left out of the count, and the loop goes on with the next one.
    if (SavePicture(doc, shapes[i]->Graphic(), false, allSvg)) ++saved;
  }
  return saved;
}

fs::path MakeFreeClipName(const fs::path& folder, const std::string& extension) {
  for (int number = 1;; ++number) {
    const fs::path path = folder / ("Clip " + std::to_string(number) + extension);
    std::error_code error;
    // With "Clip 1" and "Clip 2" present this returns "Clip 3". The name is not reserved, so the
    // caller has to create the file itself.
    if (!fs::exists(fs::symlink_status(path, error))) return path;
  }
}
