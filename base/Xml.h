#pragma once
// The program's small XML tree for the office formats (DOCX parts, ODT content, EPUB package
// files), reused by the HTML reader: a parser of UTF-8 files, a writer, and a pool of nodes.
// Attributes live in the current TXmlScope; lookups that fail return XmlEmptyNode(), never null.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TXML {
 public:
  std::string tag;  // the element name with its prefix ("w:p", "text:span")
  std::u16string text;  // the element's character data (all runs joined unless mixed content)
  int32_t firstAttribute = -1;  // the node's attributes are these entries of the scope's lists
  int32_t lastAttribute = -1;
  bool preserve = false;  // xml:space="preserve" in effect
  std::filesystem::path fileName;  // of a root: the file read or to be written
  uint32_t data = 0;  // free for the callers
  int32_t key = 0;  // free for the callers; a non-zero low byte makes the writer write a comment

  const std::vector<TXML*>& Children() const { return m_children; }
  int32_t Count() const { return static_cast<int32_t>(m_children.size()); }

  // Orders the children by the rank each is given, children of equal rank keeping their order.
  void OrderChildren(const std::function<int(const TXML*)>& rank);

  // A new node appended as the last child (nothing is added to XmlEmptyNode, which is returned).
  TXML* AddChild(std::string_view childTag);
  // AddChild("w:" + name).
  TXML* AddWChild(std::string_view name);

  // Attribute values are UTF-8 (8-bit forms) or UTF-16 (W forms).
  void AddAttribute(std::string_view name, std::string_view value);
  void AddAttributeW(std::string_view name, std::u16string_view value);
  void AddAttributeInt(std::string_view name, int64_t value);
  // The same with the name "w:" + name.
  void AddWAttribute(std::string_view name, std::string_view value);
  void AddWAttributeW(std::string_view name, std::u16string_view value);
  void AddWAttributeInt(std::string_view name, int64_t value);
  // The attribute "w:val".
  void AddWVal(std::string_view value);
  void AddWValW(std::u16string_view value);
  // A value starting with "/" gets the Office Open XML schemas base in front.
  void AddUriAttribute(std::string_view name, std::string_view value);
  void AddUriAttributes(std::initializer_list<std::pair<std::string_view, std::string_view>> attributes);

  // The value of the first attribute with exactly that name; false (and an empty value) when missing.
  [[nodiscard]] bool GetAttribute(std::string_view name, std::string& value) const;
  [[nodiscard]] bool GetAttributeW(std::string_view name, std::u16string& value) const;
  [[nodiscard]] bool GetWAttribute(std::string_view name, std::string& value) const;
  [[nodiscard]] bool GetWAttributeW(std::string_view name, std::u16string& value) const;

  // The first child with exactly that tag, else XmlEmptyNode().
  TXML* FindChild(std::string_view childTag) const;
  TXML* FindChildEither(std::string_view tag1, std::string_view tag2) const;
  // The first child with that tag whose attribute has exactly that value.
  TXML* FindChildByAttribute(std::string_view childTag, std::string_view name, std::u16string_view value) const;
  TXML* FindChildByKey(int32_t childKey) const;

  // The text as a decimal integer, or the default when it is not one.
  int32_t TextAsInt(int32_t defaultValue) const;
  void SetTextInt(int64_t value);

 private:
  friend TXML* NewXmlNode();
  friend class TXmlParser;
  friend void FreeXmlTree(TXML* node);
  void AppendAttribute(std::string_view name, std::u16string value);

  std::vector<TXML*> m_children;
};

// The one shared empty node that failed lookups return; never freed or pooled.
TXML* XmlEmptyNode();
// A node from the pool, or a new one.
TXML* NewXmlNode();
// Copies the low byte of each unit.
void NarrowChars(const char16_t* units, char* destination, size_t count);

// Children handed out while a long text is parsed instead of kept: each child of an element that
// streamsChildren picks (depth 0 is the root) goes to take as soon as it is closed, or when the
// text ends with it still open, with the share of the text read so far; it is freed after, its
// attributes too unless take parsed or added others meanwhile. The tree keeps everything else.
struct TXmlChildStream {
  std::function<bool(const TXML& element, size_t depth)> streamsChildren;
  std::function<void(TXML& child, double shareRead)> take;
};

// The tree of the UTF-8 XML in the file (its root's file name set; appended to the list when
// given), or XmlEmptyNode() when the file cannot be read or holds no element. Never fails on
// malformed input: it yields what it recognises, and sets wellFormed (when given) to false when
// the text was cut off (the root never closed, a tag, value or comment runs to the end), an end
// tag names another element than the one it closes, or the file cannot be read. What the stream's
// take throws ends the parse and frees the tree.
TXML* ParseXmlFile(const std::filesystem::path& path, std::vector<TXML*>* list = nullptr, bool* wellFormed = nullptr,
                   const TXmlChildStream* stream = nullptr);
// The same over bytes in memory.
TXML* ParseXmlText(std::string_view bytes, bool* wellFormed = nullptr, const TXmlChildStream* stream = nullptr);

// The tree as UTF-8 text after the header (the caller's XML declaration).
std::string XmlTreeToText(const TXML* root, std::string_view header, size_t expectedSize = 0);
enum class TXmlKeep { WriteFile, InMemory };
// Writes the tree to its root's file name, creating the folder. InMemory leaves an empty file
// there and hands the text to the scope's zip options, where the zip writer takes it from.
// Throws EFileMessage when the file cannot be written.
void SaveXmlTree(const TXML* root, std::string_view header, size_t expectedSize, TXmlKeep keep);

// Releases the node and everything below it to the pool, up to its start room (freed outright
// while memory is high).
void FreeXmlTree(TXML* node);
// Unit start: room for 0x8000 pooled nodes.
void InitXmlNodePool();
// Frees every pooled node and shrinks the pool to room for 32.
void TrimXmlNodePool();
size_t XmlNodePoolCount();
size_t XmlNodePoolCapacity();
