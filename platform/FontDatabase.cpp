/*
 * Answers font questions from two sources: Qt's font database for families, substitutes and
 * private fonts, and fontconfig for the folders. The functions on the Qt side first check for a
 * GUI application and give a neutral answer without one; the folder list needs none.
 */
#include "platform/FontDatabase.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontDatabase>
#include <QGuiApplication>

namespace platform {
namespace {

// qobject_cast gives null both for a missing application and for a plain QCoreApplication.
bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

std::vector<TInstalledFontFamily> InstalledFontFamilies() {
  std::vector<TInstalledFontFamily> families;
  if (!HasGuiApplication()) return families;
  for (const QString& family : QFontDatabase::families()) {
    TInstalledFontFamily entry;
    entry.name = family.toStdU16String();
    entry.symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
    entry.fixedPitch = QFontDatabase::isFixedPitch(family);
    entry.scalable = QFontDatabase::isScalable(family);
    families.push_back(std::move(entry));
  }
  return families;
}

std::u16string DrawnFontFamily(const std::u16string& name) {
  if (!HasGuiApplication()) return name;
  // QFontInfo describes the font that matching settled on, whereas QFont would only repeat the
  // requested name.
  return QFontInfo(QFont(QString::fromStdU16String(name))).family().toStdU16String();
}

std::vector<std::filesystem::path> SystemFontFolders() {
  std::vector<std::filesystem::path> folders;
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return folders;
  FcStrList* list = FcConfigGetFontDirs(config);
  if (!list) return folders;
  while (FcChar8* folder = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(folder));
  // The folders are already copied into paths, so nothing refers to the list once it is released.
  FcStrListDone(list);
  return folders;
}

int AddPrivateFontFile(const std::filesystem::path& path) {
  if (!HasGuiApplication()) return -1;
  return QFontDatabase::addApplicationFont(QFile::decodeName(QByteArray::fromStdString(path.native())));
}

void RemovePrivateFontFile(int id) {
  // A failed add returns -1, so its result can be handed back here unchecked.
  if (!HasGuiApplication() || id < 0) return;
  QFontDatabase::removeApplicationFont(id);
}

}  // namespace platform
