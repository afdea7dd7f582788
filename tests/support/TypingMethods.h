#pragma once
// Editing methods for tests and benchmarks until the text operations arrive: typing inserts the
// text at the caret, Backspace removes the character before it; both as the document window and
// the commands then mark the committed operation for grouped undo.

#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/StandInMethods.h"

// Installs the methods of kinds InsertTextAtCaret and DeleteRange for its lifetime.
class TTypingMethods {
 public:
  TTypingMethods() {
    m_methods.Install(TOperationKind::InsertTextAtCaret, {.method = [](TDoc& doc, const TOperationArgs& args) {
      TMemory text;
      text.AppendText(std::get<TInsertTextArgs>(args).text);
      const TTextPos at = doc.caret;
      auto sub = TInsDelOperation::Insertion(doc, doc.StoryOfPar(at.paragraph), at.paragraph, at.character, text,
                                             TTextObjects::None);
      sub->Redo();
      doc.CurrentPostActions().caret = sub->PositionAfter();
      doc.History().AddSubOperation(std::move(sub));
      return true;
    }});
    m_methods.Install(TOperationKind::DeleteRange, {.method = [](TDoc& doc, const TOperationArgs& args) {
      const auto& a = std::get<TDeleteRangeArgs>(args);
      TTextRange range;
      MakeTextRange(range, a.start, a.end);
      if (IsRangeEmpty(range)) return false;
      auto sub = TInsDelOperation::Removal(doc, doc.StoryOfPar(range.start.paragraph), range, TTextObjects::None);
      sub->Redo();
      doc.CurrentPostActions().caret = sub->PositionAfter();
      doc.History().AddSubOperation(std::move(sub));
      return true;
    }});
  }

 private:
  TStandInMethods m_methods;
};

// Gives the first paragraph its mark, so that there is text to type into.
inline void AddParagraphMark(TDoc& doc) { doc.Par(0).AppendToken(ttSpecialChar, scParagraphMark); }

// The text of the first paragraph without its mark, as 8-bit text (ASCII tests).
inline std::string PlainText(TDoc& doc) {
  std::u16string text;
  doc.Par(0).BuildText(text);
  if (!text.empty()) text.pop_back();
  return std::string(text.begin(), text.end());
}

inline void MarkTyped(TDoc& doc, char16_t c, TTypingGroup group) {
  TUndoHistory& history = doc.History();
  TOperation& op = history.At(history.Count() - 1);
  op.group = group;
  op.flags |= (c == u' ' || c == 0xA0) ? ofTypedSpace : ofTypedWordChar;
}

// Types one character at the caret, as the document window does.
inline void TypeChar(TDoc& doc, char16_t c) {
  TFlagGuard typing(doc.Flags(), TDocFlag::Typing);
  if (PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(1, c)}))
    MarkTyped(doc, c, TTypingGroup::Typing);
}

inline void TypeText(TDoc& doc, std::u16string_view text) {
  for (char16_t c : text) TypeChar(doc, c);
}

// Backspace: removes the character before the caret in its paragraph.
inline void Backspace(TDoc& doc) {
  const TTextPos caret = doc.caret;
  if (caret.character == 0) return;
  const char16_t removed = GetParChar(doc.Par(caret.paragraph), caret.character - 1);
  TTextPos start = caret;
  start.character -= 1;
  if (PerformOperation(doc, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = start, .end = caret}))
    MarkTyped(doc, removed, TTypingGroup::Deletion);
}
