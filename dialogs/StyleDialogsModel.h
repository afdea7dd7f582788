#pragma once
// The rules of the style dialogs apart from their widgets: "Style" (the style sheet of a document
// as a tree or a list, with New, Modify, Delete and Import), "New Style" / "Edit Style" (one
// style's names, links, hot key and formats, and the checks of OK), "Import Styles" (sources and
// ticked styles) and the language chooser. Every edit happens on a TFormatStyleListInfo that the
// caller hands to the document-styles operation.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/LangManager.h"
#include "base/StyleSheet.h"
#include "document/ops/FormatStyleListOperation.h"

class TAutoList;
class TDoc;

constexpr std::string_view kMsgStyleCannotBeDeleted = "This style cannot be deleted.";
constexpr std::string_view kMsgValueCannotBeBlank = "This value cannot be blank.";
constexpr std::string_view kMsgStyleNameTooLong = "Style name cannot be longer than %d characters.";
constexpr std::string_view kMsgStyleNameInUse = "Style \"%s\" is already present in the style list.";
constexpr std::string_view kMsgHotKeyReserved = "The \"%s\" hot key is reserved. Please choose another hot key.";
constexpr std::string_view kMsgHotKeyOfStyle = "The \"%s\" hot key is already assigned to style \"%s\".";
constexpr std::string_view kMsgHotKeyOfCommand =
    "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to reassign this hot key to style "
    "\"%s\"?";
constexpr std::string_view kMsgSelectStylesToImport = "Please select the styles to be imported.";
constexpr std::string_view kZoridaVuroSource = "Zorida Vuro";
constexpr int kMaxStyleNameLength = 255;

// Fills "%s" and "%d" place holders in order.
std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& values);

// One node of the style tree: the style's index, its display name and the styles based on it.
struct TStyleNode {
  int32_t index = -1;
  std::u16string text;
  std::vector<TStyleNode> children;
};
// By display name; in list view every style is a top-level node, in tree view the styles without
// a base are the roots with their derived styles below them.
std::vector<TStyleNode> BuildStyleNodes(const TStyleList& styles, bool listView);
// The display names with their indices, sorted by display name.
std::vector<std::pair<std::u16string, int32_t>> SortedStyleNames(const TStyleList& styles);

// Deletes the highlighted style, asking (unless quiet) whether the styles based on it go with it;
// the highlighted index then names the deleted style's base. True when something was deleted.
bool DeleteStyleWithDerivatives(TFormatStyleListInfo& info, int32_t& highlighted, bool quiet);

// The document's lists as the style dialogs edit them: copies that the list dialog may change and
// lists it adds; they go with the info on OK and are simply dropped on Cancel.
class TStyleEditLists {
 public:
  explicit TStyleEditLists(TDoc& doc);
  ~TStyleEditLists();
  TDoc& Doc() const { return m_doc; }
  std::vector<std::unique_ptr<TAutoList>>& Copies() { return m_copies; }
  size_t DocumentListCount() const { return m_documentLists; }
  // The copies for the info, lists the dialog added joining the document (the handle a style
  // names stays valid). Called once on OK.
  std::vector<std::unique_ptr<TAutoList>> TakeForInfo();

 private:
  TDoc& m_doc;
  std::vector<std::unique_ptr<TAutoList>> m_copies;
  size_t m_documentLists;
};

// Which field an Edit Style check refused.
enum class TEditStyleField : uint8_t { None, Name, HotKey };

class TEditStyleModel {
 public:
  // Edits a copy of styles[index]; styles is the info's list and lists the dialog's lists.
  TEditStyleModel(TStyleList& styles, int32_t index, bool isNew, TStyleEditLists& lists);
  ~TEditStyleModel();

