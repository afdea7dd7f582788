#pragma once
// Clipboard HTML parsed into an element tree: the bytes after the header's "StartHTML:" offset,
// decoded as UTF-8, tokenized with HTML's optional end tags closed implicitly, entities decoded,
// white space collapsed as a browser shows it, and the style sheets of the head collected.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The known elements, sorted; an element's tag number is its index here. Unknown tags are
// numbered from kHtmlKnownTagCount on, per read.
inline constexpr std::array<std::string_view, 125> kHtmlTagNames = {
    "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio", "b", "base", "basefont", "bdi",
    "bdo", "big", "blockquote", "body", "br", "button", "canvas", "caption", "center", "cite", "code", "col",
    "colgroup", "data", "datalist", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed",
    "fieldset", "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5",
    "h6", "h7", "h8", "h9", "head", "header", "hr", "html", "i", "iframe", "img", "input", "ins", "kbd", "label",
    "legend", "li", "link", "main", "map", "mark", "meta", "meter", "nav", "noframes", "noscript", "object", "ol",
    "optgroup", "option", "output", "p", "param", "picture", "pre", "progress", "q", "rp", "rt", "ruby", "s", "samp",
    "script", "section", "select", "small", "source", "span", "strike", "strong", "style", "sub", "summary", "sup",
    "svg", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr", "track",
    "tt", "u", "ul", "var", "video", "wbr"};

constexpr int32_t HtmlTagIndex(std::string_view name) {
  for (size_t i = 0; i < kHtmlTagNames.size(); ++i)
    if (kHtmlTagNames[i] == name) return static_cast<int32_t>(i);
  return -1;
}

namespace html {
inline constexpr int32_t A = HtmlTagIndex("a");
inline constexpr int32_t B = HtmlTagIndex("b");
inline constexpr int32_t Big = HtmlTagIndex("big");
inline constexpr int32_t Body = HtmlTagIndex("body");
inline constexpr int32_t Br = HtmlTagIndex("br");
inline constexpr int32_t Code = HtmlTagIndex("code");
inline constexpr int32_t Dd = HtmlTagIndex("dd");
inline constexpr int32_t Dt = HtmlTagIndex("dt");
inline constexpr int32_t Em = HtmlTagIndex("em");
inline constexpr int32_t Font = HtmlTagIndex("font");
inline constexpr int32_t H1 = HtmlTagIndex("h1");
inline constexpr int32_t H9 = HtmlTagIndex("h9");
inline constexpr int32_t Head = HtmlTagIndex("head");
inline constexpr int32_t Hr = HtmlTagIndex("hr");
inline constexpr int32_t Html = HtmlTagIndex("html");
inline constexpr int32_t I = HtmlTagIndex("i");
inline constexpr int32_t Img = HtmlTagIndex("img");
inline constexpr int32_t Li = HtmlTagIndex("li");
inline constexpr int32_t Ol = HtmlTagIndex("ol");
inline constexpr int32_t Optgroup = HtmlTagIndex("optgroup");
inline constexpr int32_t Option = HtmlTagIndex("option");
inline constexpr int32_t P = HtmlTagIndex("p");
inline constexpr int32_t Pre = HtmlTagIndex("pre");
inline constexpr int32_t Q = HtmlTagIndex("q");
inline constexpr int32_t Script = HtmlTagIndex("script");
inline constexpr int32_t Small = HtmlTagIndex("small");
inline constexpr int32_t Strong = HtmlTagIndex("strong");
inline constexpr int32_t Style = HtmlTagIndex("style");
inline constexpr int32_t Sub = HtmlTagIndex("sub");
inline constexpr int32_t Sup = HtmlTagIndex("sup");
inline constexpr int32_t Table = HtmlTagIndex("table");
inline constexpr int32_t Tbody = HtmlTagIndex("tbody");
inline constexpr int32_t Td = HtmlTagIndex("td");
inline constexpr int32_t Tfoot = HtmlTagIndex("tfoot");
inline constexpr int32_t Th = HtmlTagIndex("th");
inline constexpr int32_t Thead = HtmlTagIndex("thead");
inline constexpr int32_t Tr = HtmlTagIndex("tr");
inline constexpr int32_t U = HtmlTagIndex("u");
inline constexpr int32_t Ul = HtmlTagIndex("ul");
}  // namespace html

constexpr int32_t kHtmlKnownTagCount = 125;
constexpr int32_t kHtmlTextNode = -1;
constexpr int32_t kHtmlRootNode = -2;
// Elements nest at most this deep; deeper start tags are dropped, their content joining the
// deepest element, so that no stage recurses without bound.
constexpr int32_t kHtmlMaxDepth = 256;

// The tag's number in the vocabulary (case-insensitive); -1 when it is not listed.
int32_t FindHtmlTag(std::string_view name);
bool IsHtmlVoidTag(int32_t code);
bool IsHtmlBlockTag(int32_t code);
bool HtmlTagClosesParagraph(int32_t code);

struct THtmlNode {
  THtmlNode* parent = nullptr;
  std::vector<std::unique_ptr<THtmlNode>> children;
  std::string tag;                 // as typed, lower-case letters kept as they came
  int32_t code = kHtmlRootNode;    // tag number; kHtmlTextNode for text
  std::u16string text;             // text nodes (and an img's one zero character)
  // Names lower-cased, values with quotes removed and entities decoded, in the written order.
  std::vector<std::pair<std::string, std::u16string>> attributes;

  bool IsText() const { return code == kHtmlTextNode; }
  // The attribute's value; null when the element has none of that name.
  const std::u16string* Attribute(std::string_view name) const;
  // The nearest ancestor (not the node itself) of that tag; null when none.
  const THtmlNode* Ancestor(int32_t tagCode) const;
};

struct THtmlStyleRule {
  std::u16string selectors;
  std::u16string declarations;
};

struct THtmlDocument {
  std::unique_ptr<THtmlNode> root;
  const THtmlNode* body = nullptr;     // the body element, or the root standing in for it
  std::vector<THtmlStyleRule> rules;   // of the head's style sheets, in document order
};

// Decoded, nested, white-space-settled tree of the page's bytes (the part after the header).
THtmlDocument ParseHtml(std::string_view page);
// The page's bytes the header's "StartHTML:" names; none when the header or offset is missing.
bool FindClipboardHtmlPage(std::string_view data, std::string_view& page);
// "&name;" and "&#n;" references in place; unknown names and values outside the characters
// stay as written. Characters beyond U+FFFF become surrogate pairs.
void DecodeHtmlEntities(std::u16string& text);
