/*
 * Puts typed characters and characters entered by code into the document as undoable operations.
 * TypeChar is the common path: it checks the character, gives warning sounds, inserts at the caret
 * or at every mark of a multiple selection, and then runs AutoCorrect, word checking and
 * completion. EnterCharCode parses a code, decodes it, checks that a font can show it and calls
 * TypeChar with sounds suspended. ConvertCodeAtCaret works both ways, sending hexadecimal digits
 * back through EnterCharCode or replacing a character with its digits.
 */
#include "editor/CharTyping.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/CharClasses.h"
#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/layout/LayoutUnits.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/ProofingHooks.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/WordCompletion.h"
#include "editor/DocFormHooks.h"
#include "editor/TypingAnimationPainter.h"
#include "editor/VerticalMoves.h"
#include "platform/CodePage.h"
#include "platform/KeyboardLayouts.h"
#include "platform/Utf.h"
#include "proofing/AutoCorrectTyping.h"

namespace {

// The pictures code page 437 shows for the control codes 1 to 31.
constexpr std::array<char16_t, 31> kOemControlPictures = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignJustify = 3;

// Code entry plays no typing sounds of its own (counted, one suspension per call).
int g_soundsSuspended = 0;

bool HasSound(int32_t event) { return DocFormHooks().hasSound && DocFormHooks().hasSound(event); }
bool TypingSoundsEnabled() { return DocFormHooks().typingSoundsEnabled && DocFormHooks().typingSoundsEnabled(); }
// Apostrophes and quotes count here whatever IsNonWordChar says of them. Characters beyond U+FFFF
// are refused first, so TypeChar can narrow the character to 16 bits for AutoCorrect once this
// test has passed.
bool EndsTypedWord(char32_t ch) {
  if (ch > 0xFFFF) return false;
  const auto unit = static_cast<char16_t>(ch);
  return IsNonWordChar(unit) || unit == u'\'' || unit == u'`' || unit == u'\u2018' || unit == u'\u2019';
}

// Suspension mutes whatever goes through here: key sounds, but also the warnings, the line break
// and the AutoCorrect sound.
void FireSound(int32_t event) {
  if (g_soundsSuspended == 0 && DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(event);
}

bool IsSurrogate(uint32_t code) { return code >= 0xD800 && code < 0xE000; }

std::u16string Utf16Of(char32_t ch) {
  std::u16string units;
  platform::AppendUtf16(units, ch);
  return units;
}

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// The ANSI code page of the keyboard layout in use.
int KeyboardAnsiCodePage() {
  const std::vector<platform::TKeyboardLayoutName> layouts = platform::DesktopKeyboardLayouts();
  if (layouts.empty()) return platform::kCodePageDefaultAnsi;
  return platform::AnsiCodePageForLanguage(platform::KeyboardLayoutLanguage(layouts.front()));
}

// The last operation of the undo history.
TOperation* LastOperation(TDoc& doc) {
  // Right after a commit this is the operation just done, because a commit drops the redo part.
  // TypeChar relies on that to flag its own operations.
  TUndoHistory& history = doc.History();
  return history.Count() > 0 ? &history.At(history.Count() - 1) : nullptr;
}

// The caret stands within the warning zone at the end of a left-aligned or justified line.
bool AtEndOfLineZone(TDoc& doc) {
  if (HasSelection(doc)) return false;
  const int32_t alignment = GetParProp(doc.Par(doc.caret.paragraph).Format(), ppAlignment);
  if (alignment != kAlignLeft && alignment != kAlignJustify) return false;
  const TLine* line = CaretLine(doc);
  if (!line) return false;
  // A caret before FirstChar would give a negative index by 2 or more, which turns into a huge
  // size_t and fails the size test below.
  const size_t index = static_cast<size_t>(doc.caret.character - line->FirstChar + 1);
  if (index >= line->Positions.size()) return false;
  const int32_t x = LayoutToTwipsX(doc, line->Positions[index]);
  // The zone is held between 0 and 15840 twips, which is 11 inches. A caret beyond the right limit
  // gives a negative distance and counts as inside.
  return line->RightLimit - x <= std::clamp(EditOptions().marginBellArea, 0, 15840);
}

// The sound of a typed character by the key that typed it; overtype over text has its own.
void PlayTypingSound(TDoc& doc, int32_t soundKey, int32_t keyCount) {
  int32_t event = TypingSoundEvent(soundKey);
  if (event == 0) return;
  const TPar& par = doc.Par(doc.caret.paragraph);
  // The last character position of the paragraph is left out, so typing there keeps the sound of
  // its key even in overtype mode.
  if (EditingHooks().OvertypeMode() && !HasSelection(doc) && doc.caret.character < par.CharCount() - 1 &&
      HasSound(kSoundOvertype))
    event = kSoundOvertype;
  // The overtype sound does not depend on the typing sounds option; the key sounds do.
  if (event != kSoundOvertype && !TypingSoundsEnabled()) return;
  if (!HasSound(event)) event = kSoundDefaultKey;
  TDocFormHooks& hooks = DocFormHooks();
  // A held key does not stack its sound.
  if (keyCount > 1 && soundKey == hooks.lastTypedSoundKey && hooks.setRepeatEvent) hooks.setRepeatEvent(event);
  // Stored only after the comparison above, which needs the key of the previous character.
  hooks.lastTypedSoundKey = soundKey;
  if (hooks.setLastTypedChar) hooks.setLastTypedChar(static_cast<char16_t>(soundKey));
  FireSound(event);
}

}  // namespace

// A leading X means hexadecimal; one zero after it selects ANSI, two select Unicode, and none
// leaves the default mode of TCharCode. So "0233" is ANSI 233, and "X0041" is Unicode with the
// digits "41". Text with nothing left after the prefix, such as "0", is refused.
std::optional<TCharCode> ParseCharCode(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const bool hex = text.front() == 'X';
  if (hex) text.remove_prefix(1);
  TCharCode code;
  if (!text.empty() && text.front() == '0') {
    text.remove_prefix(1);
    code.mode = TCodeMode::Ansi;
    if (!text.empty() && text.front() == '0') {
      text.remove_prefix(1);
      code.mode = TCodeMode::Unicode;
    }
  }
  // Eight digits are the most that surely fit: eight hexadecimal ones fill 32 bits exactly, so the
  // sum below cannot overflow.
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // A code from 256 up is Unicode whatever its zeros; a character beyond U+FFFF is one code point,
  // never half of a pair.
  if (value >= 256) code.mode = TCodeMode::Unicode;
  // OEM codes start at 1 because CharOfCode has pictures for the control codes; the other modes
  // have nothing to show below 32.
  const uint32_t lowest = code.mode == TCodeMode::Oem ? 1 : 32;
  if (value < lowest) return std::nullopt;
  if (code.mode != TCodeMode::Unicode && value >= 256) return std::nullopt;
  if (value > 0x10FFFF || IsSurrogate(value) || value == 0xFFFE || value == 0xFFFF) return std::nullopt;
  code.value = value;
  // Keeps the digits without the X and the mode zeros; EnterCharCode shows them in its message
  // when no font has the character.
  code.text = std::string(text);
  return code;
}

// Returns 0 when the code stands for no character. The code must have passed ParseCharCode: a
// value of 0 would miss the picture table, and one above 255 would be cut to a byte in the OEM and
// ANSI modes.
char32_t CharOfCode(const TCharCode& code, int ansiCodePage) {
  switch (code.mode) {
    case TCodeMode::Oem: {
      if (code.value < 32) return kOemControlPictures[code.value - 1];
      const std::u16string decoded = platform::DecodeCodePage(std::string(1, static_cast<char>(code.value)), platform::kCodePageOem);
      return decoded.size() == 1 && decoded[0] != 0xFFFD ? decoded[0] : 0;
    }
    case TCodeMode::Ansi: {
      // A byte that does not decode to exactly one unit, or decodes to the replacement character
      // U+FFFD, counts as no character.
      const std::u16string decoded = platform::DecodeCodePage(std::string(1, static_cast<char>(code.value)), ansiCodePage);
      return decoded.size() == 1 && decoded[0] != 0xFFFD ? decoded[0] : 0;
    }
    case TCodeMode::Unicode:
      return code.value;
  }
  return 0;
}

// Needs i below the text's size and moves it on by one unit, or by two for a surrogate pair: D83D
// DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired half comes back as it is, so callers
// have to test for it.
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  const char32_t unit = text[i++];
  if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
  return unit;
}

