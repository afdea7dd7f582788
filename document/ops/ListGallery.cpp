/*
 * Keeps one process-wide collection of preset lists inside a windowless document and copies lists
 * out of it for other documents. The document owns the lists, while a view per kind holds plain
 * pointers to them, so whatever changes one must change the other. The default of each kind is an
 * index kept in the general options, so it outlives the gallery object and must be worked out
 * again when a view shifts. Loading tries the stored RTF first, then the built-in resource with
 * bullet pictures added, and rebuilds the views last.
 */
#include "document/ops/ListGallery.h"

#include <algorithm>
#include <utility>

#include "base/ColorReduction.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/RtfSettingsText.h"
#include "document/model/Shape.h"
#include "document/ops/PictureShapeLoader.h"
#include "platform/Bitmap.h"
#include "platform/HookSlot.h"
#include "platform/PngCodec.h"
#include "resources/Resources.h"

namespace {

// Freed by FreeListGallery, not by static destruction: the document pools it returns its
// objects to may be gone by then.
TListGallery* g_gallery = nullptr;

// A function-local static is constructed on the first call, so the slot is ready whichever
// start-up code asks for it first.
TRequiredHookFor<TBulletPictureFiles>& BulletPictureFilesHook() {
  static TRequiredHookFor<TBulletPictureFiles> files{"TBulletPictureFiles"};
  return files;
}
CORVANTA_REGISTER_HOOK_SLOT(BulletPictureFilesHook);

// Returns a reference into the options, so assigning through it changes the setting itself. Kinds
// other than bulleted and numbered share the outline index.
int32_t& DefaultIndexOf(TListKind kind) {
  TGeneralOptions& options = GeneralOptions();
  switch (kind) {
    case TListKind::Bulleted: return options.defaultBulletList;
    case TListKind::Numbered: return options.defaultNumberList;
    default: return options.defaultOutlineList;
  }
}

constexpr std::array<TListKind, 3> kKinds = {TListKind::Bulleted, TListKind::Numbered, TListKind::MultiLevel};

bool LoadRtfInto(TDoc& doc, const uint8_t* data, size_t length) {
  return LoadRtfFromMemory(doc, {reinterpret_cast<const char*>(data), length});
}

std::unique_ptr<TDoc> NewGalleryDocument() {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  // The gallery's lists are written whether or not a paragraph uses them.
  doc->keepAllLists = true;
  return doc;
}

// A picture of the bullet folder as a PNG-backed shape sized at 15 twips per pixel; null (and
// nothing left in the document) when it cannot be read or has no area.
TShape* LoadBulletPicture(TDoc& doc, const std::filesystem::path& path) {
  TShape* shape = LoadPictureShape(doc, path, kDetectPictureKind, plNoErrorMessage);
  if (shape == nullptr) return nullptr;
  std::unique_ptr<platform::TBitmap> bitmap = shape->Graphic().CreateBitmap();
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) {
    doc.RemoveShape(shape);
    return nullptr;
  }
  ConvertToPalettedBitmap(*bitmap);
  // The PNG goes into a separate graphic that replaces the shape's own only once it has accepted
  // the encoded bytes. On failure the shape is removed from the document, so no half-converted
  // picture stays behind.
  auto png = std::make_unique<TDocGraphic>(shape);
  png->SetKind(TGraphicKind::Png);
  if (!png->SetFile({}, platform::EncodePng(*bitmap), false)) {
    doc.RemoveShape(shape);
    return nullptr;
  }
  png->SetUnloaded(true);
  shape->SwapGraphic(std::move(png));
  shape->Props().naturalWidth = PictureTwipsOfPixels(bitmap->Width());
  shape->Props().naturalHeight = PictureTwipsOfPixels(bitmap->Height());
  return shape;
}

}  // namespace

TListGallery::TListGallery() : m_doc(NewGalleryDocument()) {}

// Defined here because the owning pointer needs the complete document type to delete it, and the
// header only forward-declares that type.
TListGallery::~TListGallery() = default;

int32_t TListGallery::DefaultIndex(TListKind kind) const { return DefaultIndexOf(kind); }

// The stored index may lie outside the view, for instance after the last list was removed while it
// was the default. With 7 lists, index 7 gives null, so callers must check the result.
TAutoList* TListGallery::DefaultList(TListKind kind) const {
  const std::vector<TAutoList*>& view = View(kind);
  const int32_t index = DefaultIndexOf(kind);
  if (index < 0 || static_cast<size_t>(index) >= view.size()) return nullptr;
  return view[static_cast<size_t>(index)];
}

bool TListGallery::IsDefault(const TAutoList& list) const { return DefaultList(list.GetListKind()) == &list; }

