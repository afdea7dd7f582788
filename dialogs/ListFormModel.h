#pragma once
// The state and rules of the lists dialog (TListForm) apart from its widgets: three working
// lists (simple bulleted, simple numbered, outline) of which one is current, or no list, or the
// mixed value of a selection with several; the level being edited with the templates that keep a
// level's other type while it switches between bulleted and numbered; and the List Gallery below,
// browsed and maintained by the gallery commands (the gallery is program-wide: its changes are
// permanent at once).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/layout/ListPreview.h"
#include "document/model/AutoList.h"

class TDoc;
class TShape;
class TStyleList;

// Option flags of the dialog.
constexpr uint8_t kListDialogGallery = 0x01;     // the lower half with the List Gallery
constexpr uint8_t kListDialogNoListItem = 0x02;  // the gallery starts with a no-list item
constexpr uint8_t kListDialogKnownKind = 0x04;   // only the given list's kind can be edited
constexpr uint8_t kListDialogApplyScope = 0x08;  // "&Apply changes to:"

// Gallery commands of the dialog's buttons.
enum TListGalleryCommand : int32_t {
  lgcAdd = 9500,
  lgcLoad = 9501,
  lgcNew = 9502,
  lgcEdit = 9503,
  lgcDelete = 9504,
  lgcMoveLeft = 9505,
  lgcMoveRight = 9506,
  lgcSetDefault = 9507,
  lgcRestore = 9508,
  lgcAssociate = 9520,
  lgcDissociate = 9521,
};

constexpr std::string_view kMsgDuplicateGalleryList =
    "The List Gallery already contains a list with identical formatting. Adding this list would create a duplicate "
    "entry in the List Gallery. Do you still want to add this list to the List Gallery?";
constexpr std::string_view kMsgDefaultGalleryList =
    "The selected list cannot be deleted because it is the default %s list in the List Gallery.";
constexpr std::string_view kMsgDeleteGalleryList = "Are you sure that you want to delete the selected list from the List Gallery?";
constexpr std::string_view kMsgRestoreGallery = "Are you sure that you want to restore the default List Gallery?";

extern const std::array<const char*, 4> kNoListTexts;
// "simple bulleted", "simple numbered", "outline".
const char* ListKindName(TListKind kind);

// The level colours of placeholders (levels 1 to 9).
extern const std::array<uint32_t, kListLevelCount> kLevelPlaceholderColors;

// The lists that the styles of the list other than the edited one carry, once each in style
// order, as copyOf gives them (a list it gives null for is left out).
std::vector<TAutoList*> CollectStyleControlledLists(const TStyleList& styles, int32_t editedStyle,
                                                    const std::function<TAutoList*(THandle list)>& copyOf);

// The smallest whole point size (2 to 2000) whose font, at 85 %, is as high as the picture's
// natural height in pixels: the fixed size a variable-size picture bullet suggests.
int32_t SuggestedBulletPictureSize(const TShape& picture);

class TListFormModel {
 public:
  // Edits a copy of a gallery list in a second dialog on the gallery document: the list, the
  // caption and the flags; true on OK with the list changed in place.
  using TGalleryListEditor = std::function<bool(TAutoList& list, const std::u16string& caption, uint8_t flags)>;

  // list: the list to edit (its format is copied), null for none; mixed: the selection's lists
  // differ; level: the level shown first.
  TListFormModel(TDoc& doc, const TAutoList* list, bool mixed, int32_t level, uint8_t flags,
                 TGenerateListPreviewOptions options = {});
  ~TListFormModel();

  TDoc& Doc() const { return m_doc; }
  uint8_t Flags() const { return m_flags; }
  const TGenerateListPreviewOptions& PreviewOptions() const { return m_options; }
  // The kind of the current list; none for no list or the mixed value.
  std::optional<TListKind> Kind() const { return m_kind; }
  bool IsMixed() const { return m_mixed; }
  TPreviewedList Previewed() const { return {CurrentList(), m_mixed && !m_kind}; }
  const TAutoList* CurrentList() const;
  TAutoList* CurrentList() { return m_kind ? m_working[static_cast<size_t>(*m_kind)].get() : nullptr; }
  int32_t Level() const { return m_level; }
  TListLevel& CurrentLevel();
  bool IsBulletLevel() const;

  // 1 to 4: which no-list text shows; 0 while there is a list.
  int NoListText() const;
  bool OkEnabled() const;
  std::string CancelCaption() const { return m_galleryChanged ? "Close" : "Cancel"; }
  // The apply scope: its items, whether it shows and is enabled, and its choice (0 or 1).
  bool ApplyScopeShown() const { return (m_flags & kListDialogApplyScope) != 0; }
  const std::vector<std::string>& ApplyScopeItems() const { return m_applyItems; }
  bool ApplyScopeEnabled() const { return m_applyEnabled; }
  int ApplyScope() const { return m_applyScope; }
  void SetApplyScope(int scope) { m_applyScope = scope; }

