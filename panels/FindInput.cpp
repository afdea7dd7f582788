/*
 * Compiles the find and replacement texts of the find state into pattern roots and words the
 * message when one is refused. The order is fixed: CheckFindInput fills state.findRoot first, then
 * CompileReplaceText compiles against that root and sets the referenced marks in it. The compiler
 * reports its detail through FindCompileState, which is read straight after a failed compile.
 */
#include "panels/FindInput.h"

#include "base/MessageBox.h"
#include "panels/FindReplaceState.h"
#include "platform/Utf.h"

namespace {

TWildcards WildcardsOf(const TFindReplaceState& state) {
  return state.options.wildcards ? TWildcards::On : TWildcards::Off;
}

TFindFormatKind FormatKindOf(const TFindFormat& format) {
  // A paragraph condition wins over a character one, so a format holding both is passed on as
  // ParagraphOrStyle.
  if (format.HasParCondition()) return TFindFormatKind::ParagraphOrStyle;
  if (format.HasCharCondition()) return TFindFormatKind::Character;
  return TFindFormatKind::None;
}

void ClearReferences(TToken& root) {
  root.referenced = false;
  for (auto& child : root.children) child->referenced = false;
  for (TToken* group : root.groups) group->referenced = false;
}

}  // namespace

bool FindFormatUsed(const TFindReplaceState& state) { return state.findFormatOn && !state.findFormat.IsEmpty(); }

bool CompileFindText(const TFindReplaceState& state, TToken& root) {
  TSearchPatternInput input;
  input.text = state.findText;
  input.use = TPatternUse::Find;
  input.wildcards = WildcardsOf(state);
  input.wholeWords = state.options.wholeWords;
  input.formatKind = FindFormatUsed(state) ? FormatKindOf(state.findFormat) : TFindFormatKind::None;
  return CompileSearchPattern(root, input);
}

bool CheckFindInput(TFindReplaceState& state, bool quiet) {
  const bool withFormat = FindFormatUsed(state);
  // Empty text is accepted when a find format is in use; CompileFindText then passes the format's
  // kind along with the empty text.
  if (state.findText.empty() && !withFormat) {
    if (quiet) return false;
    if (!state.moreShown) {
      ShowInfo("Please specify text to find.");
    } else if (state.findFormatOn) {
      ShowInfo("Please either specify text to find, or use the buttons below the \"Find what\" box to specify a "
               "format pattern to search for.");
    } else {
      ShowInfo("Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a "
               "format pattern to search for.");
    }
    return false;
  }
  if (CompileFindText(state, state.findRoot)) return true;
  if (!quiet) ShowInfo(platform::Utf16ToUtf8(InvalidPatternMessage(TPatternUse::Find, FindCompileState().errorText)));
  return false;
}

bool CompileReplaceText(TFindReplaceState& state) {
  TSearchPatternInput input;
  input.text = state.replaceText;
  input.use = TPatternUse::Replace;
  input.wildcards = WildcardsOf(state);
  input.findRoot = &state.findRoot;
  if (!CompileSearchPattern(state.replaceRoot, input)) {
    ShowInfo(platform::Utf16ToUtf8(InvalidPatternMessage(TPatternUse::Replace, FindCompileState().errorText)));
    return false;
  }
  // Done only after the replacement compiled, so a refusal leaves the earlier marks as they were.
  ClearReferences(state.findRoot);
  for (const auto& element : state.replaceRoot.children) {
    if (element->kind != TTokenKind::GroupRef) continue;
    if (element->groupNumber == kFindWholeMatch) {
      state.findRoot.referenced = true;
    } else if (element->groupNumber >= 0 && static_cast<size_t>(element->groupNumber) < state.findRoot.groups.size()) {
      // The group number is itself the index: with three groups, 0 to 2 mark one and 3 is passed
      // over without an error.
      state.findRoot.groups[static_cast<size_t>(element->groupNumber)]->referenced = true;
    }
  }
  return true;
}