// Stores the list's position in its view. A list that is not in the view leaves the default as it
// was.
void TListGallery::SetDefault(const TAutoList& list) {
  const std::vector<TAutoList*>& view = View(list.GetListKind());
  const auto it = std::find(view.begin(), view.end(), &list);
  if (it != view.end()) DefaultIndexOf(list.GetListKind()) = static_cast<int32_t>(it - view.begin());
}

// The kind is read before the list is moved away. Going in ahead of the first greater kind keeps a
// document grouped by kind grouped, so the order there still matches the end of the view.
TAutoList& TListGallery::Insert(std::unique_ptr<TAutoList> list) {
  const TListKind kind = list->GetListKind();
  auto& lists = m_doc->AutoLists();
  const auto greater = std::find_if(lists.begin(), lists.end(), [kind](const std::unique_ptr<TAutoList>& l) {
    return static_cast<int>(l->GetListKind()) > static_cast<int>(kind);
  });
  TAutoList& inserted = **lists.insert(greater, std::move(list));
  m_views[static_cast<size_t>(kind)].push_back(&inserted);
  return inserted;
}

// The default is fetched as a pointer before the view shifts, then turned back into an index: with
// default 4, removing list 2 makes it 3. If the default itself is removed, the index stays and now
// means the following list, or none at the end. The document's entry goes last because that frees
// the list, after which the caller's reference is dead.
void TListGallery::Remove(const TAutoList& list) {
  const TListKind kind = list.GetListKind();
  TAutoList* keptDefault = DefaultList(kind);
  std::vector<TAutoList*>& view = m_views[static_cast<size_t>(kind)];
  std::erase(view, &list);
  if (keptDefault != nullptr && keptDefault != &list) SetDefault(*keptDefault);
  std::erase_if(m_doc->AutoLists(), [&list](const std::unique_ptr<TAutoList>& l) { return l.get() == &list; });
}

void TListGallery::Move(const TAutoList& list, int direction) {
  const TListKind kind = list.GetListKind();
  TAutoList* keptDefault = DefaultList(kind);
  std::vector<TAutoList*>& view = m_views[static_cast<size_t>(kind)];
  const auto at = std::find(view.begin(), view.end(), &list);
  if (at == view.end()) return;
  const auto index = at - view.begin();
  const auto other = index + direction;
  // The first list cannot move back nor the last one forward; both requests change nothing.
  if (other < 0 || other >= static_cast<ptrdiff_t>(view.size())) return;
  TAutoList* neighbour = view[static_cast<size_t>(other)];
  std::swap(view[static_cast<size_t>(index)], view[static_cast<size_t>(other)]);
  auto& lists = m_doc->AutoLists();
  const auto first = std::find_if(lists.begin(), lists.end(), [&list](const auto& l) { return l.get() == &list; });
  const auto second = std::find_if(lists.begin(), lists.end(), [neighbour](const auto& l) { return l.get() == neighbour; });
  // Only the owning pointers trade places, so the lists keep their addresses and the view pointers
  // stay valid. The two need not be adjacent in the document.
  if (first != lists.end() && second != lists.end()) std::iter_swap(first, second);
  if (keptDefault != nullptr) SetDefault(*keptDefault);
}

// Replacing the document frees the old lists, so the views must not be used until they are
// rebuilt.
bool TListGallery::LoadRtf(const uint8_t* data, size_t length) {
  m_doc = NewGalleryDocument();
  return LoadRtfInto(*m_doc, data, length);
}

bool TListGallery::LoadStored(const std::string& rtf) {
  if (!LoadRtf(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size())) return false;
  RebuildViews();
  // A stored gallery is usable only if each kind has at least one list.
  return std::none_of(m_views.begin(), m_views.end(), [](const auto& view) { return view.empty(); });
}

void TListGallery::LoadBuiltIn() {
  const std::span<const uint8_t> rtf = FindResource("RTF", "LSTGAL");
  // A failed read may leave part of a gallery, so an empty document takes its place. It then has
  // no lists, which makes the next load try again.
  if (!LoadRtf(rtf.data(), rtf.size())) m_doc = NewGalleryDocument();
  AddBulletPictures();
  GeneralOptions().flags &= ~kGeneralListGalleryChanged;
  // Must follow the pictures, whose lists are put straight into the document without touching the
  // views.
  RebuildViews();
}