  const TStyle& Style() const { return *m_style; }
  TStyle& Style() { return *m_style; }
  int32_t Index() const { return m_index; }
  bool IsNew() const { return m_isNew; }
  std::string Caption() const { return m_isNew ? "New Style" : "Edit Style"; }
  bool NameEnabled() const { return m_style->BuiltInId < 0; }
  bool BasedOnEnabled() const { return m_index != 0; }
  // "(None)" (-1) first, then every style not this one nor based on it, by display name.
  std::vector<std::pair<std::u16string, int32_t>> BasedOnChoices() const;
  // Every style by display name, this one under its edited name.
  std::vector<std::pair<std::u16string, int32_t>> NextChoices() const;
  std::string Description() const;

  void SetName(const std::u16string& name);
  void SetBase(int32_t index) { m_style->BaseIndex = index; }
  void SetNext(int32_t index) { m_style->NextIndex = index; }
  void SetHotKey(uint32_t key) { m_hotKey = key; }
  uint32_t HotKey() const { return m_hotKey; }

  // The format buttons: each runs its dialog on the style; true when it changed something.
  bool EditFont();
  bool EditParagraph();
  bool EditTabs();
  bool EditList();
  bool EditBorders();

  // OK: the checks in order, each failure told; a refused hot key returns the box to the key the
  // style had. A command's key taken on Yes is only noted: its owner loses it when the
  // document-styles operation takes the style (TakeKeyReleases).
  TEditStyleField Confirm();
  std::vector<std::function<void()>> TakeKeyReleases() { return std::move(m_keyReleases); }

 private:
  bool ConfirmHotKey();

  TStyleList& m_styles;
  int32_t m_index;
  bool m_isNew;
  TStyleEditLists& m_lists;
  std::unique_ptr<TStyle> m_style;
  uint32_t m_originalKey;
  uint32_t m_hotKey;
  std::vector<std::function<void()>> m_keyReleases;
};

// Shows "Edit Style" on the model; true on OK.
using TEditStyleRunner = std::function<bool(TEditStyleModel& model)>;

// One source "Import Styles" offers: a path, or the Zorida Vuro (empty path).
struct TImportSource {
  std::filesystem::path path;
  std::u16string shown;
  bool zoridaVuro = false;
};
// Whether the built-in "Normal.rtf" and "Plain.rtf" are listed when their files are missing
// (their loader must then make them from the built-in text).
enum class TBuiltInTemplates : uint8_t { IfPresent, Always };
// Documents under the templates folder, sorted; then open documents not listed; then the Zorida
// Vuro; never the active document.
std::vector<TImportSource> ListImportSources(const std::filesystem::path& templatesFolder,
                                             const std::vector<std::filesystem::path>& openDocuments,
                                             const std::filesystem::path& activeDocument,
                                             TBuiltInTemplates builtIns = TBuiltInTemplates::IfPresent);

// A source as a document: borrowed (open in a window, the Zorida Vuro) or owned; none when it
// failed to load (the loader told why).
struct TImportSourceDocument {
  TDoc* doc = nullptr;
  std::unique_ptr<TDoc> owned;
};
using TImportSourceLoader = std::function<TImportSourceDocument(const TImportSource& source)>;
// The program's loader: open documents and the Zorida Vuro borrowed, anything else read.
TImportSourceDocument LoadImportSource(const TImportSource& source);

class TImportStylesModel {
 public:
  TImportStylesModel(std::vector<TImportSource> sources, TImportSourceLoader loader);
  ~TImportStylesModel();
  const std::vector<TImportSource>& Sources() const { return m_sources; }
  int32_t SourceIndex() const { return m_sourceIndex; }
  // Loads the source (the last import source preselected by the caller) and lists its styles, all
  // unticked; a source that fails gives an empty list.
  void ChooseSource(int32_t index);
  const std::vector<std::u16string>& StyleNames() const { return m_names; }
  bool IsTicked(int32_t row) const { return m_ticked[static_cast<size_t>(row)]; }
  void SetTicked(int32_t row, bool ticked) { m_ticked[static_cast<size_t>(row)] = ticked; }
  // OK: false (with the message) when nothing is ticked.
  bool Confirm();
  const TStyleList* SourceStyles() const;
  // The ticked styles' indices in the source list.
  std::vector<int32_t> TickedStyles() const;

