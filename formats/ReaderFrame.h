#pragma once
// What one load of one document shares between the loader and the reader it runs: the loader
// context with its input window over a file or a memory block, and the routines every reader
// fills the document with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"
#include "base/TabTable.h"
#include "document/model/DocumentFiles.h"

class TAutoList;
class TUnpackedZip;
class TDoc;
class TField;
class TPar;
class TSection;
class TStyleList;

namespace platform {
class TCompoundFile;
class TFileHandle;
}

// New bytes one refill reads at most, and the window's whole buffer: a leftover of up to 35
// bytes besides a full read.
constexpr size_t kInputReadSize = 65536;
constexpr size_t kInputBufferSize = 65571;
// Readers refill when fewer bytes than this remain in the window.
constexpr size_t kInputRefillMargin = 32;

// The format of the document's own file when a safe copy records none.
constexpr uint32_t kNoOrigFormat = 0x80000000;

// A paragraph's list as read when the file switches its style's list off for it; the styles'
// normalisation makes it "no list" once it has kept the style's list away.
constexpr int32_t kParListSwitchedOff = -2;

// The Word test runs at most once per load; its answer stays for the loader's later questions.
enum class TWordTest : uint8_t { Untested = 0, Word = 1, NotWord = 2 };
constexpr size_t kWordHeaderSize = 1536;

// The stories kept apart while reading and appended after the main text in this order.
enum class TStoryList : uint8_t { Footnotes = 0, Endnotes = 1, HeadersFooters = 2 };

struct TDocLoadContext {
  TDocLoadContext(TDoc& doc, TDocOpeningOptions& options);
  ~TDocLoadContext();
  TDocLoadContext(const TDocLoadContext&) = delete;
  TDocLoadContext& operator=(const TDocLoadContext&) = delete;

  TDoc& Doc;
  TDocOpeningOptions& Options;
  bool Result = false;

  // ---- The source: a file the loader opened, or the options' memory block.
  platform::TFileHandle* File = nullptr;  // not owned; null for a memory source
  int64_t FileSize = 0;                  // 0 for a memory source
  std::filesystem::path OpenedPath;      // the file, or the copy of a locked file
  std::filesystem::path CopyPath;
  bool CopyMade = false;
  // A zip container unpacked on demand into its own temporary folder, deleted with everything in
  // it at the end of the load.
  std::filesystem::path PackageFolder;
  std::unique_ptr<TUnpackedZip> Package;

  // ---- What the Word test leaves for the Word reader: the file opened read-only as a compound
  // file, its "WordDocument" stream and that stream's first bytes (the file information block).
  TWordTest WordTest = TWordTest::Untested;
  std::unique_ptr<platform::TCompoundFile> WordStorage;
  std::vector<uint8_t> WordStream;
  std::array<uint8_t, kWordHeaderSize> WordHeader{};

  // ---- The input window: this load's own buffer, or the memory block itself.
  std::vector<uint8_t> InputBuffer;
  const uint8_t* ReadPos = nullptr;
  const uint8_t* WindowEnd = nullptr;
  int64_t ConsumedBefore = 0;  // source bytes before the window's first byte
  bool AtEnd = false;          // the window holds the rest of the source
  bool RawRead = true;  // refills of a protected document decipher unless set

