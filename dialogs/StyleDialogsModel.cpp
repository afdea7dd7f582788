/*
 * Carries the rules of the style dialogs without their widgets: the style list, the editor of one
 * style, the import from another document and the language chooser. TStyleListDialogModel owns a
 * TFormatStyleListInfo and a TStyleEditLists. New and Modify let a runner work on a
 * TEditStyleModel, which edits its own copy of a style, and assign that copy back once the runner
 * returns true. List formats are edited as copies, and hot-key releases are collected along the
 * way. Finish hands the result to the caller, or null on Cancel, and gives it away just once.
 */
#include "dialogs/StyleDialogsModel.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "base/Folders.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleManager.h"
#include "commands/AssignedHotKeys.h"
#include "commands/EditCommandHooks.h"
#include "commands/FontDialogs.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphDialogHooks.h"
#include "dialogs/HotKeyDialogs.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/ops/StyleListFormat.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kFontUnsetAllowed = 1;
constexpr uint8_t kParagraphUnsetAllowed = 1;
constexpr uint8_t kParagraphFixedOutline = 2;
constexpr uint8_t kBordersUnsetAllowed = 1;
constexpr int kStyleFontHelp = 14000;
constexpr int kStyleParagraphHelp = 15000;
constexpr int32_t kUnsetBorderSetIndex = 0x8000;

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

bool NameLess(const std::u16string& a, const std::u16string& b) { return platform::CompareTextNoCase(a, b) < 0; }

// Appends the styles based on node, then theirs, keeping name order among siblings. A style has
// one BaseIndex and so lands under one parent. The walk starts at styles without a valid base, so
// a ring of styles based on each other would not be reached.
void AddChildren(const TStyleList& styles, const std::vector<std::pair<std::u16string, int32_t>>& sorted,
                 TStyleNode& node) {
  for (const auto& [name, index] : sorted) {
    if (styles[index].BaseIndex != node.index) continue;
    TStyleNode child{index, name, {}};
    AddChildren(styles, sorted, child);
    node.children.push_back(std::move(child));
  }
}

// Null for an unset property. The handle table is shared, so a list of another document is found
// too; IsDocumentList tells the two apart by address.
TAutoList* ListOfHandle(int32_t handle) {
  return handle == kUnsetProp ? nullptr : AutoListHandles().Lookup(static_cast<THandle>(handle));
}

bool IsDocumentList(const TDoc& doc, const TAutoList* list) {
  return std::any_of(doc.AutoLists().begin(), doc.AutoLists().end(), [list](const auto& own) { return own.get() == list; });
}

}  // namespace

