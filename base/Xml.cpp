#include "base/Xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/DocxNames.h"
#include "base/FileMessage.h"
#include "base/XmlScope.h"
#include "platform/FileIo.h"
#include "platform/ProcessMemory.h"
#include "platform/Utf.h"

namespace {

// Elements nested deeper than this are skipped, so hostile nesting cannot exhaust the stack of
// whoever walks the tree.
constexpr size_t kMaxXmlDepth = 512;
constexpr size_t kInitialPoolCapacity = 0x8000;
constexpr size_t kTrimmedPoolCapacity = 32;
// Text runs of mixed content become children of this tag.
constexpr std::string_view kContentTag = "content:qel";

struct TXmlNodePool {
  std::vector<TXML*> nodes;
  ~TXmlNodePool() {
    for (TXML* node : nodes) delete node;
  }
};

TXmlNodePool& NodePool() {
  static TXmlNodePool pool;
  return pool;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The character of an entity name (between "&" and ";"); 0 when it gives nothing.
char32_t DecodeEntity(std::string_view name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "apos") return '\'';
  if (name == "quot") return '"';
  if (name.size() < 2 || name[0] != '#') return 0;
  int base = 10;
  name.remove_prefix(1);
  if (name[0] == 'x' || name[0] == 'X') {
    base = 16;
    name.remove_prefix(1);
  }
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
  if (name.empty() || error != std::errc() || end != name.data() + name.size()) return 0;
  // Control characters and surrogate halves are not characters a reference may give.
  if (value <= 31 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return value;
}

// Decodes attribute values and text runs: UTF-8, entities, and line breaks as spaces; other
// control characters but tab are dropped.
std::u16string DecodeXmlText(const char* p, const char* end) {
  std::u16string out;
  out.reserve(static_cast<size_t>(end - p));
  while (p < end) {
    const char c = *p;
    if (static_cast<uint8_t>(c) >= 0x80) {
      // Surrogate halves written one by one (as older files did) are kept, so the pair comes back whole.
      size_t taken = 0;
      platform::AppendUtf16(out, platform::DecodeUtf8({p, static_cast<size_t>(end - p)}, taken,
                                                      platform::TSurrogateHalves::Keep));
      p += taken;
    } else if (c == '&') {
      const char* semicolon = static_cast<const char*>(std::memchr(p + 1, ';', static_cast<size_t>(end - p - 1)));
      if (!semicolon) {
        // A bare ampersand (as in careless HTML) stays text rather than eating what follows.
        out += u'&';
        ++p;
        continue;
      }
      if (const char32_t entity = DecodeEntity(std::string_view(p + 1, static_cast<size_t>(semicolon - p - 1))))
        platform::AppendUtf16(out, entity);
      p = semicolon + 1;
    } else if (c == '\r' || c == '\n') {
      out += u' ';
      if (c == '\r' && p + 1 < end && p[1] == '\n') ++p;
      ++p;
    } else if (static_cast<uint8_t>(c) < 0x20 && c != '\t') {
      ++p;
    } else {
      const char* run = p++;  // this byte (tab included), then the plain bytes after it
      while (p < end && static_cast<uint8_t>(*p) >= 0x20 && static_cast<uint8_t>(*p) < 0x80 && *p != '&') ++p;
      out.append(run, p);
    }
  }
  return out;
}

void TrimXmlText(std::u16string& text) {
  size_t first = 0;
  while (first < text.size() && text[first] <= u' ') ++first;
  size_t last = text.size();
  while (last > first && text[last - 1] <= u' ') --last;
  text = text.substr(first, last - first);
}

// ODF keeps the whitespace of text inside paragraphs, headings, spans, links, bookmarks,
// reference points and number texts, and trims everything else.
bool OdfKeepsWhitespace(std::string_view tag) {
  if (tag == "text:a" || tag == "text:h" || tag == "text:p" || tag == "text:span" || tag == "text:bookmark") return true;
  if (tag.starts_with("text:bookmark-e") || tag.starts_with("text:bookmark-s")) return true;
  if (tag.size() >= 14 && tag.starts_with("text:ref-poin")) return true;
  return tag.size() == 11 && (tag.starts_with("numb") || tag.substr(4, 4) == "er:t");
}

}  // namespace

// Reads one document from a moving cursor; nesting is kept on an explicit stack.
class TXmlParser {
 public:
  // The scope's parser switches are taken as they are now: a stream's taker may parse other
  // texts with other switches meanwhile.
  TXmlParser(const char* begin, const char* end, const TXmlChildStream* stream)
      : m_begin(begin),
        m_p(begin),
        m_end(end),
        m_scope(TXmlScope::Current()),
        m_stream(stream),
        m_odfWhitespace(m_scope.odfWhitespace),
        m_mixedContent(m_scope.mixedContent),
        m_trimText(m_scope.trimText) {}
  TXML* Parse();
  // The root as far as parsed; null before its start tag.
  TXML* Root() const { return m_root; }
  // The root was closed, every end tag named the element it closed and nothing ran off the end.
  bool WellFormed() const { return m_rootClosed && !m_damaged; }

