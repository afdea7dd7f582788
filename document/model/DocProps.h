#pragma once
// The properties of a document: the texts the user edits, the part the program keeps by itself,
// and the values that header and footer fields show while the pages are laid out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

class TSection;

// Kept by the program: times, counts and the name of the last person who saved.
struct TAutoDocProps {
  TDateTime revisionTime = 0;  // the last save
  TDateTime printTime = 0;
  int32_t revisionNumber = 0;
  int32_t editMinutes = 0;
  int32_t pageCount = 0;
  int32_t wordCount = 0;
  int32_t charCount = 0;
  int32_t charCountWithSpaces = 0;
  uint8_t lastSavedBySet = 0;  // 1: lastSavedBy holds the name, even when it is empty
  std::u16string lastSavedBy;
  bool operator==(const TAutoDocProps&) const = default;
};

struct TDocProps {
  std::u16string title;
  std::u16string subject;
  std::u16string author;
  std::u16string manager;
  std::u16string company;
  std::u16string category;
  std::u16string keywords;
  std::u16string comments;
  TAutoDocProps autoProps;
  bool operator==(const TDocProps&) const = default;
};

// What a web page of the document shows in its head; edited by the Save As Web Page dialog.
// A title of one U+0000 marks "not set": the texts then come from the document's properties.
struct TSaveAsWebInfo {
  std::u16string title = std::u16string(1, u'\0');
  std::u16string keywords;
  std::u16string author;
  bool IsSet() const { return title != std::u16string_view(u"\0", 1); }
  bool operator==(const TSaveAsWebInfo&) const = default;
};

// Values that fields in headers and footers show, kept while the pages are laid out.
struct THeaderFooterValues {
  int32_t pageCount = 0;
  int32_t wordCount = 0;
  int32_t charCount = 0;
  int32_t pageNumber = 0;                 // of the page whose header or footer is laid out
  TSection* section = nullptr;            // the section fields are computed for; null: their own
  std::vector<int32_t> sectionPageCounts;  // by section number
};