// Both cases of a letter share one event, so 'C' and 'c' give 12102, while '5' gives 12205. A
// result of 0 means that the key has no sound.
int32_t TypingSoundEvent(int32_t soundKey) {
  if (soundKey == 32) return kSoundSpace;
  if (soundKey >= '0' && soundKey <= '9') return 12200 + soundKey - '0';
  if (soundKey >= 'A' && soundKey <= 'Z') return 12100 + soundKey - 'A';
  if (soundKey == 96) return 12200;
  if (soundKey >= 'a' && soundKey <= 'z') return 12100 + soundKey - 'a';
  return 0;
}

namespace {

// A word character keeps the word at the caret pending; a character that ends the word has the
// word before it judged.
void FollowTypedWord(TDoc& doc, char32_t ch, bool wordWasPending) {
  // A character beyond U+FFFF takes the path of one that ends the word.
  if (ch <= 0xFFFF && !IsNonWordChar(static_cast<char16_t>(ch))) {
    Proofing().MarkWordInProgress(doc, true);
    return;
  }
  if (!wordWasPending || doc.caret.character == 0) return;
  // The word ends before the character just typed.
  const TTextPos caret = doc.caret;
  // The caret steps back over the new character for this one call, so that the mark falls on the
  // finished word. It is restored before the word is checked.
  --doc.caret.character;
  Proofing().MarkWordInProgress(doc, false);
  doc.caret = caret;
  Proofing().CheckEditedWord(doc, false);
}

}  // namespace

