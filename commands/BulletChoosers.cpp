/*
 * Replaces a list level's bullet with a character or with a picture. Both functions ask the user
 * first and write to the level only after the choice has succeeded, so a cancelled dialog leaves
 * the level as it was. The picture path also updates the remembered picture file, which is where
 * its next call starts.
 */
#include "commands/BulletChoosers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "commands/FileCommandHooks.h"
#include "document/model/AutoList.h"
#include "document/model/Shape.h"
#include "document/ops/ListGallery.h"
#include "document/ops/PictureShapeLoader.h"
#include "platform/OpenFileDialog.h"
#include "proofing/SymbolChooser.h"

bool ChooseSymbolBullet(TListLevel& level) {
  if (!SymbolChooserInstalled()) return false;
  const TRegFont* face = TFontManager::FontOfHandle(static_cast<THandle>(level.charProps[cpFont]));
  std::u16string font = face != nullptr ? face->Name : FontManager().FallbackFontName();
  // An empty text starts the chooser at a space; a longer one counts by its first character, so
  // "ab" starts at 'a'.
  char16_t code = level.numberText.empty() ? u' ' : level.numberText[0];
  if (!ChooseSymbolAndFont(font, code)) return false;
  level.numberText.assign(1, code);
  level.charProps[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(font, kDefaultCharset).Handle);
  level.pictureBullet = kNoHandle;
  return true;
}

bool ChoosePictureBullet(TListLevel& level, TDoc& doc) {
  // This is a reference into the options, so assigning to it below changes where the next call
  // starts.
  std::filesystem::path& last = GeneralOptions().lastBulletPicture;
  platform::TOpenFileRequest request = OpenDialogRequest(TFileDialogKind::OpenPicture);
  std::error_code error;
  // With an error_code a failed lookup answers false instead of throwing, and the bullet folder is
  // tried next.
  if (!last.empty() && std::filesystem::is_regular_file(last, error)) {
    request.start = last;
  } else if (const std::vector<std::filesystem::path> bullets = BulletPictureFiles(); !bullets.empty()) {
    request.start = bullets.front().parent_path();
  }
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
  if (!choice || choice->paths.empty()) return false;
  RememberOpenDialogType(TFileDialogKind::OpenPicture, choice->typeIndex);
  last = choice->paths.front();
  // The file's signature tells its kind, whichever filter showed it.
  const TShape* shape = LoadPictureShape(doc, last, kDetectPictureKind, 0);
  if (shape == nullptr) return false;
  level.pictureBullet = shape->Handle();
  return true;
}
