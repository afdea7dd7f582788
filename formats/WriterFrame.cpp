/*
 * Writes a document, or a range of it, in the chosen format, either into memory or to a file that
 * takes its target's place once the writer has finished. WriteDocument builds a write context,
 * sets its note and table flags and passes it to RunWriter, which may first gather fonts, colours
 * and lists before it calls the format's writer. When a file has been put in place, the
 * bookkeeping moves the document to its new name and state. ConfirmSaveFormat is a separate
 * question that WriteDocument does not ask itself. InstallDocumentWriter keeps the current
 * document files object as the loader, so that object must already be set.
 */
#include "formats/WriterFrame.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "base/CodePageTables.h"
#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentFileHandle.h"
#include "formats/FormatTable.h"
#include "formats/docx/DocxWriter.h"
#include "formats/protected/ProtectedWriter.h"
#include "formats/html/HtmlWriter.h"
#include "formats/rtf/RtfWriter.h"
#include "formats/text/TextWriter.h"
#include "formats/word/WordDocWriter.h"
#include "platform/CodePageBytes.h"
#include "platform/FileIo.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kProgressStep = 256;
constexpr int64_t kParagraphReserve = 256;
constexpr int64_t kPictureReserve = 65536;
// Reserve takes an int32_t, so the 64-bit estimate is capped at 2^30 before it is narrowed.
constexpr int64_t kMaxTargetReserve = int64_t{1} << 30;
// Encodings 4 to 11 stand for code pages 1250 to 1257 in order; WouldLoseFormatting computes the
// page from this distance, so the two bounds and the enum must move together.
constexpr int kFirstCodePageEncoding = 4;
constexpr int kLastCodePageEncoding = 11;

// Formats whose writer this build has; the others answer that none is available.
bool HasWriter(TDocFormat format) {
  return format == TDocFormat::Rtf || format == TDocFormat::Docx || format == TDocFormat::Odt || format == TDocFormat::Protected ||
         format == TDocFormat::Write || format == TDocFormat::PlainText || format == TDocFormat::WordBinary ||
         format == TDocFormat::Html;
}

// Keeps the order of first appearance and drops duplicates, because a colour's position in the
// vector is the index ColourIndex hands out.
void AddColour(std::vector<uint32_t>& colours, uint32_t colour) {
  if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
}

void AddBorderSetColours(std::vector<uint32_t>& colours, int32_t borderSet) {
  for (const TBorder& border : GetBorderSet(borderSet).borders)
    if (border.style != kBorderStyleNone && border.style != kUnsetProp) AddColour(colours, border.color);
}

void AddCharPropColours(std::vector<uint32_t>& colours, const TCharProps& props) {
  for (const int n : {cpColor, cpHighlight, cpUnderlineColor})
    if (props[n] != kUnsetProp) AddColour(colours, static_cast<uint32_t>(props[n]));
}

// The saving dispatcher's state flag, pushed for the time of a write.
class TSavingStateFlag {
 public:
  explicit TSavingStateFlag(TDoc& doc) : m_doc(doc) {
    // Remembers whether an outer write had already set the flag, so that a nested write does not
    // clear it while the outer one is still running.
    m_was = m_doc.Flags().Test(TDocFlag::Saving);
    m_doc.Flags().Set(TDocFlag::Saving);
  }
  ~TSavingStateFlag() {
    if (!m_was) m_doc.Flags().Clear(TDocFlag::Saving);
  }
  TSavingStateFlag(const TSavingStateFlag&) = delete;
  TSavingStateFlag& operator=(const TSavingStateFlag&) = delete;

 private:
  TDoc& m_doc;
  bool m_was;
};

// A first pass over all range objects settles the common case. Only when the document has notes
// and less or other than the main text is being written are the flags reset and worked out again
// for that range, so a selection without notes is not treated as having them.
void ComputeNoteFlags(TDocWriteContext& context) {
  TDoc& doc = context.doc;
  for (const TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::NoteReference) continue;
    (field->noteKind == TNoteKind::Endnote ? context.hasEndnotes : context.hasFootnotes) = true;
  }
  if (!(context.hasFootnotes || context.hasEndnotes) || SameRange(context.range, MainTextRange(doc))) return;
  context.hasFootnotes = context.hasEndnotes = false;
  for (const TField* field : FieldsInRange(doc, context.range)) {
    // Only a reference that starts inside the range counts; a field that merely touches it is
    // passed over.
    if (field->Kind() != TFieldKind::NoteReference || !PosInRange(field->range.start, context.range)) continue;
    (field->noteKind == TNoteKind::Endnote ? context.hasEndnotes : context.hasFootnotes) = true;
  }
}

