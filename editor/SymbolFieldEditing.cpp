#include "editor/SymbolFieldEditing.h"

#include <QInputDialog>

#include "base/FontManager.h"
#include "document/model/Document.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

constexpr char kInsertButton[] = "Insert";
constexpr char kCloseButton[] = "Close";

platform::TPromptAnswer RunPicker(const platform::TPrompt& prompt) {
  platform::TPromptAnswer answer;
  bool ok = false;
  const QString chosen = QInputDialog::getText(nullptr, QString::fromUtf8(prompt.caption), QString::fromUtf8(prompt.text),
                                               QLineEdit::Normal, QString::fromStdString(prompt.value), &ok);
  if (!ok || chosen.isEmpty()) return answer;
  answer.choice = 0;
  answer.value = chosen.toStdString();
  return answer;
}

}  // namespace

void AskInsertSymbol(TDoc& doc, const std::u16string& fontName, int32_t code) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kInsertSymbolCaption;
  prompt.text = platform::Utf16ToUtf8(fontName);
  prompt.value = platform::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
  prompt.choices = {kInsertButton, kCloseButton};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] { return RunPicker(prompt); });
  if (answer.choice != 0) return;
  const std::u16string chosen = platform::Utf8ToUtf16(answer.value);
  if (chosen.size() != 1) return;
  PerformOperation(doc, TOperationKind::InsertSymbol, TInsertSymbolArgs{chosen.front(), fontName});
}

void TDocForm::EditSymbolField(TField& field) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  const TTextRange range = FieldRange(doc, field);
  SelectRange(doc, range.start, range.end, sfReplace);
  std::u16string fontName;
  const int32_t code = ParseSymbolField(field.text, fontName);
  const TRegFont* font = FontManager().FindFont(fontName);
  if (font == nullptr || !font->Installed) fontName = kDefaultSymbolFontName;
  if (DocFormHooks().showInsertSymbolForm) DocFormHooks().showInsertSymbolForm(fontName, code);
  else AskInsertSymbol(doc, fontName, code);
}