 private:
  struct TOpenElement {
    TXML* node = nullptr;
    size_t attributesBefore = 0;  // the scope's attribute count when the element began
    bool streamsChildren = false;
  };

  std::string_view ReadName();
  // Moves past the next ">"; marks the text damaged when there is none.
  void SkipPastTagEnd();
  // Reads the attributes up to the end of the start tag; true when the element is empty ("/>").
  bool ParseAttributes(TXML* node);
  void ParseMarkup();
  void AddText(const char* begin, const char* end);
  // An element of the current one is complete: a streamed child is handed out and freed.
  void Closed(const TOpenElement& element);
  // The text ended inside streamed children: they are handed out as they are.
  void CloseStreamedAtEnd();
  TXML* Current() const { return m_skipped == 0 && !m_open.empty() ? m_open.back().node : nullptr; }

  const char* m_begin;
  const char* m_p;
  const char* m_end;
  TXmlScope& m_scope;
  const TXmlChildStream* m_stream;
  const bool m_odfWhitespace;
  const bool m_mixedContent;
  const bool m_trimText;
  TXML* m_root = nullptr;
  std::vector<TOpenElement> m_open;
  size_t m_skipped = 0;  // depth inside elements nested too deep to keep
  bool m_rootClosed = false;
  bool m_damaged = false;
};

void TXmlParser::SkipPastTagEnd() {
  const void* found = std::memchr(m_p, '>', static_cast<size_t>(m_end - m_p));
  if (!found) m_damaged = true;
  m_p = found ? static_cast<const char*>(found) + 1 : m_end;
}

std::string_view TXmlParser::ReadName() {
  const char* start = m_p;
  while (m_p < m_end && !IsXmlSpace(*m_p) && *m_p != '/' && *m_p != '>') ++m_p;
  return {start, static_cast<size_t>(m_p - start)};
}

bool TXmlParser::ParseAttributes(TXML* node) {
  for (;;) {
    while (m_p < m_end && IsXmlSpace(*m_p)) ++m_p;
    if (m_p >= m_end) {
      m_damaged = true;
      return false;
    }
    if (*m_p == '/') {
      SkipPastTagEnd();
      return true;
    }
    if (*m_p == '>') {
      ++m_p;
      return false;
    }
    const char* nameStart = m_p;
    while (m_p < m_end && !IsXmlSpace(*m_p) && *m_p != '/' && *m_p != '=' && *m_p != '>') ++m_p;
    const std::string_view name(nameStart, static_cast<size_t>(m_p - nameStart));
    while (m_p < m_end && (IsXmlSpace(*m_p) || *m_p == '=')) ++m_p;
    if (m_p >= m_end || (*m_p != '"' && *m_p != '\'')) continue;  // a name without a value is dropped
    const char quote = *m_p++;
    const char* valueEnd = static_cast<const char*>(std::memchr(m_p, quote, static_cast<size_t>(m_end - m_p)));
    if (!valueEnd) {
      valueEnd = m_end;
      m_damaged = true;
    }
    std::u16string value = DecodeXmlText(m_p, valueEnd);
    m_p = valueEnd < m_end ? valueEnd + 1 : m_end;
    if (!node) continue;
    if (!m_odfWhitespace && name == "xml:space") node->preserve = value != u"default";
    node->AppendAttribute(name, std::move(value));
  }
}

void TXmlParser::ParseMarkup() {
  // m_p is just after "<", at "!" or "?".
  if (m_end - m_p >= 3 && std::memcmp(m_p, "!--", 3) == 0) {
    const char* start = m_p + 3;
    const std::string_view rest(start, static_cast<size_t>(m_end - start));
    const size_t close = rest.find("-->");
    const std::string_view comment = rest.substr(0, close);
    m_p = close == std::string_view::npos ? m_end : start + close + 3;
    if (close == std::string_view::npos) m_damaged = true;
    // The program's own metadata: "<!-- qel:name=value -->" becomes a node of the element.
    TXML* parent = Current();
    if (!parent || comment.size() < 2 || !comment.substr(1).starts_with("qel:")) return;
    std::u16string text = platform::Utf8ToUtf16(comment);
    TrimXmlText(text);
    const size_t equals = text.find(u'=');
    if (equals == std::u16string::npos) return;
    TXML* node = parent->AddChild(platform::Utf16ToUtf8(text.substr(0, equals)));
    node->text = text.substr(equals + 1);
    Closed({node, m_scope.attrNames.size(), false});
    return;
  }
  // Declarations, processing instructions and the like: skipped to the matching ">".
  int depth = 1;
  while (m_p < m_end && depth > 0) {
    if (*m_p == '<') ++depth;
    if (*m_p == '>') --depth;
    ++m_p;
  }
  if (depth > 0) m_damaged = true;
}

void TXmlParser::AddText(const char* begin, const char* end) {
  TXML* node = Current();
  if (!node) return;
  std::u16string run = DecodeXmlText(begin, end);
  const bool trim = m_odfWhitespace ? !OdfKeepsWhitespace(node->tag) : m_trimText && !node->preserve;
  if (trim) TrimXmlText(run);
  if (!m_mixedContent) {
    node->text += run;
    return;
  }
  if (run.empty()) return;
  TXML* content = node->AddChild(kContentTag);
  content->text = std::move(run);
  Closed({content, m_scope.attrNames.size(), false});
}

void TXmlParser::Closed(const TOpenElement& element) {
  if (m_stream == nullptr || m_open.empty() || !m_open.back().streamsChildren) return;
  std::vector<TXML*>& siblings = m_open.back().node->m_children;
  const size_t attributesAfter = m_scope.attrNames.size();
  m_stream->take(*element.node, m_end > m_begin ? static_cast<double>(m_p - m_begin) / static_cast<double>(m_end - m_begin) : 1.0);
  if (!siblings.empty() && siblings.back() == element.node) siblings.pop_back();
  FreeXmlTree(element.node);
  // The element's attributes end the lists unless the taker added some after them.
  if (m_scope.attrNames.size() == attributesAfter && element.attributesBefore <= attributesAfter) {
    m_scope.attrNames.resize(element.attributesBefore);
    m_scope.attrValues.resize(element.attributesBefore);
  }
}

void TXmlParser::CloseStreamedAtEnd() {
  while (m_stream != nullptr && m_open.size() > 1) {
    const TOpenElement element = m_open.back();
    m_open.pop_back();
    Closed(element);
  }
}

TXML* TXmlParser::Parse() {
  while (m_p < m_end) {
    if (*m_p != '<') {
      const char* runEnd = static_cast<const char*>(std::memchr(m_p, '<', static_cast<size_t>(m_end - m_p)));
      if (!runEnd) runEnd = m_end;
      AddText(m_p, runEnd);
      m_p = runEnd;
      continue;
    }
    ++m_p;
    if (m_p < m_end && *m_p == '/') {
      // A mismatched end tag still closes the open element, but the text is damaged.
      ++m_p;
      const std::string_view name = ReadName();
      SkipPastTagEnd();
      if (m_skipped > 0) {
        --m_skipped;
      } else if (!m_open.empty()) {
        if (name != m_open.back().node->tag) m_damaged = true;
        const TOpenElement closed = m_open.back();
        m_open.pop_back();
        if (m_open.empty()) {
          m_rootClosed = true;
          return m_root;
        }
        Closed(closed);
      }
      continue;
    }
    if (m_p < m_end && (*m_p == '!' || *m_p == '?')) {
      ParseMarkup();
      continue;
    }
    const char* lessThan = m_p - 1;
    const std::string_view name = ReadName();
    if (name.empty()) {
      // A "<" that starts no name (as in careless HTML's "a < b") is text.
      const char* runEnd = static_cast<const char*>(std::memchr(m_p, '<', static_cast<size_t>(m_end - m_p)));
      if (!runEnd) runEnd = m_end;
      AddText(lessThan, runEnd);
      m_p = runEnd;
      continue;
    }
    TXML* node = nullptr;
    if (m_skipped == 0 && m_open.size() < kMaxXmlDepth) {
      node = m_open.empty() ? NewXmlNode() : m_open.back().node->AddChild(name);
      node->tag = name;
      if (m_open.empty())
        m_root = node;
      else
        node->preserve = m_open.back().node->preserve;
    }
    const size_t attributesBefore = m_scope.attrNames.size();
    const bool empty = ParseAttributes(node);
    if (empty) {
      if (node == m_root) {
        m_rootClosed = true;
        return m_root;
      }
      if (node) Closed({node, attributesBefore, false});
    } else if (node) {
      const bool streams = m_stream != nullptr && m_stream->streamsChildren(*node, m_open.size());
      m_open.push_back({node, attributesBefore, streams});
    } else {
      ++m_skipped;
    }
  }
  CloseStreamedAtEnd();
  return m_root ? m_root : XmlEmptyNode();
}

TXML* XmlEmptyNode() {
  static TXML empty;
  return &empty;
}

TXML* NewXmlNode() {
  std::vector<TXML*>& pool = NodePool().nodes;
  if (pool.empty()) return new TXML;
  TXML* node = pool.back();
  pool.pop_back();
  node->firstAttribute = -1;
  node->lastAttribute = -1;
  node->preserve = false;
  node->data = 0;
  node->key = 0;
  return node;
}

void NarrowChars(const char16_t* units, char* destination, size_t count) {
  for (size_t i = 0; i < count; ++i) destination[i] = static_cast<char>(units[i] & 0xFF);
}

TXML* TXML::AddChild(std::string_view childTag) {
  if (this == XmlEmptyNode()) return this;
  TXML* child = NewXmlNode();
  child->tag = childTag;
  m_children.push_back(child);
  return child;
}

void TXML::OrderChildren(const std::function<int(const TXML*)>& rank) {
  std::vector<std::pair<int, TXML*>> ranked;
  ranked.reserve(m_children.size());
  for (TXML* child : m_children) ranked.emplace_back(rank(child), child);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < ranked.size(); ++i) m_children[i] = ranked[i].second;
}