std::string ProgressText(const TDoc& doc, const TDocSavingOptions& options, const TWriteActivity& activity) {
  // The conditional yields a temporary string, and binding it to a const reference keeps it alive
  // to the end of the function.
  const std::u16string& name = options.sourceFileName.empty() ? doc.fileName.u16string() : options.sourceFileName;
  const char* text = activity.backup     ? "Creating backup for \"%s\" ..."
                     : activity.safeCopy ? "Creating a Safe Copy for \"%s\" ..."
                                         : "Saving document \"%s\" ...";
  return FormatOneArgument(text, platform::Utf16ToUtf8(name));
}

// Runs the writer of the format; 0 success.
uint8_t RunWriter(TDocWriteContext& context) {
  // The HTML flag outranks the format, so a document whose format field says something else is
  // still written as HTML. This is also why WriteDocument lets the flag past its HasWriter test.
  if (context.HasFlag(sfHtml) || context.options.format == TDocFormat::Html) return WriteHtml(context);
  // This comparison relies on the enum's order: a new format that needs the font, colour and list
  // tables must stand before PlainText or be named here.
  if (context.options.format < TDocFormat::PlainText) CollectDocumentResources(context);
  switch (context.options.format) {
    case TDocFormat::Protected: return WriteProtectedDocument(context);
    case TDocFormat::PlainText: return WritePlainText(context);
    case TDocFormat::WordBinary: return WriteWordDocument(context);
    case TDocFormat::Docx: return WriteDocxFile(context);
    default: return WriteRtf(context);
  }
}

// Called only after a successful write, so a failed or cancelled save leaves the name, the format
// and the modified state alone. A copy leaves them alone too, and does not join the recent list.
void DoBookkeeping(TDoc& doc, const TDocSavingOptions& options, const TWriteActivity& activity,
                   const std::filesystem::path& path) {
  // A selection file is a new document of its own: it only joins the recent list.
  if (activity.savingSelection) {
    WriterHooks().addToRecentDocuments(path);
    return;
  }
  if (options.flags & sfCopy) return;
  WriterHooks().addToRecentDocuments(path);
  doc.fileName = path;
  doc.fileFormat = options.format;
  doc.SetModified(false);
  doc.History().NoteSaved();
}

}  // namespace

TWriterOptions& WriterOptions() { return OptionRecords().Get<TWriterOptions>(); }