  // ---- The upper half.
  void SelectKind(TListKind kind);
  void SelectLevel(int32_t level);
  void SetLevelBulleted(bool bulleted);
  // The number style items: caption and number format, in order.
  const std::vector<std::pair<std::u16string, int32_t>>& NumberStyles() const { return m_numberStyles; }
  void SetNumberStyle(int32_t format);
  void SetStartAt(int32_t start);
  // The field's text; a text without the level's own placeholder shows no number.
  void SetLevelText(std::u16string text);
  // Puts level n's placeholder in at the caret (removing any it had); returns the new caret.
  size_t InsertLevelNumber(int32_t n, size_t caret);
  // The caret the field starts with: before the level's own placeholder, else 0.
  size_t LevelTextCaret() const;
  // A placeholder's background colour and the number it shows.
  std::pair<uint32_t, std::u16string> PlaceholderLook(char16_t code) const;
  void SetFollower(TListFollower follower);
  // The text or bullet indent (twips): the label keeps its position / the label moves.
  void SetTextIndent(int32_t twips);
  void SetLabelPosition(int32_t twips);
  void SetRestart(bool restart);
  void SetLegal(bool legal);
  void SetNumberAlignment(uint8_t alignment);

  // ---- Style mode: the list format of a style (the options name it).
  bool StyleMode() const { return m_options.Style != nullptr; }
  // The lists other styles of the edited style's list carry, and the one the edited style is
  // associated with among them (null for none), which the lower tab of its own starts on.
  void SetStyleControlledLists(std::vector<TAutoList*> lists, TAutoList* associated);
  bool StyleTabShown() const { return !m_styleLists.empty(); }
  bool OnStyleTab() const { return m_onStyleTab; }
  void SelectStyleTab(bool styleTab);
  TAutoList* Associated() const { return m_associated; }
  // The note that a style's level must be chosen: an outline list edited for a style.
  bool StyleHintShown() const { return StyleMode() && m_options.StyleList == nullptr && m_kind == TListKind::MultiLevel; }

  // ---- The List Gallery, or the style-controlled list formats on their tab.
  // The items of the gallery list box: null for the no-list item.
  const std::vector<const TAutoList*>& GalleryItems() const { return m_items; }
  int Highlighted() const { return m_highlighted; }
  void Highlight(int item) { m_highlighted = item; }
  bool IsDefaultItem(int item) const;
  bool IsGalleryCommandEnabled(int32_t command) const;
  std::string GalleryCommandHint(int32_t command) const;
  // Runs the command when it is enabled.
  void ExecuteGalleryCommand(int32_t command);
  void SetGalleryListEditor(TGalleryListEditor editor) { m_editor = std::move(editor); }

  // On OK: the chosen list (null for no list) and its level (0 for a simple list). A style
  // associated with a list format gives that list, which takes the chosen format in place.
  std::unique_ptr<TAutoList> TakeResult(int32_t& level);

 private:
  TAutoList& Working(TListKind kind) { return *m_working[static_cast<size_t>(kind)]; }
  void LoadTemplates();
  void RefreshTemplates();
  void FillGalleryItems();
  int NoListItems() const;
  const TAutoList* HighlightedList() const;
  void GalleryChanged();
  void AddToGallery(const TAutoList& list);
  void LoadHighlighted();
  void EditInGallery(bool isNew);
  void DeleteHighlighted();
  void MoveHighlighted(int direction);
  void FillApplyScope(const TAutoList* given);
  void Associate();
  std::u16string StyleName() const;

  TDoc& m_doc;
  uint8_t m_flags;
  TGenerateListPreviewOptions m_options;
  std::array<std::unique_ptr<TAutoList>, 3> m_working;
  std::optional<TListKind> m_kind;
  bool m_mixed = false;
  int32_t m_initialLevel = 0;
  int32_t m_level = 0;
  std::array<TListLevel, kListLevelCount> m_bulletTemplates;
  std::array<TListLevel, kListLevelCount> m_numberTemplates;
  std::vector<std::pair<std::u16string, int32_t>> m_numberStyles;
  std::vector<const TAutoList*> m_items;
  int m_highlighted = -1;
  bool m_galleryChanged = false;
  std::vector<std::string> m_applyItems;
  bool m_applyEnabled = true;
  int m_applyScope = 0;
  TGalleryListEditor m_editor;
  std::vector<TAutoList*> m_styleLists;
  TAutoList* m_associated = nullptr;
  bool m_onStyleTab = false;
};
