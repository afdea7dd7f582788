// Compiles the program's resources from their readable sources into one C++ file of byte
// arrays: menus into "_MENU" bytes, word lists into "TXT" bytes (front-coded and zlib-compressed
// where the manifest says so), text pictures into PNG bytes.
//
//   corvanta_rescomp <manifest> <source folder> <output.cpp> <generated folder>
//
// Manifest lines: <type> <name> <source file> [zlib] [frontcode] [frontcodeitems] [picture]
// [idtable] [hotkeys] [generated]; '#' starts a comment line. A generated source is read from the generated folder
// (what other build steps made), any other from the source folder.
//
// Id tables: one "<identifier> <text>" line per entry, '#' lines are comments; compiled into the
// count, the increasing identifiers, offset * 1024 + length per entry, then the texts.
//
// Hot-key tables: one "<command id> <key>" line per row, ids in increasing order; a key is
// "Ctrl+", "Shift+" and "Alt+" in front of a key name, and a chord adds ", " and a second name.
// Compiled into the little-endian 32-bit key codes of all rows, then their ids.
//
// Text pictures: "size <width> <height>", one "color <character> <RRGGBB>" line per character
// used ("none" for a transparent pixel, which makes the picture RGBA), then "pixels" and one line
// of characters per pixel row; '#' lines are comments.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "corvanta_rescomp: " << message << "\n";
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct TMenuItem {
  std::string caption;
  int32_t command = 0;
  std::vector<TMenuItem> children;
};

void AppendMenu(const std::vector<TMenuItem>& items, std::string& out) {
  for (const TMenuItem& item : items) {
    out += static_cast<char>(item.caption.size());
    out += item.caption;
    const auto command = static_cast<uint32_t>(item.command);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((command >> shift) & 0xFF);
    if (item.children.empty()) continue;
    out += static_cast<char>(254);
    AppendMenu(item.children, out);
    out += static_cast<char>(255);
  }
}

// "Caption = 123", "-", or "Caption" for a submenu head; deeper indentation makes sub-items.
std::string CompileMenu(const std::string& source, const std::string& file) {
  std::vector<TMenuItem> top;
  std::vector<std::pair<size_t, std::vector<TMenuItem>*>> levels{{0, &top}};
  int number = 0;
  for (const std::string& line : SplitLines(source)) {
    ++number;
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line[indent] == '#') continue;
    std::string text = line.substr(indent);
    TMenuItem item;
    const size_t equals = text.rfind('=');
    if (equals != std::string::npos && text.find_first_not_of(" -0123456789", equals + 1) == std::string::npos &&
        text.find_first_of("0123456789", equals + 1) != std::string::npos) {
      item.command = static_cast<int32_t>(std::stol(text.substr(equals + 1)));
      text = text.substr(0, equals);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() > 253) Fail(file + ":" + std::to_string(number) + ": caption too long");
    item.caption = text;
    while (indent < levels.back().first) levels.pop_back();
    if (indent > levels.back().first) {
      std::vector<TMenuItem>* parent = levels.back().second;
      if (parent->empty()) Fail(file + ":" + std::to_string(number) + ": sub-item without an item above it");
      levels.emplace_back(indent, &parent->back().children);
    }
    levels.back().second->push_back(std::move(item));
  }
  std::string out;
  AppendMenu(top, out);
  return out;
}

// Each part (before and after the first tab) that shares a beginning with the same part of the
// line before it starts with the code 13 + the number of shared bytes (1 to 18).
std::string FrontCode(const std::string& text) {
  std::string out;
  std::string previous[2];
  bool first = true;
  for (const std::string& line : SplitLines(text)) {
    const size_t tab = line.find('\t');
    const std::string parts[2] = {line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1)};
    std::string coded[2];
    for (int p = 0; p < 2; ++p) {
      size_t shared = 0;
      while (!first && shared < 18 && shared < parts[p].size() && shared < previous[p].size() &&
             parts[p][shared] == previous[p][shared]) {
        ++shared;
      }
      coded[p] = shared > 0 ? static_cast<char>(13 + shared) + parts[p].substr(shared) : parts[p];
      previous[p] = parts[p];
    }
    out += coded[0];
    if (tab != std::string::npos) out += '\t' + coded[1];
    out += '\n';
    first = false;
  }
  return out;
}

// Each comma-separated item that shares at least two first bytes with the item before it (across
// line ends) starts with the code 13 + the number of shared bytes (at most 18).
std::string FrontCodeItems(const std::string& text) {
  std::string out;
  std::string previous;
  for (const std::string& line : SplitLines(text)) {
    size_t start = 0;
    while (start <= line.size()) {
      const size_t comma = std::min(line.find(',', start), line.size());
      const std::string item = line.substr(start, comma - start);
      size_t shared = 0;
      while (shared < 18 && shared < item.size() && shared < previous.size() && item[shared] == previous[shared]) ++shared;
      if (start > 0) out += ',';
      out += shared >= 2 ? static_cast<char>(13 + shared) + item.substr(shared) : item;
      previous = item;
      start = comma + 1;
    }
    out += '\n';
  }
  return out;
}

