// A 20 MB document.xml, the main part of a long DOCX, parsed into a tree and written back.

#include <benchmark/benchmark.h>

#include <string>

#include "base/Xml.h"
#include "base/XmlScope.h"

namespace {

constexpr size_t kDocumentSize = 20 << 20;

const std::string& DocumentXml() {
  static const std::string xml = [] {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"main\"><w:body>";
    // The size is tested before each paragraph, so the text ends with the first one that reaches
    // 20,971,520 bytes, plus the closing tags.
    for (int i = 0; text.size() < kDocumentSize; ++i) {
      text += "<w:p w:rsidR=\"00A1B2C3\"><w:pPr><w:pStyle w:val=\"Heading";
      text += std::to_string(i % 9);
      // Each paragraph has an entity to decode, a two-byte UTF-8 letter and a comment node. The
      // escape \xBC ends at the m only because m is no hex digit; a letter from a to f there would
      // be read as part of it.
      text += "\"/><w:spacing w:after=\"120\"/></w:pPr><w:r><w:rPr><w:b/><w:lang w:val=\"en-US\"/></w:rPr>"
              "<w:t xml:space=\"preserve\">Paragraph text with &amp; entities, \xC3\xBCmlauts and more words </w:t>"
              "</w:r><!-- qel:mark=1 --></w:p>";
    }
    return text + "</w:body></w:document>";
  }();
  return xml;
}

void BM_ParseDocumentXml(benchmark::State& state) {
  const std::string& xml = DocumentXml();
  for (auto _ : state) {
    TXmlScope scope;
    TXML* root = ParseXmlText(xml);
    benchmark::DoNotOptimize(root);
    // Freed inside the loop, so trees do not pile up over the iterations; the parse figure
    // includes this work.
    FreeXmlTree(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseDocumentXml)->Unit(benchmark::kMillisecond);

void BM_WriteDocumentXml(benchmark::State& state) {
  const std::string& xml = DocumentXml();
  TXmlScope scope;
  TXML* root = ParseXmlText(xml);
  for (auto _ : state) {
    std::string written = XmlTreeToText(root, "<?xml version=\"1.0\"?>", xml.size());
    benchmark::DoNotOptimize(written.data());
  }
  FreeXmlTree(root);
  // The rate is based on the size of the source text, not on the length of the text written.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_WriteDocumentXml)->Unit(benchmark::kMillisecond);

}  // namespace
