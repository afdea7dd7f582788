#pragma once
// The "Envelopes" dialog's choices without its widgets: for whom envelopes are made, the return
// address, the envelope size and address positions, and the feed method; adding the envelopes to
// a document; and where the printer's sheet takes the envelope page for each feed method.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/envelopes/AddressBook.h"
#include "document/ops/Envelope.h"
#include "platform/Geometry.h"
#include "platform/Printer.h"

class TDoc;

enum class TEnvelopeChoice : uint8_t { Single, Multiple, Selected };
// The control a failed check puts the focus on.
enum class TEnvelopeField : uint8_t { Delivery, Addresses, ReturnAddress };

struct TEnvelopeProblem {
  TEnvelopeField field;
  std::string message;
};

constexpr int32_t kFeedMethodCount = 6;
constexpr int32_t kMinEnvelopeSide = 1440;
constexpr int32_t kMaxEnvelopeSide = 31680;

class TEnvelopeModel {
 public:
  // Reads the options and the remembered return address; `selectedEnvelopes` tells whether the
  // document shows envelopes to print, which makes the third choice the first one.
  explicit TEnvelopeModel(bool selectedEnvelopes);

  TEnvelopeChoice choice = TEnvelopeChoice::Single;
  bool SelectedEnvelopesOffered() const { return m_selectedOffered; }
  std::u16string delivery;          // lines end with CR LF
  TEnvAddressList chosen;           // the addresses of several envelopes
  std::u16string returnAddress;

  // Stored in the options at once.
  bool Omit() const;
  void SetOmit(bool omit);
  int32_t Feed() const;
  void SetFeed(int32_t feed);
  bool FaceUp() const;
  void SetFaceUp(bool faceUp);
  int32_t Width() const;
  int32_t Height() const;
  void SetWidth(int32_t twips);
  void SetHeight(int32_t twips);

  // The envelope sizes in landscape order, and "custom" after them while the size matches none.
  std::vector<std::string> SizeItems() const;
  // The item of the current size.
  int32_t SizeItem() const;
  // A listed size sets the width to its longer side and the height to its shorter one.
  void ChooseSizeItem(int32_t item);
  // "%d address(es) selected".
  std::string ChosenText() const;

  // What stops printing or adding, if anything (the third choice checks nothing).
  std::optional<TEnvelopeProblem> Problem() const;
  // One envelope per addressee, with the return address unless it is omitted.
  std::vector<TEnvelopeInfo> Envelopes() const;
  // Stores the return address in the options ("RetAddr").
  void StoreReturnAddress() const;

 private:
  bool m_selectedOffered;
};

// The return address as stored ("||" for each line break) and back.
std::string StoredReturnAddress(std::u16string_view address);
std::u16string ReturnAddressOfStored(std::string_view stored);

// Appends one envelope section per envelope at the caret; every envelope after the first joins the
// first one's undo step.
void AddEnvelopes(TDoc& doc, const std::vector<TEnvelopeInfo>& envelopes, bool intoNewDocument);

// The Font dialog on the character format of an address style (kDeliveryAddressStyleId or
// kReturnAddressStyleId) of the address-format document; on OK the document is stored as
// "AddrFont". True when it was.
bool EditAddressFont(int32_t styleId);

// The sheet for an envelope page: its orientation by feed method, and where on the sheet (device
// pixels) the page's top-left corner goes, from the sheet's and the page's size in pixels.
platform::TSheetOrientation EnvelopeSheetOrientation(int32_t feed);
platform::TPoint PlaceEnvelopeOnSheet(int32_t feed, bool faceUp, platform::TPoint sheetSize, platform::TPoint pageSize);

extern const char* const kEnvelopeBlankMessage;
extern const char* const kEnvelopeNoAddressesMessage;
extern const char* const kEnvelopeNoReturnMessage;