std::string Compress(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    Fail("compression failed");
  }
  out.resize(size);
  return out;
}

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  AppendBigEndian(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A text picture as an 8-bit RGB PNG, RGBA when a color is transparent.
std::string CompilePicture(const std::string& source, const std::string& file) {
  int width = 0;
  int height = 0;
  std::map<char, uint32_t> colors;
  std::set<char> transparent;
  std::string raw;
  std::vector<std::string> pixelRows;
  bool inPixels = false;
  int rows = 0;
  for (const std::string& line : SplitLines(source)) {
    if (!inPixels) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string word;
      fields >> word;
      if (word == "size") {
        fields >> width >> height;
      } else if (word == "color") {
        std::string key, value;
        fields >> key >> value;
        if (key.size() != 1 || (value.size() != 6 && value != "none")) Fail(file + ": bad color line");
        if (value == "none") transparent.insert(key[0]);
        else colors[key[0]] = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
      } else if (word == "pixels") {
        inPixels = true;
      } else {
        Fail(file + ": unknown line " + line);
      }
      continue;
    }
    if (rows == height) break;
    if (static_cast<int>(line.size()) != width) Fail(file + ": row " + std::to_string(rows) + " is not " + std::to_string(width) + " wide");
    pixelRows.push_back(line);
    ++rows;
  }
  if (width <= 0 || rows != height) Fail(file + ": picture size and rows disagree");
  const bool alpha = !transparent.empty();
  for (const std::string& row : pixelRows) {
    raw += '\0';  // no filter
    for (char c : row) {
      const bool clear = transparent.count(c) != 0;
      const auto it = colors.find(c);
      if (!clear && it == colors.end()) Fail(file + ": no color for '" + std::string(1, c) + "'");
      const uint32_t rgb = clear ? 0 : it->second;
      raw += static_cast<char>((rgb >> 16) & 0xFF);
      raw += static_cast<char>((rgb >> 8) & 0xFF);
      raw += static_cast<char>(rgb & 0xFF);
      if (alpha) raw += static_cast<char>(clear ? 0 : 0xFF);
    }
  }
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(width));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  // 8 bits, RGB or RGBA, deflate, no filter choice, not interlaced.
  header += std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1A\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", Compress(raw));
  AppendChunk(png, "IEND", "");
  return png;
}

void AppendLittleEndian(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::string CompileIdTable(const std::string& source, const std::string& file) {
  std::map<uint32_t, std::string> entries;
  int number = 0;
  for (const std::string& line : SplitLines(source)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string where = file + ":" + std::to_string(number);
    if (space == std::string::npos || space == 0 || line.find_first_not_of("0123456789") != space) Fail(where + ": not \"<id> <text>\"");
    const auto id = static_cast<uint32_t>(std::stoul(line.substr(0, space)));
    const std::string text = line.substr(space + 1);
    if (text.size() > 1023) Fail(where + ": text longer than 1023 bytes");
    if (!entries.emplace(id, text).second) Fail(where + ": identifier " + std::to_string(id) + " twice");
  }
  std::string out;
  AppendLittleEndian(out, static_cast<uint32_t>(entries.size()));
  for (const auto& entry : entries) AppendLittleEndian(out, entry.first);
  size_t offset = 4 + 8 * entries.size();
  for (const auto& entry : entries) {
    AppendLittleEndian(out, static_cast<uint32_t>(offset * 1024 + entry.second.size()));
    offset += entry.second.size();
  }
  if (offset >= (1u << 22)) Fail(file + ": table too large");
  for (const auto& entry : entries) out += entry.second;
  return out;
}

// A key name of the hot-key tables as its virtual-key code.
uint32_t VirtualKeyOfName(const std::string& name, const std::string& where) {
  static const std::map<std::string, uint32_t> kNames = {
      {"BkSp", 8},        {"Tab", 9},          {"Enter", 13},      {"Pause", 19},      {"Esc", 27},
      {"Space", 32},      {"PgUp", 33},        {"PgDn", 34},       {"End", 35},        {"Home", 36},
      {"Left", 37},       {"Up", 38},          {"Right", 39},      {"Down", 40},       {"Ins", 45},
      {"Del", 46},        {"* (NumPad)", 106}, {"+ (NumPad)", 107}, {"- (NumPad)", 109}, {"/ (NumPad)", 111},
      {"=", 0x3D},        {"OEM_PLUS", 0xBB},  {"OEM_COMMA", 0xBC}, {"OEM_MINUS", 0xBD}, {"OEM_PERIOD", 0xBE},
      {"OEM_4", 0xDB},    {"OEM_6", 0xDD},
  };
  if (const auto it = kNames.find(name); it != kNames.end()) return it->second;
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    return static_cast<uint8_t>(name[0]);
  }
  if (name.size() == 10 && name.ends_with(" (NumPad)") && name[0] >= '0' && name[0] <= '9') {
    return 96 + static_cast<uint32_t>(name[0] - '0');
  }
  if (name.size() >= 2 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int number = std::stoi(name.substr(1));
    if (number >= 1 && number <= 24) return 0x70 + static_cast<uint32_t>(number - 1);
  }
  Fail(where + ": unknown key \"" + name + "\"");
}

