/*
 * Writes a document, or a copied selection of it, as a web page. WriteHtml turns an exception from
 * WriteHtmlPage into a result code. WriteHtmlPage lays the document out, finds the commonest
 * paragraph and character formats, puts them into the head as the style of p, and then writes the
 * main text, footnotes and endnotes. One string, page, is shared with the paragraph and table
 * writers: a paragraph or table is appended to it, sent to the output and cleared. Layout and
 * default formats must be ready before the first paragraph is written.
 */
#include "formats/html/HtmlWriter.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <system_error>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/HtmlNames.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Section.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/html/HtmlEscaping.h"
#include "formats/html/HtmlStyles.h"
#include "formats/html/HtmlTables.h"
#include "formats/html/HtmlPictures.h"
#include "formats/html/WebPictureNames.h"

namespace {

constexpr int32_t kAutoSpace = -20;
constexpr const char *kGenerator = "Corvanta Word Zozavadiz 4.4.0.0, https://www.corvanta.example/";
constexpr const char *kNoteSeparator = "<p>&nbsp;</p>\r\n<hr align=\"left\" size=\"1\" width=\"33%\">\r\n";

// Counts formats; the winner is the first to reach the highest count.
template <typename TKey>
class TFrequencyCounter {
 public:
  void Add(const TKey &key, int64_t weight) {
    if (weight <= 0) return;
    const int64_t count = m_counts[key] += weight;
    // The comparison is strict, so a tie keeps the earlier winner: with A at 5, B going from 3 to
    // 5 changes nothing, and B becomes best only at 6.
    if (count > m_bestCount) {
      m_bestCount = count;
      m_best = key;
    }
  }
  const TKey *Best() const { return m_bestCount > 0 ? &m_best : nullptr; }

 private:
  std::map<TKey, int64_t> m_counts;
  TKey m_best{};
  int64_t m_bestCount = 0;
};

void Write(TOutputBuffer &output, const std::string &text) { output.WriteOutBytes(text.data(), text.size()); }

}  // namespace

TWebPageSettings &WebPageSettings() {
  // One object lasts for the whole program and is handed out by reference, so a change made
  // through it holds for later exports too.
  static TWebPageSettings settings;
  return settings;
}

TSaveAsWebInfo WebInfoOrProperties(const TDoc &doc) {
  // The web information is taken whole: once it is set, an empty title in it stays empty and is
  // not filled from the properties.
  if (doc.webInfo.IsSet()) return doc.webInfo;
  return {doc.properties.title, doc.properties.keywords, doc.properties.author};
}

// Paragraph formats count once per paragraph, character formats by the characters they cover, so
// one long paragraph can decide the font. The same pass numbers the automatic note references,
// because it meets them in paragraph order.
THtmlPageDefaults FindDefaultHtmlFormats(TDoc &doc, uint32_t pageBackground) {
  RefreshFieldList(doc);
  TFrequencyCounter<std::array<uint8_t, kParFormatSize>> paragraphs;
  TFrequencyCounter<TCharProps> characters;
  THtmlPageDefaults defaults;
  int32_t footnotes = 0;
  int32_t endnotes = 0;
  const int32_t last = doc.StoryLastPar(TStory::Endnotes);
  for (int32_t p = 0; p <= last && p < doc.ParCount(); ++p) {
    TPar &par = doc.Par(p);
    if (doc.StoryOfPar(p) == TStory::HeadersFooters) continue;
    TParFormat format = par.Format();
    if (GetParProp(format, ppSpaceBefore) == kAutoSpace) SetParProp(format, ppSpaceBefore, 0);
    if (GetParProp(format, ppSpaceAfter) == kAutoSpace) SetParProp(format, ppSpaceAfter, 0);
    paragraphs.Add(format.bytes, 1);

    TCharProps running;
    GetDefaultCharProps(running);
    running[cpColor] = ResolveAutoColor(doc, p, running[cpColor], pageBackground);
    int64_t count = 0;
    const TMemory &content = par.Content();
    for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) {
      if (!item.isToken) {
        // Text is UTF-16 with two bytes a unit, so an item of 10 bytes counts 5.
        count += item.size / 2;
      } else if (item.token.tag == ttFieldStart) {
        const TField *field = FieldHandles().Lookup(static_cast<THandle>(item.token.value));
        if (!field || field->Kind() != TFieldKind::NoteReference || !(field->flags & ffAutoNumber)) continue;
        const bool endnote = (field->partner ? field->partner->noteKind : field->noteKind) == TNoteKind::Endnote;
        // Footnotes and endnotes have separate counters that run on through all sections; the
        // section decides only the number format.
        const TSection &section = doc.SectionOfPar(p);
        defaults.noteMarks[field] = FormatNoteNumber(endnote ? ++endnotes : ++footnotes,
                                                     (endnote ? section.endnotes : section.footnotes).numberFormat);
      } else if (TokenCountsAsCharacter(item.token.tag)) {
        ++count;
      } else if (item.token.tag <= cpLanguage) {
        // The characters so far belong to the format before this token, so they are booked first,
        // and only then is the one property changed. Text after the last token is booked after the
        // loop.
        characters.Add(running, count);
        count = 0;
        running[item.token.tag] =
            item.token.tag == cpColor ? ResolveAutoColor(doc, p, item.token.value, pageBackground) : item.token.value;
      }
    }
    characters.Add(running, count);
  }

  defaults.paragraph = DefaultParFormat();
  if (const auto *best = paragraphs.Best()) defaults.paragraph.bytes = *best;
  GetDefaultCharProps(defaults.character);
  if (const TCharProps *best = characters.Best()) defaults.character = *best;
  // CharCssAndTags writes underline and strikes only as tags, so a style rule cannot carry them.
  // The defaults keep them off, and the highlight automatic, whatever the commonest format holds.
  defaults.character[cpUnderline] = 0;
  defaults.character[cpStrike] = 0;
  defaults.character[cpDoubleStrike] = 0;
  defaults.character[cpHighlight] = static_cast<int32_t>(kColorAuto);
  return defaults;
}

