/*
 * Looks up a word in the thesaurus data and builds the suggestions and the marked-up definitions
 * for it. Typing, choosing a suggestion and clicking a link each set m_lookupWord and then call
 * Lookup, which rebuilds suggestions, links and text together. The definitions are put together
 * from meaning to synonym to word, and a word with its own entry becomes a link whose id is its
 * place in m_links. Earlier words are stacked in m_back for the way back.
 */
#include "dialogs/ThesaurusModel.h"

#include <algorithm>
#include <optional>

#include "base/TextFormat.h"
#include "controls/HyperBox.h"
#include "platform/Utf.h"
#include "proofing/ThesData.h"

namespace {

// Text from the file enters the view as plain text: a control character could forge markup.
std::u16string Plain(std::u16string_view text) {
  std::u16string plain(text);
  std::ranges::replace_if(plain, [](char16_t c) { return c < 0x20; }, u' ');
  return plain;
}

// The part of speech: the first field from its first "(" to its first ")", else the whole field.
std::u16string_view PartOfSpeech(std::u16string_view field) {
  const size_t open = field.find(u'(');
  // The ")" is sought from the "(" on, so one standing before it is ignored. "adj (informal) x"
  // gives "(informal)".
  const size_t close = open == std::u16string_view::npos ? open : field.find(u')', open);
  if (close == std::u16string_view::npos) return field;
  return field.substr(open, close - open + 1);
}

}  // namespace

TThesaurusModel::TThesaurusModel(const TThesData& data, std::u16string word)
    : m_data(data), m_word(std::move(word)), m_lookupWord(m_word) {
  Lookup();
}

void TThesaurusModel::TypeLookupWord(std::u16string text) {
  m_lookupWord = std::move(text);
  // Typing starts a new search, so the words visited by links and suggestions are forgotten.
  m_back.clear();
  Lookup();
}

void TThesaurusModel::ChooseSuggestion(size_t index) {
  if (index >= m_suggestions.size()) return;
  // Copied out first, because Lookup clears the suggestions.
  std::u16string chosen = m_suggestions[index];
  if (!m_lookupWord.empty()) m_back.push_back(m_lookupWord);
  m_lookupWord = std::move(chosen);
  Lookup();
}

void TThesaurusModel::ClickLink(uint32_t id) {
  if (id == kGoBackLink) {
    if (m_back.empty()) return;
    m_lookupWord = m_back.back();
    m_back.pop_back();
  } else {
    // Link ids count from 1 in the order AppendWord stored them, hence the id - 1 below.
    if (id > m_links.size()) return;
    std::u16string target = m_links[id - 1];
    if (!m_lookupWord.empty()) m_back.push_back(m_lookupWord);
    m_lookupWord = std::move(target);
  }
  Lookup();
}

// Blanks at the ends are ignored on both sides, so adding a space to the original word does not
// enable Insert.
bool TThesaurusModel::InsertEnabled() const { return !m_lookupWord.empty() && Result() != TrimBlanks(m_word); }

std::u16string TThesaurusModel::Result() const { return TrimBlanks(m_lookupWord); }

void TThesaurusModel::Lookup() {
  const std::u16string word = TrimBlanks(m_lookupWord);
  m_suggestions.clear();
  // Tries the whole word, then one and two characters fewer: "really" is sought as "really",
  // "reall" and "real". Adding 2 to length, rather than taking it from the size, keeps the
  // unsigned numbers from wrapping for words shorter than two characters.
  for (size_t length = word.size(); length > 0 && length + 2 >= word.size(); --length) {
    m_data.ForEachWithPrefix(std::u16string_view(word).substr(0, length), [&](size_t index) {
      const std::u16string_view headword = m_data.Headword(index);
      // A shorter prefix finds the headwords of the longer one again, so those already listed are
      // skipped, as is the word itself.
      if (TThesData::CompareNoCase(headword, word) != 0 && std::ranges::find(m_suggestions, headword) == m_suggestions.end())
        m_suggestions.emplace_back(headword);
      return m_suggestions.size() < kMaxSuggestions;
    });
    if (m_suggestions.size() >= kMaxSuggestions) break;
  }

  m_links.clear();
  m_definitions.clear();
  const std::optional<size_t> entry = m_data.Find(word);
  if (!entry) {
    m_definitions = m_lookupWord.empty() ? u"Specify text to lookup."
                                         : u"No definitions for \"" + Plain(m_lookupWord) + u"\".";
    return;
  }
  if (!m_back.empty()) m_definitions += MakeHyperBoxLinkById(static_cast<int32_t>(kGoBackLink), u"<-- Go back");
  m_definitions += hyperbox::kLineEnd;
  const std::vector<std::u16string_view> meanings = m_data.Meanings(*entry);
  // Meanings are numbered from 1 when there are several; 0 tells AppendMeaning to leave the number
  // out.
  for (size_t i = 0; i < meanings.size(); ++i) AppendMeaning(meanings[i], meanings.size() > 1 ? static_cast<int>(i + 1) : 0);
}

