/*
 * Chooses names and titles for documents. New documents get a counted name that is checked against
 * the open documents, and the counter is shared by all calls, so numbers move on even when a name
 * is not used. Suggested names come from the first paragraph that still has text after its first
 * sentence is cut out and cleaned. Titles take that same path once the stored titles turn out
 * empty.
 */
#include "document/model/DocNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/KnownFolders.h"

int32_t NewDocumentCounter = 1;

namespace {

constexpr int32_t kCounterLimit = 99;
// One more than the counter has values, so each number from 1 to 99 is tried before larger ones
// are used.
constexpr int32_t kCountedTries = 100;

const char* ExtensionOf(TDocFormat format) {
  static constexpr std::array<const char*, 7> kExtensions = {".rtf", ".doc", ".docx", ".odt", ".cod", ".wri", ".txt"};
  const auto code = static_cast<size_t>(format);
  // A format code beyond the table gets the first extension.
  return code < kExtensions.size() ? kExtensions[code] : kExtensions[0];
}

constexpr size_t kMaxSuggestedName = 100;
constexpr size_t kMaxPath = 256;

bool IsSentenceEnd(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }
bool IsBlank(char16_t c) { return c == u' ' || c == 0xA0; }

void Trim(std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    text.clear();
    return;
  }
  // The tail is cut first, because erasing the front would shift the position found for it.
  text.erase(text.find_last_not_of(u' ') + 1);
  text.erase(0, first);
}

// Control characters, and for file names the characters that no file name may hold, as spaces.
void Clean(std::u16string& text, TNameUse use) {
  for (char16_t& c : text) {
    if (c < 0x20 || (use == TNameUse::FileName && std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos))
      c = u' ';
  }
  Trim(text);
}

// The first sentence of the paragraph's plain text, its end punctuation dropped.
std::u16string FirstSentence(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  for (size_t i = 0; i < text.size(); ++i) {
    // An end mark counts only before a blank, a control character or the end of the text. "Version
    // 2.5 is out. Buy it" therefore passes the point in 2.5 and gives "Version 2.5 is out".
    if (!IsSentenceEnd(text[i]) || (i + 1 < text.size() && !IsBlank(text[i + 1]) && text[i + 1] >= 0x20)) continue;
    text.erase(i + 1);
    break;
  }
  while (!text.empty() && (IsSentenceEnd(text.back()) || text.back() < 0x20 || IsBlank(text.back()))) text.pop_back();
  return text;
}

bool IsOpenDocumentName(const std::filesystem::path& name) {
  return std::any_of(OpenDocuments().begin(), OpenDocuments().end(), [&](const TDoc* d) { return d->fileName == name; });
}

}  // namespace

std::filesystem::path MakeNewDocName(const TDoc& doc) {
  const std::filesystem::path folder = platform::KnownFolderPath(platform::TKnownFolder::Documents);
  for (int32_t attempt = 1;; ++attempt) {
    // From attempt 101 on, the attempt itself is the number, as in Doc101, which cannot clash with
    // the counted names and ends the search once a number is free.
    int32_t number = attempt;
    if (attempt <= kCountedTries) {
      number = NewDocumentCounter;
      NewDocumentCounter = NewDocumentCounter >= kCounterLimit ? 1 : NewDocumentCounter + 1;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Doc%.2d%s", static_cast<int>(number), ExtensionOf(doc.fileFormat));
    std::filesystem::path path = folder / name;
    if (!IsOpenDocumentName(path)) return path;
  }
}

std::u16string SuggestNameFromText(const TDoc& doc, const std::u16string& defaultName, TNameUse use) {
  std::u16string text;
  // A paragraph holding only blanks or end marks comes out empty, and the search moves to the next
  // one.
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main) && text.empty(); ++i) {
    text = FirstSentence(doc.Par(i));
    Clean(text, use);
  }
  if (text.empty()) return defaultName;
  if (use == TNameUse::Title) return text;
  const std::filesystem::path defaultPath(defaultName);
  const std::u16string folder = defaultPath.parent_path().u16string();
  const std::u16string extension = defaultPath.extension().u16string();
  // A folder of 200 characters and ".rtf" leave 52, which then undercuts the limit of 100. At
  // least one character is kept however long the folder is.
  const size_t room = kMaxPath > folder.size() + extension.size() ? kMaxPath - folder.size() - extension.size() : 1;
  text.resize(std::min({text.size(), kMaxSuggestedName, room}));
  // The cut can fall just after a word and leave a space at the end, so the text is trimmed again.
  Clean(text, use);
  return (defaultPath.parent_path() / (text + extension)).u16string();
}

std::u16string DocumentTitle(const TDoc& doc, const std::u16string& defaultTitle) {
  if (doc.webInfo.IsSet() && !doc.webInfo.title.empty()) return doc.webInfo.title;
  if (!doc.properties.title.empty()) return doc.properties.title;
  return SuggestNameFromText(doc, defaultTitle, TNameUse::Title);
}
