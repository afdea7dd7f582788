/*
 * Keeps a registry hive in memory as a map of keys and reads and writes it as text in the style of
 * .reg files. The constructor reads the file and hands it to Parse; later calls touch only the map
 * until Save writes everything back. Lookups go through NormalizeKey and Fold, while the spelling
 * to be written is stored beside each folded name. Quote and Unquote must stay inverse to each
 * other, or saved texts would come back changed.
 */
#include "platform/RegistryFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/FileIo.h"

namespace platform {
namespace {

// Indexed by the value of TRegistryHive; an empty path means the default location.
std::filesystem::path g_hivePaths[2];

// Drops leading, trailing and doubled backslashes.
std::string NormalizeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    // Doubled backslashes never get into the result, so at most one is left at the end for the
    // check below to remove.
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string Fold(std::string_view text) {
  std::string out(text);
  // Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
  // negative values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Backslash and quote get a backslash in front, and line breaks become letters, since Parse
    // splits the file at real line breaks before it looks at quotes.
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Reads a quoted text at the start of `text`; returns the rest after the closing quote.
std::optional<std::string_view> Unquote(std::string_view text, std::string& out) {
  if (text.empty() || text[0] != '"') return std::nullopt;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') return text.substr(i + 1);
    // Skips the escaped character as well, so an escaped quote does not end the text. Characters
    // are appended to out even when no closing quote follows and nothing is returned.
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
      continue;
    }
    out += c;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path RegistryHivePath(TRegistryHive hive) {
  const auto& set = g_hivePaths[static_cast<int>(hive)];
  if (!set.empty()) return set;
  if (hive == TRegistryHive::LocalMachine) {
    // The first system configuration folder, as XDG names them.
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // Takes the part before the first colon: "/a:/b" gives "/a". An unset or empty variable, or
    // one that starts with a colon, leads to /etc/xdg.
    const std::string first = dirs && *dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : "";
    return std::filesystem::path(first.empty() ? "/etc/xdg" : first) / "corvanta" / "registry.reg";
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = config && *config ? std::filesystem::path(config)
                                                       : std::filesystem::path(home ? home : "/") / ".config";
  return base / "corvanta" / "registry.reg";
}

void SetRegistryHivePath(TRegistryHive hive, const std::filesystem::path& path) {
  g_hivePaths[static_cast<int>(hive)] = path;
}

TRegistryFile::TRegistryFile(TRegistryHive hive) : m_hive(hive) {
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(RegistryHivePath(hive));
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const EFileError&) {
    // No hive yet: every key is missing.
  }
}

void TRegistryFile::Parse(std::string_view text) {
  // The pointer stays valid while MakeKey adds further keys, because std::map does not move its
  // elements.
  TKey* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.rfind(']');
      // A header without a closing bracket clears the current key, so the values below it are
      // skipped instead of landing in the key before.
      current = close == std::string_view::npos ? nullptr : &MakeKey(line.substr(1, close - 1));
      continue;
    }
    if (!current) continue;
    std::string name;
    std::string_view rest;
    // An at sign stands for the default value, whose name stays empty.
    if (line[0] == '@') {
      rest = line.substr(1);
    } else {
      const auto after = Unquote(line, name);
      if (!after) continue;
      rest = *after;
    }
    if (rest.empty() || rest[0] != '=') continue;
    rest.remove_prefix(1);
    TRegValue value;
    if (rest.substr(0, 6) == "dword:") {
      value.type = TRegValueType::DWord;
      // Read as hexadecimal: "dword:0000001f" gives 31, and text without hex digits gives 0.
      value.dword = static_cast<uint32_t>(std::strtoul(std::string(rest.substr(6)).c_str(), nullptr, 16));
    } else if (!Unquote(rest, value.text)) {
      continue;
    }
    // A name that comes twice under one key, even in different case, keeps the later value.
    current->values[Fold(name)] = {name, value};
  }
}

TRegistryFile::TKey* TRegistryFile::FindKey(std::string_view key) {
  const auto it = m_keys.find(Fold(NormalizeKey(key)));
  return it == m_keys.end() ? nullptr : &it->second;
}

const TRegistryFile::TKey* TRegistryFile::FindKey(std::string_view key) const {
  const auto it = m_keys.find(Fold(NormalizeKey(key)));
  return it == m_keys.end() ? nullptr : &it->second;
}

TRegistryFile::TKey& TRegistryFile::MakeKey(std::string_view key) {
  const std::string normal = NormalizeKey(key);
  // Parents exist whenever a child does, as in the registry.
  for (size_t slash = normal.find('\\'); slash != std::string::npos; slash = normal.find('\\', slash + 1)) {
    TKey& parent = m_keys[Fold(normal.substr(0, slash))];
    if (parent.name.empty()) parent.name = normal.substr(0, slash);
  }
  TKey& made = m_keys[Fold(normal)];
  if (made.name.empty()) made.name = normal;
  return made;
}

bool TRegistryFile::KeyExists(std::string_view key) const {
  // The empty path stands for the root of the hive, which exists even when no key does.
  return NormalizeKey(key).empty() || FindKey(key) != nullptr;
}

void TRegistryFile::CreateKey(std::string_view key) {
  if (!NormalizeKey(key).empty()) MakeKey(key);
}

void TRegistryFile::DeleteKey(std::string_view key) {
  const std::string folded = Fold(NormalizeKey(key));
  if (folded.empty()) return;
  // With the backslash added, deleting A\B takes A\B\C along but leaves A\BC alone.
  const std::string below = folded + "\\";
  for (auto it = m_keys.begin(); it != m_keys.end();) {
    if (it->first == folded || it->first.compare(0, below.size(), below) == 0) {
      it = m_keys.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<TRegValue> TRegistryFile::ReadValue(std::string_view key, std::string_view name) const {
  const TKey* found = FindKey(key);
  if (!found) return std::nullopt;
  const auto it = found->values.find(Fold(name));
  if (it == found->values.end()) return std::nullopt;
  return it->second.second;
}

void TRegistryFile::WriteDWord(std::string_view key, std::string_view name, uint32_t value) {
  TRegValue v;
  v.type = TRegValueType::DWord;
  v.dword = value;
  // Replaces the stored spelling of the name too, whereas MakeKey keeps the first spelling of a
  // key.
  MakeKey(key).values[Fold(name)] = {std::string(name), v};
}

void TRegistryFile::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  TRegValue v;
  v.text = value;
  MakeKey(key).values[Fold(name)] = {std::string(name), v};
}

void TRegistryFile::DeleteValue(std::string_view key, std::string_view name) {
  // Uses FindKey so that deleting from a missing key does not create it.
  if (TKey* found = FindKey(key)) found->values.erase(Fold(name));
}

bool TRegistryFile::Save() const {
  std::string out;
  for (const auto& [folded, key] : m_keys) {
    out += "[" + key.name + "]\n";
    for (const auto& [foldedName, entry] : key.values) {
      const auto& [name, value] = entry;
      out += name.empty() ? std::string("@") : Quote(name);
      if (value.type == TRegValueType::DWord) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", value.dword);
        out += std::string("=dword:") + hex + "\n";
      } else {
        out += "=" + Quote(value.text) + "\n";
      }
    }
    out += "\n";
  }
  // Worked out anew at this point, so a call to SetRegistryHivePath after loading sends the hive
  // to the new file.
  const std::filesystem::path path = RegistryHivePath(m_hive);
  std::error_code ignored;
  // The error is dropped because a folder that could not be made shows up as a failed write below.
  std::filesystem::create_directories(path.parent_path(), ignored);
  try {
    WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(out.data()), out.size());
    return true;
  } catch (const EFileError&) {
    return false;
  }
}

}  // namespace platform