TXML* TXML::AddWChild(std::string_view name) { return AddChild("w:" + std::string(name)); }

void TXML::AppendAttribute(std::string_view name, std::u16string value) {
  if (this == XmlEmptyNode()) return;
  TXmlScope& scope = TXmlScope::Current();
  auto index = static_cast<int32_t>(scope.attrNames.size());
  // A range beyond the lists was made in a scope that has ended.
  if (firstAttribute >= 0 && (lastAttribute >= index || firstAttribute > lastAttribute)) firstAttribute = -1;
  if (firstAttribute >= 0 && lastAttribute != index - 1) {
    // Another node got attributes meanwhile: move this node's range to the end so it stays whole.
    for (int32_t i = firstAttribute; i <= lastAttribute; ++i) {
      std::string movedName = scope.attrNames[static_cast<size_t>(i)];
      std::u16string movedValue = scope.attrValues[static_cast<size_t>(i)];
      scope.attrNames.push_back(std::move(movedName));
      scope.attrValues.push_back(std::move(movedValue));
    }
    firstAttribute = index;
    index = static_cast<int32_t>(scope.attrNames.size());
  }
  scope.attrNames.emplace_back(name);
  scope.attrValues.push_back(std::move(value));
  if (firstAttribute < 0) firstAttribute = index;
  lastAttribute = index;
}

