/*
 * Holds the dialog's choices and works out what its controls show. The handlers write straight
 * into the sound manager's live settings, and Refresh derives the display fields from those
 * settings, the loaded scheme and the selected event. A copy taken at construction lets Cancel put
 * the settings back. Refresh has to run once before the display fields mean anything, since the
 * constructor leaves them at their defaults.
 */
#include "shell/SoundSettingsModel.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/FileMessage.h"
#include "base/IdTextResource.h"
#include "base/MessageBox.h"
#include "resources/Resources.h"
#include "shell/SoundManager.h"

namespace {

constexpr char kUnableToPlay[] = "Unable to play sound.";

}  // namespace

TSoundSettingsModel::TSoundSettingsModel(TSoundManager& manager)
    : m_manager(manager), m_settings(manager.Settings()), m_saved(manager.Settings()) {
  // The table's order is the list's order, so a row index and the selected index both point into
  // m_events.
  std::vector<std::pair<uint32_t, std::string>> names;
  LoadIdTableStrings(FindResource("EVENTNAMES", "EVENTNAMES"), names);
  for (auto& [id, name] : names) m_events.push_back({static_cast<int32_t>(id), std::move(name)});
  // The keystroke leads: the typewriter box sits on its row.
  const auto keystroke = std::ranges::find(m_events, kKeystrokeEvent, &TSoundEventItem::eventId);
  // Moves the keystroke to the front and keeps the others in order: A, B, keystroke, C becomes
  // keystroke, A, B, C.
  if (keystroke != m_events.end()) std::rotate(m_events.begin(), keystroke, keystroke + 1);
}

const std::filesystem::path& TSoundSettingsModel::SchemePath() const { return m_settings.schemePath; }

TSoundEventGlyph TSoundSettingsModel::GlyphOf(size_t index) const {
  if (!m_manager.Loaded() || index >= m_events.size()) return TSoundEventGlyph::None;
  const int32_t id = m_events[index].eventId;
  const bool disabled = m_settings.IsDisabled(id);
  // A custom sound is tested before the scheme, so an event that has both gets a custom glyph.
  if (!m_settings.GetCustomSound(id).empty()) return disabled ? TSoundEventGlyph::CustomDisabled : TSoundEventGlyph::CustomEnabled;
  if (m_manager.SchemeHasEvent(id)) return disabled ? TSoundEventGlyph::SchemeDisabled : TSoundEventGlyph::SchemeEnabled;
  return disabled ? TSoundEventGlyph::NoSoundDisabled : TSoundEventGlyph::None;
}

void TSoundSettingsModel::Refresh() {
  // A scheme is opened again only when another one was chosen: a damaged one asks once.
  if (!m_manager.Loaded() || m_manager.LoadedPath() != m_settings.schemePath) m_manager.LoadScheme();
  const bool hasScheme = !m_settings.schemePath.empty();
  schemeText = hasScheme ? m_settings.schemePath.filename().u16string() : u"(None)";
  removeEnabled = hasScheme;
  // At least one set is assumed, or the clamp below would get an upper bound under its lower one.
  const int sets = std::max(1, m_manager.Scheme().TypewriterSets());
  if (typewriterItems.size() != static_cast<size_t>(sets)) {
    typewriterItems.clear();
    for (int set = 1; set <= sets; ++set) typewriterItems.push_back("Typewriter " + std::to_string(set));
  }
  // The stored set counts from 1, the index from 0: with 3 sets a stored 5 shows index 2. The
  // stored number itself stays 5.
  typewriterIndex = std::clamp(m_settings.typewriterSet, 1, sets) - 1;
  typewriterEnabled = typewriterItems.size() > 1;
  // SelectedEvent throws on an empty list, so the fields below then keep their old values.
  if (m_events.empty()) return;
  const int32_t id = SelectedEvent();
  const std::filesystem::path custom = m_settings.GetCustomSound(id);
  customSoundText = custom.u16string();
  customSoundEnabled = !custom.empty();
  playEnabled = !custom.empty() || m_manager.SchemeHasEvent(id);
  eventEnabled = !m_settings.IsDisabled(id);
}

void TSoundSettingsModel::Select(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return;
  m_selected = index;
  Refresh();
}

void TSoundSettingsModel::SetScheme(const std::filesystem::path& path) {
  m_settings.schemePath = path;
  Refresh();
}

void TSoundSettingsModel::RemoveScheme() {
  m_settings.schemePath.clear();
  Refresh();
}

void TSoundSettingsModel::ChooseTypewriter(int index) {
  // Item 0 is stored as set 1. The index is updated by hand because no Refresh follows.
  m_settings.typewriterSet = index + 1;
  typewriterIndex = index;
  Play();
}

void TSoundSettingsModel::SetCustomSound(const std::filesystem::path& path) {
  m_settings.SetCustomSound(SelectedEvent(), path);
  Refresh();
}

void TSoundSettingsModel::ClearCustomSound() {
  m_settings.RemoveCustomSound(SelectedEvent());
  Refresh();
}

void TSoundSettingsModel::Play() {
  if (!playEnabled) return;
  const int32_t id = SelectedEvent();
  const std::filesystem::path custom = m_settings.GetCustomSound(id);
  if (!custom.empty()) {
    // With an error code the test does not throw; a path that cannot be examined counts as one
    // that cannot be opened.
    std::error_code error;
    if (!std::filesystem::exists(custom, error)) ShowError(FormatFileMessage(kMsgCannotOpenFile, custom));
    else if (!m_manager.PlayWave(custom, id)) ShowError(kUnableToPlay);
    return;
  }
  // A disabled event is heard here too: the list of disabled events stands aside meanwhile.
  std::vector<int32_t> disabled = std::exchange(m_settings.disabledEvents, {});
  m_manager.SetLastTypedChar(u'A');
  const bool started = m_manager.PlayEvent(id);
  m_settings.disabledEvents = std::move(disabled);
  if (!started) ShowError(kUnableToPlay);
}

void TSoundSettingsModel::SetEventEnabled(bool enabled) {
  m_settings.SetDisabled(SelectedEvent(), !enabled);
  Refresh();
}

void TSoundSettingsModel::EnableAll() {
  m_settings.disabledEvents.clear();
  Refresh();
}

void TSoundSettingsModel::DisableAll() {
  // Emptied first, so that an event already disabled is not listed twice.
  m_settings.disabledEvents.clear();
  for (const TSoundEventItem& item : m_events) m_settings.disabledEvents.push_back(item.eventId);
  Refresh();
}

void TSoundSettingsModel::Cancel() {
  // m_settings is a reference, so this writes into the manager's own settings. It comes before the
  // load, which then finds the old scheme path. The display fields are not worked out again.
  m_settings = m_saved;
  m_manager.LoadScheme();
}
