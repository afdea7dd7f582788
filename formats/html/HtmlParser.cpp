/*
 * Turns HTML from the clipboard into a node tree with its style rules and body element.
 * FindClipboardHtmlPage cuts the page out of the clipboard data, and ParseHtml then runs the
 * passes over it in a fixed order. Tokenize reads the page as UTF-16 units and drives the tree
 * builder, which tracks the open element and its depth. Recursive passes over the finished tree
 * then decode entities, join lines and collapse spaces, each relying on the one before. The tag
 * tables and entity decoder near the end serve both the builder and the passes.
 */
#include "formats/html/HtmlParser.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "platform/Utf.h"

namespace {

using namespace html;

// The one form of line break in text nodes: Tokenize maps CR, LF and CR LF to it, and JoinLines
// searches for it.
constexpr char16_t kLineBreak = u'\n';

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsNameCharacter(char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool InSet(int32_t code, std::initializer_list<int32_t> set) {
  return std::find(set.begin(), set.end(), code) != set.end();
}


// UTF-8 decoded one UTF-16 unit at a time: a four-byte sequence yields a surrogate pair.
class TUtf8Reader {
 public:
  explicit TUtf8Reader(std::string_view bytes) : m_bytes(bytes) {}
  // A waiting low surrogate counts as input, so a four-byte character at the very end still yields
  // both of its halves. Next must not be called once this is true.
  bool AtEnd() const { return m_pending == 0 && m_pos >= m_bytes.size(); }
  char16_t Next() {
    if (m_pending != 0) return std::exchange(m_pending, 0);
    const char32_t code = platform::DecodeUtf8(m_bytes, m_pos);
    if (code < 0x10000) return static_cast<char16_t>(code);
    m_pending = platform::LowSurrogateOf(code);
    return platform::HighSurrogateOf(code);
  }
  // The next character without taking it; 0 at the end.
  char16_t Peek() {
    if (AtEnd()) return 0;
    // Next may move the position and also set or clear the waiting surrogate, so both are saved
    // and put back.
    const size_t pos = m_pos;
    const char16_t pending = m_pending;
    const char16_t c = Next();
    m_pos = pos;
    m_pending = pending;
    return c;
  }

 private:
  std::string_view m_bytes;
  size_t m_pos = 0;
  char16_t m_pending = 0;
};

enum class TState : uint8_t { Text, StartTagName, EndTagName, AttributeName, AttributeValue, Comment, Declaration };

// The tree builder behind the tokenizer.
class THtmlTreeBuilder {
 public:
  explicit THtmlTreeBuilder(THtmlNode& root) : m_root(root), m_current(&root) {}

  // Known tags are numbered by their place in the name table. Unknown names get the following
  // numbers in order of appearance, ignoring case, so the end tag of an unknown element finds its
  // start tag by number like any other. These extra numbers belong to one builder and mean nothing
  // across two pages.
  int32_t TagCode(const std::string& name) {
    const int32_t known = FindHtmlTag(name);
    if (known >= 0) return known;
    const auto [it, added] = m_unknownTags.try_emplace(Lower(name), kHtmlKnownTagCount + static_cast<int32_t>(m_unknownTags.size()));
    return it->second;
  }

  // Called at the first letter of a tag, with the rest of the name and the attributes following
  // piece by piece; the node has no tag number until EndStartTag. At the depth limit no node is
  // made and later content goes to the current element, which bounds the recursion of the tree
  // passes.
  void OpenElement(char16_t first) {
    if (m_depth >= kHtmlMaxDepth) {
      m_dropped = true;
      return;
    }
    auto node = std::make_unique<THtmlNode>();
    node->parent = m_current;
    node->tag = static_cast<char>(first);
    m_current = m_current->children.emplace_back(std::move(node)).get();
    ++m_depth;
  }
  // Characters of the tag name and attributes of a dropped element go nowhere.
  bool Dropped() const { return m_dropped; }
  void AppendTagName(char16_t c) {
    if (!m_dropped) m_current->tag += static_cast<char>(c);
  }

  void StoreAttribute(std::string& name, std::u16string& value) {
    if (!m_dropped && !name.empty()) {
      // The tokenizer leaves the delimiting quotes in the value. They come off before the entities
      // are decoded, so a quote written as "&quot;" at either end survives as part of the value.
      if (!value.empty() && value.front() == u'"') value.erase(0, 1);
      if (!value.empty() && value.back() == u'"') value.pop_back();
      DecodeHtmlEntities(value);
      m_current->attributes.emplace_back(Lower(name), std::move(value));
    }
    // Both buffers belong to the tokenizer and are reused, so they are emptied even when nothing
    // was stored; value may also just have been moved from.
    name.clear();
    value.clear();
  }

  // The start tag is complete; closeNow for "/>".
  void EndStartTag(bool closeNow) {
    // A dropped element was not made current, so the flag is reset and nothing is closed, not even
    // for "/>"; closing here would end an ancestor.
    if (std::exchange(m_dropped, false)) return;
    THtmlNode* node = m_current;
    node->code = TagCode(node->tag);
    CloseImplicitly(*node);
    // The zero character stands for the picture in the text. CollapseRun sees it as a character
    // that is no space, so "a <img> b" keeps the blanks on both sides.
    if (node->code == Img) node->text.assign(1, u'\0');
    // Void elements have no end tag. Left open, a "br" would take all the text after it as its
    // children.
    if (closeNow || IsHtmlVoidTag(node->code)) CloseCurrent();
  }

  // Closes the nearest open element of that name together with everything still open inside it:
  // with div, b and i open, "</b>" leaves div current. An end tag that matches no open element is
  // ignored.
  void EndTag(const std::string& name) {
    const int32_t code = TagCode(name);
    int32_t depth = m_depth;
    for (THtmlNode* node = m_current; node != &m_root; node = node->parent, --depth) {
      if (node->code != code) continue;
      m_current = node->parent;
      m_depth = depth - 1;
      return;
    }
  }

  // Extends the text node at the end of the current element or starts one. Comments make no node,
  // so "ab<!--x-->cd" becomes the single text "abcd", while text after a child element starts a
  // new node.
  void AppendText(char16_t c) {
    if (m_current->children.empty() || !m_current->children.back()->IsText()) {
      auto node = std::make_unique<THtmlNode>();
      node->parent = m_current;
      node->code = kHtmlTextNode;
      m_current->children.push_back(std::move(node));
    }
    m_current->children.back()->text += c;
  }

 private:
  void CloseCurrent() {
    m_current = m_current->parent;
    --m_depth;
  }

  // Whether a start tag of child ends an open parent whose end tag was left out. CloseImplicitly
  // asks this again after each move, so one tag can end several levels.
  static bool ClosesParent(int32_t parent, int32_t child) {
    if (InSet(parent, {Dd, Dt})) return InSet(child, {Dd, Dt});
    if (parent == Li) return child == Li;
    if (parent == Tr) return child == Tr;
    if (parent == Option) return InSet(child, {Option, Optgroup});
    if (parent == P) return HtmlTagClosesParagraph(child);
    if (parent == Tbody) return InSet(child, {Tbody, Tfoot});
    if (InSet(parent, {Td, Th})) return InSet(child, {Td, Th, Tr});
    if (parent == Thead) return InSet(child, {Tbody, Tfoot});
    return false;
  }

  // HTML's optional end tags: the new element moves up while it closes its parent.
  void CloseImplicitly(THtmlNode& node) {
    // The node is its parent's last child, having just been opened there. In
    // "<table><tr><td>a<tr>" the second tr starts inside td, moves out of td, then out of the
    // first tr, and ends up in table. The grandparent test keeps a node from being moved out of
    // the root.
    while (node.parent != nullptr && node.parent->parent != nullptr && ClosesParent(node.parent->code, node.code)) {
      THtmlNode* parent = node.parent;
      THtmlNode* grandparent = parent->parent;
      std::unique_ptr<THtmlNode> moved = std::move(parent->children.back());
      parent->children.pop_back();
      moved->parent = grandparent;
      grandparent->children.push_back(std::move(moved));
      // The node itself stays current but now sits one level higher; its address does not change
      // with the move.
      --m_depth;
    }
  }

  THtmlNode& m_root;
  THtmlNode* m_current;
  // The number of elements from below the root down to m_current, 0 at the root. Each change of
  // m_current or of its place in the tree must adjust it, as the depth limit depends on it.
  int32_t m_depth = 0;
  bool m_dropped = false;
  std::map<std::string, int32_t> m_unknownTags;
};

void Tokenize(std::string_view page, THtmlNode& root) {
  THtmlTreeBuilder builder(root);
  TUtf8Reader input(page);
  TState state = TState::Text;
  std::string endName;
  std::string attributeName;
  std::u16string attributeValue;
  bool quoted = false;
  int dashes = 0;  // of the comment, just before the current character
  const auto endAttribute = [&] {
    builder.StoreAttribute(attributeName, attributeValue);
    quoted = false;
  };
  while (!input.AtEnd()) {
    const char16_t c = input.Next();
    if (c == 0) return;
    const bool blank = c < 32;  // CR, LF, tab and the other control codes
    switch (state) {
      case TState::Text:
        if (c == u'\r') {
          if (input.Peek() == u'\n') input.Next();
          builder.AppendText(kLineBreak);
        } else if (c == u'\n') {
          builder.AppendText(kLineBreak);
        } else if (blank) {
          builder.AppendText(u' ');
        } else if (c == u'<') {
          const char16_t next = input.Peek();
          // A "<" opens a tag if a letter follows directly; in "a < b" it stays text.
          if (IsAsciiLetter(next)) {
            builder.OpenElement(input.Next());
            state = TState::StartTagName;
          } else if (next == u'/') {
            input.Next();
            if (IsAsciiLetter(input.Peek())) {
              endName.assign(1, static_cast<char>(input.Next()));
              state = TState::EndTagName;
            } else {
              builder.AppendText(u'<');
              builder.AppendText(u'/');
            }
          } else if (next == u'!') {
            input.Next();
            if (input.Peek() == u'-') {
              input.Next();
              if (input.Peek() == u'-') {
                input.Next();
                dashes = 0;
                state = TState::Comment;
                break;
              }
            }
            // Reached for anything after "<!" but "--", and skips to the next ">". Text between
            // "<![if x]>" and "<![endif]>" is therefore kept, just without the two marks. The
            // break above leaves the switch so that a comment does not end up here.
            state = TState::Declaration;
          } else {
            builder.AppendText(u'<');
          }
        } else {
          builder.AppendText(c);
        }
        break;
      case TState::StartTagName:
        if (blank || c == u' ') {
          state = TState::AttributeName;
        } else if (c == u'/' && input.Peek() == u'>') {
          input.Next();
          builder.EndStartTag(true);
          state = TState::Text;
        } else if (c == u'>') {
          builder.EndStartTag(false);
          state = TState::Text;
        } else if (IsNameCharacter(c)) {
          // Other characters are skipped here and in end tags alike, so "<o:p>" and "</o:p>" both
          // read as "op" and still match.
          builder.AppendTagName(c);
        }
        break;
      case TState::EndTagName:
        if (c == u'>') {
          builder.EndTag(endName);
          state = TState::Text;
        } else if (IsNameCharacter(c)) {
          endName += static_cast<char>(c);
        }
        break;
      case TState::AttributeName:
        if (c == u'/' && input.Peek() == u'>') {
          input.Next();
          endAttribute();
          builder.EndStartTag(true);
          state = TState::Text;
        } else if (c == u'=') {
          state = TState::AttributeValue;
        } else if (c == u'>') {
          endAttribute();
          builder.EndStartTag(false);
          state = TState::Text;
        } else if (IsNameCharacter(c) || c == u'-') {
          attributeName += static_cast<char>(c);
        }
        break;
      case TState::AttributeValue:
        if (blank || c == u' ') {
          if (quoted) {
            // Control codes such as line breaks inside a quoted value become blanks too.
            attributeValue += u' ';
          } else if (!attributeValue.empty()) {
            endAttribute();
            state = TState::AttributeName;
          }
        } else if (c == u'"') {
          // The opening quote is stored as the first character, so a size of 1 means the value has
          // just been opened and a larger size that this quote ends it. For an empty value the
          // second quote makes the size 2 and ends it as well.
          attributeValue += c;
          if (attributeValue.size() == 1) {
            quoted = true;
          } else {
            endAttribute();
            state = TState::AttributeName;
          }
        } else if (quoted) {
          // Tested before "/" and ">", so both belong to a quoted value, as in "a/b>c".
          attributeValue += c;
        } else if (c == u'/') {
          // An unquoted value ends at a slash, which closes the element; what follows it is skipped.
          endAttribute();
          builder.EndStartTag(true);
          if (!input.AtEnd()) input.Next();
          state = TState::Text;
        } else if (c == u'>') {
          endAttribute();
          builder.EndStartTag(false);
          state = TState::Text;
        } else if (c != u'<' && c != u'=') {
          attributeValue += c;
        }
        break;
      case TState::Comment:
        // The count is compared before it is updated, so it covers the dashes directly before ">":
        // "-->" and "--->" end the comment, "-- >" does not.
        if (c == u'>' && dashes >= 2) state = TState::Text;
        dashes = c == u'-' ? dashes + 1 : 0;
        break;
      case TState::Declaration:
        if (c == u'>') state = TState::Text;
        break;
    }
  }
  // A start tag cut off by the end of the data still gets its number.
  if (state == TState::StartTagName || state == TState::AttributeName || state == TState::AttributeValue) {
    endAttribute();
    builder.EndStartTag(false);
  }
}

// ---- White space.

void DecodeTextEntities(THtmlNode& node) {
  if (node.IsText()) DecodeHtmlEntities(node.text);
  for (auto& child : node.children) DecodeTextEntities(*child);
}

// Outside pre a line break is one space, the spaces around it gone.
void JoinLines(THtmlNode& node, bool inPre) {
  inPre = inPre || node.code == Pre;
  if (node.IsText() && !inPre && node.text.find(kLineBreak) != std::u16string::npos) {
    std::u16string joined;
    for (size_t i = 0; i < node.text.size(); ++i) {
      // For "a", two blanks, a break, two blanks and "b", the blanks before the break are taken
      // off again, one is added and those after it are skipped, giving "a b". Consecutive breaks
      // also give one blank, since the next break removes the blank of the one before.
      if (node.text[i] != kLineBreak) {
        joined += node.text[i];
        continue;
      }
      while (!joined.empty() && joined.back() == u' ') joined.pop_back();
      joined += u' ';
      while (i + 1 < node.text.size() && node.text[i + 1] == u' ') ++i;
    }
    node.text = std::move(joined);
  }
  for (auto& child : node.children) JoinLines(*child, inPre);
}

// Looks through all descendants, so an inline element around a block, such as a span holding a
// div, is treated as a block by CollapseSpaces.
bool ContainsBlock(const THtmlNode& node) {
  for (const auto& child : node.children)
    if (IsHtmlBlockTag(child->code) || ContainsBlock(*child)) return true;
  return false;
}

// The text holders of one run in order: text nodes, img elements (their zero character) and br
// elements (null text).
void ListRunItems(THtmlNode& node, std::vector<THtmlNode*>& items) {
  if (node.IsText() || node.code == Img || node.code == Br) {
    items.push_back(&node);
    return;
  }
  for (auto& child : node.children) ListRunItems(*child, items);
}

// Collapses blanks across element borders: "a " followed by " b " in a bold element becomes "a "
// and "b". Blanks at the start and end of the run and around a br vanish. U+00A0 is not a blank
// here and stays.
void CollapseRun(const std::vector<THtmlNode*>& items) {
  bool afterSpace = true;  // the run's start counts as a space
  std::u16string* lastSpaceText = nullptr;
  size_t lastSpaceAt = 0;
  const auto dropTrailingSpace = [&] {
    if (lastSpaceText != nullptr) lastSpaceText->erase(lastSpaceAt, 1);
    lastSpaceText = nullptr;
  };
  for (THtmlNode* item : items) {
    if (item->code == Br) {
      dropTrailingSpace();
      afterSpace = true;
      continue;
    }
    std::u16string& text = item->text;
    std::u16string kept;
    for (char16_t c : text) {
      if (c == u' ' && afterSpace) continue;
      kept += c;
      afterSpace = c == u' ';
    }
    text = std::move(kept);
    // An item emptied here held nothing but blanks that followed another blank, so the remembered
    // blank is still the last character of the run and must stay remembered.
    if (text.empty()) continue;
    if (text.back() == u' ') {
      lastSpaceText = &text;
      lastSpaceAt = text.size() - 1;
    } else {
      lastSpaceText = nullptr;
    }
  }
  dropTrailingSpace();
}

void CollapseSpaces(THtmlNode& node) {
  // The subtree of a pre element is left entirely as it was written.
  if (node.code == Pre || node.IsText()) return;
  const bool blockLike = node.code == kHtmlRootNode || IsHtmlBlockTag(node.code) || ContainsBlock(node);
  if (!blockLike) return;
  std::vector<THtmlNode*> run;
  for (auto& child : node.children) {
    if (IsHtmlBlockTag(child->code) || ContainsBlock(*child)) {
      // A block child ends the run before it, so blanks next to its borders are dropped; inline
      // children add their texts to the same run.
      CollapseRun(run);
      run.clear();
      CollapseSpaces(*child);
    } else {
      ListRunItems(*child, run);
    }
  }
  CollapseRun(run);
}

// ---- Style sheets and the body.

std::u16string Trim(std::u16string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && text[start] <= u' ') ++start;
  while (end > start && text[end - 1] <= u' ') --end;
  return std::u16string(text.substr(start, end - start));
}

// Splits the sheet at braces and keeps the rules in their order. "p { color:red } b {}" gives one
// rule, "p" with "color:red", because a rule with an empty selector or body is left out. A last
// rule without "}" takes the rest of the sheet.
void ReadStyleSheet(std::u16string_view sheet, std::vector<THtmlStyleRule>& rules) {
  while (!sheet.empty()) {
    const size_t open = sheet.find(u'{');
    if (open == std::u16string_view::npos) return;
    const size_t close = sheet.find(u'}', open);
    const size_t end = close == std::u16string_view::npos ? sheet.size() : close;
    THtmlStyleRule rule{Trim(sheet.substr(0, open)), Trim(sheet.substr(open + 1, end - open - 1))};
    if (!rule.selectors.empty() && !rule.declarations.empty()) rules.push_back(std::move(rule));
    if (close == std::u16string_view::npos) return;
    sheet.remove_prefix(close + 1);
  }
}

const THtmlNode* ChildOf(const THtmlNode& node, int32_t code) {
  for (const auto& child : node.children)
    if (child->code == code) return child.get();
  return nullptr;
}

void CollectStyleSheets(const THtmlNode& root, std::vector<THtmlStyleRule>& rules) {
  const THtmlNode* htmlElement = ChildOf(root, Html);
  const THtmlNode* head = htmlElement ? ChildOf(*htmlElement, Head) : nullptr;
  if (!head) return;
  for (const auto& style : head->children) {
    if (style->code != Style) continue;
    std::u16string sheet;
    for (const auto& text : style->children)
      if (text->IsText()) sheet += text->text;
    ReadStyleSheet(sheet, rules);
  }
}

}  // namespace

