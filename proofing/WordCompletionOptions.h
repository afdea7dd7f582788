#pragma once
// The Davaz Uvez options that the word-list editor of a language shows above and below its list:
// Davaz Uvez on, collecting the words the user types, leaving password-protected documents out,
// and how much longer than the typed word a suggestion must be. Every change is stored at once;
// the editor's caller puts the old values back on Cancel (Remember / Restore).

#include <string_view>

class TSpellchecker;
class TSpellcheckManager;

class TWordCompletionOptions {
 public:
  static constexpr int kMinAddedLength = 1;
  static constexpr int kMaxAddedLength = 20;
  static constexpr int kMaxEntryLength = 63;

  TWordCompletionOptions(TSpellcheckManager& manager, TSpellchecker& checker);

  bool Enabled() const;
  bool CollectsWords() const;
  bool ExcludesProtected() const;
  int AddedLength() const;

  // What the editor enables: the collect box and the number field while Davaz Uvez is on, the
  // exclude box while words are collected too.
  bool CollectBoxEnabled() const { return Enabled(); }
  bool LengthEnabled() const { return Enabled(); }
  bool ExcludeBoxEnabled() const { return Enabled() && CollectsWords(); }

  // "E&nable Davaz Uvez" clicked: switching on without Spellcheck-As-You-Type asks optional
  // message 32 first; Yes switches spell checking as you type on, anything else leaves the box
  // unchecked. The box's state afterwards.
  bool WordCompletionEnableClick(bool checked);
  // "&Collect words for Davaz Uvez" / "Exclude &password-protected documents".
  void CollectClick(bool checked);
  void ExcludeClick(bool checked);
  void WordCompletionLengthChange(int length);
  // The number field holds a valid number.
  static bool WordCompletionOptionsValid(std::u16string_view text);

  // The values at the editor's start, put back when it is cancelled.
  void Restore() const;

 private:
  TSpellcheckManager& m_manager;
  TSpellchecker& m_checker;
  unsigned m_startFlags;
  int m_startLength;
  bool m_startCollects;
};
