/*
 * Builds the trees of a DOCX package in memory, saves them into a temporary folder, zips that
 * folder and copies the zip into the save's output. BuildPackage sets the order: the content types
 * root comes first, the main part precedes the settings that are related from it, and the body
 * comes after them because it can still add parts. SaveParts then writes what the context has
 * gathered, so a tree can grow until that call. Failures travel as exceptions up to WriteDocxFile,
 * which turns them into a result code after the folder's owner has removed it.
 */
#include "formats/docx/DocxWriter.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "base/DateTime.h"
#include "base/DocxNames.h"
#include "base/FileMessage.h"
#include "base/TempFiles.h"
#include "base/Xml.h"
#include "base/Zip.h"
#include "document/model/Document.h"
#include "document/model/DocNavigation.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Section.h"
#include "formats/OutputBuffer.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxBodyWriter.h"
#include "formats/docx/DocxNumberingWriter.h"
#include "formats/docx/DocxSchemaOrder.h"
#include "formats/docx/DocxStylesWriter.h"
#include "formats/docx/DocxWriteContext.h"
#include "platform/PrivateFiles.h"
#include "platform/Utf.h"

namespace {

// The declaration ends with a lone carriage return, which an XML parser reads as a line end.
constexpr std::string_view kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";
constexpr std::string_view kApplicationName = "Corvanta Word Zozavadiz";
constexpr std::string_view kApplicationVersion = "4.4.0.0";
// The main part's buffer is sized ahead by this much per paragraph of the range.
constexpr size_t kBytesPerParagraph = 512;

// The folder the package is built in and the zip made beside it; removed on every path.
class TPackageFolder {
 public:
  TPackageFolder() : m_root(CreateTempSubfolder()) {
    // Throwing here keeps the destructor from running, so RemoveTreeNoFollow is not reached with
    // an empty path.
    if (m_root.empty()) throw EFileMessage(kMsgErrorWritingFile, GetTempFolder());
  }
  ~TPackageFolder() { platform::RemoveTreeNoFollow(m_root); }
  TPackageFolder(const TPackageFolder&) = delete;
  TPackageFolder& operator=(const TPackageFolder&) = delete;

  std::filesystem::path Package() const { return m_root / "package"; }
  // The archive lies outside the zipped folder; otherwise ZipFolder would meet its own output
  // among the files.
  std::filesystem::path Archive() const { return m_root / "package.zip"; }

 private:
  std::filesystem::path m_root;
};

// The note reference styles live in the document's list only for the time of the write.
class TTemporaryStyles {
 public:
  // The context is held by reference and must outlive this object, since the destructor needs it
  // to take the styles out again.
  explicit TTemporaryStyles(TDocxWriteContext& context) : m_context(context) { PrepareDocxStyles(context); }
  ~TTemporaryStyles() { RemoveTemporaryDocxStyles(m_context); }
  TTemporaryStyles(const TTemporaryStyles&) = delete;
  TTemporaryStyles& operator=(const TTemporaryStyles&) = delete;