  // ---- What the reader fills and leaves for the loader.
  TPar* CurPar = nullptr;  // starts as the document's first paragraph
  std::vector<TField*> OpenRanges;        // range objects whose end token is still to come
  std::vector<TField*> DeferredRemovals;  // removed without their text after reading
  std::array<std::vector<std::unique_ptr<TPar>>, 3> StoryPars;
  uint32_t OrigFormat = kNoOrigFormat;
  // The own-file name a safe copy records; the loader decides whether to take it.
  std::u16string OrigName;
  TTabTable TabStops;  // the current paragraph's pending stops
  TCharProps DefaultCharProps{};
  TParFormat DefaultParProps;
  int32_t CaretPar = 0;
  int32_t CaretChar = 0;
  // Set by a reader that found part of the file cut off or damaged and read what it could.
  bool ReadPartially = false;
  // The list definitions of the file as read, from which the document's lists are made; entry 0
  // is an empty list that names no list of the file.
  std::vector<std::unique_ptr<TAutoList>> SourceLists;
  // The character styles of the file as read; their owner document is Doc.
  std::unique_ptr<TStyleList> SourceStyles;
  bool StylesAreFull = true;
  bool ListsMerged = false;
  // Set by a reader whose paragraphs hold the list and level in effect for them, their own
  // numbering or their style's: paragraphs that switch their style's list off or use another
  // list keep what they hold.
  bool ParListsResolved = false;
  // List levels whose bullet is a picture the file keeps in its "_PictureBullets" bookmark:
  // the list, the level and the picture's place among the bookmark's pictures.
  struct TPictureBulletLevel {
    THandle list = kNoHandle;
    int32_t level = 0;
    int32_t pictureIndex = 0;
  };
  std::vector<TPictureBulletLevel> PictureBulletLevels;
};

// Makes the first bytes of the source readable: the whole block of a memory source, the first
// window of a file. Throws EFileMessage ("Error reading file") when the file cannot be read.
void StartInputWindow(TDocLoadContext& context);
// Moves the unread bytes to the buffer's start and reads after them as many source bytes as
// the buffer has room for (at most kInputReadSize); nothing once AtEnd is set. Throws
// EFileMessage ("Error reading file") when the read fails.
void RefillInputWindow(TDocLoadContext& context);

// ---- Shared routines; they work on CurPar.

void RtfReaderAppendChar(TDocLoadContext& context, char16_t unit);
void RtfReaderAppendText(TDocLoadContext& context, std::u16string_view text);
// A special-character token (tag 23); it counts as one character.
void RtfReaderAppendSpecial(TDocLoadContext& context, int32_t code);
// Appends the end token of every open range, last first, and drops the document's empty
// range-object entries.
void CloseOpenRanges(TDocLoadContext& context);
// True when CurPar so far holds only property tokens and range marks, among them the field's
// start token.
bool IsRangeStartAtParStart(const TDocLoadContext& context, const TField& field);
// The innermost open field is a SHAPE field, whose result repeats its shape as a plain picture.
bool IsInShapeField(const TDocLoadContext& context);
// A field of kind 0 from field-code text, its start token appended to CurPar; null when the
// code is empty, type 255 names no known field, or index fields are not wanted.
TField* NewFieldFromCode(TDocLoadContext& context, std::u16string_view code, int fieldType, bool quiet);

// Sections a reader made are added at the document's front; this puts the reader's list, in
// text order, in their place.
void PutSectionsInOrder(TDocLoadContext& context, const std::vector<TSection*>& sections);
// The main text's empty last paragraph after a final section break is not part of the text: it
// goes, its range marks join the paragraph before, whose break becomes a paragraph mark. The
// caller drops the section that followed the break. Returns the new last paragraph.
TPar& EndTextWithParagraphMark(TDocLoadContext& context);

// Adds the number to those of the document's list whose list id is id; false when none has it.
bool AddListIdAlias(TDocLoadContext& context, int32_t id, int32_t alias);

// A language id as read from a file: 0 the program's default language, a primary language
// alone (1..255) with its default sublanguage, 1024 and above kept, anything else 1024.
int32_t NormalizeLanguageId(int32_t id);
// Word's 129 (the opposite of the base style) as the 127 of 8-bit attributes.
int32_t MapToggleValue(int32_t value);

// The index of the last style whose number as read is id; 0 when none.
int StyleIndexById(const TStyleList& styles, int32_t id);
// Turns the next-style numbers as read into indexes of the document's style list and records
// each style's own index in its format.
void ResolveNextStyles(TDocLoadContext& context);
// Cuts loops of base styles, makes the style names unique and replaces every toggle marker (129
// in character properties, 127 in 8-bit paragraph attributes) by the opposite of the value in
// effect in the style's base chain.
void ResolveStyleToggles(TDocLoadContext& context);
