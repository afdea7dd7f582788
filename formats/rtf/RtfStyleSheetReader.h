#pragma once
// The style sheet of an RTF document ("\stylesheet"): paragraph styles into the document's style
// list, with Normal as its first style, and character styles into the load's source styles.
// The styles hold complete formats as read, unless "\*\stloverrides" gives a style's own part.

#include <functional>
#include <string>

#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfKeywords.h"

class TRtfCharacterWords;
class TRtfParagraphWords;

class TRtfStyleSheetReader {
 public:
  struct THooks {
    // A formatting word, applied to the current paragraph and character properties.
    std::function<void(const TRtfToken& token, int keyword)> handleWord;
    // The text up to the end of the group, whose "}" stays.
    std::function<std::u16string()> readText;
    // A destination group of the entry ("\*\pn"), from its "{" to its "}", consumed.
    std::function<void(const TRtfGroupWord& word)> handleDestination;
    // "\uN" into the text, its fallback passed over.
    std::function<void(int32_t value, std::u16string& text)> appendUnicode;
  };
  TRtfStyleSheetReader(TDocLoadContext& context, TRtfInput& input, TRtfCharacterWords& characters,
                       TRtfParagraphWords& paragraphs, THooks hooks);

  // Reads from just after "{\stylesheet" to its "}", which is consumed. The current paragraph
  // and character properties are as before.
  void Read();

 private:
  void ReadEntry();
  void ReadHotKey(uint32_t& hotKey);
  void StartFormats(bool unset);
  void TakeFormats(TCharProps& props, TParFormat& format);

  TDocLoadContext& m_context;
  TRtfInput& m_input;
  TRtfCharacterWords& m_characters;
  TRtfParagraphWords& m_paragraphs;
  THooks m_hooks;
};