// Without handled, the sound key is taken from the character itself. With it, a LastKey of 32 or
// more set by the caller is kept, and *handled becomes true once the character passes the checks,
// even if nothing could be inserted.
void TDocForm::TypeChar(char32_t ch, bool* handled) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  // The sound key: the key that typed the character, else the character (65 beyond ASCII).
  if (!handled || LastKey < 32) LastKey = ch < 128 ? static_cast<int32_t>(ch) : 65;
  // LastKey is cleared on this exit as well as at the end, so that an old key cannot lend its
  // sound to a later character.
  if (LastKey < 32 || LastKey > 255 || ch < 32 || ch > 0x10FFFF || IsSurrogate(ch)) {
    LastKey = 0;
    return;
  }
  const int32_t soundKey = LastKey;
  AccountEditingTime(doc);

  // Warnings before anything changes.
  if (((Flags & kCapsLockPressed) && ch >= 32) || ((Flags & kNumLockPressed) && ch >= '0' && ch <= '9')) {
    if (HasSound(kSoundCapsNumLockWarning)) FireSound(kSoundCapsNumLockWarning);
  } else if (HasSound(kSoundEndOfLine) && AtEndOfLineZone(doc)) {
    FireSound(kSoundEndOfLine);
  }

  // Typing over several ranges: each is emptied and marked, and the character goes to every mark;
  // the start of the mode and the character undo as one step.
  int32_t groupCounter = 0;
  // A cell selection takes this path even when it is a single range.
  if (HasSelection(doc) && (doc.Selection().GetCount() > 1 || IsTableCellSelection(doc, doc.Selection()))) {
    doc.nameOverride = unTextInput;
    if (PerformOperation(doc, TOperationKind::BeginMultiSelectionTyping)) {
      doc.Flags().Set(TDocFlag::MultiSelectionTyping);
      // The operation that starts the mode already opens the chain, so the first step after it
      // must be chained too.
      groupCounter = 1;
    }
  }
  std::vector<TField*> marks;
  if (doc.Flags().Test(TDocFlag::MultiSelectionTyping)) {
    marks = MultiSelectionMarks(doc);
    if (marks.empty()) EndMultiSelectionTyping(doc);
  }
  // Read again here because the lines above can both start and end the mode.
  const bool multi = doc.Flags().Test(TDocFlag::MultiSelectionTyping);
  std::optional<TFlagGuard> multiFlags;
  if (multi) multiFlags.emplace(doc.Flags(), std::initializer_list<TDocFlag>{TDocFlag::NoRefreshRepaint, TDocFlag::KeepView});
  auto groupStep = [&](bool recorded) {
    if (!multi || !recorded) return;
    // The first operation of a group stays unchained and the later ones are chained to it. With
    // two marks and the mode already on, six operations are recorded and five get the flag; when
    // the mode has just started, all six get it.
    if (groupCounter > 0)
      if (TOperation* last = LastOperation(doc)) last->flags |= ofChained;
    ++groupCounter;
  };

  if (!multi && TypingAnimationWanted() && !QChar::isSpace(ch)) ArmTypingAnimation(doc);
  // Read before the insertion, which may change it; FollowTypedWord needs to know whether a word
  // was pending before this character.
  const bool wordWasPending = doc.spellState.wordInProgress;
  const TLine* lineBefore = HasSelection(doc) ? nullptr : CaretLine(doc);
  // The index is kept rather than the line, since the insertion can lay the paragraph out anew.
  const int32_t lineIndexBefore = lineBefore ? lineBefore->Index : -1;
  const std::u16string text = Utf16Of(ch);
  const size_t insertions = std::max<size_t>(1, marks.size());
  bool inserted = false;
  for (size_t n = 0; n < insertions; ++n) {
    const bool lastInsertion = n + 1 == insertions;
    // A lock warning holds for one character; whoever sets these flags must set them again for the
    // next.
    Flags &= ~(kCapsLockPressed | kNumLockPressed);
    // Marks are served from the last to the first, so that no insertion moves one still to come.
    TField* mark = marks.empty() ? nullptr : marks[marks.size() - 1 - n];
    std::unique_ptr<TField> newMark;
    if (mark) {
      // The mark is taken out, the character inserted and an equal mark put in behind it, so that
      // the next typed character lands after this one. The copy and the range must be taken before
      // RemoveFields, as the old mark may not be used afterwards.
      newMark = CreateBookmark(mark->text);
      newMark->flags = mark->flags;
      const TTextRange at = FieldRange(doc, *mark);
      MoveCaretTo(doc, at.start.paragraph, at.start.character, 0, cfNoRefresh);
      doc.nameOverride = unTextInput;
      groupStep(PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{.fields = {mark}}));
    }
    doc.Flags().Set(TDocFlag::Typing);
    const bool recorded = PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text});
    doc.Flags().Clear(TDocFlag::Typing);
    groupStep(recorded);
    inserted = inserted || recorded;
    // The key decides, not the character, so punctuation is flagged as a word character too. This
    // must come before another operation is recorded, as the flag goes to the last one in the
    // history.
    if (recorded)
      if (TOperation* last = LastOperation(doc)) last->flags |= soundKey == 32 ? ofTypedSpace : ofTypedWordChar;
    if (lastInsertion) {
      PlayTypingSound(doc, soundKey, KeyCount);
      // The break sound needs the caret exactly one line further down than before; after typing
      // over a selection there is no earlier line to compare with, and it stays silent.
      const TLine* lineAfter = CaretLine(doc);
      if (lineIndexBefore >= 0 && lineAfter && lineAfter->Index == lineIndexBefore + 1) FireSound(kSoundBreak);
    }
    if (newMark) {
      doc.nameOverride = unTextInput;
      // Ownership of the new mark passes to the operation here.
      groupStep(PerformOperation(doc, TOperationKind::InsertEmptyField, TFieldArgs{.field = newMark.release()}));
    }
  }
  // A character that ends a word, or an apostrophe, lets AutoCorrect look at what was typed.
  const bool autoCorrected =
      inserted && !multi && EndsTypedWord(ch) && AutoCorrectTypedChar(doc, static_cast<char16_t>(ch), doc.caret);
  if (autoCorrected) FireSound(kSoundAutoCorrect);
  // Counts one character however many marks received it.
  if (inserted) CountTypedCharacters(doc, 1);
  if (inserted && !multi) FollowTypedWord(doc, ch, wordWasPending);
  if (inserted && !multi) OfferTypingCompletions(*this, autoCorrected);
  if (multi) {
    // The guard has to go before the scroll and the repaint, because its flags hold back just that
    // during the insertions.
    multiFlags.reset();
    doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
    RepaintAll();
  }
  if (handled) *handled = true;
  LastKey = 0;
}

