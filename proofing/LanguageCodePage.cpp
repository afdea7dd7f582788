#include "proofing/LanguageCodePage.h"

#include <map>
#include <mutex>

#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/LocaleServices.h"

const TLanguageCodePage& TLanguageCodePage::ForLanguage(int languageId) {
  static std::mutex guard;
  static std::map<int, std::unique_ptr<TLanguageCodePage>> pages;
  const std::lock_guard lock(guard);
  std::unique_ptr<TLanguageCodePage>& page = pages[languageId];
  if (!page) page = std::make_unique<TLanguageCodePage>(languageId);
  return *page;
}

namespace {

// The letters of the Central European and Baltic pages and of Western European 1252 by their
// fixed ranges; every other page counts all its upper half.
std::string WordCharactersOf(int codePage, int languageId) {
  std::string characters = " '-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  const auto addRange = [&](int first, int last) {
    for (int byte = first; byte <= last; ++byte) characters.push_back(static_cast<char>(byte));
  };
  constexpr int kGerman = 7;
  if (codePage == 1250 || codePage == 1257) {
    addRange(192, 222);
    addRange(224, 246);
    addRange(248, 254);
  } else if (codePage == 1252) {
    addRange(192, 221);
    if ((languageId & 0x3FF) == kGerman) addRange(223, 223);
    addRange(224, 246);
    addRange(248, 253);
    addRange(255, 255);
  } else {
    addRange(128, 255);
  }
  return characters;
}

}  // namespace

TLanguageCodePage::TLanguageCodePage(int languageId)
    : m_languageId(languageId),
      m_codePage(platform::SupportedCodePageOr1252(platform::AnsiCodePageForLanguage(languageId))),
      m_doubleByte(platform::IsDoubleByteCodePage(m_codePage)),
      m_collator(std::make_unique<platform::TLanguageCollator>(languageId)) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto self = static_cast<uint8_t>(byte);
    m_upper[byte] = m_lower[byte] = self;
    const std::string single(1, static_cast<char>(self));
    const std::u16string unit = platform::DecodeCodePage(single, m_codePage);
    m_units[byte] = unit.size() == 1 ? unit[0] : u'\uFFFD';
    // A byte that starts a double-byte character has no case of its own.
    if (byte < 0x20 || unit.size() != 1 || (m_doubleByte && platform::IsLeadByte(m_codePage, self))) continue;
    // The other case must map back to a single byte of the same page to count.
    const auto caseByte = [&](char16_t mapped) {
      if (mapped == unit[0]) return self;
      const platform::TEncodedText encoded = platform::EncodeCodePage(std::u16string(1, mapped), m_codePage);
      return encoded.representable && encoded.bytes.size() == 1 ? static_cast<uint8_t>(encoded.bytes[0]) : self;
    };
    m_upper[byte] = caseByte(platform::UpperCaseUnit(unit[0], languageId));
    m_lower[byte] = caseByte(platform::SimpleLowerCase(unit[0]));
  }
  m_wordCharacters = WordCharactersOf(m_codePage, languageId);
}

std::string TLanguageCodePage::ToLower(std::string_view text) const {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Lower(static_cast<uint8_t>(c)));
  return out;
}

std::string TLanguageCodePage::ToUpper(std::string_view text) const {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Upper(static_cast<uint8_t>(c)));
  return out;
}

std::u16string TLanguageCodePage::Decode(std::string_view text) const {
  if (m_doubleByte) return platform::DecodeCodePage(text, m_codePage);
  std::u16string out(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = m_units[static_cast<uint8_t>(text[i])];
  return out;
}

std::string TLanguageCodePage::Encode(std::u16string_view text) const {
  return platform::EncodeCodePage(text, m_codePage).bytes;
}

int TLanguageCodePage::CompareIgnoringCase(std::string_view a, std::string_view b) const {
  // Both sides in lower case, then the full rules: only case differences are lost.
  if (m_doubleByte) return m_collator->Compare(Decode(ToLower(a)), Decode(ToLower(b)));
  // Lookups compare often: the buffers are kept between calls.
  thread_local std::u16string lowerA;
  thread_local std::u16string lowerB;
  const auto decodeLower = [&](std::string_view text, std::u16string& out) {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) out[i] = m_units[Lower(static_cast<uint8_t>(text[i]))];
  };
  decodeLower(a, lowerA);
  decodeLower(b, lowerB);
  return m_collator->Compare(lowerA, lowerB);
}
