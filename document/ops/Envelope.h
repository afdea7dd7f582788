#pragma once
// The envelope: a section of its own at the caret with the envelope's page size, no margins,
// empty headers and footers and the return and delivery addresses in their built-in styles; and
// the count of envelope pages at the end of the document that printing uses.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TDoc;

// The envelope dialog's program-wide settings: the envelope in twips and the address positions
// in hundredths of a percent of its width (left) or height (top).
struct TEnvelopeOptions {
  int32_t width = 9360;
  int32_t height = 5220;
  int32_t deliveryLeft = 4000;
  int32_t deliveryTop = 5000;
  int32_t returnLeft = 1000;
  int32_t returnTop = 1000;
};
TEnvelopeOptions& EnvelopeOptions();

struct TEnvelopeInfo {
  std::u16string delivery;                    // lines end with CR LF
  std::optional<std::u16string> returnAddress;  // none: the envelope has no return address
};

// Built-in style ids of the addresses.
constexpr int32_t kDeliveryAddressStyleId = 36;
constexpr int32_t kReturnAddressStyleId = 37;

// Loads the windowless document whose address styles the envelope takes; the shell installs it.
// Without a loader, or when it gives nothing, the program's built-in styles serve.
using TEnvelopeFormatLoader = std::function<std::unique_ptr<TDoc>()>;
void SetEnvelopeFormatLoader(TEnvelopeFormatLoader loader);
bool HasEnvelopeFormatLoader();
// The address-format document by the installed loader; null without one or when it fails.
std::unique_ptr<TDoc> LoadEnvelopeFormat();

// Builds the envelope section at the caret inside the operation under way. An empty paragraph
// that starts its section takes the envelope in place when keep is set or the document has
// other sections; otherwise a new section starts at the caret.
void InsertEnvelope(TDoc& doc, const TEnvelopeInfo& info, bool keep);
// The pages at the end of the document that show an address, counted from the last back to the
// first page without one; the first page never counts.
int32_t CountEnvelopePages(TDoc& doc);

// Installs the method of the envelope kind.
void InstallEnvelopeOperationMethods();
