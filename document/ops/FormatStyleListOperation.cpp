/*
 * Replaces a document's whole style list as one undoable step and brings its paragraphs into line.
 * The first Redo exchanges the lists and restyles the paragraphs, while the nested operation
 * records those paragraph changes. Later runs exchange the lists again and replay the nested
 * operation, and Undo goes through the same two parts in reverse order.
 */
#include "document/ops/FormatStyleListOperation.h"

#include "base/FormatRecords.h"
#include "document/model/AutoList.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "platform/LocaleServices.h"

// Names that differ just in letter case are equivalent under this order, so a set that uses it
// holds one of them.
bool TStyleNameLess::operator()(const std::u16string& a, const std::u16string& b) const {
  return platform::CompareTextNoCase(a, b) < 0;
}

TFormatStyleListInfo::TFormatStyleListInfo(TDoc* doc)
    : Styles(std::make_unique<TStyleList>(TStyleListContents::Empty, doc)) {
  if (doc) Styles->Assign(doc->Styles());
}

TFormatStyleListInfo::~TFormatStyleListInfo() = default;
TFormatStyleListInfo::TFormatStyleListInfo(TFormatStyleListInfo&&) noexcept = default;
TFormatStyleListInfo& TFormatStyleListInfo::operator=(TFormatStyleListInfo&&) noexcept = default;

// Derived styles are noted too, because they inherit from the changed one. Names are kept and not
// indexes, since an index may mean another style in the other list. An invalid index adds nothing.
void TFormatStyleListInfo::AddChangedStyle(int index) {
  if (!Styles->IsValidIndex(index)) return;
  ChangedNames.insert((*Styles)[index].Name);
  for (int derived : Styles->GetDerivedStyles(index, true)) ChangedNames.insert((*Styles)[derived].Name);
}

TFormatStyleListOperation::TFormatStyleListOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info,
                                                     std::unique_ptr<TOperation> nested)
    : TSubOperation(doc), m_nested(std::move(nested)), m_info(std::move(info)) {}

TFormatStyleListOperation::~TFormatStyleListOperation() = default;

namespace {

// The style panes and boxes of the program show the active document's styles.
void NoteStylesChanged(TDoc& doc) {
  if (DocShell().ActiveDocument() == &doc) DocShell().StylesChanged();
}

}  // namespace

void TFormatStyleListOperation::ExchangeStyleLists() {
  // The lists trade contents rather than places: the document's list object stays the one its
  // styles and readers point to.
  TStyleList held(TStyleListContents::Empty, &m_doc);
  held.Assign(m_doc.Styles());
  m_doc.Styles().Assign(*m_info->Styles);
  m_info->Styles->Assign(held);
}

void TFormatStyleListOperation::Redo() {
  if (m_applied) {
    ExchangeStyleLists();
    m_nested->Redo();
  } else {
    // The caller began the nested operation; its recording ends with this first run.
    TRecordingScope recording(m_doc.History());
    // The paragraphs still carry indexes into the old list after the exchange, so a copy of it is
    // needed to tell which styles they meant.
    TStyleList oldStyles(TStyleListContents::Empty, &m_doc);
    oldStyles.Assign(m_doc.Styles());
    ExchangeStyleLists();
    RestyleParagraphs(oldStyles);
    if (m_info->Flags & fsRedefineStyleToApply) UpdateStyle(m_doc, -1, TKeepFormats::Yes);
    m_applied = true;
  }
  NoteStylesChanged(m_doc);
}

void TFormatStyleListOperation::Undo() {
  // The nested changes were made under the new list, so they are taken back before the old list
  // returns.
  m_nested->Undo();
  ExchangeStyleLists();
  NoteStylesChanged(m_doc);
}