 private:
  std::vector<TImportSource> m_sources;
  TImportSourceLoader m_loader;
  int32_t m_sourceIndex = -1;
  TImportSourceDocument m_document;
  std::vector<std::u16string> m_names;
  std::vector<int32_t> m_styleIndices;
  std::vector<bool> m_ticked;
};

// The path last imported from, kept until the program exits.
std::filesystem::path& LastImportSource();

// Shows "Import Styles" on the model; true on OK.
using TImportStylesRunner = std::function<bool(TImportStylesModel& model)>;

// Imports the styles the runner chooses into the info's list; lists of imported styles are copied
// for the document, one copy per source list. The highlighted index becomes the first imported
// style. True when something was imported.
bool ImportStylesIntoInfo(TFormatStyleListInfo& info, TStyleEditLists& lists, int32_t& highlighted,
                          const TImportStylesRunner& runner, const TImportSourceLoader& loader = LoadImportSource);
// The imported styles that name a list of another document name a copy of it made for this one,
// one copy per source list.
void CopyImportedStyleLists(TFormatStyleListInfo& info, TStyleEditLists& lists, const std::vector<int>& imported);

// How "Style" ends.
enum class TStyleDialogEnd : uint8_t { Ok, Apply, Cancel };

class TStyleListDialogModel {
 public:
  TStyleListDialogModel(TDoc& doc, bool listView);
  ~TStyleListDialogModel();

  TFormatStyleListInfo& Info() { return *m_info; }
  const TStyleList& Styles() const { return *m_info->Styles; }
  bool ListView() const { return m_listView; }
  void SetListView(bool listView) { m_listView = listView; }
  std::vector<TStyleNode> Nodes() const { return BuildStyleNodes(*m_info->Styles, m_listView); }

  int32_t Highlighted() const { return m_highlighted; }
  void Highlight(int32_t index) { m_highlighted = m_info->Styles->IsValidIndex(index) ? index : -1; }
  // Modify, Delete and Apply need a highlighted style.
  bool HasHighlight() const { return m_highlighted >= 0; }
  std::string Description() const;
  // The names of the expanded tree nodes.
  std::vector<std::u16string>& ExpandedNames() { return m_expanded; }

  bool New(const TEditStyleRunner& runner);
  bool Modify(const TEditStyleRunner& runner);
  bool Delete();
  bool Import(const TImportStylesRunner& runner, const TImportSourceLoader& loader = LoadImportSource);
  // A style dropped on another takes it as base when that is allowed.
  bool CanDrop(int32_t dragged, int32_t target) const;
  bool Drop(int32_t dragged, int32_t target);
  // A double click marks the style to apply without closing.
  void MarkToApply() { m_info->StyleToApply = m_highlighted; }

  // The info for the document-styles operation on OK or Apply; none on Cancel (the document's
  // lists stay as they were).
  std::unique_ptr<TFormatStyleListInfo> Finish(TStyleDialogEnd end);

 private:
  TDoc& m_doc;
  std::unique_ptr<TFormatStyleListInfo> m_info;
  TStyleEditLists m_lists;
  bool m_listView;
  int32_t m_highlighted = -1;
  std::vector<std::u16string> m_expanded;
  std::vector<std::function<void()>> m_keyReleases;
};

// The language chooser: recent languages first, "<none>" (1024) when offered, then every language.
class TChooseLangModel {
 public:
  TChooseLangModel(const TLangManager& languages, int32_t language, uint32_t options);
  const std::vector<TLanguageEntry>& Entries() const { return m_entries; }
  // The rows of the recent languages (the separator follows the last).
  size_t RecentCount() const { return m_recentCount; }
  int32_t Selected() const { return m_selected; }
  void Select(int32_t row) { m_selected = row; }
  // The selected row's id (unset when none); true when OK reports a choice.
  bool Finish(int32_t& language) const;

 private:
  std::vector<TLanguageEntry> m_entries;
  size_t m_recentCount = 0;
  int32_t m_selected = -1;
  int32_t m_original;
  uint32_t m_options;
};