std::string DefaultStyleText(const THtmlPageDefaults &defaults) {
  TParFormat paragraph = defaults.paragraph;
  RemoveEqualParProps(paragraph, DefaultParFormat());
  // Put back after the removal even when they equal the program's defaults, because browsers give
  // p margins of their own that the rule has to replace. Font and size are restored below in the
  // same way, as a browser's defaults may differ.
  CopyParProp(paragraph, ppSpaceBefore, defaults.paragraph);
  CopyParProp(paragraph, ppSpaceAfter, defaults.paragraph);
  std::string style = ParagraphCss(paragraph);

  TCharProps character = defaults.character;
  RemoveEqualCharProps(character, DefaultCharProps());
  character[cpFont] = defaults.character[cpFont];
  character[cpSize] = defaults.character[cpSize];
  const auto programColor = static_cast<uint32_t>(DefaultCharProps()[cpColor]);
  // Black is the usual text colour of a page, so it is not written when the program's default
  // colour is automatic or black.
  if (character[cpColor] == 0 && (programColor == kColorAuto || programColor == 0)) character[cpColor] = kUnsetProp;
  const std::string characterCss = CharCssAndTags(character, TCharCssMode::Style, defaults.character[cpSize]).opening;
  if (!style.empty() && !characterCss.empty()) style += ';';
  return style + characterCss;
}

namespace {

// A shown document is written from the Draft view, laid out whole (tab widths come from the
// lines); the view it had comes back when it is one of the open documents. A document without a
// window keeps the lines it has.
class TWebPageLayout {
 public:
  explicit TWebPageLayout(TDoc &doc) : m_doc(doc) {
    m_temporary = doc.Window() != nullptr && doc.View().ViewMode() == TViewMode::PrintLayout;
    if (m_temporary) doc.View().EnterTemporaryViewMode(TViewMode::Draft);
    doc.Layout().Paginate(doc, 0, INT32_MAX);
  }
  // Runs also when an exception leaves WriteHtmlPage, so a failed export still gives a shown
  // document its view back.
  ~TWebPageLayout() {
    if (!m_temporary) return;
    const std::vector<TDoc *> &open = OpenDocuments();
    m_doc.View().LeaveTemporaryViewMode(std::ranges::find(open, &m_doc) != open.end());
  }
  TWebPageLayout(const TWebPageLayout &) = delete;
  TWebPageLayout &operator=(const TWebPageLayout &) = delete;