// The binary search needs kHtmlTagNames sorted and in lower case. The index found is the tag's
// number, and -1 means the name is unknown.
int32_t FindHtmlTag(std::string_view name) {
  const std::string lower = Lower(name);
  const auto it = std::lower_bound(kHtmlTagNames.begin(), kHtmlTagNames.end(), std::string_view(lower));
  return it != kHtmlTagNames.end() && *it == lower ? static_cast<int32_t>(it - kHtmlTagNames.begin()) : -1;
}

namespace {

// Membership by tag number, worked out once from the names.
using TTagSet = std::array<bool, kHtmlKnownTagCount>;

TTagSet MakeTagSet(std::initializer_list<std::string_view> names, bool withHeadings) {
  TTagSet set{};
  for (std::string_view name : names) set[static_cast<size_t>(HtmlTagIndex(name))] = true;
  if (withHeadings)
    for (int32_t code = H1; code <= H9; ++code) set[static_cast<size_t>(code)] = true;
  return set;
}

// The range test is needed because unknown tags have numbers past the table; they belong to no
// set.
bool InTagSet(const TTagSet& set, int32_t code) {
  return code >= 0 && code < kHtmlKnownTagCount && set[static_cast<size_t>(code)];
}

}  // namespace

bool IsHtmlVoidTag(int32_t code) {
  static const TTagSet kVoid = MakeTagSet({"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                           "param", "source", "track", "wbr"},
                                          false);
  return InTagSet(kVoid, code);
}

// Decides where runs of text end when spaces are collapsed. It differs from the set that ends an
// open paragraph: "li" and "td" are blocks here but do not close a "p".
bool IsHtmlBlockTag(int32_t code) {
  static const TTagSet kBlock =
      MakeTagSet({"address", "article", "aside", "blockquote", "body", "canvas", "dd", "div", "dl", "dt", "fieldset",
                  "figcaption", "figure", "footer", "form", "header", "hr", "li", "main", "nav", "noscript", "ol", "p",
                  "pre", "section", "table", "td", "tfoot", "th", "thead", "tr", "ul", "video"},
                 true);
  return InTagSet(kBlock, code);
}

bool HtmlTagClosesParagraph(int32_t code) {
  static const TTagSet kCloses =
      MakeTagSet({"address", "article", "aside", "blockquote", "details", "div", "dl", "fieldset", "figcaption",
                  "figure", "footer", "form", "header", "hr", "main", "nav", "ol", "p", "pre", "section", "table", "ul"},
                 true);
  return InTagSet(kCloses, code);
}

// Names are stored in lower case and compared exactly, so ask in lower case. If an attribute was
// given twice, the first one counts.
const std::u16string* THtmlNode::Attribute(std::string_view name) const {
  for (const auto& [key, value] : attributes)
    if (key == name) return &value;
  return nullptr;
}

// The search starts at the parent, so an element is not its own ancestor; null when there is none.
const THtmlNode* THtmlNode::Ancestor(int32_t tagCode) const {
  for (const THtmlNode* node = parent; node != nullptr; node = node->parent)
    if (node->code == tagCode) return node;
  return nullptr;
}

// Replaces the six named entities and decimal or hexadecimal numbers in place; "&#x41;" becomes
// "A". A reference without its semicolon, or one not understood, stays as typed. Names must match
// in letter case.
void DecodeHtmlEntities(std::u16string& text) {
  static constexpr std::pair<std::u16string_view, char16_t> kNamed[] = {
      {u"quot", u'"'}, {u"amp", u'&'}, {u"apos", u'\''}, {u"lt", u'<'}, {u"gt", u'>'}, {u"nbsp", 0xA0}};
  for (size_t at = text.find(u'&'); at != std::u16string::npos; at = text.find(u'&', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && (text[end] == u'#' || IsNameCharacter(text[end]))) ++end;
    if (end >= text.size() || text[end] != u';' || end - at < 2) continue;
    const std::u16string_view name(text.data() + at + 1, end - at - 1);
    uint32_t value = 0;
    if (name.front() == u'#') {
      const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
      std::string digits;
      for (char16_t c : name.substr(hex ? 2 : 1)) digits += c < 128 ? static_cast<char>(c) : '?';
      const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
      // The whole text after "#" must be a number that fits 32 bits; no digits, a stray letter or
      // an overflow leaves the reference alone.
      if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size()) continue;
    } else {
      const auto it = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto& entry) { return entry.first == name; });
      if (it == std::end(kNamed)) continue;
      value = it->second;
    }
    // Control codes, surrogates and values past Unicode are refused, so "&#10;" cannot bring a
    // line break into the text.
    if (value < 32 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) continue;
    std::u16string replacement;
    platform::AppendUtf16(replacement, static_cast<char32_t>(value));
    text.replace(at, end - at + 1, replacement);
    // Continues after the inserted text so that nothing is decoded twice: "&amp;lt;" becomes
    // "&lt;" and stays so.
    at += replacement.size() - 1;
  }
}

