#include "formats/docx/DocxReader.h"

#include <exception>
#include <memory>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/FormatDetection.h"
#include "formats/docx/DocxBodyReader.h"
#include "formats/docx/DocxFormatting.h"
#include "formats/docx/DocxNumbering.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxReadContext.h"
#include "formats/docx/DocxSettings.h"
#include "formats/docx/DocxStyles.h"

namespace {

constexpr uint8_t kFootnoteSeparator = 1;
constexpr uint8_t kEndnoteSeparator = 2;

// A separator note whose text is no "w:p" / "w:r" / "w:separator" chain draws no line.
void ReadSeparatorNote(TDocxReadContext& context, const TXML* root, std::string_view noteTag, uint8_t flag) {
  for (const TXML* note : root->Children()) {
    if (note->tag != noteTag || DocxAttribute(note, "w:type") != "separator") continue;
    bool hasLine = false;
    for (const TXML* par : note->Children()) {
      if (par->tag != "w:p") continue;
      for (const TXML* run : par->Children())
        if (run->tag == "w:r" && run->FindChild("w:separator") != XmlEmptyNode()) hasLine = true;
    }
    if (!hasLine) context.Doc.noteSeparators &= static_cast<uint8_t>(~flag);
    return;
  }
}

TDocxPart OpenMainPart(TDocxReadContext& context, const TDocxPartStream& body) {
  for (const char* type : {"wordprocessingml.document.main+xml", "wordprocessingml.template.main+xml"}) {
    TDocxPart part = OpenPartByType(context, type, TDocxSpace::Keep, false, &body);
    if (!part.entry.empty()) return part;
  }
  return OpenPartByEntry(context, u"word/document.xml", TDocxSpace::Keep, &body);
}

// Documents without styles get the Normal style; every style gets the document defaults.
void EnsureStyles(TDocxReadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  if (styles.Count() != 0) return;
  styles.AddNormalStyle();
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    for (int n = 0; n < kCharPropCount; ++n)
      if (context.DefaultCharProps[n] != kUnsetProp) style.CharProps[n] = context.DefaultCharProps[n];
    for (int n = 0; n < kParPropCount; ++n)
      if (n != ppStyle && !IsParPropUnset(context.DefaultParFormat, n)) CopyParProp(style.ParFormat, n, context.DefaultParFormat);
  }
}

bool ReadPackage(TDocxReadContext& context) {
  const TDocxPart types = OpenPartByEntry(context, u"[Content_Types].xml", TDocxSpace::Trim);
  context.ContentTypes = types.root;
  if (context.ContentTypes->Count() == 0) return false;

  context.FootnotesPart = OpenPartByType(context, "wordprocessingml.footnotes+xml", TDocxSpace::Keep);
  context.EndnotesPart = OpenPartByType(context, "wordprocessingml.endnotes+xml", TDocxSpace::Keep);
  ReadSeparatorNote(context, context.FootnotesPart.root, "w:footnote", kFootnoteSeparator);
  ReadSeparatorNote(context, context.EndnotesPart.root, "w:endnote", kEndnoteSeparator);

  context.NumberingStyles = std::make_unique<TStyleList>(TStyleListContents::Empty, &context.Doc);
  // The body reader gives each paragraph its own numbering or, without one, its style's.
  context.Load.ParListsResolved = true;
  ReadDocxSettings(context);
  ReadDocxProperties(context);
  ReadDocxNumbering(context);
  ReadDocxStyles(context);
  EnsureStyles(context);

  // The main part is parsed as its body is read, so that its whole tree is never held.
  context.MainPart = ReadDocxBody(context, [&](const TDocxPartStream& body) { return OpenMainPart(context, body); });
  if (context.MainPart.root->Count() == 0) return false;
  RemoveStyleClearedTabs(context);
  context.NumberingStyles.reset();
  return true;
}

}  // namespace

bool ReadDocxFile(TDocLoadContext& load) {
  // A memory source reaches the reader without detection, which unpacks files.
  if (!UnpackZipPackage(load)) return false;
  if (load.Package->Damaged()) load.ReadPartially = true;
  TDocxReadContext context(load);
  try {
    return ReadPackage(context);
  } catch (const std::exception&) {
    // A damaged part ends the reading; the loader says the document cannot be opened.
    return false;
  }
}