void TListGallery::AddBulletPictures() {
  auto& lists = m_doc->AutoLists();
  if (lists.empty()) return;
  // After the last bulleted list, at position 1 or later.
  size_t at = 0;
  for (size_t i = 1; i < lists.size(); ++i)
    if (lists[i]->GetListKind() == TListKind::Bulleted) at = i + 1;
  for (const std::filesystem::path& file : BulletPictureFiles()) {
    TShape* shape = LoadBulletPicture(*m_doc, file);
    if (shape == nullptr) continue;
    std::unique_ptr<TAutoList> list = CreateAutoList();
    list->AssignFormat(*lists.front());
    TListLevel& level = list->levels[0];
    level.pictureBullet = shape->Handle();
    TParFormat& format = level.parFormat;
    if (!IsParPropUnset(format, ppFirstIndent) && !IsParPropUnset(format, ppLeftIndent)) {
      // The hanging indent grows in 90-twip steps until it holds 105 % of the picture's width.
      const int64_t wanted = static_cast<int64_t>(shape->Props().naturalWidth) * 105 / 100;
      // Lowering the first-line indent and raising the left indent equally keeps the bullet in
      // place and moves only the text. A picture 480 twips wide wants 504: indents of -360 and 720
      // become -540 and 900 after two steps.
      while (-static_cast<int64_t>(GetParProp(format, ppFirstIndent)) < wanted) {
        SetParProp(format, ppFirstIndent, GetParProp(format, ppFirstIndent) - 90);
        SetParProp(format, ppLeftIndent, GetParProp(format, ppLeftIndent) + 90);
      }
    }
    // Advancing the position after each insertion keeps the pictures in folder order.
    lists.insert(lists.begin() + static_cast<ptrdiff_t>(at++), std::move(list));
  }
}

void TListGallery::RebuildViews() {
  for (auto& view : m_views) view.clear();
  for (const auto& list : m_doc->AutoLists()) m_views[static_cast<size_t>(list->GetListKind())].push_back(list.get());
  for (const TListKind kind : kKinds) {
    int32_t& index = DefaultIndexOf(kind);
    // An index beyond the new view falls back to the first list.
    if (index < 0 || static_cast<size_t>(index) >= View(kind).size()) index = 0;
  }
}

std::string TListGallery::SettingsText() const { return WriteRtfSettingsText(*m_doc); }

void LoadListGallery(bool forceBuiltIn) {
  // A gallery left empty because no reader could read it is tried again.
  if (g_gallery && !g_gallery->Document().AutoLists().empty()) return;
  delete g_gallery;
  g_gallery = new TListGallery();
  const std::string stored = forceBuiltIn ? std::string() : GeneralOptions().listGallery;
  // Set in advance for the stored gallery; loading the built-in one clears it again.
  GeneralOptions().flags |= kGeneralListGalleryChanged;
  if (!stored.empty() && g_gallery->LoadStored(stored)) return;
  if (!stored.empty()) {
    // An unusable stored gallery: the built-in one with every default back at the start.
    for (const TListKind kind : kKinds) DefaultIndexOf(kind) = 0;
  }
  g_gallery->LoadBuiltIn();
}

TListGallery& ListGallery() {
  LoadListGallery(false);
  return *g_gallery;
}

// Freeing comes first because the loader returns at once while a gallery with lists exists, even
// when forced. The defaults are reset here since a forced load has no stored text and skips its
// own reset.
void RestoreDefaultListGallery() {
  FreeListGallery();
  for (const TListKind kind : kKinds) DefaultIndexOf(kind) = 0;
  LoadListGallery(true);
}

void FreeListGallery() {
  delete g_gallery;
  g_gallery = nullptr;
}

void MarkListGalleryChanged() { GeneralOptions().flags |= kGeneralListGalleryChanged; }

std::string ListGallerySettingsText(const std::string& stored) {
  // Saving does not load a gallery nobody has used; the stored text passes through unchanged.
  if (!g_gallery) return stored;
  return g_gallery->SettingsText();
}

void SetBulletPictureFiles(TBulletPictureFiles files) { BulletPictureFilesHook() = std::move(files); }

std::vector<std::filesystem::path> BulletPictureFiles() {
  // The first call fetches the slot, the second runs the installed function, so the folder is
  // asked afresh each time.
  return BulletPictureFilesHook()();
}

std::unique_ptr<TAutoList> CopyDefaultGalleryList(TListKind kind, TDoc& doc) {
  const TAutoList* list = ListGallery().DefaultList(kind);
  if (list == nullptr) return nullptr;
  std::unique_ptr<TAutoList> copy = CreateAutoList();
  copy->AssignFormatForDoc(*list, doc);
  return copy;
}

// Reads the resource into a temporary document on each call, so neither the user's gallery nor its
// defaults affect the result. The match is cloned because the temporary document and its lists are
// freed on return.
std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind) {
  const std::span<const uint8_t> rtf = FindResource("RTF", "LSTGAL");
  std::unique_ptr<TDoc> gallery = CreateWindowlessDocument();
  if (rtf.empty() || !LoadRtfInto(*gallery, rtf.data(), rtf.size())) return nullptr;
  for (const auto& list : gallery->AutoLists()) {
    if (list->IsSingleLevel()) continue;
    bool allOfKind = true;
    for (int n = 0; n < kListLevelCount && allOfKind; ++n)
      allOfKind = kind == TListKind::Bulleted ? list->IsBulletLevel(n) : list->IsNumberedLevel(n);
    if (allOfKind) return CloneAutoList(*list);
  }
  return nullptr;
}