// The number after "StartHTML:" is the page's byte offset from the start of data. False, with page
// untouched, when the key or its digits are missing, as with "-1", or when the offset lies outside
// the data. The page is a view into data and must not outlive it.
bool FindClipboardHtmlPage(std::string_view data, std::string_view& page) {
  constexpr std::string_view kKey = "StartHTML:";
  const size_t at = data.find(kKey);
  if (at == std::string_view::npos) return false;
  size_t offset = 0;
  size_t pos = at + kKey.size();
  bool digits = false;
  while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
    offset = offset * 10 + static_cast<size_t>(data[pos++] - '0');
    digits = true;
    // Checked after each digit, so a long row of digits is refused before the offset can grow far.
    if (offset >= data.size()) return false;
  }
  if (!digits) return false;
  page = data.substr(offset);
  return true;
}

THtmlDocument ParseHtml(std::string_view page) {
  THtmlDocument document;
  document.root = std::make_unique<THtmlNode>();
  THtmlNode& root = *document.root;
  Tokenize(page, root);
  // Entities come first so that a blank written as "&#32;" collapses like a typed one. JoinLines
  // must precede CollapseSpaces, which recognizes blanks but not line breaks.
  DecodeTextEntities(root);
  JoinLines(root, false);
  CollapseSpaces(root);
  CollectStyleSheets(root, document.rules);
  const THtmlNode* htmlElement = ChildOf(root, Html);
  const THtmlNode* body = htmlElement ? ChildOf(*htmlElement, Body) : nullptr;
  if (body == nullptr) {
    // Without a body inside an html element, as in a bare fragment, the root takes the body's
    // number and the whole page is the body, so callers get a body in either case.
    root.code = Body;
    body = &root;
  }
  // Points into the tree that document.root owns. It stays valid when the document is moved, but
  // not after the root is gone.
  document.body = body;
  return document;
}
