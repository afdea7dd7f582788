// XML parts come from outside documents and pasted HTML: any bytes must parse into a tree that
// the writer can write and the parser read again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Xml.h"
#include "base/XmlScope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TXmlScope scope;
  scope.odfWhitespace = (data[0] & 1) != 0;
  scope.mixedContent = (data[0] & 2) != 0;
  scope.trimText = (data[0] & 4) != 0;
  scope.prettyPrint = (data[0] & 8) != 0;
  TXML* root = ParseXmlText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (root != XmlEmptyNode()) {
    TXML* again = ParseXmlText(XmlTreeToText(root, "<?xml version=\"1.0\"?>"));
    if (again == XmlEmptyNode()) __builtin_trap();
    FreeXmlTree(again);
  }
  FreeXmlTree(root);
  return 0;
}
