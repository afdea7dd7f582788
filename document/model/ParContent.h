#pragma once
// A paragraph's content stream: UTF-16 text units (never 0) and 9-byte content tokens at any
// byte offset. The walker reads it item by item and never past its end; outside content (files,
// clipboard, undo records from elsewhere) is admitted only after a check that it obeys the
// stream's rules.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "base/ContentToken.h"

// The character a token stands for in plain text: the special character of tag 23, 3 for a
// section break, 4 a cell end, 5 a row end, 10 a shape; 0 for tokens that are no character.
char16_t PlainCode(const TContentToken& token);

// Number of UTF-16 units before the first 0 unit, within byteLimit bytes.
int32_t GetTextRunLength(const uint8_t* data, int32_t byteLimit);

struct TContentItem {
  int32_t offset = 0;
  int32_t size = 0;      // bytes: two per unit of a text run, 9 for a token
  bool isToken = false;  // else a text run of size / 2 units
  TContentToken token;   // when isToken
};

// Walks a content stream forwards. Stops at the end, and before a remainder that is no whole
// item (a lone byte or a token cut short). Also a range of its items for range-for loops:
// for (const TContentItem& item : TContentWalker(data, length)).
class TContentWalker {
 public:
  class TIterator {
   public:
    using value_type = TContentItem;
    using difference_type = std::ptrdiff_t;
    const TContentItem& operator*() const { return m_item; }
    const TContentItem* operator->() const { return &m_item; }
    TIterator& operator++() {
      m_done = !m_walker->Next(m_item);
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return m_done; }

   private:
    friend class TContentWalker;
    explicit TIterator(TContentWalker& walker) : m_walker(&walker) { ++*this; }
    TContentWalker* m_walker;
    TContentItem m_item;
    bool m_done = false;
  };

  TContentWalker(const uint8_t* data, int32_t length) : m_data(data), m_length(length) {}
  [[nodiscard]] bool Next(TContentItem& item);
  int32_t Offset() const { return m_offset; }
  // The items from the walker's place on.
  TIterator begin() { return TIterator(*this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  const uint8_t* m_data;
  int32_t m_length;
  int32_t m_offset = 0;
};

// Where character i of a stream is: the offset of its text unit or token, and the language the
// stream's language tokens have set by then (starting from language).
struct TCharLocation {
  int32_t offset = 0;
  char16_t code = 0;  // the text unit, or the token's plain code
  bool isToken = false;
  int32_t language = 0;
};
std::optional<TCharLocation> LocateChar(const uint8_t* data, int32_t length, int32_t i, int32_t language);

// The text unit of a run at byte offset.
char16_t ReadTextUnit(const uint8_t* data, int32_t offset);

// Units that outside text may not bring into a paragraph: 0 starts a token, 1 would read as a
// token's end when walking backwards, 0x1D and 0x1E separate formatted text.
bool IsForbiddenTextUnit(char16_t unit);
// Replaces every forbidden unit of outside plain text by U+FFFD.
void SanitizeOutsideText(std::u16string& text);

enum class TParContentError {
  None,
  OddLength,        // a text unit is cut in half
  TruncatedToken,   // fewer than 9 bytes left for a token
  UnknownTag,       // a tag above 29
  MissingTokenEnd,  // a token whose last unit is not 1
  WrongHandleKind,  // an object token whose value is no handle of its kind
  NullCharacter,    // a special character 0, which would end the paragraph's plain text
};

// Checks content from outside before it enters a paragraph and replaces the forbidden units of
// its text runs (0x0001, 0x001D, 0x001E) by U+FFFD in place. On error nothing was changed.
[[nodiscard]] TParContentError AdmitOutsideContent(uint8_t* data, int32_t length);
