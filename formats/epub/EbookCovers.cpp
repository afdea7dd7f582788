/*
 * Finds the pictures that can serve as an e-book's cover and records the user's choice in the
 * document. The choice is kept as a bookmark named by kEbookCoverBookmark: around one picture it
 * names the cover, empty it means no cover, and when it is missing the first candidate is
 * preselected. ApplyEbookCover writes that bookmark and CollectEbookCovers reads it back, so both
 * must agree on these meanings. Positions are a paragraph number and a character offset, counted
 * by the same walk in both directions.
 */
#include "formats/epub/EbookCovers.h"

#include <stdexcept>

#include "base/ContentToken.h"
#include "base/HandleTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/ops/PictureShapeLoader.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/Refresh.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int32_t kTwipsPerPixel = 15;
constexpr int32_t kCoverMinimumPixels = 200;

// Calls found(shape, character) for every picture of the paragraph; stops when it returns false.
template <typename TFound>
void ForEachPicture(const TPar &par, TFound found) {
  // Text sizes are in bytes, two per UTF-16 unit: a picture after a 10-byte run is reported at
  // character 5. The picture's own token is counted only after the call, so found gets the
  // position in front of it.
  const TMemory &content = par.Content();
  int32_t character = 0;
  for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      character += item.size / 2;
      continue;
    }
    if (item.token.tag == ttShape) {
      TShape *shape = ShapeHandles().Lookup(static_cast<THandle>(item.token.value));
      if (shape && !shape->IsHorizontalRule() && !found(*shape, character)) return;
    }
    if (TokenCountsAsCharacter(item.token.tag)) ++character;
  }
}

}  // namespace

// A picture fitted to the page qualifies at any size. Otherwise both scaled sides need 200 pixels,
// that is 3000 twips: a natural width of 6000 at 50 percent just passes, at 49 percent it gives
// 196 and fails. The 64-bit product keeps large sizes from overflowing.
bool IsCoverCandidate(const TShape &shape) {
  const TShapeProps &props = shape.Props();
  if (props.zoomToFitPage) return true;
  const int64_t width = int64_t{props.naturalWidth} * props.scaleX / 100 / kTwipsPerPixel;
  const int64_t height = int64_t{props.naturalHeight} * props.scaleY / 100 / kTwipsPerPixel;
  return width >= kCoverMinimumPixels && height >= kCoverMinimumPixels;
}

// Null when the paragraph is out of range or no picture sits exactly at the character; the walk
// ends at the first picture at or beyond it.
TShape *PictureAt(TDoc &doc, int32_t paragraph, int32_t character) {
  if (paragraph < 0 || paragraph >= doc.ParCount()) return nullptr;
  TShape *picture = nullptr;
  ForEachPicture(doc.Par(paragraph), [&](TShape &shape, int32_t at) {
    if (at == character) picture = &shape;
    return at < character;
  });
  return picture;
}

std::vector<TAvailableCover> CollectEbookCovers(TDoc &doc) {
  std::vector<TAvailableCover> covers;
  const int32_t last = doc.StoryLastPar(TStory::Main);
  for (int32_t p = 0; p <= last && covers.size() < kMaxEbookCovers; ++p) {
    if (IsTablePar(doc, p)) continue;
    ForEachPicture(doc.Par(p), [&](TShape &shape, int32_t character) {
      if (IsCoverCandidate(shape)) covers.push_back({&shape, p, character, false, {}});
      return covers.size() < kMaxEbookCovers;
    });
  }
  RefreshFieldList(doc);
  const TField *bookmark = FindBookmark(doc, kEbookCoverBookmark);
  if (!bookmark) {
    if (!covers.empty()) covers.front().chosen = true;
    return covers;
  }
  const TTextRange &range = bookmark->range;
  // An empty bookmark is an explicit "no cover", so nothing is marked as chosen, unlike the
  // missing bookmark above.
  if (SamePos(range.start, range.end)) return covers;
  TShape *picture = PictureAt(doc, range.start.paragraph, range.start.character);
  if (!picture) return covers;
  for (TAvailableCover &cover : covers) {
    if (cover.shape == picture) {
      cover.chosen = true;
      return covers;
    }
  }
  covers.push_back({picture, range.start.paragraph, range.start.character, false, {}});
  return covers;
}

bool ApplyEbookCover(TDoc &doc, const TEbookCoverChoice &choice) {
  RefreshFieldList(doc);
  TShape *picture = nullptr;
  if (choice.kind == TEbookCoverChoice::TKind::File) {
    // Loaded before the undo operation begins, so an unreadable file throws with no operation
    // open.
    picture = LoadPictureShape(doc, choice.pictureFile, kDetectPictureKind, plNoErrorMessage);
    if (!picture) throw std::runtime_error("the cover picture cannot be read");
  }
  TUndoHistory &history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatPicture);
  {
    TRecordingScope recording(history);
    // The old mark goes first, so the new one does not become a second bookmark of the same name.
    if (TField *bookmark = FindBookmark(doc, kEbookCoverBookmark)) RemoveField(doc, *bookmark);
    // These defaults stand when neither a file nor a candidate is chosen: an empty bookmark at the
    // document's start.
    TTextPos at = TextPosAt(0, 0);
    int32_t length = 0;
    if (picture) {
      // The picture becomes a centred first paragraph of its own, fitted to the page.
      picture->Props().zoomToFitPage = true;
      // The paragraph break goes in before the picture, so the former first paragraph moves down
      // and keeps its own alignment.
      InsertPlainText(doc, u"\r", at, ifNoFallbackFonts);
      TMemory token;
      AppendContentToken(token, ttShape, static_cast<int32_t>(picture->Handle()));
      InsertFragment(doc, token, at, ifEndsWithProps | ifNoObjects, TStory::Main, 0);
      SetParProp(doc.Par(0).Format(), ppAlignment, 1);
      length = 1;
    } else if (choice.kind == TEbookCoverChoice::TKind::Candidate) {
      at = TextPosAt(choice.paragraph, choice.character);
      length = 1;
    }
    // With length 1 the bookmark starts right at the picture, which is where PictureAt looks for
    // it later.
    InsertFieldAt(doc, CreateBookmark(kEbookCoverBookmark), at, TextPosAt(at.paragraph, at.character + length),
                  TMarkPlacement::Enclosing);
    TPostActions &post = doc.CurrentPostActions();
    post.selection->Assign(doc.Selection());
    post.caret = doc.caret;
  }
  return CommitWhenRecorded(doc, std::move(op));
}