void TThesaurusModel::AppendMeaning(std::u16string_view line, int number) {
  if (number > 0) {
    m_definitions += hyperbox::kBold;
    m_definitions += platform::Utf8ToUtf16(std::to_string(number) + ". ");
    m_definitions += hyperbox::kBold;
  }
  const size_t bar = line.find(u'|');
  m_definitions += Plain(PartOfSpeech(line.substr(0, bar)));
  m_definitions += u' ';
  bool first = true;
  // In "(noun)|car|auto" the bars are at 6 and 10: the first turn takes 3 characters from 7,
  // "car", and the second the rest from 11, "auto". A line without a bar has no synonyms and skips
  // the loop.
  for (size_t start = bar; start != std::u16string_view::npos;) {
    const size_t next = line.find(u'|', start + 1);
    const std::u16string_view synonym = line.substr(start + 1, next == std::u16string_view::npos ? next : next - start - 1);
    start = next;
    if (!first) m_definitions += u", ";
    first = false;
    AppendSynonym(TrimBlanks(synonym));
  }
  m_definitions += hyperbox::kLineEnd;
  m_definitions += hyperbox::kLineEnd;
}

// Words outside parentheses may be links; parenthesised remarks (which may nest) stay plain; a
// ")" outside parentheses begins another word.
void TThesaurusModel::AppendSynonym(std::u16string_view synonym) {
  // In "fast (of dyes) red" the words "fast " and " red" go to AppendWord, while "(of dyes)" is
  // copied as it stands. wordStart moves past each character already written, so nothing is
  // written twice.
  int depth = 0;
  size_t wordStart = 0;
  for (size_t i = 0; i < synonym.size(); ++i) {
    const char16_t c = synonym[i];
    if (c == u'(' ) {
      if (depth == 0) AppendWord(synonym.substr(wordStart, i - wordStart));
      ++depth;
      m_definitions += c;
      wordStart = i + 1;
    } else if (c == u')') {
      if (depth == 0) AppendWord(synonym.substr(wordStart, i - wordStart));
      m_definitions += c;
      // Held at 0, so that a stray ")" does not make the next "(" look like the end of a remark.
      depth = std::max(depth - 1, 0);
      wordStart = i + 1;
    } else if (depth > 0) {
      m_definitions += Plain(std::u16string_view(&synonym[i], 1));
      wordStart = i + 1;
    }
  }
  // With a "(" left open the remainder has already been written character by character.
  if (depth == 0) AppendWord(synonym.substr(wordStart));
}

// Writes one piece of a synonym, keeping the blanks around it outside the link. The whole piece is
// looked up, so a phrase of several words can be one link.
void TThesaurusModel::AppendWord(std::u16string_view word) {
  const size_t first = word.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) {
    m_definitions += Plain(word);
    return;
  }
  const size_t last = word.find_last_not_of(u' ');
  const std::u16string_view core = word.substr(first, last - first + 1);
  m_definitions += word.substr(0, first);
  // The word being looked up is not linked, as the link would lead back to the same entry.
  if (m_data.Find(core) && TThesData::CompareNoCase(core, TrimBlanks(m_lookupWord)) != 0) {
    // Stored before the link is made, so that the new size is its id.
    m_links.emplace_back(core);
    m_definitions += MakeHyperBoxLinkById(static_cast<int32_t>(m_links.size()), Plain(core));
  } else {
    m_definitions += Plain(core);
  }
  m_definitions += word.substr(last + 1);
}