TWriterHooks& WriterHooks() {
  // Built on the first call, so code that runs during static initialisation finds the hooks ready
  // whatever the order of the source files.
  static TWriterHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(WriterHooks);

TWriteActivity& WriteActivity() { return OptionRecords().Get<TWriteActivity>(); }

TDocWriteContext::TDocWriteContext(TDoc& doc, const TDocSavingOptions& options, TOutputBuffer& output)
    : doc(doc),
      options(options),
      output(output),
      activity(WriteActivity()),
      selectionCopy(DocShell().CopyInProgress()),
      range(options.range ? *options.range : MainTextRange(doc)) {}

// Index 0 serves both as the automatic colour and as the answer for a colour that was not
// collected. With auto, red and blue in the table, blue gives 2 and an unknown green gives 0.
int32_t TDocWriteContext::ColourIndex(uint32_t colour) const {
  const auto it = std::find(colours.begin(), colours.end(), colour);
  return it == colours.end() ? 0 : static_cast<int32_t>(it - colours.begin());
}

int32_t TDocWriteContext::ListNumber(THandle list) const {
  for (const auto& [handle, number] : usedLists)
    if (handle == list) return number;
  // List numbers start at 1 in CollectDocumentResources, so 0 can mean that the list is not in the
  // table.
  return 0;
}

void TDocWriteContext::StepSaveProgress() {
  // Steps at paragraphs 0, 256, 512 and so on. Batch conversion and copying are left out here just
  // as WriteDocument opens no progress display for them.
  if (output.ToMemory() || BatchConversionRunning || selectionCopy || paragraphCounter % kProgressStep != 0)
    return;
  DocShell().StepProgress(paragraphCounter);
}

// Walks styles, table rows, paragraphs and lists in one go and fills the context's colour, list
// and font tables. The writers look things up by position, so the tables must be complete before
// output starts and must not change during it.
void CollectDocumentResources(TDocWriteContext& context) {
  TDoc& doc = context.doc;
  TFontManager& fonts = FontManager();
  std::map<THandle, uint16_t> fontMasks;
  // The default font is entered first, so it is in the table even when no style or text names it.
  fontMasks[static_cast<THandle>(DefaultCharProps()[cpFont])] = 0;
  std::vector<THandle> usedLists;
  auto useList = [&](int32_t list) {
    const THandle handle = static_cast<THandle>(list);
    if (list != 0 && list != kUnsetProp && std::find(usedLists.begin(), usedLists.end(), handle) == usedLists.end())
      usedLists.push_back(handle);
  };
  auto useFont = [&](int32_t font) {
    // try_emplace leaves an existing entry alone; a plain assignment would wipe the code page bits
    // already gathered for a font that turns up again.
    if (font != kUnsetProp) fontMasks.try_emplace(static_cast<THandle>(font), 0);
  };
  std::vector<uint32_t>& colours = context.colours;
  colours.clear();

  const TStyleList& styles = doc.Styles();
  // Goes through all styles, whether or not a paragraph uses them, so their fonts, colours and
  // lists are in the tables as well.
  for (int i = 0; i < styles.Count(); ++i) {
    const TStyle& style = styles[i];
    TCharProps chars{};
    ResolveStyleFormats(style, &chars, nullptr);
    AddBorderSetColours(colours, GetParProp(style.ParFormat, ppBorderSet));
    if (GetParProp(style.ParFormat, ppShading) >= 0)
      AddColour(colours, static_cast<uint32_t>(GetParProp(style.ParFormat, ppShading)));
    useFont(chars[cpFont]);
    AddCharPropColours(colours, chars);
    useList(GetParProp(style.ParFormat, ppList));
  }
  for (const TTableRow* row : doc.TableRows()) {
    // The clamp stops a stored count that is negative or too large from taking the loop beyond
    // kMaxTableCells.
    const int32_t cellCount = std::clamp(row->format.cellCount, 0, kMaxTableCells);
    for (int32_t c = 0; c < cellCount; ++c) {
      const TCellFormat& cell = row->format.cells[static_cast<size_t>(c)];
      for (const TCellBorder& border : cell.borders)
        if (border.border.style != kBorderStyleNone && border.border.style != 0) AddColour(colours, border.border.color);
      // Added without a test: unset and automatic values are swept out of the table at the end.
      AddColour(colours, cell.shading);
    }
  }
  const bool scanCharsets = context.options.format == TDocFormat::Rtf || context.options.format == TDocFormat::Protected;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    useList(GetParProp(par.Format(), ppList));
    AddBorderSetColours(colours, GetParProp(par.Format(), ppBorderSet));
    if (GetParProp(par.Format(), ppShading) >= 0)
      AddColour(colours, static_cast<uint32_t>(GetParProp(par.Format(), ppShading)));
    // Each paragraph starts over with the default font, and font tokens switch it as the walk goes
    // on; the text after a token is charged to that token's font.
    THandle font = static_cast<THandle>(DefaultCharProps()[cpFont]);
    const TMemory& content = par.Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      if (item.isToken) {
        const TContentToken& token = item.token;
        if (token.tag == cpFont && token.value != kUnsetProp) {
          font = static_cast<THandle>(token.value);
          useFont(token.value);
        } else if ((token.tag == cpColor || token.tag == cpHighlight || token.tag == cpUnderlineColor) &&
                   token.value != kUnsetProp) {
          AddColour(colours, static_cast<uint32_t>(token.value));
        }
        continue;
      }
      // Text in a symbol font sets no code page bits, and for formats other than RTF and Protected
      // the text is not scanned at all.
      if (!scanCharsets || IsSymbolFont(font)) continue;
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        const char16_t c = ReadTextUnit(content.Data(), offset);
        // Characters below 128 need no code page of their own. For the others one bit is set per
        // page index: index 2 adds 4 to the font's mask, and index 0 adds 1.
        if (c >= 128) fontMasks[font] |= static_cast<uint16_t>(1u << CodePageOfChar(c));
      }
    }
  }
  context.usedLists.clear();
  int32_t number = 1;
  for (const auto& list : doc.AutoLists()) {
    // Unused lists are dropped unless the document keeps them all. Numbers follow the document's
    // list order without gaps: of three lists with the second unused, the first gets 1 and the
    // third gets 2.
    if (!doc.keepAllLists && std::find(usedLists.begin(), usedLists.end(), list->Handle()) == usedLists.end()) continue;
    context.usedLists.emplace_back(list->Handle(), number++);
    for (int level = 0; level < list->UsedLevelCount(); ++level) {
      const TCharProps& props = list->levels[level].charProps;
      useFont(props[cpFont]);
      for (const int n : {cpColor, cpUnderlineColor})
        if (props[n] != kUnsetProp) AddColour(colours, static_cast<uint32_t>(props[n]));
    }
  }
  // Done last, since the passes above may have added these values anywhere. Automatic is taken out
  // and put back in front, so that it holds index 0, which ColourIndex also returns for a missing
  // colour.
  std::erase(colours, static_cast<uint32_t>(kUnsetProp));
  std::erase(colours, kColorAuto);
  colours.insert(colours.begin(), kColorAuto);

  // Follows the font manager's order rather than the order of discovery; a collected handle the
  // manager does not list gets no entry.
  context.usedFonts.clear();
  for (const auto& font : fonts.Fonts())
    if (const auto it = fontMasks.find(font->Handle); it != fontMasks.end()) context.usedFonts.emplace_back(it->first, it->second);
}