void TXML::AddAttribute(std::string_view name, std::string_view value) { AppendAttribute(name, platform::Utf8ToUtf16(value)); }
void TXML::AddAttributeW(std::string_view name, std::u16string_view value) { AppendAttribute(name, std::u16string(value)); }
void TXML::AddAttributeInt(std::string_view name, int64_t value) { AddAttribute(name, std::to_string(value)); }
void TXML::AddWAttribute(std::string_view name, std::string_view value) { AddAttribute("w:" + std::string(name), value); }
void TXML::AddWAttributeW(std::string_view name, std::u16string_view value) {
  AddAttributeW("w:" + std::string(name), value);
}
void TXML::AddWAttributeInt(std::string_view name, int64_t value) { AddAttributeInt("w:" + std::string(name), value); }
void TXML::AddWVal(std::string_view value) { AddAttribute("w:val", value); }
void TXML::AddWValW(std::u16string_view value) { AddAttributeW("w:val", value); }

void TXML::AddUriAttribute(std::string_view name, std::string_view value) {
  if (value.starts_with('/'))
    AddAttribute(name, OpenXmlSchemaUri(value));
  else
    AddAttribute(name, value);
}

void TXML::AddUriAttributes(std::initializer_list<std::pair<std::string_view, std::string_view>> attributes) {
  for (const auto& [name, value] : attributes) AddUriAttribute(name, value);
}

