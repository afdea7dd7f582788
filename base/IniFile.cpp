/*
 * Parses ini text into sections of named values, or collects such text and writes it out whole. A
 * reader does its file work in the constructor; OpenSection then picks the section the Read
 * methods look in, and without one they give the default. A writer does not read the old file:
 * OpenSection and the Write methods build up m_output, and Save, called directly or by the
 * destructor, replaces the file with it.
 */
#include "base/IniFile.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

void TIniFileGroup::Add(std::string name, std::string value) {
  // Of duplicate names the first one stays.
  if (m_names.emplace(std::move(name), m_values.size()).second) m_values.push_back(std::move(value));
}

const std::string* TIniFileGroup::Find(std::string_view name) const {
  const auto it = m_names.find(name);
  return it == m_names.end() ? nullptr : &m_values[it->second];
}

// The map runs in name order; each index puts its pair back at its place in the file.
std::vector<std::pair<std::string, std::string>> TIniFileGroup::Entries() const {
  std::vector<std::pair<std::string, std::string>> entries(m_values.size());
  for (const auto& [name, index] : m_names) entries[index] = {name, m_values[index]};
  return entries;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& [name, group] : m_sections) names.push_back(name);
  return names;
}

const TIniFileGroup* TIniFile::FindSection(std::string_view fullName) const {
  const auto it = m_sections.find(fullName);
  return it == m_sections.end() ? nullptr : &it->second;
}

TIniFile::TIniFile(std::filesystem::path fileName, TIniFileMode mode, TIniFileBytes bytes)
    : m_fileName(std::move(fileName)), m_mode(mode) {
  if (mode == TIniFileMode::Write) return;
  std::vector<uint8_t> content;
  try {
    content = platform::ReadWholeFile(m_fileName);
  } catch (const platform::EFileError&) {
    return;  // a missing or unreadable file has no sections
  }
  std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  // A byte-order mark settles the encoding, whatever the bytes argument says.
  if (text.substr(0, 3) == kUtf8Bom) {
    Parse(text.substr(3));
  } else if (bytes == TIniFileBytes::AsStored) {
    Parse(text);
  } else {
    Parse(platform::Utf16ToUtf8(platform::DecodeCodePage(text, platform::SystemAnsiCodePage())));
  }
}

TIniFile::~TIniFile() {
  if (m_mode == TIniFileMode::Write && !m_saved) (void)Save();
}

void TIniFile::Parse(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  TIniFileGroup* open = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // CR LF and LF CR end one line.
    pos = end;
    if (pos < text.size()) {
      const char first = text[pos++];
      if (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n') && text[pos] != first) ++pos;
    }
    // Lines this short, "[]" among them, are dropped, so a header below has a name of at least one
    // character.
    if (line.size() <= 2) continue;
    if (line[0] == '[') {
      const std::string_view name = line.substr(1, line.size() - 2);
      // A section that appears again goes on filling the first one, where names already present
      // keep their value.
      auto it = m_sections.find(name);
      if (it == m_sections.end()) it = m_sections.emplace(std::string(name), TIniFileGroup()).first;
      open = &it->second;
      continue;
    }
    if (!open) continue;
    // The first equals sign splits the line and nothing is trimmed: "a=b=c" gives a the value
    // "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    open->Add(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
  }
}

bool TIniFile::SectionExists(std::string_view name) {
  return m_sections.find(Path + std::string(name)) != m_sections.end();
}

void TIniFile::OpenSection(std::string_view name) {
  if (m_mode == TIniFileMode::Read) {
    const auto it = m_sections.find(Path + std::string(name));
    // The pointer stays valid because m_sections no longer changes once the constructor is done.
    m_current = it == m_sections.end() ? nullptr : &it->second;
    return;
  }
  // After "[A]" with no values, opening B cuts the text back to where "[A]" began; after a value,
  // a blank line separates the two.
  if (m_output.size() > 2) {
    if (m_lastHeaderStart != std::string::npos) {
      m_output.resize(m_lastHeaderStart);  // the previous section got no values
    } else {
      m_output += "\r\n";
    }
  }
  m_lastHeaderStart = m_output.size();
  m_output += "[" + Path;
  m_output += name;
  m_output += "]\r\n";
}

// Only the first character counts: "10" is true, while "true" and a stored empty text are false
// even when the default is true.
bool TIniFile::ReadBool(std::string_view name, bool def) {
  const std::string text = ReadString(name, def ? "1" : "0");
  return !text.empty() && text[0] == '1';
}

int32_t TIniFile::ReadIntegerInRange(std::string_view name, int32_t minimum, int32_t maximum, int32_t def) {
  const std::string* text = m_current ? m_current->Find(name) : nullptr;
  if (!text) return def;
  int32_t value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // Text that is not wholly a number, or does not fit 32 bits, gives the default rather than a
  // limit: in the range 1 to 10, "50" gives 10 but "99999999999" gives the default.
  if (error != std::errc() || end != last || first == last) return def;
  // A stored default stays even outside the range, so "not set" markers such as -1 survive.
  if (value == def) return value;
  return value < minimum ? minimum : value > maximum ? maximum : value;
}

std::string TIniFile::ReadString(std::string_view name, std::string_view def) {
  const std::string* text = m_current ? m_current->Find(name) : nullptr;
  return text ? *text : std::string(def);
}

void TIniFile::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TIniFile::WriteInteger(std::string_view name, int32_t value) { WriteString(name, std::to_string(value)); }

void TIniFile::WriteString(std::string_view name, std::string_view value) {
  if (m_mode != TIniFileMode::Write) return;
  m_output += name;
  m_output += '=';
  m_output += value;
  m_output += "\r\n";
  m_lastHeaderStart = std::string::npos;
}

bool TIniFile::Save() {
  if (m_mode != TIniFileMode::Write) return false;
  // Set before the write is tried, so the destructor does not try again after a failure.
  m_saved = true;
  // A copy is trimmed and marked, so m_output can go on growing for a later Save.
  std::string text = m_output;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  const bool high = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
  // The mark makes a reader take the text as UTF-8 instead of the ANSI code page; plain ASCII does
  // without it.
  if (high) text.insert(0, kUtf8Bom);
  try {
    platform::WriteFileAtomically(m_fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return true;
  } catch (const platform::EFileError&) {
    // Settings are saved again and again (at idle and at exit): one message per file is enough.
    static std::set<std::filesystem::path> reported;
    if (reported.insert(m_fileName).second) {
      ShowErrorFmtW(kMsgErrorWritingFile, m_fileName.u16string());
    }
    return false;
  }
}