// Estimates the size from the paragraphs and shapes in the range so that the target need not grow
// so often. Three paragraphs with one shape give 3 * 256 + 65536 = 66304 bytes. Without a memory
// target nothing happens.
void ReserveMemoryTarget(TDocWriteContext& context) {
  TMemory* target = context.options.target;
  if (target == nullptr) return;
  int64_t bytes = 0;
  if (context.HasFlag(sfSelectedShapes)) {
    bytes = kPictureReserve * static_cast<int64_t>(context.doc.selectedShapes.size());
  } else {
    for (int32_t p = context.range.start.paragraph; p <= context.range.end.paragraph; ++p) {
      bytes += kParagraphReserve;
      const TMemory& content = context.doc.Par(p).Content();
      for (const TContentItem& item : TContentWalker(content.Data(), content.Length()))
        if (item.isToken && item.token.tag == ttShape) bytes += kPictureReserve;
    }
  }
  target->Clear();
  try {
    target->Reserve(static_cast<int32_t>(std::min<int64_t>(bytes, kMaxTargetReserve)));
  } catch (const std::bad_alloc&) {
    // Only a head start: the write grows the target as it goes.
  }
}

// Decides whether table structure belongs in the output. A range that starts outside a table
// passes; one that starts in a cell passes only if it reaches that cell's end, so a few words
// picked from a cell are written as plain paragraphs.
bool RangeSpansStartCell(TDoc& doc, const TTextRange& range) {
  if (!IsTablePar(doc, range.start.paragraph)) return true;
  const TTextRange cell = CellRange(doc, range.start.paragraph);
  return ComparePositions(range.end, cell.end) >= 0;
}

bool IsEmptyHeaderFooter(TDoc& doc, const TField& container) {
  const TTextRange range = FieldRange(doc, container);
  if (range.start.paragraph != range.end.paragraph) return false;
  TPar& par = doc.Par(range.start.paragraph);
  // The one character allowed is the paragraph mark. The content is normalized before the flags
  // are read, and an anchored shape or a drop cap still makes the container count as not empty.
  if (par.CharCount() != 1) return false;
  NormalizeParContent(par);
  return !par.HasFlag(pfShapeAnchor) && !par.HasFlag(pfDropCap);
}