// A lone "X" asks for conversion at the caret. Anything else is a code to type, and one that
// cannot be parsed or decoded is dropped without a message.
void TDocForm::EnterCharCode(std::string_view codeText) {
  if (!CanEdit() || codeText.empty()) return;
  if (codeText == "X") {
    ConvertCodeAtCaret();
    return;
  }
  const std::optional<TCharCode> code = ParseCharCode(codeText);
  if (!code) return;
  TDoc& doc = *Doc;
  // Must come before the font check, which reads the font from typingAttrs.
  UpdateTypingAttrs(doc, doc.caret, false);
  const char32_t ch = CharOfCode(*code, KeyboardAnsiCodePage());
  if (ch == 0) return;
  // The no-break space, the soft hyphen and the non-breaking hyphen are typed without asking
  // whether a font has them.
  if (ch != 0xA0 && ch != 0xAD && ch != 0x2011) {
    char32_t shown = ch;
    TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(doc.typingAttrs[cpFont]));
    if (!ChooseFallbackFont(doc, shown, font)) {
      ShowInfoFmt(kNoFontForCode, code->text);
      return;
    }
  }
  ++g_soundsSuspended;
  TypeChar(ch);
  --g_soundsSuspended;
}

// Works on a selection within one paragraph, or on the text before the caret. Two to four
// hexadecimal digits become the character they name; otherwise a single character becomes its
// code.
void TDocForm::ConvertCodeAtCaret() {
  TDoc& doc = *Doc;
  const bool selected = HasSelection(doc);
  if (selected) {
    if (!IsSelectionOneRange(doc)) return;
    const TTextRange range = doc.Selection().GetRange(0);
    if (range.start.paragraph != range.end.paragraph) return;
  } else if (doc.caret.character == 0) {
    return;
  }
  const int32_t par = doc.caret.paragraph;
  auto rangeBeforeCaret = [&](int32_t length) {
    TTextRange r;
    SetRangeInPar(r, par, doc.caret.character - length, doc.caret.character);
    return r;
  };
  TTextRange range = selected ? doc.Selection().GetRange(0) : rangeBeforeCaret(1);
  if (!selected) {
    // Up to four characters back, from the first of the trailing hexadecimal digits on.
    const int32_t back = std::min(4, doc.caret.character);
    const std::u16string before = GetFragmentText(doc, rangeBeforeCaret(back), 0);
    size_t digits = 0;
    while (digits < before.size() && IsHexDigit(before[before.size() - 1 - digits])) ++digits;
    // The digits are used only if the text has one unit for each position asked for. Otherwise a
    // digit count would not match caret positions, and the range stays at one character.
    if (digits > 0 && before.size() == static_cast<size_t>(back)) range = rangeBeforeCaret(static_cast<int32_t>(digits));
  }
  const std::u16string text = GetFragmentText(doc, range, 0);
  const bool allHex = !text.empty() && std::all_of(text.begin(), text.end(), IsHexDigit);
  if (allHex && text.size() >= 2 && text.size() <= 4) {
    std::string hex(text.begin(), text.end());
    const uint32_t value = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    // Digits naming a control code are not converted. With "1F" before the caret, 31 is too low,
    // so the code below turns the F alone into "0046"; with "1F" selected nothing happens.
    if (value >= 32) {
      // The digits are selected so that the typed character replaces them.
      SelectRange(doc, range.start, range.end, 0);
      while (hex.size() < 2 || hex.compare(0, 2, "00") != 0) hex.insert(0, "0");
      // Two leading zeros force Unicode mode, so "41" goes on as "X0041" and "20AC" as "X0020AC".
      // The text after the X is not empty, so EnterCharCode does not come back here.
      EnterCharCode("X" + hex);
      return;
    }
  }
  // The character before the caret (or the selected one) becomes its code.
  TTextRange single = selected ? doc.Selection().GetRange(0) : rangeBeforeCaret(1);
  std::u16string character = GetFragmentText(doc, single, 12);
  // The unit before the caret may be the second half of a surrogate pair; the range then widens to
  // take in both.
  if (!selected && character.size() == 1 && character[0] >= 0xDC00 && character[0] < 0xE000 && doc.caret.character >= 2) {
    single = rangeBeforeCaret(2);
    character = GetFragmentText(doc, single, 12);
  }
  size_t next = 0;
  const char32_t code = character.empty() ? 0 : NextCodePoint(character, next);
  // Leaves the document alone unless the text is exactly one code point from 32 up; empty text
  // arrives as 0, and half a pair is refused.
  if (next != character.size() || code < 32 || IsSurrogate(code)) return;
  char buffer[16];
  // Gives at least four lower-case digits: é becomes "00e9", and U+1F600 becomes "1f600".
  std::snprintf(buffer, sizeof buffer, "%.4x", static_cast<unsigned>(code));
  SelectRange(doc, single.start, single.end, 0);
  const std::string digits = buffer;
  PerformOperation(doc, TOperationKind::InsertTextAtCaret,
                   TInsertTextArgs{.text = std::u16string(digits.begin(), digits.end()), .flags = selected ? 2u : 0u});
}
