#include "shell/OptionsHolder.h"

#include <cassert>
#include <memory>
#include <system_error>

#include "base/CommandLine.h"
#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/RegistryEx.h"
#include "platform/Screen.h"
#include "shell/OptionKeys.h"

namespace {

// The key of old installations; an ini file copied from it keeps it as the root of every section.
constexpr std::string_view kOldRegistryRoot = "\\Software\\Corvanta Word Zozavadiz\\";

std::unique_ptr<TOptionsHolder> g_holder;

}  // namespace

TOptionsHolder::TOptionsHolder() = default;
TOptionsHolder::~TOptionsHolder() = default;

std::filesystem::path TOptionsHolder::SettingsPath() const {
  if (HasCommandLineSwitch(TSwitch::SettingsFile)) {
    const std::filesystem::path named = GetCommandLineSwitchValue(TSwitch::SettingsFile, "");
    if (!named.empty()) return ResolveSettingsPath(named);
  }
  return ResolveSettingsPath(kSettingsFileName);
}

TSettingsStorage& TOptionsHolder::OpenStorage() {
  if (!m_store) {
    ChooseStorage();
    LoadSettingsVersion(*m_store);
    m_store->OpenSection("General");
    GeneralOptions().flagsDOff = static_cast<uint32_t>(m_store->ReadInteger("FlagsDOff", 0));
  }
  return *m_store;
}

void TOptionsHolder::ChooseStorage() {
  if (HasCommandLineSwitch(TSwitch::DefaultSettings)) {
    m_store = std::make_unique<TSettingsStorage>();
    return;
  }
  const std::filesystem::path path = SettingsPath();
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  if (!exists && HasCommandLineSwitch(TSwitch::SettingsFile)) ShowErrorFmtW(kMsgCannotOpenFile, path.u16string());
  if (exists) {
    auto file = std::make_unique<TIniFile>(path, TIniFileMode::Read, TIniFileBytes::AsStored);
    if (file->SectionExists(std::string(kOldRegistryRoot) + "Internal")) file->Path = kOldRegistryRoot;
    m_store = std::move(file);
    return;
  }
  if (!PortableMode) {
    auto registry = std::make_unique<TRegistryEx>();
    registry->Path = kOldRegistryRoot;
    if (registry->SectionExists("Edit")) {
      m_store = std::move(registry);
      return;
    }
  }
  m_store = std::make_unique<TSettingsStorage>();
}

void TOptionsHolder::LoadOptions() {
  TSettingsStorage& store = OpenStorage();
  // The derived folders of the user folder.
  for (const char* folder : {"Favorites", "Address Books", "Vavi Dodezoz"}) {
    std::error_code error;
    std::filesystem::create_directories(GetProgramFolder(TProgramFolderKind::User) / folder, error);
  }
  ReadOptionSections(store, *this);
}

bool TOptionsHolder::SaveAtExit() {
  if (HasCommandLineSwitch(TSwitch::DontSaveSettings)) return true;
  return SaveOptions(SettingsPath());
}

bool TOptionsHolder::SaveOptions(const std::filesystem::path& path) {
  // Always a new file in the current layout, whatever store was read.
  TIniFile file(path, TIniFileMode::Write);
  WriteOptionSections(file, *this);
  CopyForeignSections(file);
  return file.Save();
}

void TOptionsHolder::CopyForeignSections(TSettingsStorage& target) const {
  const auto* read = dynamic_cast<const TIniFile*>(m_store.get());
  if (!read) return;
  for (const std::string& fullName : read->SectionNames()) {
    if (!fullName.starts_with(read->Path)) continue;
    const std::string_view name = std::string_view(fullName).substr(read->Path.size());
    if (name.empty() || IsOwnOptionSection(name)) continue;
    target.OpenSection(name);
    for (const auto& [key, value] : read->FindSection(fullName)->Entries()) target.WriteString(key, value);
  }
}

TOptionsHolder& OptionsHolder() {
  assert(g_holder && "the options holder is made at start-up");
  return *g_holder;
}

bool OptionsHolderExists() { return g_holder != nullptr; }

void CreateOptionsHolder() { g_holder = std::make_unique<TOptionsHolder>(); }

void FreeOptionsHolder() { g_holder.reset(); }

std::filesystem::path ResolveSettingsPath(const std::filesystem::path& name) {
  if (name.has_parent_path()) return name;
  return GetProgramFolder(TProgramFolderKind::User) / name;
}

std::filesystem::path GetDefaultTableFile() { return GetProgramFolder(TProgramFolderKind::User) / "Default Table.rtf"; }

std::string GetScreenSizeSuffix() {
  const platform::TScreenRect screen = platform::ScreenRect();
  return "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

std::string DefaultTocFieldCode() { return "TOC \\h \\o \"1-3\" \\u \\r2 \\e \"Table Of Contents\""; }

bool CheckFileLocation(const std::filesystem::path& path) {
  const std::string text = path.string();
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) {
    ShowInfo("This file location is not allowed.");
    return false;
  }
  return true;
}