// Looks for what the target format cannot carry: formatting that varies within the range, special
// tokens, and characters outside the chosen code page. Formatting that is the same throughout does
// not count as a loss.
bool WouldLoseFormatting(TDoc& doc, const std::optional<TTextRange>& given, TDocFormat format, TTextEncoding encoding) {
  if (format == TDocFormat::Rtf || format == TDocFormat::WordBinary || format == TDocFormat::Docx ||
      format == TDocFormat::Protected)
    return false;
  TTextRange range = GetWholeDocRange(doc);
  if (given) {
    range = *given;
    // The range is widened to whole paragraphs: a selection from the middle of paragraph 2 to the
    // middle of paragraph 4 is judged on all of 2, 3 and 4.
    range.start.character = 0;
    range.end.character = doc.Par(range.end.paragraph).CharCount();
  }
  TParFormat parFormat;
  GetCommonParFormat(doc, range, parFormat);
  // A property left unset in the common format means the paragraphs differ in it. Widow control is
  // exempt, so a difference there raises no question.
  for (int n = 0; n < kParPropCount; ++n)
    if (n != ppWidowControl && IsParPropUnset(parFormat, n)) return true;
  TCharProps chars{};
  GetCommonCharFormat(doc, range, chars);
  for (int n = cpFont; n <= cpKerning; ++n)
    if (chars[n] == kUnsetProp) return true;
  const int encodingIndex = static_cast<int>(encoding);
  const bool codePage = encodingIndex >= kFirstCodePageEncoding && encodingIndex <= kLastCodePageEncoding;
  // Encoding 6, for example, gives 1250 + 6 - 4 = 1252. The value means something only when
  // codePage is true.
  const int page = 1250 + encodingIndex - kFirstCodePageEncoding;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
    const TMemory& content = doc.Par(p).Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      if (item.isToken) {
        const TContentToken& token = item.token;
        // Paragraph marks survive in any format. Tokens with lower tags are skipped, as character
        // formatting was already judged through the common format.
        if (token.tag == ttSpecialChar && token.value != scParagraphMark) return true;
        if (token.tag > ttSpecialChar) return true;
        continue;
      }
      if (!codePage) continue;
      // A character the page cannot hold would silently become its default character.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        if (!platform::EncodeCharToByte(ReadTextUnit(content.Data(), offset), page)) return true;
    }
  }
  return false;
}

// True means the caller should not save in this format: either it cannot be saved, or the user
// pressed No. False means go on, with or without a question having been asked.
bool ConfirmSaveFormat(TDoc& doc, const std::optional<TTextRange>& range, TDocFormat format, TTextEncoding encoding) {
  if (!IsSavableFormat(format)) {
    ShowInfoFmt(kMsgFormatNotSupported, FormatName(format));
    return true;
  }
  if (doc.lossyFormatConfirmed || !WouldLoseFormatting(doc, range, format, encoding)) return false;
  if (!range) doc.lossyFormatConfirmed = true;
  const std::string name = platform::Utf16ToUtf8(doc.fileName.filename().u16string());
  const std::string formatName(FormatName(format));
  const std::string text = "\"" + name + "\" contains formatting which will be lost as a result of saving as \"" +
                           formatName + "\".\r\rPress \"Yes\" to save in format \"" + formatName +
                           "\".\r\rPress \"No\" to select another format.";
  return ShowOptionalMessage(text, TMessageKind::Warning, 2) == kResultNo;
}