 private:
  TDoc &m_doc;
  bool m_temporary = false;
};

THtmlPictureTarget PictureTarget(const TDocWriteContext &context) {
  THtmlPictureTarget target;
  target.clipboard = context.selectionCopy;
  if (target.clipboard) return target;
  const std::filesystem::path &page = context.options.fileName;
  // Without a file name both folders stay empty, and BackgroundAttribute then names the picture
  // without copying it.
  if (page.empty()) return target;
  target.pageFolder = std::filesystem::absolute(page).parent_path();
  if (WebPageSettings().separateFolder) target.picturesFolder = WebPicturesFolder(page);
  return target;
}

// " background=..." with the picture copied beside the page as the export's first picture;
// nothing when it has no file.
std::string BackgroundAttribute(const THtmlPictureTarget &target, TWebPictureNamer &namer) {
  const std::filesystem::path &picture = WebPageSettings().backgroundPicture;
  std::error_code error;
  // A missing picture is no error and gives no attribute, while a failed copy below throws and
  // ends the export with the failure code.
  if (picture.empty() || !std::filesystem::is_regular_file(picture, error)) return {};
  std::u16string extension = picture.extension().u16string();
  for (char16_t &c : extension) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  const std::u16string entry = namer.NamePicture(extension);
  if (!target.pageFolder.empty()) {
    const std::filesystem::path file = target.pageFolder / std::filesystem::path(entry);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(picture, file, std::filesystem::copy_options::overwrite_existing);
  }
  return " background=\"" + HtmlUrlAttribute(entry) + "\"";
}

void WriteHtmlPage(TDocWriteContext &context) {
  TDoc &doc = context.doc;
  TOutputBuffer &output = context.output;
  const bool clipboard = context.selectionCopy;
  const TWebPageLayout layout(doc);
  // A copy takes the colours of the document it is pasted into.
  const uint32_t background = clipboard ? kNoPageBackground : WebPageSettings().background;
  const THtmlPageDefaults defaults = FindDefaultHtmlFormats(doc, background);
  const THtmlPictureTarget pictureTarget = PictureTarget(context);
  // The background picture is the export's first picture.
  TWebPictureNamer backgroundNamer(pictureTarget.pageFolder, pictureTarget.picturesFolder);
  const std::string backgroundPicture = clipboard ? std::string() : BackgroundAttribute(pictureTarget, backgroundNamer);
  THtmlPictureWriter pictures(pictureTarget);

  std::string page;
  if (!clipboard) page += "<!DOCTYPE html>\r\n";
  page +=
      "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=utf-8\">\r\n";
  page += std::string("<meta name=Generator content=\"") + kGenerator + "\">\r\n";
  const TSaveAsWebInfo head = WebInfoOrProperties(doc);
  if (!head.title.empty()) page += "<title>" + HtmlEscapeText(head.title) + "</title>\r\n";
  if (!head.author.empty()) page += "<meta name=\"Author\" content=\"" + HtmlEscapeAttribute(head.author) + "\">\r\n";
  if (!head.keywords.empty())
    page += "<meta name=\"keywords\" content=\"" + HtmlEscapeAttribute(head.keywords) + "\">\r\n";
  const std::string style = DefaultStyleText(defaults);
  if (!style.empty()) page += "<style>p{" + style + "}</style>\r\n";
  page += "</head>\r\n<body";
  if (background != kNoPageBackground) page += " bgcolor=" + HtmlColorName(background);
  page += backgroundPicture + ">\r\n";
  if (clipboard) page += "<!--StartFragment-->\r\n\r\n";
  // The head stays in page after this; the clear at the start of a story, or the one before the
  // closing tags, keeps it from being written twice.
  Write(output, page);

  // page is handed over for the paragraph writer to append to, so the code below clears and reuses
  // this string and must not swap it for another.
  THtmlParagraphWriter paragraphs(doc, defaults, page, context.options.fileName, background, pictures);
  for (TStory story : {TStory::Main, TStory::Footnotes, TStory::Endnotes}) {
    if (doc.StoryParCount(story) == 0) continue;
    // Only the main text is cut to the range; notes are written whole, also for a copied
    // selection.
    int32_t current = story == TStory::Main ? context.range.start.paragraph : doc.StoryFirstPar(story);
    const int32_t last = story == TStory::Main ? context.range.end.paragraph : doc.StoryLastPar(story);
    page.clear();
    if (story != TStory::Main) page += kNoteSeparator;
    while (current <= last) {
      if (IsTablePar(doc, current)) {
        std::vector<TTableRow *> tableRows;
        const TTextRange table = GetTableRows(doc, current, tableRows);
        std::vector<const TRowFormat *> rows;
        for (const TTableRow *row : tableRows) rows.push_back(&row->format);
        // cellPar follows the table's paragraphs in step with the calls from WriteHtmlTable. With
        // one-paragraph cells at 10 and 11 and the row end at 12, the first call for the next row
        // moves it from 12 to 13.
        int32_t cellPar = current;
        auto skipRowEnd = [&] {
          if (cellPar <= table.end.paragraph && IsRowEnd(doc, cellPar)) ++cellPar;
        };
        // The string argument is ignored, because the table is written into page, the same string
        // the paragraph writer fills.
        THtmlTableCells cells{[&](int, int, std::string &) {
                                skipRowEnd();
                                const int32_t cellLast = CellRange(doc, cellPar).end.paragraph;
                                paragraphs.WriteParagraphsUpTo(cellPar, cellLast);
                              },
                              [&](int, int) {
                                skipRowEnd();
                                // A cell continuing a merge is passed over whole, so that the next
                                // call starts at the paragraph after it.
                                cellPar = CellRange(doc, cellPar).end.paragraph + 1;
                              }};
        WriteHtmlTable(rows, page, cells);
        current = table.end.paragraph + 1;
      } else {
        paragraphs.WriteParagraph(current++);
      }
      Write(output, page);
      page.clear();
      context.StepSaveProgress();
    }
    Write(output, page);
  }
  page.clear();
  if (clipboard) page += "\r\n<!--EndFragment-->\r\n";
  page += "</body>\r\n</html>";
  Write(output, page);
  if (!output.ToMemory()) output.FlushOutput();
}

}  // namespace

uint8_t WriteHtml(TDocWriteContext &context) {
  constexpr uint8_t kWriteFailed = 2;
  try {
    WriteHtmlPage(context);
  } catch (const std::exception &) {
    // Text already sent to the output is not taken back here; the caller learns of the failure
    // from this result.
    return kWriteFailed;
  }
  return 0;
}
