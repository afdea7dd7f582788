#pragma once
// The List Gallery: the program's one collection of preset list formats, a windowless document
// of its own kept from its first use until exit, seen as one view of lists per kind with a
// default list in each ("DefBulList", "DefNumList", "DefOutlList"). It comes from the
// "ListGallery" setting, else from the built-in "LSTGAL" resource with the pictures of the clip
// library's bullet folder added as picture-bullet lists.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/model/AutoList.h"

class TDoc;

// Bit of the general option flags: the gallery differs from the built-in one and is written
// into "ListGallery".
constexpr uint32_t kGeneralListGalleryChanged = 0x200;

class TListGallery {
 public:
  TListGallery();
  ~TListGallery();
  TListGallery(const TListGallery&) = delete;
  TListGallery& operator=(const TListGallery&) = delete;

  TDoc& Document() const { return *m_doc; }
  // The kind's lists in gallery order.
  const std::vector<TAutoList*>& View(TListKind kind) const { return m_views[static_cast<size_t>(kind)]; }
  int32_t DefaultIndex(TListKind kind) const;
  TAutoList* DefaultList(TListKind kind) const;
  bool IsDefault(const TAutoList& list) const;
  // The list becomes its kind's default.
  void SetDefault(const TAutoList& list);

  // Puts the list after the last list that comes before the first list of a greater kind and at
  // the end of its kind's view.
  TAutoList& Insert(std::unique_ptr<TAutoList> list);
  // Takes the list out of its view and the document and frees it; the default keeps pointing
  // at the same list.
  void Remove(const TAutoList& list);
  // Swaps the list with its neighbour of the same kind (-1 the previous, +1 the next) in the
  // view and in the document; the default keeps pointing at the same list.
  void Move(const TAutoList& list, int direction);

  // Loading steps 5 to 11: false when the stored text gives no usable gallery.
  [[nodiscard]] bool LoadStored(const std::string& rtf);
  void LoadBuiltIn();
  // The gallery as the "ListGallery" value: RTF with each backslash line break as "\par ".
  std::string SettingsText() const;

 private:
  bool LoadRtf(const uint8_t* data, size_t length);
  void AddBulletPictures();
  void RebuildViews();

  std::unique_ptr<TDoc> m_doc;
  std::array<std::vector<TAutoList*>, 3> m_views;
};

// Makes sure the gallery exists: the stored "ListGallery" text unless forced to the built-in
// gallery, the built-in one when that is empty or unusable; sets the gallery-changed flag only
// when the stored text was used.
void LoadListGallery(bool forceBuiltIn);
// The loaded gallery (loading it first).
TListGallery& ListGallery();
// "Restore default List Gallery": all defaults 0, the built-in gallery again.
void RestoreDefaultListGallery();
// Frees the gallery; the next use loads it again.
void FreeListGallery();
// Marks the gallery as changed by the user.
void MarkListGalleryChanged();
// The "ListGallery" value the options saver writes: the loaded gallery's, else the stored one.
std::string ListGallerySettingsText(const std::string& stored);

// The bullet pictures the built-in gallery offers, in folder order (the clip library's
// "Images/Bullets"); installed by the shell.
using TBulletPictureFiles = std::function<std::vector<std::filesystem::path>()>;
void SetBulletPictureFiles(TBulletPictureFiles files);
// The bullet pictures now; none while nothing is installed.
std::vector<std::filesystem::path> BulletPictureFiles();

// A copy of the gallery's default list of the kind for the document (picture bullets copied into
// it); null when the gallery has none.
std::unique_ptr<TAutoList> CopyDefaultGalleryList(TListKind kind, TDoc& doc);

// A copy of the first list of the built-in gallery that has nine levels all of the kind (every
// level a bullet, or every level numbered); null when there is none or the resource cannot be read.
std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind);