// Returns a result instead of throwing when the user gives up. The target in memory and the file
// take separate paths: the first has no progress display, file handle or bookkeeping, so the
// document keeps its name and modified state.
TDocFileResult WriteDocument(TDoc& doc, const TDocSavingOptions& options) {
  if (!HasWriter(options.format) && (options.flags & sfHtml) == 0) return {TDocFileError::NotAvailable, {}};
  if (doc.ParCount() == 0) return {TDocFileError::CannotWrite, {}};
  // Declared before either path begins, so the saving state is undone on every return and
  // exception.
  const TSavingStateFlag saving(doc);
  doc.properties.autoProps.lastSavedBy = WriterHooks().userName();

  if (options.target != nullptr) {
    options.target->Clear();
    TOutputBuffer output(*options.target);
    TDocWriteContext context(doc, options, output);
    ComputeNoteFlags(context);
    // Selected shapes are written without table rows, and so is a range that stays inside a single
    // cell.
    context.writeTableRows = (options.flags & sfSelectedShapes) == 0 && !doc.TableRows().empty() &&
                             RangeSpansStartCell(doc, context.range);
    if (RunWriter(context) != 0) return {TDocFileError::CannotWrite, {}};
    return {};
  }

  const std::filesystem::path path = options.fileName.empty() ? doc.fileName : options.fileName;
  const std::u16string shownName = path.u16string();
  // Taken as a copy, so the revision time, the progress text and the bookkeeping all go by the
  // same state even if the shared record changes during the write.
  const TWriteActivity activity = WriteActivity();
  // Set before the writer runs, so that the new time is there for it to write. Copies and safe
  // copies leave the time as it was.
  if ((options.flags & sfCopy) == 0 && !activity.safeCopy) doc.properties.autoProps.revisionTime = Now();
  std::optional<TProgressDisplay> progress;
  if (!BatchConversionRunning && !DocShell().CopyInProgress())
    progress.emplace(ProgressText(doc, options, activity), std::max(1, doc.ParCount()));
  TDocFileResult result{TDocFileError::CannotWrite, {}};
  try {
    // The new file goes beside the target; the target is replaced only once all is written.
    std::optional<platform::TOutputFile> file;
    // Loops until the file can be created or the user cancels. Giving up throws ESaveAborted,
    // which becomes the Cancelled result below and skips the bookkeeping.
    while (!file) {
      try {
        file = platform::TOutputFile::CreateReplacing(path);
      } catch (const platform::EFileError& error) {
        // A file the user made read-only stays as it is.
        if (error.Kind() == platform::TFileErrorKind::ReadOnly) {
          ShowInfoFmtW("Document \"%s\" was opened as read-only.", shownName);
          throw ESaveAborted{};
        }
        if (ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, path, error.OsError()), TMessageKind::Error,
                           kMbRetry | kMbCancel) != kResultRetry)
          throw ESaveAborted{};
      }
    }
    TOutputBuffer output([&file](const uint8_t* data, size_t size) { file->Write(data, size); }, shownName,
                         options.format == TDocFormat::Protected, static_cast<int32_t>(kDocumentHeaderSize));
    TDocWriteContext context(doc, options, output);
    ComputeNoteFlags(context);
    context.writeTableRows = (options.flags & sfSelectedShapes) == 0 && !doc.TableRows().empty() &&
                             RangeSpansStartCell(doc, context.range);
    if (context.writeTableRows) {
      std::vector<TRowFormat*> rows;
      // These point at the document's own row formats, not at copies, so widths resolved here stay
      // with the document after the save.
      for (TTableRow* row : doc.TableRows()) rows.push_back(&row->format);
      ResolveTableRowWidths(rows, doc.SectionOfPar(0).pageSettings.textWidth, TRelativeWidths::Scale);
    }
    if (RunWriter(context) == 0) {
      // When the target is the document's own file, its handle is released just before the commit,
      // since an open, locked file can stand in the way of its replacement. Until then the file
      // stays locked while the writer works.
      const bool ownFile = path == doc.fileName && HasFileHandle(doc);
      if (ownFile) CloseFileHandle(doc);
      try {
        file->Commit();
        result = {};
      } catch (const platform::EFileError& error) {
        ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, path, error.OsError()), TMessageKind::Error, kMbOk);
      }
      // The document's own file is locked again even if the commit failed, as it is still the
      // document's file. Another file is locked only after a successful save that is not a copy,
      // because the document then moves to it.
      if (ownFile || (result.Ok() && (options.flags & sfCopy) == 0)) {
        // Failing to lock adds a message but leaves the error code alone, as the file itself has
        // been written or its error already noted.
        if (!OpenFileHandle(doc, ownFile || !result.Ok() ? doc.fileName : path))
          result.message = "The saved file could not be locked again.";
      }
    }
  } catch (const ESaveAborted&) {
    result = {TDocFileError::Cancelled, {}};
  }
  progress.reset();
  if (result.Ok()) DoBookkeeping(doc, options, activity, path);
  return result;
}

namespace {

// The writers in front of whatever loads documents.
class TDocumentWriter : public TDocumentFiles {
 public:
  // Loading goes straight through to the object that was installed before; only writing is taken
  // over.
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override { return loader->Load(doc, options); }
  TDocFileResult WriteToFile(TDoc& doc, const TDocSavingOptions& options) override {
    return WriteDocument(doc, options);
  }
  TDocumentFiles* loader = nullptr;
};

}  // namespace

void InstallDocumentWriter() {
  static TDocumentWriter writer;
  // A second call must do nothing: the writer would otherwise become its own loader, and Load
  // would call itself without end.
  if (&DocumentFiles() == &writer) return;
  writer.loader = &DocumentFiles();
  SetDocumentFiles(&writer);
}
