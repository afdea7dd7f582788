/*
 * Holds the choices made for envelopes and turns them into envelope sections of a document. The
 * delivery text, the chosen addresses and the return address live in the model, while size, feed
 * and flags are read from and written to the program's shared envelope options, so every model
 * sees them change. Envelopes() doesn't repeat the checks of Problem(), so a caller asks Problem()
 * first and then hands the envelopes to AddEnvelopes. The return address reaches the options only
 * through StoreReturnAddress().
 */
#include "dialogs/envelopes/EnvelopeModel.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/PaperSizes.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/FontDialogs.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/RtfSettingsText.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/Utf.h"

const char* const kEnvelopeBlankMessage = "This value cannot be blank.";
const char* const kEnvelopeNoAddressesMessage = "No addresses are currently selected. Please select addresses and try again.";
const char* const kEnvelopeNoReturnMessage = "Please specify return address, or check the \"Omit\" box.";

namespace {

constexpr size_t kOmitByte = 0;
constexpr size_t kFeedByte = 1;
constexpr size_t kFaceUpByte = 2;
constexpr int32_t kEnvelopeSizeCount = kLastEnvelopeSize - kFirstEnvelopeSize + 1;

// Empty text and text made of line breaks alone both count as blank.
bool IsBlank(std::u16string_view text) { return text.find_first_not_of(u"\r\n") == std::u16string_view::npos; }

}  // namespace

std::string StoredReturnAddress(std::u16string_view address) {
  std::string stored = platform::Utf16ToUtf8(address);
  // Both marks are two characters long, so the length stays the same and the search goes on right
  // behind the replacement: "A\r\nB" becomes "A||B".
  for (size_t at = stored.find("\r\n"); at != std::string::npos; at = stored.find("\r\n", at + 2)) stored.replace(at, 2, "||");
  return stored;
}

std::u16string ReturnAddressOfStored(std::string_view stored) {
  std::u16string address = platform::Utf8ToUtf16(stored);
  for (size_t at = address.find(u"||"); at != std::u16string::npos; at = address.find(u"||", at + 2))
    address.replace(at, 2, u"\r\n");
  // The limit applies after the breaks are restored, so each CR LF counts as two characters.
  return address.substr(0, kMaxAddressLength);
}

TEnvelopeModel::TEnvelopeModel(bool selectedEnvelopes)
    : choice(selectedEnvelopes ? TEnvelopeChoice::Selected : TEnvelopeChoice::Single),
      returnAddress(ReturnAddressOfStored(EnvelopeTexts().returnAddress)),
      m_selectedOffered(selectedEnvelopes) {}

bool TEnvelopeModel::Omit() const { return EnvelopeTexts().flags[kOmitByte] != 0; }
void TEnvelopeModel::SetOmit(bool omit) { EnvelopeTexts().flags[kOmitByte] = omit ? 1 : 0; }
int32_t TEnvelopeModel::Feed() const { return EnvelopeTexts().flags[kFeedByte]; }
void TEnvelopeModel::SetFeed(int32_t feed) {
  // A feed outside 0 to 5 is ignored and the stored one stays.
  if (feed >= 0 && feed < kFeedMethodCount) EnvelopeTexts().flags[kFeedByte] = static_cast<uint8_t>(feed);
}
bool TEnvelopeModel::FaceUp() const { return EnvelopeTexts().flags[kFaceUpByte] != 0; }
void TEnvelopeModel::SetFaceUp(bool faceUp) { EnvelopeTexts().flags[kFaceUpByte] = faceUp ? 1 : 0; }
int32_t TEnvelopeModel::Width() const { return EnvelopeOptions().width; }
int32_t TEnvelopeModel::Height() const { return EnvelopeOptions().height; }
// An inch is 1440 twips, so a side is held between 1 and 22 inches; 1000 becomes 1440.
void TEnvelopeModel::SetWidth(int32_t twips) { EnvelopeOptions().width = std::clamp(twips, kMinEnvelopeSide, kMaxEnvelopeSide); }
void TEnvelopeModel::SetHeight(int32_t twips) { EnvelopeOptions().height = std::clamp(twips, kMinEnvelopeSide, kMaxEnvelopeSide); }

std::vector<std::string> TEnvelopeModel::SizeItems() const {
  std::vector<std::string> items;
  for (int row = kFirstEnvelopeSize; row <= kLastEnvelopeSize; ++row) items.push_back(GetPaperSizeName(row, true));
  if (FindEnvelopeSize(Width(), Height()) < 0) items.emplace_back("custom");
  return items;
}

int32_t TEnvelopeModel::SizeItem() const {
  const int row = FindEnvelopeSize(Width(), Height());
  // "custom" follows the listed sizes, so its item number equals their count. SizeItems() adds it
  // under the same condition, which keeps this number valid in that list.
  return row < 0 ? kEnvelopeSizeCount : row - kFirstEnvelopeSize;
}

