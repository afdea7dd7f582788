#include "platform/LanguageNames.h"

#include <cctype>
#include <unicode/locid.h>
#include <vector>
#include <unicode/unistr.h>

#include "platform/LanguageTags.h"

namespace platform {
namespace {

// The tag table writes scripts after the region ("az-AZ-Cyrl") and marks the traditional sort
// of Spanish with "ts"; ICU wants the script before the region and the sort as a keyword.
std::string IcuLocaleName(const std::string& tag) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dash = tag.find('-', start);
    parts.push_back(tag.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  if (parts.size() == 3 && parts[2] == "ts") return parts[0] + "_" + parts[1] + "@collation=traditional";
  if (parts.size() == 3 && parts[2].size() == 4) return parts[0] + "_" + parts[2] + "_" + parts[1];
  if (parts.size() == 2 && parts[1].size() == 4) return parts[0];  // a script alone adds nothing to the name
  std::string name = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) name += "_" + parts[i];
  return name;
}

}  // namespace

std::optional<std::string> LanguageDisplayName(int languageId) {
  const std::string tag = LanguageTag(languageId);
  if (tag.empty() || std::isdigit(static_cast<unsigned char>(tag[0]))) return std::nullopt;
  const icu::Locale locale(IcuLocaleName(tag).c_str());
  if (locale.isBogus()) return std::nullopt;
  icu::UnicodeString name;
  locale.getDisplayName(icu::Locale::getEnglish(), name);
  std::string text;
  name.toUTF8String(text);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace platform
