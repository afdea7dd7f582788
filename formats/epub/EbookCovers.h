#pragma once
// The pictures that may be an eBook's cover and the one chosen: a bookmark "_ebook_cover" around
// the cover picture, an empty one at the document's start for none, without it the first
// candidate.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

class TDoc;
class TShape;

constexpr std::u16string_view kEbookCoverBookmark = u"_ebook_cover";
constexpr size_t kMaxEbookCovers = 10;

struct TAvailableCover {
  TShape *shape = nullptr;
  int32_t paragraph = -1;
  int32_t character = -1;
  bool chosen = false;
  std::filesystem::path pictureFile;  // a cover loaded from a file
};

// A cover chosen in the dialog: none, a candidate by its paragraph and character, or a picture
// file that becomes the document's new first paragraph.
struct TEbookCoverChoice {
  enum class TKind : uint8_t { None, Candidate, File } kind = TKind::None;
  int32_t paragraph = -1;
  int32_t character = -1;
  std::filesystem::path pictureFile;
};

// A picture fitted to the page, or one of at least 200 x 200 pixels as shown.
bool IsCoverCandidate(const TShape &shape);
// The inline pictures of the main text outside tables that may be covers (at most ten), in
// order, the chosen one marked; a bookmarked picture that is no candidate is appended unmarked.
std::vector<TAvailableCover> CollectEbookCovers(TDoc &doc);
// Makes the choice the document's in one "format picture" step: the "_ebook_cover" bookmark
// moves around the chosen picture (an empty one at the start for none). False when nothing
// changed; throws when a picture file cannot be read.
bool ApplyEbookCover(TDoc &doc, const TEbookCoverChoice &choice);
// The picture standing at the character, or null.
TShape *PictureAt(TDoc &doc, int32_t paragraph, int32_t character);
