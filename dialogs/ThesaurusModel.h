#pragma once
// The thesaurus dialog's state and rules apart from its widgets: the lookup word, the back
// history, the suggestions from the headwords and the definitions as linked text.

#include <cstdint>
#include <string>
#include <vector>

class TThesData;

class TThesaurusModel {
 public:
  // The link id of "<-- Go back"; a synonym's link id is its index in SynonymLinks() plus one.
  static constexpr uint32_t kGoBackLink = 0;
  static constexpr size_t kMaxSuggestions = 128;

  TThesaurusModel(const TThesData& data, std::u16string word);

  // The word as typed into the edit; the back history is cleared.
  void TypeLookupWord(std::u16string text);
  // A suggestion becomes the lookup word, the current one going onto the back history.
  void ChooseSuggestion(size_t index);
  // A synonym link looks its headword up; "<-- Go back" returns to the last word pushed.
  void ClickLink(uint32_t id);

  const std::u16string& LookupWord() const { return m_lookupWord; }
  const std::vector<std::u16string>& Suggestions() const { return m_suggestions; }
  // The definitions view's text, in the linked-text markup.
  const std::u16string& DefinitionsText() const { return m_definitions; }
  const std::vector<std::u16string>& SynonymLinks() const { return m_links; }
  const std::vector<std::u16string>& BackHistory() const { return m_back; }
  bool InsertEnabled() const;
  // What "Insert" inserts: the lookup word without surrounding blanks.
  std::u16string Result() const;

 private:
  void Lookup();
  void AppendMeaning(std::u16string_view line, int number);
  void AppendSynonym(std::u16string_view synonym);
  void AppendWord(std::u16string_view word);

  const TThesData& m_data;
  std::u16string m_word;
  std::u16string m_lookupWord;
  std::vector<std::u16string> m_back;
  std::vector<std::u16string> m_suggestions;
  std::vector<std::u16string> m_links;
  std::u16string m_definitions;
};