bool TXML::GetAttributeW(std::string_view name, std::u16string& value) const {
  value.clear();
  if (firstAttribute < 0) return false;
  const TXmlScope& scope = TXmlScope::Current();
  const auto count = static_cast<int32_t>(scope.attrNames.size());
  for (int32_t i = firstAttribute; i <= lastAttribute && i < count; ++i) {
    if (scope.attrNames[static_cast<size_t>(i)] != name) continue;
    value = scope.attrValues[static_cast<size_t>(i)];
    return true;
  }
  return false;
}

bool TXML::GetAttribute(std::string_view name, std::string& value) const {
  std::u16string wide;
  const bool found = GetAttributeW(name, wide);
  value = platform::Utf16ToUtf8(wide);
  return found;
}

bool TXML::GetWAttribute(std::string_view name, std::string& value) const {
  return GetAttribute("w:" + std::string(name), value);
}

bool TXML::GetWAttributeW(std::string_view name, std::u16string& value) const {
  return GetAttributeW("w:" + std::string(name), value);
}

TXML* TXML::FindChild(std::string_view childTag) const {
  for (TXML* child : m_children)
    if (child->tag == childTag) return child;
  return XmlEmptyNode();
}

TXML* TXML::FindChildEither(std::string_view tag1, std::string_view tag2) const {
  TXML* child = FindChild(tag1);
  return child != XmlEmptyNode() ? child : FindChild(tag2);
}

TXML* TXML::FindChildByAttribute(std::string_view childTag, std::string_view name, std::u16string_view value) const {
  std::u16string found;
  for (TXML* child : m_children)
    if (child->tag == childTag && child->GetAttributeW(name, found) && found == value) return child;
  return XmlEmptyNode();
}

TXML* TXML::FindChildByKey(int32_t childKey) const {
  for (TXML* child : m_children)
    if (child->key == childKey) return child;
  return XmlEmptyNode();
}

int32_t TXML::TextAsInt(int32_t defaultValue) const {
  const std::string digits = platform::Utf16ToUtf8(text);
  const char* begin = digits.data();
  if (!digits.empty() && digits[0] == '+') ++begin;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return value;
}

void TXML::SetTextInt(int64_t value) { text = platform::Utf8ToUtf16(std::to_string(value)); }

TXML* ParseXmlText(std::string_view bytes, bool* wellFormed, const TXmlChildStream* stream) {
  // The text ends at its first NUL, as it always has.
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  TXmlParser parser(bytes.data(), bytes.data() + bytes.size(), stream);
  TXML* root = nullptr;
  try {
    root = parser.Parse();
  } catch (...) {
    FreeXmlTree(parser.Root());
    throw;
  }
  if (wellFormed) *wellFormed = parser.WellFormed();
  return root;
}

TXML* ParseXmlFile(const std::filesystem::path& path, std::vector<TXML*>* list, bool* wellFormed,
                   const TXmlChildStream* stream) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const platform::EFileError&) {
    if (wellFormed) *wellFormed = false;
    return XmlEmptyNode();
  }
  TXML* root =
      ParseXmlText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), wellFormed, stream);
  if (root == XmlEmptyNode()) return root;
  root->fileName = path;
  if (list) list->push_back(root);
  return root;
}

