#pragma once
// Writes a document, a range of it or its selected shapes as RTF through the writer context:
// the frame, the token writers and their escaping, the font, colour, style and list tables, the
// information group, the document settings, and character and paragraph formats as control
// words. The body is TRtfBodyWriter's, pictures and shapes TRtfPictureWriter's.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "base/Memory.h"
#include "formats/rtf/RtfKeywords.h"

class TDocWriteContext;
class TField;
class TOutputBuffer;

constexpr int kCharsetSlotCount = 9;
constexpr int kWesternSlot = 3;
// The \fcharset value and code page of each charset slot (slot 0: symbol fonts).
extern const std::array<int32_t, kCharsetSlotCount> kSlotCharsets;
extern const std::array<int32_t, kCharsetSlotCount> kSlotCodePages;

// A character state saved while a field is written.
struct TRtfSavedState {
  TCharProps charState;
  int32_t charsetSlot = kWesternSlot;
  TParFormat lastParFormat;
};

// While above 0, picture data is written as \bin and raw bytes.
int32_t& BinaryPictures();
// Moves the counter for its lifetime, also when a cancelled write unwinds through it.
class TBinaryPicturesChange {
 public:
  explicit TBinaryPicturesChange(int32_t delta);
  ~TBinaryPicturesChange();
  TBinaryPicturesChange(const TBinaryPicturesChange&) = delete;
  TBinaryPicturesChange& operator=(const TBinaryPicturesChange&) = delete;

 private:
  int32_t m_delta;
};

class TRtfWriter {
 public:
  explicit TRtfWriter(TDocWriteContext& context);

  // 0 success, 2 when an error or a cancelled write unwound through it.
  uint8_t Write();

  TDocWriteContext& Context() { return m_context; }
  TOutputBuffer& Output();

  // ---- Token writers. Keywords come from the shared keyword table; the few words the table
  // lacks are given as text without their backslash.
  void WriteRtfText(std::string_view text);
  void WriteRtfWords(std::string_view words);
  void WriteRtfKeyword(TRtfKeyword keyword);
  void WriteRtfKeyword(std::string_view word);
  void WriteRtfGroupKeyword(TRtfKeyword keyword);
  void WriteRtfDestination(TRtfKeyword keyword);
  void WriteRtfFlag(TRtfKeyword keyword, bool on);
  void WriteRtfValue(TRtfKeyword keyword, int64_t n);
  void WriteRtfValue(std::string_view word, int64_t n);
  void WriteRtfGroupValue(TRtfKeyword keyword, int64_t n);
  void WriteRtfUnicode(char16_t c);
  void WriteRtfHexByte(uint8_t b);
  // A plain character below 128, delimited from a pending control word.
  void WritePlainChar(char c);
  // Plain characters below 128 (none of them a backslash or a brace), as WritePlainChar would
  // write them one by one.
  void WritePlainText(std::string_view text);
  // An 8-bit character of text: raw when compact, else as a hex escape.
  void WriteTextByte(uint8_t b);
  // A name or value: with wide every code from 128 is a \u word; else codes 128..255 are bytes.
  void WriteRtfString(std::u16string_view s, bool wide);
  void WriteRtfInfoText(TRtfKeyword keyword, std::u16string_view s, bool wide);
  void WriteRtfDestText(TRtfKeyword keyword, std::u16string_view s, bool wide);
  void WriteRtfCharProp(int n, int32_t value);
  void WriteRtfParDiff(const TParFormat& now, const TParFormat& old);
  // The difference, or \pard and every attribute off the default; false when both are equal.
  bool WriteRtfParFormat(const TParFormat& now, const TParFormat& last);
  void WriteRtfBorder(TRtfKeyword keyword, const TBorder& border, bool withSpacing);
  // "\par", or "\" and CR when compact.
  void WriteParagraphMark();

  // Every character property of props that differs from CharState, which takes it.
  void WriteCharStateChanges(const TCharProps& props);
  // At a paragraph's start. Some readers hold small and all capitals as one attribute and keep a
  // capitals "off" word as formatting of its own, so that an "off" left from an earlier paragraph
  // hides the capitals a later one turns on: "\plain" clears it first.
  void WriteParStartCharState(const TCharProps& props);
  // "\pard\plain", the default font and size; the default formats become current.
  void ResetRtfFormat();
  void PushRtfState();
  void PopRtfState();

  // ---- State shared with the body and picture writers.
  bool compact = false;
  bool nativePictures = false;
  bool inStyleSheet = false;
  bool inListTable = false;
  bool inListText = false;
  bool inSymbolField = false;  // the field's result is left out (a symbol, a form check box)
  TCharProps charState{};
  int32_t charsetSlot = kWesternSlot;
  TParFormat lastParFormat{};
  int32_t currentPar = -1;
  int32_t defaultCharStyle = 0;
  // The styles whose entry in the style sheet names a list, by index.
  std::vector<bool> stylesWithList;
  std::vector<TRtfSavedState> stateStack;
  // A capitals "off" word was written since the last "\plain".
  bool capsOffWritten = false;
  std::vector<TField*> openRanges;
  TField* currentNote = nullptr;
  bool notePending = false;
  // A note's text is being written: notes do not nest, so a reference met there (a damaged
  // document may hold one, even to its own note) writes no note of its own.
  bool writingNote = false;
  // The font table number of each used font per charset slot.
  std::map<THandle, std::array<int32_t, kCharsetSlotCount>> fontNumbers;
  // The picture bullets of the list table in the order written.
  std::vector<THandle> listPictures;

  // The font number of the font for the current charset slot (0 when the font is not written).
  int32_t FontNumber(THandle font, int32_t slot) const;

 private:
  void WriteFrame();
  void WriteFontTable();
  void WriteColourTable();
  void WriteStyleSheet();
  void WriteStyleKeyCode(uint32_t hotKey);
  void WriteListTable();
  void WriteInfoGroup();
  void WriteDocumentSettings();
  void WriteInfoTime(TRtfKeyword keyword, double time);
  void WriteTabTable(const TParFormat& format);

  TDocWriteContext& m_context;
};

// The table index of a word the table holds.
TRtfKeyword FindRtfKeyword(std::string_view word);

// The suffix of the note numbering words ("nar", "nruc", ...) for a number format; empty for none.
std::string_view NoteNumberingSuffix(uint8_t format);

// The RTF writer's entry point for the dispatcher.
uint8_t WriteRtf(TDocWriteContext& context);