// Takes the values in order, for %s and %d alike. The format is read once, so a %s inside an
// inserted style name stays as it is. Placeholders left when the values run out are kept: "%s of
// %d" with {"2"} gives "2 of %d".
std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& values) {
  std::string text;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const bool placeholder = format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd');
    if (placeholder && next < values.size()) {
      text += values[next++];
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

std::vector<std::pair<std::u16string, int32_t>> SortedStyleNames(const TStyleList& styles) {
  std::vector<std::pair<std::u16string, int32_t>> names;
  for (int32_t i = 0; i < styles.Count(); ++i) names.emplace_back(styles[i].DisplayName, i);
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
  return names;
}

std::vector<TStyleNode> BuildStyleNodes(const TStyleList& styles, bool listView) {
  const auto sorted = SortedStyleNames(styles);
  std::vector<TStyleNode> nodes;
  for (const auto& [name, index] : sorted) {
    // The list view is flat. The tree starts from styles whose BaseIndex is not valid, such as -1,
    // and AddChildren fills in the rest.
    if (listView) {
      nodes.push_back({index, name, {}});
    } else if (!styles.IsValidIndex(styles[index].BaseIndex)) {
      TStyleNode root{index, name, {}};
      AddChildren(styles, sorted, root);
      nodes.push_back(std::move(root));
    }
  }
  return nodes;
}

// Returns false with nothing changed for an invalid index, a style with BuiltInId 0 or a cancelled
// question. With quiet there are no messages, and the derived styles are deleted too.
bool DeleteStyleWithDerivatives(TFormatStyleListInfo& info, int32_t& highlighted, bool quiet) {
  TStyleList& styles = *info.Styles;
  if (!styles.IsValidIndex(highlighted)) return false;
  const TStyle& style = styles[highlighted];
  if (style.BuiltInId == 0) {
    if (!quiet) ShowInfo(kMsgStyleCannotBeDeleted);
    return false;
  }
  const std::vector<int> derived = styles.GetDerivedStyles(highlighted, true);
  bool withDerived = true;
  if (!quiet && !derived.empty()) {
    std::string names;
    for (const int index : derived) names += (names.empty() ? "" : ", ") + Utf8(styles[index].DisplayName);
    const std::string name = Utf8(style.DisplayName);
    const std::string question = FillPlaceholders(
        "The following styles are based on the \"%s\" style:\r\r\r%s\r\r\rClick \"Yes\" to delete \"%s\" with all its "
        "derivatives.\r\rClick \"No\" to delete \"%s\" alone.",
        {name, names, name, name});
    const int answer = ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo | kMbCancel);
    if (answer != kResultYes && answer != kResultNo) return false;
    withDerived = answer == kResultYes;
  }
  std::vector<int> doomed{highlighted};
  if (withDerived) doomed.insert(doomed.end(), derived.begin(), derived.end());
  // Highest index first, so a deletion does not move the styles still to be deleted: 2, 7 and 5 go
  // as 7, 5, 2.
  std::sort(doomed.begin(), doomed.end(), std::greater<>());
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

  // Read before the deletions, because style refers to an element of the list.
  const int32_t base = style.BaseIndex;
  highlighted = styles.IsValidIndex(base) ? base : 0;
  // The indices are corrected while the styles are still in place, so AddChangedStyle gets an
  // index that still means the doomed style. With StyleToApply 6 and styles 5 and 2 doomed, it
  // goes 6, 5, 4; if it is doomed itself it becomes -1. highlighted, by now the base, moves down
  // in the same way.
  for (const int index : doomed) {
    info.AddChangedStyle(index);
    if (info.StyleToApply == index) {
      info.StyleToApply = -1;
    } else if (info.StyleToApply > index) {
      --info.StyleToApply;
    }
    if (highlighted > index) --highlighted;
  }
  for (const int index : doomed) styles.DeleteStyle(index);
  return true;
}

// ---- Lists.

TStyleEditLists::TStyleEditLists(TDoc& doc) : m_doc(doc), m_copies(CopyAutoLists(doc)), m_documentLists(m_copies.size()) {}

TStyleEditLists::~TStyleEditLists() = default;

// Splits the copies: those past the first m_documentLists are new and move into the document, the
// rest are returned as the edited versions of its own lists. With 3 document lists and 2 new ones,
// the document gains 2 and 3 come back. The objects move by pointer, so handles already stored in
// styles still name them. The copies are given away, so call it once.
std::vector<std::unique_ptr<TAutoList>> TStyleEditLists::TakeForInfo() {
  for (size_t i = m_documentLists; i < m_copies.size(); ++i) m_doc.AutoLists().push_back(std::move(m_copies[i]));
  m_copies.resize(m_documentLists);
  m_documentLists = 0;
  return std::move(m_copies);
}

// ---- Edit Style.

TEditStyleModel::TEditStyleModel(TStyleList& styles, int32_t index, bool isNew, TStyleEditLists& lists)
    : m_styles(styles),
      m_index(index),
      m_isNew(isNew),
      m_lists(lists),
      m_style(std::make_unique<TStyle>(styles, styles[index])),
      m_originalKey(styles[index].HotKey),
      m_hotKey(styles[index].HotKey) {}

TEditStyleModel::~TEditStyleModel() = default;

// Leaves out the style itself and those derived from it, as basing it on one of them would close a
// ring.
std::vector<std::pair<std::u16string, int32_t>> TEditStyleModel::BasedOnChoices() const {
  std::vector<std::pair<std::u16string, int32_t>> choices{{u"(None)", -1}};
  const std::vector<int> derived = m_styles.GetDerivedStyles(m_index, true);
  for (const auto& entry : SortedStyleNames(m_styles)) {
    if (entry.second == m_index || std::find(derived.begin(), derived.end(), entry.second) != derived.end()) continue;
    choices.push_back(entry);
  }
  return choices;
}

std::vector<std::pair<std::u16string, int32_t>> TEditStyleModel::NextChoices() const {
  auto choices = SortedStyleNames(m_styles);
  // The list still has the name from before the edit, so the working name is put in and the
  // choices are sorted again.
  for (auto& entry : choices)
    if (entry.second == m_index) entry.first = m_style->DisplayName;
  std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
  return choices;
}

// m_style gets the new hot key only in Confirm, so the text is made from a temporary copy that
// already carries it.
std::string TEditStyleModel::Description() const {
  TStyle shown(m_styles, *m_style);
  shown.HotKey = m_hotKey;
  return shown.GetDescription(true);
}

void TEditStyleModel::SetName(const std::u16string& name) {
  m_style->Name = name;
  m_style->DisplayName = name;
}

bool TEditStyleModel::EditFont() {
  TCharProps props = m_style->CharProps;
  if (!ShowFontDialog(props, kFontUnsetAllowed, kStyleFontHelp)) return false;
  // The language is put back from the style, so whatever the font dialog leaves in that property
  // is dropped.
  props[cpLanguage] = m_style->CharProps[cpLanguage];
  m_style->CharProps = props;
  return true;
}

bool TEditStyleModel::EditParagraph() {
  TParagraphDialogs* dialogs = ParagraphDialogs();
  if (!dialogs) return false;
  TParFormat format = m_style->ParFormat;
  // The style reference is taken out for the dialog and set to this style's own index after OK.
  // The dialog works on a copy, so Cancel leaves the style as it was.
  ClearParProp(format, ppStyle);
  const uint8_t options = m_style->IsHeading() ? kParagraphUnsetAllowed | kParagraphFixedOutline : kParagraphUnsetAllowed;
  if (!dialogs->ShowParagraphDialog(format, options, kStyleParagraphHelp)) return false;
  SetParProp(format, ppStyle, m_index);
  m_style->ParFormat = format;
  return true;
}

bool TEditStyleModel::EditTabs() {
  TParagraphDialogs* dialogs = ParagraphDialogs();
  if (!dialogs) return false;
  int32_t width = m_lists.Doc().defaultTabWidth;
  const int32_t own = GetParProp(m_style->ParFormat, ppTabTable);
  // The dialog is given 0 for no tab table where the style has kUnsetProp; a 0 that comes back is
  // turned into kUnsetProp again.
  int32_t table = own == kUnsetProp ? 0 : own;
  if (!dialogs->ShowTabsDialog(width, table, -1)) return false;
  SetParProp(m_style->ParFormat, ppTabTable, table == 0 ? kUnsetProp : table);
  return true;
}

// Lets the user pick among the list copies, then stores a handle and a level in the style. Copies
// below DocumentListCount match doc.AutoLists() by position; those after it are new.
bool TEditStyleModel::EditList() {
  TDoc& doc = m_lists.Doc();
  auto& copies = m_lists.Copies();
  TListFormatRequest request{.doc = doc, .caption = u"List", .lists = copies};
  request.flags = 3;
  const int32_t ownLevel = GetParProp(m_style->ParFormat, ppListLevel);
  const int32_t outline = GetParProp(m_style->ParFormat, ppOutlineLevel);
  // The style's own level comes first, then the heading's place, then the outline level, then 0. A
  // heading with BuiltInId 3 and no level of its own starts at level 2.
  request.level = ownLevel != kUnsetProp ? ownLevel
                  : m_style->IsHeading() ? m_style->BuiltInId - 1
                  : outline != kUnsetProp ? outline
                                          : 0;
  // A style names a document list by the handle of the original, so the copy is found by position.
  // A new list is itself among the copies and is found by address.
  if (const TAutoList* own = ListOfHandle(GetParProp(m_style->ParFormat, ppList))) {
    const auto& lists = doc.AutoLists();
    for (size_t i = 0; i < lists.size() && i < copies.size(); ++i)
      if (lists[i].get() == own) request.list = copies[i].get();
    for (size_t i = m_lists.DocumentListCount(); i < copies.size(); ++i)
      if (copies[i].get() == own) request.list = copies[i].get();
  }
  if (!ShowListFormatDialog(request)) return false;
  if (!request.list) {
    ClearParProp(m_style->ParFormat, ppList);
    ClearParProp(m_style->ParFormat, ppListLevel);
    return true;
  }
  auto at = std::find_if(copies.begin(), copies.end(), [&request](const auto& copy) { return copy.get() == request.list; });
  // A list the dialog brought from elsewhere is cloned so that m_lists owns it. push_back may move
  // the vector's storage, so the iterator is taken again.
  if (at == copies.end()) {
    copies.push_back(CloneAutoList(*request.list));
    at = copies.end() - 1;
  }
  const size_t index = static_cast<size_t>(at - copies.begin());
  // A copy of a document list stands for that list; a new list keeps its own handle.
  const THandle chosen = index < m_lists.DocumentListCount() ? doc.AutoLists()[index]->Handle() : (*at)->Handle();
  SetParProp(m_style->ParFormat, ppList, static_cast<int32_t>(chosen));
  SetParProp(m_style->ParFormat, ppListLevel, std::clamp(request.level, 0, kListLevelCount - 1));
  return true;
}

bool TEditStyleModel::EditBorders() {
  TParagraphDialogs* dialogs = ParagraphDialogs();
  if (!dialogs) return false;
  const int32_t set = GetParProp(m_style->ParFormat, ppBorderSet);
  // The dialog knows no border set as 0x8000, not as kUnsetProp, so the value is changed on the
  // way in and back after OK.
  int32_t index = set == kUnsetProp ? kUnsetBorderSetIndex : set;
  auto shading = static_cast<uint32_t>(GetParProp(m_style->ParFormat, ppShading));
  if (!dialogs->ShowBordersDialog(index, shading, kBordersUnsetAllowed)) return false;
  SetParProp(m_style->ParFormat, ppBorderSet, index == kUnsetBorderSetIndex ? kUnsetProp : index);
  SetParProp(m_style->ParFormat, ppShading, static_cast<int32_t>(shading));
  return true;
}

// Checks the name, then the hot key, and returns the field to correct, or None when both pass. The
// key is written to the style at the very end; a refused one falls back to the key the style came
// with.
TEditStyleField TEditStyleModel::Confirm() {
  const std::u16string& name = m_style->DisplayName;
  if (name.empty()) {
    ShowInfo(kMsgValueCannotBeBlank);
    return TEditStyleField::Name;
  }
  if (name.size() > static_cast<size_t>(kMaxStyleNameLength)) {
    ShowInfo(FillPlaceholders(kMsgStyleNameTooLong, {std::to_string(kMaxStyleNameLength)}));
    return TEditStyleField::Name;
  }
  // The name is compared, without regard to case, with both names of the other styles. Skipping
  // m_index lets the style keep its own.
  for (int32_t i = 0; i < m_styles.Count(); ++i) {
    if (i == m_index) continue;
    const TStyle& other = m_styles[i];
    if (platform::CompareTextNoCase(other.Name, name) == 0 || platform::CompareTextNoCase(other.DisplayName, name) == 0) {
      ShowInfoFmtW(kMsgStyleNameInUse, name);
      return TEditStyleField::Name;
    }
  }
  if (!ConfirmHotKey()) {
    m_hotKey = m_originalKey;
    return TEditStyleField::HotKey;
  }
  m_style->HotKey = m_hotKey;
  return TEditStyleField::None;
}

// No key, or the key the style had at the start, needs no check. A reserved key or one of another
// style is refused; a command's key can be taken over if the user agrees.
bool TEditStyleModel::ConfirmHotKey() {
  if (m_hotKey == 0 || m_hotKey == m_originalKey) return true;
  const std::string keyText = HotKeyToText(m_hotKey);
  if (IsReservedHotKey(m_hotKey)) {
    ShowInfo(FillPlaceholders(kMsgHotKeyReserved, {keyText}));
    return false;
  }
  const int other = m_styles.IndexOfHotKey(m_hotKey);
  if (other >= 0 && other != m_index) {
    ShowInfo(FillPlaceholders(kMsgHotKeyOfStyle, {keyText, Utf8(m_styles[other].DisplayName)}));
    return false;
  }
  std::optional<THotKeyOwner> owner = FindHotKeyOwner(m_hotKey);
  if (!owner) return true;
  const std::string question = FillPlaceholders(kMsgHotKeyOfCommand, {keyText, owner->name, Utf8(m_style->DisplayName)});
  if (ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  // The release is stored, not carried out. New and Modify fetch it with TakeKeyReleases and
  // Finish passes it on in KeyReleases, so Cancel drops it.
  m_keyReleases.push_back(std::move(owner->release));
  return true;
}

// ---- Import Styles.

std::vector<TImportSource> ListImportSources(const fs::path& templatesFolder, const std::vector<fs::path>& openDocuments,
                                             const fs::path& activeDocument, TBuiltInTemplates builtIns) {
  static const std::set<std::string> kExtensions = {".rtf", ".doc", ".docx", ".cod", ".wri", ".txt"};
  std::vector<fs::path> templates;
  std::error_code error;
  if (!templatesFolder.empty() && fs::is_directory(templatesFolder, error)) {
    // The error code takes the place of exceptions: a read error ends the walk, and the templates
    // found so far stay.
    for (auto it = fs::recursive_directory_iterator(templatesFolder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      std::string extension = it->path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
      if (kExtensions.count(extension)) templates.push_back(it->path());
    }
  }
  // With Always the two names are offered even when the walk did not find such files.
  if (builtIns == TBuiltInTemplates::Always && !templatesFolder.empty()) {
    for (const char* name : {"Normal.rtf", "Plain.rtf"})
      if (std::find(templates.begin(), templates.end(), templatesFolder / name) == templates.end())
        templates.push_back(templatesFolder / name);
  }
  std::sort(templates.begin(), templates.end());
  std::vector<TImportSource> sources;
  for (const fs::path& path : templates) {
    if (path == activeDocument) continue;
    // The label shows the path below the folder, with forward slashes: Letters/Fax.rtf there
    // becomes Template "Letters/Fax.rtf".
    const std::string relative = path.lexically_relative(templatesFolder).generic_string();
    sources.push_back({path, platform::Utf8ToUtf16("Template \"" + relative + "\""), false});
  }
  for (const fs::path& path : openDocuments) {
    if (path.empty() || path == activeDocument || std::find(templates.begin(), templates.end(), path) != templates.end())
      continue;
    sources.push_back({path, path.filename().u16string(), false});
  }
  // Added without a condition, so the list is never empty and row 0 can be preselected.
  sources.push_back({{}, platform::Utf8ToUtf16(kZoridaVuroSource), true});
  return sources;
}

// owned is filled just for a document loaded here; an open document or the zoridaVuro one is
// borrowed through doc. A failed load returns a null doc, which ChooseSource tests.
TImportSourceDocument LoadImportSource(const TImportSource& source) {
  TImportSourceDocument result;
  if (source.zoridaVuro) {
    result.doc = EditCommandHooks().ZoridaVuroDocument();
    return result;
  }
  for (TDoc* open : OpenDocuments()) {
    // An open document is used as it stands in memory, with its unsaved changes, instead of being
    // read again.
    if (open->fileName == source.path) {
      result.doc = open;
      return result;
    }
  }
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = source.path;
  // The loader tells why a file cannot be read.
  if (!doc->Load(options)) return result;
  result.owned = std::move(doc);
  result.doc = result.owned.get();
  return result;
}

fs::path& LastImportSource() {
  static fs::path path;
  return path;
}

TImportStylesModel::TImportStylesModel(std::vector<TImportSource> sources, TImportSourceLoader loader)
    : m_sources(std::move(sources)), m_loader(std::move(loader)) {}

TImportStylesModel::~TImportStylesModel() = default;

// Names, style indices and ticks are parallel vectors with one element per row. They are emptied
// first, so a bad index or a failed load leaves no rows, and Confirm then refuses.
void TImportStylesModel::ChooseSource(int32_t index) {
  m_document = {};
  m_names.clear();
  m_styleIndices.clear();
  m_ticked.clear();
  m_sourceIndex = index >= 0 && static_cast<size_t>(index) < m_sources.size() ? index : -1;
  if (m_sourceIndex < 0) return;
  m_document = m_loader(m_sources[static_cast<size_t>(m_sourceIndex)]);
  if (!m_document.doc) return;
  for (const auto& [name, style] : SortedStyleNames(m_document.doc->Styles())) {
    m_names.push_back(name);
    m_styleIndices.push_back(style);
  }
  m_ticked.assign(m_names.size(), false);
}

const TStyleList* TImportStylesModel::SourceStyles() const { return m_document.doc ? &m_document.doc->Styles() : nullptr; }

std::vector<int32_t> TImportStylesModel::TickedStyles() const {
  std::vector<int32_t> ticked;
  for (size_t i = 0; i < m_ticked.size(); ++i)
    if (m_ticked[i]) ticked.push_back(m_styleIndices[i]);
  return ticked;
}

bool TImportStylesModel::Confirm() {
  if (TickedStyles().empty()) {
    ShowInfo(kMsgSelectStylesToImport);
    return false;
  }
  // A tick needs a loaded source, so m_sourceIndex cannot be -1 here. The zoridaVuro source has an
  // empty path; after it the next import starts at row 0.
  LastImportSource() = m_sources[static_cast<size_t>(m_sourceIndex)].path;
  return true;
}

// The runner shows the model; the ticked styles are then queued and imported into info.Styles, and
// the first one imported becomes the highlighted style. Where the result is false, highlighted
// keeps its value.
bool ImportStylesIntoInfo(TFormatStyleListInfo& info, TStyleEditLists& lists, int32_t& highlighted,
                          const TImportStylesRunner& runner, const TImportSourceLoader& loader) {
  const TDoc& doc = lists.Doc();
  const fs::path templates = GetTemplatesFolder();
  std::vector<fs::path> open;
  for (const TDoc* other : OpenDocuments()) open.push_back(other->fileName);
  TImportStylesModel model(ListImportSources(templates, open, doc.fileName), loader);
  int32_t preselected = 0;
  for (size_t i = 0; i < model.Sources().size(); ++i)
    if (!LastImportSource().empty() && model.Sources()[i].path == LastImportSource()) preselected = static_cast<int32_t>(i);
  model.ChooseSource(preselected);
  if (!runner(model) || !model.SourceStyles()) return false;

  TImportStylesInfo request(*model.SourceStyles());
  for (const int32_t index : model.TickedStyles()) request.Queue.push_back(index);
  if (!info.Styles->ImportStyles(request, [&info](int index) { info.AddChangedStyle(index); }, true)) return false;
  if (request.Imported.empty()) return false;
  highlighted = request.Imported.front();
  // This has to happen before the return: a source loaded from a file belongs to model and goes
  // away with it, while the imported styles still name its lists.
  CopyImportedStyleLists(info, lists, request.Imported);
  return true;
}

void CopyImportedStyleLists(TFormatStyleListInfo& info, TStyleEditLists& lists, const std::vector<int>& imported) {
  const TDoc& doc = lists.Doc();
  // One copy per source list, shared by every style that named it.
  std::map<int32_t, THandle> copied;
  for (const int index : imported) {
    TStyle& style = (*info.Styles)[index];
    const int32_t handle = GetParProp(style.ParFormat, ppList);
    TAutoList* list = ListOfHandle(handle);
    if (!list || IsDocumentList(doc, list)) continue;
    auto found = copied.find(handle);
    // The copy has a handle of its own and goes behind the document's lists in lists.Copies(), so
    // TakeForInfo will move it into the document. Two styles with the same source handle get the
    // same copy.
    if (found == copied.end()) {
      std::unique_ptr<TAutoList> copy = CreateAutoList();
      copy->AssignFormatForDoc(*list, lists.Doc());
      found = copied.emplace(handle, copy->Handle()).first;
      lists.Copies().push_back(std::move(copy));
    }
    SetParProp(style.ParFormat, ppList, static_cast<int32_t>(found->second));
  }
}

// ---- Style.

TStyleListDialogModel::TStyleListDialogModel(TDoc& doc, bool listView)
    : m_doc(doc), m_info(std::make_unique<TFormatStyleListInfo>(&doc)), m_lists(doc), m_listView(listView) {
  // The caret may stand in no valid paragraph; the constructor then highlights nothing.
  if (doc.caret.paragraph >= 0 && doc.caret.paragraph < doc.ParCount()) {
    const int32_t style = GetParProp(doc.Par(doc.caret.paragraph).Format(), ppStyle);
    Highlight(style);
  }
}

TStyleListDialogModel::~TStyleListDialogModel() = default;

std::string TStyleListDialogModel::Description() const {
  return HasHighlight() ? Styles()[m_highlighted].GetDescription(true) : std::string();
}

// The style joins the list before the editor runs, because TEditStyleModel works by index. It is
// the last one, so removing it on Cancel shifts no other style.
bool TStyleListDialogModel::New(const TEditStyleRunner& runner) {
  TStyleList& styles = *m_info->Styles;
  auto style = std::make_unique<TStyle>(styles);
  style->BaseIndex = 0;
  style->Name = styles.NewStyleName();
  style->DisplayName = style->Name;
  // Count() before the insertion is the index this style will get: 12 when there are 12 styles.
  // The style thus names itself as the next one.
  style->NextIndex = styles.Count();
  styles.AddStyle(std::move(style));
  StyleManager().IdentifyBuiltInStyles(styles);
  const int32_t index = styles.Count() - 1;
  TEditStyleModel model(styles, index, true, m_lists);
  if (!runner(model)) {
    styles.DeleteStyle(index);
    return false;
  }
  styles[index].Assign(model.Style());
  // Run again because the editor may have changed the name.
  StyleManager().IdentifyBuiltInStyles(styles);
  auto releases = model.TakeKeyReleases();
  m_keyReleases.insert(m_keyReleases.end(), std::make_move_iterator(releases.begin()), std::make_move_iterator(releases.end()));
  m_highlighted = index;
  m_info->AddChangedStyle(index);
  return true;
}

bool TStyleListDialogModel::Modify(const TEditStyleRunner& runner) {
  if (!HasHighlight()) return false;
  TStyleList& styles = *m_info->Styles;
  TEditStyleModel model(styles, m_highlighted, false, m_lists);
  if (!runner(model)) return false;
  styles[m_highlighted].Assign(model.Style());
  StyleManager().IdentifyBuiltInStyles(styles);
  auto releases = model.TakeKeyReleases();
  m_keyReleases.insert(m_keyReleases.end(), std::make_move_iterator(releases.begin()), std::make_move_iterator(releases.end()));
  m_info->AddChangedStyle(m_highlighted);
  return true;
}

bool TStyleListDialogModel::Delete() { return DeleteStyleWithDerivatives(*m_info, m_highlighted, false); }

bool TStyleListDialogModel::Import(const TImportStylesRunner& runner, const TImportSourceLoader& loader) {
  return ImportStylesIntoInfo(*m_info, m_lists, m_highlighted, runner, loader);
}

bool TStyleListDialogModel::CanDrop(int32_t dragged, int32_t target) const {
  return Styles().IsValidIndex(dragged) && Styles().IsValidIndex(target) && Styles().CanBeBasedOn(dragged, target);
}

bool TStyleListDialogModel::Drop(int32_t dragged, int32_t target) {
  // Asked again here, so the base is set only for a pair that CanBeBasedOn accepts, whatever the
  // caller checked before.
  if (!CanDrop(dragged, target)) return false;
  (*m_info->Styles)[dragged].BaseIndex = target;
  m_info->AddChangedStyle(dragged);
  return true;
}

std::unique_ptr<TFormatStyleListInfo> TStyleListDialogModel::Finish(TStyleDialogEnd end) {
  // Cancel leaves before TakeForInfo, which already puts new lists into the document.
  if (end == TStyleDialogEnd::Cancel) return nullptr;
  m_info->StyleToApply = end == TStyleDialogEnd::Apply ? m_highlighted : -1;
  // Only the style to apply matters when nothing changed.
  if (m_info->ChangedNames.empty()) m_info->Styles->Clear();
  m_info->EditedLists = m_lists.TakeForInfo();
  m_info->KeyReleases = std::move(m_keyReleases);
  return std::move(m_info);
}

// ---- Language chooser.

TChooseLangModel::TChooseLangModel(const TLangManager& languages, int32_t language, uint32_t options)
    : m_original(language), m_options(options) {
  languages.FillLanguageList(m_entries, (options & kChooseLanguageOfferNone) != 0, language);
  m_recentCount = std::min(languages.Recent().size(), m_entries.size());
  // Stops at the first match, so a language listed twice is selected at its upper place.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].id == language) {
      m_selected = static_cast<int32_t>(i);
      break;
    }
  }
}

// language is written even when the result is false. True needs a language other than
// kUnsetLanguage that differs from the first one, or kChooseLanguageReportUnchanged. With nothing
// selected the caller gets kUnsetLanguage and false.
bool TChooseLangModel::Finish(int32_t& language) const {
  language = m_selected >= 0 ? m_entries[static_cast<size_t>(m_selected)].id : kUnsetLanguage;
  return language != kUnsetLanguage && (language != m_original || (m_options & kChooseLanguageReportUnchanged));
}