namespace {

// Escapes and encodes one text: "&", "<" and ">" always, quotes in attribute values; pairs as
// one 4-byte sequence; characters XML 1.0 does not allow are dropped.
void AppendEscaped(std::string& out, std::u16string_view text, bool attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      switch (c) {
        case u'&': out += "&amp;"; break;
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'"': out += attribute ? "&quot;" : "\""; break;
        case u'\'': out += attribute ? "&apos;" : "'"; break;
        default:
          if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') out += static_cast<char>(c);
      }
      continue;
    }
    char32_t code = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      code = platform::kReplacementChar;
    } else if (c == 0xFFFE || c == 0xFFFF) {
      continue;
    }
    platform::AppendUtf8(out, code);
  }
}

void AppendNode(std::string& out, const TXML* node, bool rootPreserves, const TXmlScope& scope) {
  if (scope.prettyPrint) out += "\r\n";
  if ((node->key & 0xFF) != 0) {
    out += "<!-- ";
    out += node->tag;
    out += '=';
    out += platform::Utf16ToUtf8(node->text);
    out += " -->";
    return;
  }
  out += '<';
  out += node->tag;
  const auto count = static_cast<int32_t>(scope.attrNames.size());
  for (int32_t i = node->firstAttribute; i >= 0 && i <= node->lastAttribute && i < count; ++i) {
    out += ' ';
    out += scope.attrNames[static_cast<size_t>(i)];
    out += "=\"";
    AppendEscaped(out, scope.attrValues[static_cast<size_t>(i)], true);
    out += '"';
  }
  if (rootPreserves && !node->text.empty() && (node->text.front() == u' ' || node->text.back() == u' '))
    out += " xml:space=\"preserve\"";
  if (node->text.empty() && node->Children().empty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendEscaped(out, node->text, false);
  for (const TXML* child : node->Children()) AppendNode(out, child, rootPreserves, scope);
  if (scope.prettyPrint && !node->Children().empty()) out += "\r\n";
  out += "</";
  out += node->tag;
  out += '>';
}

}  // namespace

std::string XmlTreeToText(const TXML* root, std::string_view header, size_t expectedSize) {
  std::string out;
  out.reserve(std::max(expectedSize, header.size()));
  out += header;
  AppendNode(out, root, root->preserve, TXmlScope::Current());
  return out;
}

void SaveXmlTree(const TXML* root, std::string_view header, size_t expectedSize, TXmlKeep keep) {
  std::string text = XmlTreeToText(root, header, expectedSize);
  const std::filesystem::path& path = root->fileName;
  try {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    if (keep == TXmlKeep::InMemory) {
      // The empty file keeps the part's place in the folder that is zipped.
      platform::WriteFileAtomically(path, nullptr, 0);
      TXmlScope::Current().zip.pendingFiles.Put(path, std::move(text));
    } else {
      platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
  } catch (const std::exception&) {
    throw EFileMessage(kMsgErrorWritingFile, path);
  }
}

void FreeXmlTree(TXML* node) {
  if (!node || node == XmlEmptyNode()) return;
  const bool pool = !platform::PoolMemoryIsHigh();
  std::vector<TXML*>& pooled = NodePool().nodes;
  std::vector<TXML*> pending{node};
  while (!pending.empty()) {
    TXML* current = pending.back();
    pending.pop_back();
    for (TXML* child : current->m_children)
      if (child != XmlEmptyNode()) pending.push_back(child);
    // Beyond the start room the nodes of a whole document part would stay pooled after its load.
    if (!pool || pooled.size() >= kInitialPoolCapacity) {
      delete current;
      continue;
    }
    current->tag.clear();
    current->text = std::u16string();
    current->fileName.clear();
    current->m_children.clear();
    if (current->m_children.capacity() > 8) std::vector<TXML*>().swap(current->m_children);
    pooled.push_back(current);
  }
}

void InitXmlNodePool() { NodePool().nodes.reserve(kInitialPoolCapacity); }

void TrimXmlNodePool() {
  std::vector<TXML*>& pooled = NodePool().nodes;
  for (TXML* node : pooled) delete node;
  std::vector<TXML*>().swap(pooled);
  pooled.reserve(kTrimmedPoolCapacity);
}

size_t XmlNodePoolCount() { return NodePool().nodes.size(); }
size_t XmlNodePoolCapacity() { return NodePool().nodes.capacity(); }