uint32_t HotKeyCode(std::string text, const std::string& where) {
  uint32_t chordKey = 0;
  if (const size_t comma = text.find(", "); comma != std::string::npos) {
    chordKey = VirtualKeyOfName(text.substr(comma + 2), where);
    text.resize(comma);
  }
  uint32_t modifiers = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : {std::pair<std::string, uint32_t>{"Ctrl+", 4}, {"Shift+", 1}, {"Alt+", 2}}) {
      // "Ctrl++ (NumPad)" keeps its key's "+".
      if (text.starts_with(prefix) && text.size() > prefix.size()) {
        modifiers |= bit;
        text.erase(0, prefix.size());
        found = true;
      }
    }
  }
  return modifiers | VirtualKeyOfName(text, where) << 8 | chordKey << 16;
}

std::string CompileHotKeyTable(const std::string& source, const std::string& file) {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> ids;
  int number = 0;
  for (const std::string& line : SplitLines(source)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file + ":" + std::to_string(number);
    const size_t space = line.find(' ');
    if (space == std::string::npos || space == 0 || line.find_first_not_of("0123456789") != space) Fail(where + ": not \"<id> <key>\"");
    const auto id = static_cast<uint32_t>(std::stoul(line.substr(0, space)));
    if (!ids.empty() && id < ids.back()) Fail(where + ": identifiers out of order");
    ids.push_back(id);
    keys.push_back(HotKeyCode(line.substr(space + 1), where));
  }
  std::string out;
  for (const uint32_t key : keys) AppendLittleEndian(out, key);
  for (const uint32_t id : ids) AppendLittleEndian(out, id);
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) Fail("usage: corvanta_rescomp <manifest> <source folder> <output.cpp> <generated folder>");
  const std::string folder = argv[2];
  const std::string generatedFolder = argv[4];
  std::ostringstream data;
  std::ostringstream table;
  int index = 0;
  for (const std::string& line : SplitLines(ReadFile(argv[1]))) {
    std::istringstream fields(line);
    std::string type, name, file, option;
    if (!(fields >> type >> name >> file) || type[0] == '#') continue;
    bool zlib = false;
    bool frontCode = false;
    bool frontCodeItems = false;
    bool picture = false;
    bool idTable = false;
    bool hotKeys = false;
    bool generated = false;
    while (fields >> option) {
      if (option == "zlib") zlib = true;
      else if (option == "frontcode") frontCode = true;
      else if (option == "frontcodeitems") frontCodeItems = true;
      else if (option == "picture") picture = true;
      else if (option == "idtable") idTable = true;
      else if (option == "hotkeys") hotKeys = true;
      else if (option == "generated") generated = true;
      else Fail("unknown option " + option);
    }
    std::string bytes = ReadFile((generated ? generatedFolder : folder) + "/" + file);
    if (type == "_MENU") bytes = CompileMenu(bytes, file);
    if (picture) bytes = CompilePicture(bytes, file);
    if (idTable) bytes = CompileIdTable(bytes, file);
    if (hotKeys) bytes = CompileHotKeyTable(bytes, file);
    if (frontCode) bytes = FrontCode(bytes);
    if (frontCodeItems) bytes = FrontCodeItems(bytes);
    if (zlib) bytes = Compress(bytes);
    data << "const uint8_t kData" << index << "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) data << (i == 0 ? "\n" : i % 24 ? "," : ",\n") << static_cast<int>(static_cast<uint8_t>(bytes[i]));
    data << (bytes.empty() ? "0" : "") << "};\n";
    table << "    {\"" << type << "\", \"" << name << "\", {kData" << index << ", " << bytes.size() << "}},\n";
    ++index;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << "// Made by corvanta_rescomp from resources/Resources.list; do not edit.\n"
          << "#include \"resources/Resources.h\"\n\nnamespace {\n\n"
          << data.str() << "\nconst TResource kResourceRows[] = {\n" << table.str() << "};\n\n}  // namespace\n\n"
          << "std::span<const TResource> ResourceTable() { return kResourceRows; }\n";
  return out ? 0 : 1;
}
