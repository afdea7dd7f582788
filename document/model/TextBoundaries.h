#pragma once
// Where words, Internet addresses, file names and sentences begin and end in a document's text:
// the word moves of Ctrl+Left and Ctrl+Right, double-click words, the links the editor follows,
// sentence selection, and the word and link queries of hyphenation.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TPar;

struct TTextBoundaryOptions {
  // An Internet address counts as one word ("Edit" "Flags" bit 8).
  bool addressesAsOneWord = false;
  // The recognised file extensions of AutoCorrect ("FileExts"), without their dots.
  std::vector<std::u16string> fileExtensions = {
      u"avi", u"bmp", u"cod", u"css", u"dat", u"dll", u"doc", u"docx", u"emf", u"exe", u"gif", u"htm",
      u"html", u"ini", u"jpeg", u"jpg", u"js", u"lnk", u"log", u"mp3", u"mpeg", u"mpg", u"pdf", u"php",
      u"png", u"rtf", u"tmp", u"txt", u"wav", u"wmf", u"wmv", u"wri", u"xls", u"xml", u"zip"};
};

TTextBoundaryOptions& TextBoundaryOptions();

// ---- Word moves. Both stay within the navigation range and pass over hidden paragraphs.
// The start of the previous word; at a paragraph's start the end of the previous visible one.
TTextPos GetWordLeft(TDoc& doc, const TTextPos& pos);
// The start of the next word; from the paragraph mark the start of the next visible paragraph.
TTextPos GetWordRight(TDoc& doc, const TTextPos& pos);

// ---- Spans around a position; length 0 when there is none.
// The word's letters and digits around the position (an address, when addresses are one word).
TTextSpan GetWordAt(TDoc& doc, const TTextPos& pos);
// An Internet address that holds the position.
TTextSpan GetAddressAt(TDoc& doc, const TTextPos& pos);
// A file name or path that holds the position.
TTextSpan GetFileNameAt(TDoc& doc, const TTextPos& pos);
// The address, else the file name.
TTextSpan GetLinkAt(TDoc& doc, const TTextPos& pos);
// The link, else the word.
TTextSpan GetLinkOrWordAt(TDoc& doc, const TTextPos& pos);

// ---- Sentences.
// The sentence around the position, within its paragraph, without the blanks after it; a list
// marker that opens it belongs to it.
TTextRange GetSentenceAt(TDoc& doc, const TTextPos& pos);
// A sentence begins at the position.
bool IsSentenceStart(TDoc& doc, const TTextPos& pos);

// The text names a file: a known extension, or a drive (a letter and a colon, a network share,
// or an absolute path beginning "/" or "~/") with or without folders.
bool IsFileNameLike(std::u16string_view text);

// ---- One paragraph, for the line formatter.
enum class TApostrophes : uint8_t { AsConfigured, Break };
// The word at the character index; with Break, apostrophes separate words (elided articles).
TTextSpan GetParWordAt(TPar& par, int32_t index, TApostrophes apostrophes);
// The words met walking word start by word start from the character first up to end (exclusive)
// and the paragraph mark, each once, the one at first included even where it began before.
std::vector<TTextSpan> GetParWords(TPar& par, int32_t first, int32_t end);
// The sentences met from the one around the character first on, moving to the word after each
// sentence's end, up to end (exclusive) and the paragraph mark, each once.
std::vector<TTextSpan> GetParSentences(TPar& par, int32_t first, int32_t end);
// An address or file name holds the character index.
bool HasLinkAt(TPar& par, int32_t index);
