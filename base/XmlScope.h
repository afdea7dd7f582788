#pragma once
// The attribute lists and switches of one piece of work of an office, web or eBook reader or
// writer. That code creates a scope around its work; the XML trees it builds or parses meanwhile
// keep their attributes in the scope's lists, so their attribute indexes are valid only while the
// scope lives. Scopes nest; the newest one is current.

#include <string>
#include <vector>

#include "base/Zip.h"

class TXmlScope {
 public:
  TXmlScope();
  ~TXmlScope();
  TXmlScope(const TXmlScope&) = delete;
  TXmlScope& operator=(const TXmlScope&) = delete;

  // The current scope; throws std::logic_error when XML work runs outside any scope.
  static TXmlScope& Current();

  // The attributes of all nodes: names (8-bit) and values (UTF-16) at the same index.
  std::vector<std::string> attrNames;
  std::vector<std::u16string> attrValues;

  bool odfWhitespace = false;  // parser: whitespace trimming decided by ODF element names
  bool mixedContent = false;   // parser: each text run becomes a "content:qel" child, in order
  bool trimText = false;       // parser outside ODF mode: trim text unless xml:space preserves it
  bool prettyPrint = false;    // writer: CR LF before every element and before closing parents

  // What ZipFolder does for this work, and XML parts that are kept in memory until zipped.
  TZipFolderOptions zip;

 private:
  TXmlScope* m_previous;
};
