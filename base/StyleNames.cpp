/*
 * Keeps the built-in style names by style id and finds ids by name. The canonical and French names
 * are constants here, while the interface names come from the text table. Lookups by interface or
 * canonical name do a binary search in a sorted list made on first use; French names are searched
 * one by one. The tables share one id order, which lets TranslateFrenchStyleName go from a French
 * name to the canonical one.
 */
#include "base/StyleNames.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/TextTable.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

// The position is the id: Index 1 to 9 take 10 to 18, TOC 1 to 9 take 19 to 27 and TOC Title is
// 91, matching the constants in the header. Inserting a name in the middle shifts the ids after
// it.
constexpr std::array<std::string_view, kBuiltInStyleCount> kEnglishNames = {
    "Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6", "Heading 7",
    "Heading 8", "Heading 9", "Index 1", "Index 2", "Index 3", "Index 4", "Index 5", "Index 6", "Index 7",
    "Index 8", "Index 9", "TOC 1", "TOC 2", "TOC 3", "TOC 4", "TOC 5", "TOC 6", "TOC 7", "TOC 8", "TOC 9",
    "Normal Indent", "Footnote Text", "Annotation Text", "Header", "Footer", "Index Heading", "Caption",
    "Table of Figures", "Envelope Address", "Envelope Return", "Footnote Reference", "Annotation Reference",
    "Line Number", "Page Number", "Endnote Reference", "Endnote Text", "Table of Authorities", "Macro Text",
    "TOA Heading", "List", "List 2", "List 3", "List 4", "List 5", "List Bullet", "List Bullet 2",
    "List Bullet 3", "List Bullet 4", "List Bullet 5", "List Number", "List Number 2", "List Number 3",
    "List Number 4", "List Number 5", "Title", "Closing", "Signature", "Default Paragraph Font", "Body Text",
    "Body Text Indent", "List Continue", "List Continue 2", "List Continue 3", "List Continue 4",
    "List Continue 5", "Message Header", "Subtitle", "Salutation", "Date", "Body Text First Indent",
    "Body Text First Indent 2", "Note Heading", "Body Text 2", "Body Text 3", "Body Text Indent 2",
    "Body Text Indent 3", "Block Text", "Hyperlink", "Followed Hyperlink", "Strong", "Emphasis",
    "Document Map", "Plain Text", "TOC Title",
};

// Must stay parallel to kEnglishNames: position 1 is Titre 1 here and Heading 1 there. A missing
// entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kBuiltInStyleCount> kFrenchNames = {
    "Normal", "Titre 1", "Titre 2", "Titre 3", "Titre 4", "Titre 5", "Titre 6", "Titre 7", "Titre 8",
    "Titre 9", "Index 1", "Index 2", "Index 3", "Index 4", "Index 5", "Index 6", "Index 7", "Index 8",
    "Index 9", "TM 1", "TM 2", "TM 3", "TM 4", "TM 5", "TM 6", "TM 7", "TM 8", "TM 9", "Retrait normal",
    "Note de bas de page", "Annotation", "En-tête", "Pied de page", "Titre d'index", "Légende",
    "Table des illustrations", "Adresse destinataire", "Adresse expéditeur", "Appel de note de bas de page",
    "Appel d'annotation", "Numéro de ligne", "Numéro de page", "Appel de note de fin", "Note de fin",
    "Table de références juridiques", "Texte de macro", "Titre de table de références", "Liste", "Liste 2",
    "Liste 3", "Liste 4", "Liste 5", "Liste à puces", "Liste à puces 2", "Liste à puces 3", "Liste à puces 4",
    "Liste à puces 5", "Liste à numéros", "Liste à numéros 2", "Liste à numéros 3", "Liste à numéros 4",
    "Liste à numéros 5", "Titre", "Salutations", "Signature", "Police par défaut", "Corps de texte",
    "Retrait corps de texte", "Liste continue", "Liste continue 2", "Liste continue 3", "Liste continue 4",
    "Liste continue 5", "En-tête de message", "Sous-titre", "Salutation", "Date",
    "Retrait corps et 1re ligne", "Retrait corps et 1re ligne 2", "Titre de note", "Corps de texte 2",
    "Corps de texte 3", "Retrait corps de texte 2", "Retrait corps de texte 3", "Normal centré",
    "Lien hypertexte", "Lien hypertexte suivi", "Gras", "Italique", "Plan de document", "Texte brut",
    "Titre TM",
};

// A name list sorted without regard to case, for the lookups of style names.
class TSortedStyleNames {
 public:
  template <typename TNameOf>
  explicit TSortedStyleNames(TNameOf nameOf) {
    for (int id = 0; id < kBuiltInStyleCount; ++id) m_entries.emplace_back(platform::Utf8ToUtf16(nameOf(id)), id);
    // The sort is stable, so names that are equal apart from case stay in id order and Find
    // returns the lowest id.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const auto& a, const auto& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; });
  }

  int Find(std::u16string_view name) const {
    // The search stops at the first entry not less than the name, which may be another name or the
    // end; hence the check below. It must compare the way the sort does.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name, [](const auto& entry, std::u16string_view n) {
      return platform::CompareTextNoCase(entry.first, n) < 0;
    });
    if (it == m_entries.end() || platform::CompareTextNoCase(it->first, name) != 0) return -1;
    return it->second;
  }

 private:
  std::vector<std::pair<std::u16string, int>> m_entries;
};

std::string_view Entry(const std::array<std::string_view, kBuiltInStyleCount>& names, int id) {
  if (id < 0 || id >= kBuiltInStyleCount) return {};
  return names[static_cast<size_t>(id)];
}

}  // namespace

std::string_view BuiltInStyleName(int id) { return Entry(kEnglishNames, id); }

std::string_view BuiltInStyleDisplayName(int id) {
  // Checked before the addition, as an id out of range would pick an unrelated text.
  if (id < 0 || id >= kBuiltInStyleCount) return {};
  return UiText(kTxtStyleDisplayNames + id);
}

std::string_view BuiltInStyleFrenchName(int id) { return Entry(kFrenchNames, id); }

int FindBuiltInStyleByDisplayName(std::u16string_view name) {
  // Built at the first call and kept, so the interface texts must be in place by then; a later
  // change of them is not seen here.
  static const TSortedStyleNames names(BuiltInStyleDisplayName);
  return names.Find(name);
}

int FindBuiltInStyleByName(std::u16string_view name) {
  static const TSortedStyleNames names(BuiltInStyleName);
  return names.Find(name);
}

std::u16string TranslateFrenchStyleName(std::u16string_view name) {
  // Comparing UTF-8 lengths first saves converting names of another length. Légende takes 8 bytes,
  // as é takes two, and LÉGENDE does too; a spelling whose other case had a different byte length
  // would not be found.
  const size_t length = platform::Utf16ToUtf8(name).size();
  for (int id = 0; id < kBuiltInStyleCount; ++id) {
    const std::string_view french = kFrenchNames[static_cast<size_t>(id)];
    if (french.size() == length && platform::CompareTextNoCase(platform::Utf8ToUtf16(french), name) == 0)
      return platform::Utf8ToUtf16(BuiltInStyleName(id));
  }
  return {};
}