void TEnvelopeModel::ChooseSizeItem(int32_t item) {
  // Choosing "custom" also ends here and leaves the current size alone.
  if (item < 0 || item >= kEnvelopeSizeCount) return;
  const TPaperSize& size = PaperSizes()[static_cast<size_t>(kFirstEnvelopeSize + item)];
  SetWidth(std::max(size.width, size.height));
  SetHeight(std::min(size.width, size.height));
}

std::string TEnvelopeModel::ChosenText() const {
  return FormatOneArgument("%d address(es) selected", std::to_string(chosen.size()));
}

// The addressee is checked before the return address, so when both are missing the addressee is
// reported.
std::optional<TEnvelopeProblem> TEnvelopeModel::Problem() const {
  if (choice == TEnvelopeChoice::Selected) return std::nullopt;
  if (choice == TEnvelopeChoice::Single && IsBlank(delivery)) return TEnvelopeProblem{TEnvelopeField::Delivery, kEnvelopeBlankMessage};
  if (choice == TEnvelopeChoice::Multiple && chosen.empty())
    return TEnvelopeProblem{TEnvelopeField::Addresses, kEnvelopeNoAddressesMessage};
  if (!Omit() && IsBlank(returnAddress)) return TEnvelopeProblem{TEnvelopeField::ReturnAddress, kEnvelopeNoReturnMessage};
  return std::nullopt;
}

std::vector<TEnvelopeInfo> TEnvelopeModel::Envelopes() const {
  std::optional<std::u16string> back;
  if (!Omit()) back = returnAddress;
  std::vector<TEnvelopeInfo> envelopes;
  if (choice == TEnvelopeChoice::Single) envelopes.push_back({delivery, back});
  if (choice == TEnvelopeChoice::Multiple)
    for (const TEnvAddress& entry : chosen) envelopes.push_back({entry.address, back});
  return envelopes;
}

void TEnvelopeModel::StoreReturnAddress() const { EnvelopeTexts().returnAddress = StoredReturnAddress(returnAddress); }

void AddEnvelopes(TDoc& doc, const std::vector<TEnvelopeInfo>& envelopes, bool intoNewDocument) {
  // Turns true with the first insertion that succeeds. That one starts the undo step and later
  // successes are chained to it. If the first of three fails, the second starts the step and the
  // third joins it; a failed one is never chained, as the last operation would then be an
  // unrelated or already chained one.
  bool added = false;
  for (const TEnvelopeInfo& envelope : envelopes) {
    const bool done = PerformOperation(doc, TOperationKind::InsertEnvelope,
                                       TEnvelopeArgs{.info = &envelope, .flag = static_cast<uint8_t>(intoNewDocument ? 1 : 0)});
    // All envelopes of one go undo together.
    if (done && added) ChainLastOperation(doc);
    added = added || done;
  }
}

bool EditAddressFont(int32_t styleId) {
  const std::unique_ptr<TDoc> format = LoadEnvelopeFormat();
  if (!format) return false;
  const int index = format->Styles().IndexOfBuiltIn(styleId);
  if (index < 0) return false;
  TStyle& style = format->Styles()[index];
  // The dialog gets the resolved format, base style included. The untouched copy in `shown` is
  // what the answer is compared with afterwards, to tell the user's changes from inherited values.
  TCharProps shown;
  ResolveStyleFormats(style, &shown, nullptr);
  TCharProps chosen = shown;
  if (!ShowFontDialog(chosen, 0, kFontDialogHelp)) return false;
  // Only what the user changed becomes the style's own; the rest still follows its base style.
  for (size_t slot = 0; slot < chosen.size(); ++slot)
    if (chosen[slot] != kUnsetProp && chosen[slot] != shown[slot]) style.CharProps[slot] = chosen[slot];
  // The stored font is replaced only once the whole text is written, so a cancelled dialog or an
  // empty result leaves the earlier one in place.
  std::string rtf = WriteRtfSettingsText(*format);
  if (rtf.empty()) return false;
  EnvelopeTexts().addressFont = std::move(rtf);
  return true;
}

platform::TSheetOrientation EnvelopeSheetOrientation(int32_t feed) {
  return feed >= 3 ? platform::TSheetOrientation::Landscape : platform::TSheetOrientation::Portrait;
}

// Feeds 0 to 2 move the page along the sheet's width, the others along its height, matching the
// portrait and landscape split at 3 above. With a sheet 5100 wide and a page 2475 wide, feed 1
// gives x = 2625 / 2 = 1312 and feed 2 gives 2625. Face up swaps the two ends for feed 3 and the
// default case.
platform::TPoint PlaceEnvelopeOnSheet(int32_t feed, bool faceUp, platform::TPoint sheet, platform::TPoint page) {
  switch (feed) {
    case 0: return {0, 0};
    case 1: return {(sheet.x - page.x) / 2, 0};
    case 2: return {sheet.x - page.x, 0};
    case 3: return {0, faceUp ? sheet.y - page.y : 0};
    case 4: return {0, (sheet.y - page.y) / 2};
    default: return {0, faceUp ? 0 : sheet.y - page.y};
  }
}
