/*
 * Moves the program's options between the global option records and a settings store. OpenStorage
 * chooses the store once and keeps it in m_store; LoadOptions fills the records from it.
 * SaveOptions builds a separate file from the records, then takes from m_store the sections that
 * no writer here owns, so the store has to live until the last save. CreateOptionsHolder must come
 * before any call of OptionsHolder.
 */
#include "shell/OptionsHolder.h"

#include <cassert>
#include <memory>
#include <system_error>

#include "base/CharClasses.h"
#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/ProgramOptions.h"
#include "base/OpenStorage.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/RtfSettingsText.h"
#include "document/ops/Envelope.h"
#include "formats/SavingCommands.h"
#include "platform/Screen.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/HyphManager.h"
#include "proofing/SpellcheckManager.h"
#include "shell/DocTemplates.h"
#include "shell/OptionKeys.h"
#include "shell/SoundManager.h"

namespace {

std::unique_ptr<TOptionsHolder> g_holder;

std::unique_ptr<TDoc> LoadRtfText(std::string_view rtf) {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  if (!LoadRtfFromMemory(*doc, rtf)) return nullptr;
  return doc;
}

bool HasAddressStyles(const TDoc& doc) {
  return doc.Styles().IndexOfBuiltIn(kDeliveryAddressStyleId) >= 0 && doc.Styles().IndexOfBuiltIn(kReturnAddressStyleId) >= 0;
}

}  // namespace

TOptionsHolder::TOptionsHolder() = default;
TOptionsHolder::~TOptionsHolder() = default;

std::filesystem::path TOptionsHolder::SettingsPath() const {
  // The name as given: one without a folder lies in the user folder, not the working folder.
  const TCommandLine& commandLine = ProgramCommandLine();
  const size_t position = static_cast<size_t>(commandLine.FindSwitchArg(SwitchName(TSwitch::SettingsFile)));
  // A position of 0 or one past the last argument, as when the switch comes last without a name,
  // leads to the default file. A negative result turns into a huge size_t and fails the second
  // test.
  if (position > 0 && position < commandLine.Arguments().size()) {
    return ResolveSettingsPath(commandLine.Arguments()[position]);
  }
  return ResolveSettingsPath(kSettingsFileName);
}

TSettingsStorage& TOptionsHolder::OpenStorage() {
  if (!m_store) {
    ChooseStorage();
    // The version comes before any section is read, since it tells the old layout from the current
    // one. FlagsDOff is read here too, so it is set even when only the store was asked for.
    LoadSettingsVersion(*m_store);
    m_store->OpenSection("General");
    GeneralOptions().flagsDOff = static_cast<uint32_t>(m_store->ReadInteger("FlagsDOff", 0));
  }
  return *m_store;
}

void TOptionsHolder::ChooseStorage() {
  TStorageChoice choice;
  choice.nullStore = HasCommandLineSwitch(TSwitch::DefaultSettings);
  // Without the switch settingsFile stays unset, which leaves the choice of the store to the free
  // OpenStorage. The :: below is needed because the member of the same name hides that function.
  if (HasCommandLineSwitch(TSwitch::SettingsFile)) choice.settingsFile = SettingsPath();
  m_store = ::OpenStorage(choice);
}

void TOptionsHolder::LoadOptions() {
  TSettingsStorage& store = OpenStorage();
  // The derived folders of the user folder.
  for (const char* folder : {"Favorites", "Address Books", "Vavi Dodezoz"}) {
    // With an error code a folder that cannot be made does not throw, and loading goes on.
    std::error_code error;
    std::filesystem::create_directories(GetProgramFolder(TProgramFolderKind::User) / folder, error);
  }
  SavingOptions().clipLibraryFolder = GetProgramFolder(TProgramFolderKind::User) / "Vavi Dodezoz";
  ReadOptionSections(store, *this);
  // Words may have been classed before the apostrophe option was read.
  SetApostropheClass(TApostropheClass::FromOption);
}

bool TOptionsHolder::SaveAtExit() {
  // Not saving on request counts as success, so the caller sees no failure.
  if (HasCommandLineSwitch(TSwitch::DontSaveSettings)) return true;
  return SaveOptions(SettingsPath());
}

bool TOptionsHolder::SaveOptions(const std::filesystem::path& path) {
  // Always a new file in the current layout, whatever store was read.
  TIniFile file(path, TIniFileMode::Write);
  WriteOptionSections(file, *this);
  CopyForeignSections(file);
  // Without a sound manager the sound sections have already been carried over by
  // CopyForeignSections, so they are not lost.
  if (SoundManager()) SoundManager()->Settings().Save(file);
  AutocorrectManager().SaveToSettings(file, m_store.get());
  // The hyphenation options share the section: the custom lists go over what was copied.
  HyphManager().SaveToSettings(file);
  return file.Save();
}

void TOptionsHolder::CopyForeignSections(TSettingsStorage& target) const {
  // Only an ini file can list its sections; for another kind of store, or none opened yet, there
  // is nothing to copy.
  const auto* read = dynamic_cast<const TIniFile*>(m_store.get());
  if (!read) return;
  for (const std::string& fullName : read->SectionNames()) {
    if (!fullName.starts_with(read->Path)) continue;
    // The target gets the name without the root of the file that was read. A section that is the
    // root itself leaves an empty name and is skipped below.
    const std::string_view name = std::string_view(fullName).substr(read->Path.size());
    // AutoCorrect writes its language sections itself, the ones in use as they are now.
    if (name.empty() || IsOwnOptionSection(name) || IsAutocorrectLanguageSection(name)) continue;
    // The sound manager writes its sections itself, as they are now.
    if (SoundManager() && name.starts_with(kSoundSettingsPath)) continue;
    target.OpenSection(name);
    for (const auto& [key, value] : read->FindSection(fullName)->Entries()) target.WriteString(key, value);
  }
}

void SaveSettingsPeriodically() {
  // The holder is tested first because OptionsHolder asserts that it exists. SaveAtExit still
  // obeys the switch against saving, while the spell checkers' changes are written either way.
  if (!OptionsHolderExists() || LoadSaveOptions().autoSaveMinutes <= 0) return;
  (void)OptionsHolder().SaveAtExit();  // a failure was reported by the file
  SpellcheckManager().SaveChangedSettings();
}

TOptionsHolder& OptionsHolder() {
  // Checked only in builds with assertions; code that may run before start-up or after the holder
  // is freed has to ask OptionsHolderExists first.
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

std::string GetScreenSizeSuffix() {
  // A screen of 1920 by 1080 gives "_1920x1080", so each screen size has its own position keys.
  const platform::TScreenRect screen = platform::ScreenRect();
  return "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

std::string DefaultTocFieldCode() { return "TOC \\h \\o \"1-3\" \\u \\r2 \\e \"Table Of Contents\""; }

std::unique_ptr<TDoc> LoadEnvelopeFormatDocument() {
  // A reference to the live record: clearing it below also changes what the next save writes, and
  // the next call goes straight to the built-in text.
  std::string& stored = EnvelopeTexts().addressFont;
  if (!stored.empty()) {
    std::unique_ptr<TDoc> doc = LoadRtfText(stored);
    if (doc && HasAddressStyles(*doc)) return doc;
  }
  stored.clear();
  return LoadRtfText(LoadTemplateResource("ENVADDRFNT"));
}