void TFormatStyleListOperation::RestyleParagraphs(const TStyleList& oldStyles) {
  const TStyleList& newStyles = m_doc.Styles();
  const int count = oldStyles.Count();
  std::vector<int> newIndex(count);
  std::vector<bool> changed(count);
  for (int i = 0; i < count; ++i) {
    newIndex[i] = newStyles.IndexOfName(oldStyles[i].Name);
    changed[i] = m_info->ChangedNames.count(oldStyles[i].Name) > 0;
  }
  // A style that went takes the nearest surviving base, else "Normal".
  std::vector<int> target(newIndex);
  for (int i = 0; i < count; ++i) {
    if (newIndex[i] >= 0) continue;
    target[i] = 0;
    for (int base : oldStyles.GetBaseChain(i))
      if (newIndex[base] >= 0) {
        target[i] = newIndex[base];
        break;
      }
  }
  // Here -1 means the paragraphs need no work. If the old list is Normal, A, B, C, with B based on
  // A, and B is removed, the targets are first 0, 1, 1, 2; with no changed names, Normal and A
  // then become -1, while B's paragraphs go to 1 and C's to 2.
  for (int i = 0; i < count; ++i)
    if (!changed[i] && target[i] == i) target[i] = -1;

  const auto oldStyleOf = [&](int32_t par) {
    const int32_t style = GetParProp(m_doc.Par(par).Format(), ppStyle);
    // An index outside the old list is treated as style 0.
    return oldStyles.IsValidIndex(style) ? style : 0;
  };
  struct TRun {
    int32_t first, last;
    int oldStyle, newStyle;
  };
  // All runs are gathered before any is applied, because ApplyStyle changes the style indexes that
  // oldStyleOf reads.
  std::vector<TRun> runs;
  for (int32_t p = 0; p < m_doc.ParCount(); ++p) {
    const int oldStyle = count > 0 ? oldStyleOf(p) : -1;
    const int to = oldStyle >= 0 ? target[oldStyle] : -1;
    if (!runs.empty() && runs.back().last == p - 1 && runs.back().newStyle == to) runs.back().last = p;
    else runs.push_back({p, p, oldStyle, to});
  }

  // Without changed styles only indexes moved (styles removed or renamed): the paragraphs keep
  // their formats and follow their styles to the new places.
  const bool indexOnly = (m_info->Flags & fsStyleIndexOnly) != 0 || m_info->ChangedNames.empty();
  for (const TRun& run : runs) {
    if (run.newStyle < 0 || !newStyles.IsValidIndex(run.newStyle)) continue;
    bool allCarry = true;
    for (int32_t p = run.first; p <= run.last && allCarry; ++p)
      allCarry = GetParProp(m_doc.Par(p).Format(), ppStyle) == run.newStyle;
    // When just indexes moved, a run that already carries the target index needs no step.
    if (allCarry && indexOnly) continue;
    TTextRange range;
    SetTextRange(range, run.first, 0, run.last, m_doc.Par(run.last).CharCount());
    if (indexOnly) {
      ApplyStyle(m_doc, nullptr, &range, nullptr, nullptr, TApplyFormats::No, run.newStyle);
      continue;
    }
    // A style that is not itself changed gets here because its paragraphs move to another index,
    // so they take the target style's formats in full.
    if (!changed[run.oldStyle] || (m_info->Flags & fsFullFormats)) {
      ApplyStyle(m_doc, nullptr, &range, nullptr, nullptr, TApplyFormats::Yes, run.newStyle);
      continue;
    }
    // Only what the change brought: the paragraphs' own formats stay otherwise.
    const TStyle& newStyle = newStyles[run.newStyle];
    TCharProps chars;
    TParFormat par;
    ResolveStyleFormats(newStyle, &chars, &par, TResolveFlags::ListIndents);
    TCharProps oldChars;
    TParFormat oldPar;
    ResolveStyleFormats(oldStyles[run.oldStyle], &oldChars, &oldPar, TResolveFlags::ListIndents);
    // If the style's font size goes from 20 to 24 and its font stays, chars keeps the size alone,
    // and a font set by hand in the paragraph survives.
    RemoveEqualCharProps(chars, oldChars);
    const TParFormat resolvedPar = par;
    RemoveEqualParProps(par, oldPar);
    // A list style passes on both indents even when they equal the old ones and were dropped by
    // the comparison. The flag tested next comes later and so wins over this.
    if (newStyle.HasList()) {
      CopyParProp(par, ppFirstIndent, resolvedPar);
      CopyParProp(par, ppLeftIndent, resolvedPar);
    }
    if (m_doc.Flags().Test(TDocFlag::KeepParagraphIndents)) {
      ClearParProp(par, ppFirstIndent);
      ClearParProp(par, ppLeftIndent);
    }
    // Set after the comparison, which could otherwise have dropped an index that is the same in
    // both lists.
    SetParProp(par, ppStyle, run.newStyle);
    ApplyStyle(m_doc, nullptr, &range, &par, &chars, TApplyFormats::Yes, run.newStyle);
  }
}