 private:
  TDocxWriteContext& m_context;
};

// A time in the W3C form the package's properties take, in UTC.
std::string UtcText(int64_t unixSeconds) {
  const auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // gmtime_r fails when the year does not fit its field; the empty text then makes the caller
  // leave the element out.
  if (gmtime_r(&seconds, &utc) == nullptr) return {};
  std::array<char, 32> text{};
  // The fields count years from 1900 and months from 0, so 0 seconds give 1970-01-01T00:00:00Z.
  std::snprintf(text.data(), text.size(), "%d-%.2d-%.2dT%.2d:%.2d:%.2dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text.data();
}

// Zero stands for no time and gives an empty text, which addTime in WriteCoreProperties skips.
std::string LocalTimeAsUtcText(TDateTime local) { return local == 0 ? std::string() : UtcText(UnixSecondsFromLocalDateTime(local)); }

void AddText(TXML* parent, std::string_view tag, std::u16string_view text) {
  if (text.empty()) return;
  parent->AddChild(tag)->text = text;
}

// Zero is written too, unlike an empty text in AddText; a caller that wants it left out tests
// before the call.
void AddNumber(TXML* parent, std::string_view tag, int64_t value) { parent->AddChild(tag)->SetTextInt(value); }

// The ids can be fixed because a relationship id has to be unique only within its own
// relationships part, so they do not clash with the counter of AddRelationship. The targets are
// relative to the package root and name parts that are added later. The part gets no override, as
// its content type comes from the default row for its extension.
void WritePackageRelationships(TDocxWriteContext& context) {
  TXML* root = context.AddPart("Relationships", u"_rels/.rels", {}, false);
  const std::array<std::array<std::string, 3>, 3> relationships = {{
      {"rId1", RelationshipUri("/officeDocument"), "word/document.xml"},
      {"rId2", OpenXmlSchemaUri("/package/2006/relationships/metadata/core-properties"), "docProps/core.xml"},
      {"rId3", RelationshipUri("/extended-properties"), "docProps/app.xml"},
  }};
  for (const auto& [id, type, target] : relationships) {
    TXML* node = root->AddChild("Relationship");
    node->AddAttribute("Id", id);
    node->AddAttribute("Type", type);
    node->AddAttribute("Target", target);
  }
}

// The order of the children here need not be the order in the file, since SaveParts passes the
// root through PutInDocxSchemaOrder; that lets the page switches be added last. The main part must
// exist before the call, as the relationship starts from it.
void WriteSettings(TDocxWriteContext& context) {
  TDoc& doc = context.Doc;
  TXML* root = context.AddPart("w:settings", u"word/settings.xml", OpenXmlContentType("settings"), false);
  context.AddRelationship(context.MainPart, RelationshipUri("/settings"), u"settings.xml", false);
  static constexpr std::array<std::string_view, 5> kZoomKinds = {"none", "bestFit", "textFit", "fullPage", "fullPage"};
  TXML* zoom = root->AddWChild("zoom");
  // Modes past the end of the table take its last entry: mode 7 becomes index 4 and gives
  // "fullPage".
  zoom->AddWVal(kZoomKinds[std::min<size_t>(static_cast<size_t>(doc.View().ZoomMode()), kZoomKinds.size() - 1)]);
  zoom->AddWAttributeInt("percent", doc.View().Zoom());
  AddDocxValue(root, "defaultTabStop", doc.defaultTabWidth);
  const THyphenationSettings& hyphenation = doc.layoutState.hyphenation;
  if (hyphenation.automatic) root->AddWChild("autoHyphenation");
  if (!hyphenation.capitals) root->AddWChild("doNotHyphenateCaps");
  AddDocxValue(root, "hyphenationZone", hyphenation.zone);
  // The separator notes every notes part starts with.
  auto noteProperties = [&](std::string_view properties, std::string_view note) {
    TXML* node = root->AddWChild(properties);
    // Ids 0 and 1 belong to the separators; the context's note counters start at 1 so that the
    // first real note gets 2.
    for (const int id : {0, 1}) node->AddWChild(note)->AddWAttributeInt("id", id);
  };
  if (context.Write.hasFootnotes) noteProperties("footnotePr", "footnote");
  if (context.Write.hasEndnotes) noteProperties("endnotePr", "endnote");
  // The sections are brought up to date before their list is read. The first section alone decides
  // the two switches, which hold for the whole document.
  doc.UpdateSectionRanges();
  if (!doc.Sections().empty()) {
    const TPageSettings& page = doc.Sections().front()->pageSettings;
    if (page.facingPages != 0) root->AddWChild("evenAndOddHeaders");
    if (page.mirrorMargins != 0) root->AddWChild("mirrorMargins");
  }
}

void WriteCoreProperties(TDocxWriteContext& context) {
  const TDoc& doc = context.Doc;
  const TDocProps& props = doc.properties;
  const TAutoDocProps& autoProps = props.autoProps;
  TXML* root = context.AddPart("cp:coreProperties", u"docProps/core.xml",
                               "application/vnd.openxmlformats-package.core-properties+xml", false);
  AddText(root, "dc:creator", props.author);
  // Who saved it is kept even when the document names no author.
  AddText(root, "cp:lastModifiedBy", autoProps.lastSavedBy.empty() ? props.author : autoProps.lastSavedBy);
  // Local times are written in UTC, as the format has them; the reader converts back.
  const std::string created = doc.creationTime == 0 ? std::string() : UtcText(doc.creationTime);
  const std::string modified = LocalTimeAsUtcText(autoProps.revisionTime);
  auto addTime = [&](std::string_view tag, const std::string& text, bool typed) {
    if (text.empty()) return;
    TXML* node = root->AddChild(tag);
    if (typed) node->AddAttribute("xsi:type", "dcterms:W3CDTF");
    node->text = platform::Utf8ToUtf16(text);
  };
  addTime("dcterms:created", created, true);
  // The two are compared as texts, so a document last changed in the second it was created gets no
  // modified time.
  if (modified != created) addTime("dcterms:modified", modified, true);
  addTime("cp:lastPrinted", LocalTimeAsUtcText(autoProps.printTime), false);
  AddText(root, "dc:title", props.title);
  AddText(root, "dc:subject", props.subject);
  AddText(root, "cp:category", props.category);
  AddText(root, "cp:keywords", props.keywords);
  if (!context.Write.activity.safeCopy) AddNumber(root, "cp:revision", autoProps.revisionNumber);
  AddText(root, "dc:description", props.comments);
}

void WriteAppProperties(TDocxWriteContext& context) {
  TDoc& doc = context.Doc;
  const TDocProps& props = doc.properties;
  const TAutoDocProps& autoProps = props.autoProps;
  const TDocWriteContext& write = context.Write;
  TXML* root = context.AddPart("Properties", u"docProps/app.xml",
                               "application/vnd.openxmlformats-officedocument.extended-properties+xml", false);
  const std::pair<std::string_view, int32_t> counts[] = {{"Characters", autoProps.charCount},
                                                         {"CharactersWithSpaces", autoProps.charCountWithSpaces},
                                                         {"Words", autoProps.wordCount},
                                                         {"Pages", autoProps.pageCount}};
  // A count of 0 or less is left out rather than stated as a fact about the text.
  for (const auto& [tag, count] : counts)
    if (count > 0) AddNumber(root, tag, count);
  AddText(root, "Manager", props.manager);
  AddText(root, "Company", props.company);
  AddNumber(root, "Paragraphs", doc.StoryParCount(TStory::Main));
  root->AddChild("Application")->text = platform::Utf8ToUtf16(kApplicationName);
  AddOwnExtension(root, "qel:appVersion", kApplicationVersion);
  // A write flagged as a copy leaves out the caret, and the writing target as well unless one of
  // the marks below is set.
  const bool keepTime = write.HasFlag(sfCopy);
  if (WriterOptions().saveCursorPosition && !keepTime) {
    // While a header or footer is edited, the main-text place the caret returns to.
    const TTextPos caret = IsEditingHeaderFooter(doc) ? doc.Navigation().headerFooter.savedCaret : doc.caret;
    // Positions of 0 are not stored, so a caret at the very start leaves neither value.
    if (caret.paragraph > 0) AddOwnExtension(root, "qel:caretPosPar", std::to_string(caret.paragraph));
    if (caret.character > 0) AddOwnExtension(root, "qel:caretPosChar", std::to_string(caret.character));
  }
  const TWritingTarget& target = doc.fileSettings.writingTarget;
  const bool markedLikeCopy = write.activity.safeCopy || write.activity.backup || doc.fileSettings.isZoridaVuro;
  if (target.Stored() && (!keepTime || markedLikeCopy)) {
    AddOwnExtension(root, "qel:wrtTargType", std::to_string(target.kind));
    AddOwnExtension(root, "qel:wrtTarg", std::to_string(target.amount));
    AddOwnExtension(root, "qel:wrtTargRelTo", std::to_string(target.relativeTo));
  }
  if (write.selectionCopy || write.activity.savingSelection)
    AddOwnExtension(root, "qel:tblSelType", std::to_string(write.activity.tableSelectionType));
}

void SaveParts(TDocxWriteContext& context) {
  const TTextRange& range = context.Write.range;
  // A range within one paragraph gives 0 and takes the plain file path below. From paragraph 3 to
  // 103 the difference is 100, and the main part's buffer starts at 100 * 512 = 51200 bytes.
  const int32_t paragraphs = range.end.paragraph - range.start.paragraph;
  for (TXML* part : context.Parts()) {
    PutInDocxSchemaOrder(part);
    // A main part of many paragraphs goes to the zip straight from memory.
    if (part == context.MainPart && paragraphs > 0) {
      SaveXmlTree(part, kXmlHeader, kBytesPerParagraph * static_cast<size_t>(paragraphs), TXmlKeep::InMemory);
    } else {
      SaveXmlTree(part, kXmlHeader, 0, TXmlKeep::WriteFile);
    }
  }
}

void CopyIntoOutput(const std::filesystem::path& archive, TOutputBuffer& output) {
  std::ifstream in(archive, std::ios::binary);
  if (!in) throw EFileMessage(kMsgErrorReadingFile, archive);
  std::array<char, TOutputBuffer::kBlockSize> block{};
  while (in) {
    // The last read usually fills the block in part and sets the end and fail states together, so
    // its bytes are written before the loop condition stops. A file that ends exactly on a block
    // edge causes one more read of 0 bytes, which writes nothing.
    in.read(block.data(), block.size());
    if (in.gcount() > 0) output.WriteOutBytes(block.data(), static_cast<size_t>(in.gcount()));
    if (in.bad()) throw EFileMessage(kMsgErrorReadingFile, archive);
  }
  if (!output.ToMemory()) output.FlushOutput();
}

void BuildPackage(TDocWriteContext& write, const TPackageFolder& folder) {
  TDocxWriteContext context(write, folder.Package());
  // This root has to be first: AddDefaultExtension and the overrides of AddPart put their rows
  // into it.
  context.ContentTypes = context.AddPart("Types", u"[Content_Types].xml", {}, false);
  context.AddDefaultExtension(TDocxExtension::Rels);
  context.AddDefaultExtension(TDocxExtension::Xml);
  WritePackageRelationships(context);
  context.MainPart = context.AddPart("w:document", u"word/document.xml", OpenXmlContentType("document.main"), true);
  WriteSettings(context);
  WriteCoreProperties(context);
  WriteAppProperties(context);
  {
    // The block ends the life of the temporary styles before the parts are saved, also when the
    // body throws. Numbering, styles and body are written while the styles are in the list.
    const TTemporaryStyles styles(context);
    WriteDocxNumbering(context);
    WriteDocxStyles(context);
    TDocxBodyWriter body(context);
    body.WriteDocxBody(context.MainPart);
    // Separator notes carry a separator line that is switched off.
    if ((write.doc.noteSeparators & 3) != 3) {
      body.MakeDocxNotesPart(TNoteKind::Footnote);
      body.MakeDocxNotesPart(TNoteKind::Endnote);
    }
  }
  SaveParts(context);
  context.Scope.zip.storePictures = true;
  // The context, with its trees and zip settings, is still alive here and is destroyed only after
  // the archive is complete.
  ZipFolder(folder.Package(), folder.Archive(), context.Scope.zip);
}

}  // namespace

// Nothing reaches the output before the archive is complete, because the copy is the last step.
// The folder is declared inside the try block, so it is removed before a handler returns. An
// aborted save and an error both give 2.
uint8_t WriteDocxFile(TDocWriteContext& context) {
  try {
    const TPackageFolder folder;
    BuildPackage(context, folder);
    CopyIntoOutput(folder.Archive(), context.output);
  } catch (const ESaveAborted&) {
    return 2;
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}
