#pragma once
// The program-wide pool of buffers that paragraph text is returned in. A request takes the next
// free buffer and raises the pool's depth; the returned lease gives it back when it goes, so
// requests nest. Text access allocates nothing once the buffers have grown. The layout pins the
// paragraph it is formatting: its text then stays in a dedicated buffer that requests for that
// paragraph share. Pins nest too, each unpin ending the latest pin.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPar;

// A paragraph's plain text, valid while the lease lives; zero-terminated.
template <typename TChar>
class TTextLease {
 public:
  using TText = std::basic_string<TChar>;
  TTextLease(const TText* text, int32_t slot) : m_text(text), m_slot(slot) {}
  TTextLease(TTextLease&& other) noexcept : m_text(other.m_text), m_slot(other.m_slot) { other.m_text = nullptr; }
  TTextLease& operator=(TTextLease&&) = delete;
  TTextLease(const TTextLease&) = delete;
  ~TTextLease();

  std::basic_string_view<TChar> Text() const { return *m_text; }
  const TChar* Data() const { return m_text->c_str(); }
  int32_t Length() const { return static_cast<int32_t>(m_text->size()); }

 private:
  const TText* m_text;
  int32_t m_slot;  // the pool buffer, or -1 for a pinned buffer
};

using TParText = TTextLease<char16_t>;
using TParAnsiText = TTextLease<char>;

// The paragraph's plain text: text runs as they are, one plain code per character token.
[[nodiscard]] TParText GetParText(const TPar& par);
// The same as 8-bit text (TPar::GetAnsiText).
[[nodiscard]] TParAnsiText GetParAnsiText(const TPar& par);
// Number of leases not given back.
int32_t TextPoolDepth();

// Builds the paragraph's text into a dedicated buffer (or takes a kept buffer that holds it for the
// same text revision) and keeps it there for requests about that paragraph until unpinned; a
// paragraph unpins itself when destroyed.
void PinParText(const TPar& par);
void UnpinParText();
void PinParAnsiText(const TPar& par);
void UnpinParAnsiText();
// Pins the paragraph's text for as long as it lives.
class TParTextPin {
 public:
  explicit TParTextPin(const TPar& par) { PinParText(par); }
  ~TParTextPin() { UnpinParText(); }
  TParTextPin(const TParTextPin&) = delete;
  TParTextPin& operator=(const TParTextPin&) = delete;
};
// A character property token of a paragraph and the number of characters before it.
struct TPlacedToken {
  int32_t character = 0;
  uint8_t tag = 0;
  int32_t value = 0;
};
// The character property tokens of a pinned paragraph, in their order, gathered once per text
// revision (a caret attribute then needs no walk over the text before it); null when par is not
// pinned.
const std::vector<TPlacedToken>* PinnedTokensOf(const TPar& par);
// The dedicated buffer when par is the pinned paragraph, else null.
const std::u16string* PinnedTextOf(const TPar& par);
// Forgets par wherever it is pinned.
void UnpinPar(const TPar& par);
