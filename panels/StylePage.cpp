/*
 * Shows a document's styles as a sorted list or as a tree and runs the page's commands on the
 * highlighted one. The highlight is kept as a name, per document, and turned into an index
 * whenever it is needed, because indices shift as styles come and go. A click only stores the name
 * and asks for an interface update; Refresh then compares what is shown with the document and
 * either redraws or rebuilds through RefreshFromDocument. Commands arrive through functions that
 * find the page by ShownPage and refuse unless its document is the active one. Changes to the
 * styles are prepared in a TFormatStyleListInfo and reach the document as an operation.
 */
#include "panels/StylePage.h"

#include <utility>
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/HotKeys.h"
#include "commands/StyleCommands.h"
#include "commands/StyleDialogHooks.h"
#include "commands/ViewCommandHooks.h"
#include "controls/InterfaceColors.h"
#include "controls/ThemeableCtrls.h"
#include "dialogs/StyleDialogsModel.h"
#include "dialogs/StyleForms.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

// In half points: the rows write their text between 4 and 14 points, whatever the style's own
// size.
constexpr int32_t kMinRowHalfPoints = 8;
constexpr int32_t kMaxRowHalfPoints = 28;
constexpr int32_t kTextLeft = 10;
constexpr int32_t kRowHeight = 34;
constexpr uint32_t kSelectedFrame = 0xFF0000;  // colour value: blue
constexpr uint32_t kRowFrame = 0xC0C0C0;
constexpr int32_t kCmdNewStyle = 9600;
constexpr int32_t kCmdModifyStyle = 9601;
constexpr int32_t kCmdUpdateStyle = 9609;
constexpr int32_t kCmdDeleteStyle = 9610;
constexpr int32_t kCmdApplyStyle = 9615;
constexpr int32_t kCmdSelectStyleParagraphs = 9620;
constexpr int32_t kCmdImportStyles = 9625;
// Why a page command is refused: no paragraphs of the style, or the default style.
constexpr TWhyDisabled kWhyNoStyleParagraphs = static_cast<TWhyDisabled>(65);
constexpr TWhyDisabled kWhyDefaultStyle = static_cast<TWhyDisabled>(66);

// The program's one Styles page, once made.
QPointer<TStylePanel>& ShownPage() {
  // A QPointer turns null when the page is destroyed, so the commands find no page instead of a
  // dangling one.
  static QPointer<TStylePanel> page;
  return page;
}

// The names in index order; comparing two such lists shows styles added, removed, renamed or
// moved.
std::vector<std::u16string> StyleNames(const TStyleList& styles) {
  std::vector<std::u16string> names;
  names.reserve(static_cast<size_t>(styles.Count()));
  for (int32_t i = 0; i < styles.Count(); ++i) names.push_back(styles[i].Name);
  return names;
}

}  // namespace

int32_t StyleRowFontSize(const TStyle& style) {
  TCharProps chars = DefaultCharProps();
  // Only the character side is needed here, hence the null paragraph format. A style of 48 half
  // points comes out as 28, one of 6 as 8.
  ResolveStyleFormats(style, &chars, nullptr);
  return std::clamp(chars[cpSize], kMinRowHalfPoints, kMaxRowHalfPoints);
}

std::u16string StyleRowText(const TStyle& style) {
  if (style.HotKey == 0) return style.DisplayName;
  return style.DisplayName + u" (" + platform::Utf8ToUtf16(HotKeyToText(style.HotKey)) + u")";
}

// Draws the name in the style's own font, colour and indent, while the row height stays fixed and
// the size is held within limits.
void PaintStyleRow(platform::TCanvas& canvas, const TStyle& style, const platform::TRect& row, bool selected) {
  const uint32_t window = InterfaceColors().window;
  canvas.FillRect({row.left + 2, row.top + 2, row.right - 2, row.bottom - 2}, window);
  TCharProps chars = DefaultCharProps();
  TParFormat par = DefaultParFormat();
  ResolveStyleFormats(style, &chars, &par);
  platform::TCanvasFont font;
  const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(chars[cpFont]));
  // A font handle without a record falls back to Arial.
  font.face.family = record ? record->Name : u"Arial";
  // An inch has 144 half points, so 24 half points at 96 dpi make 16 pixels.
  font.face.pixelSize = StyleRowFontSize(style) * ScreenDpi / 144.0;
  font.face.bold = chars[cpBold] == 1;
  font.face.italic = chars[cpItalic] == 1;
  // The automatic colour has no value of its own to draw with, so it takes the interface's text
  // colour.
  font.color = static_cast<uint32_t>(chars[cpColor]) == kColorAuto ? InterfaceColors().text : static_cast<uint32_t>(chars[cpColor]);
  font.underline = chars[cpUnderline] > 0;
  canvas.SetFont(font);
  canvas.SetTextBackground(false, window);
  const std::u16string text = StyleRowText(style);
  const platform::TTextExtent extent = canvas.TextExtent(text);
  // The first line starts at the left indent plus the first-line indent.
  const int32_t indent = TwipsToPixels(std::max(0, GetParProp(par, ppLeftIndent) + GetParProp(par, ppFirstIndent)));
  // A hanging indent lowers the sum: 720 twips on the left and -360 on the first line give 360. A
  // sum below zero counts as zero.
  int32_t x = row.left + kTextLeft + indent;
  // A deep indent would push the text out of sight: it starts before 80 percent of the row.
  const int32_t limit = row.left + (row.right - row.left) * 4 / 5;
  // In a row from 0 to 200 the text starts at 160 at the latest.
  if (x > limit) x = limit;
  const int32_t y = row.top + (row.bottom - row.top - extent.height) / 2;
  // The clip keeps a long name inside the frames. It has to be restored before the frames are
  // drawn, since they lie outside it.
  canvas.Save();
  canvas.IntersectClip({row.left + 3, row.top + 3, row.right - 3, row.bottom - 3});
  canvas.TextOut(x, y, text);
  canvas.Restore();
  // The fill above starts two pixels in and leaves the edge to these two frames; the inner one
  // shows the highlighting.
  canvas.FrameRect(row, window);
  canvas.FrameRect({row.left + 1, row.top + 1, row.right - 1, row.bottom - 1}, selected ? kSelectedFrame : kRowFrame);
}

int32_t HighlightedStyle(TDoc& doc, const std::u16string& rememberedName) {
  // A remembered name wins as long as a style bears it. After a deletion or a renaming the search
  // falls through to the style of the caret's paragraph.
  if (!rememberedName.empty()) {
    const int32_t named = doc.Styles().IndexOfName(rememberedName);
    if (named >= 0) return named;
  }
  // The range checks come first because IsRowEnd needs an existing paragraph. The end of a table
  // row has no style to offer, so the result is -1.
  if (doc.caret.paragraph < 0 || doc.caret.paragraph >= doc.ParCount() || IsRowEnd(doc, doc.caret.paragraph)) return -1;
  const int32_t style = GetParProp(doc.Par(doc.caret.paragraph).Format(), ppStyle);
  return doc.Styles().IsValidIndex(style) ? style : -1;
}

// Moves the top row no further than needed to bring the highlighted one into view. With top 3 and
// 5 rows, row 12 gives 8, so that rows 8 to 12 show; row 1 gives 1. Without a highlighted row, or
// with one below the top when no row fits, the top stays.
int32_t TopRowFor(int32_t highlighted, int32_t top, int32_t rows) {
  if (highlighted < 0) return top;
  if (highlighted < top) return highlighted;
  if (rows > 0 && highlighted >= top + rows) return highlighted - rows + 1;
  return top;
}

// Returns the number of paragraphs with the style. With countOnly the document is left untouched,
// which lets IsCommandEnabled call it; a count of zero leaves the selection as it was.
int32_t SelectStyleParagraphs(TDoc& doc, int32_t style, bool countOnly) {
  const TTextRange search = SearchRange(doc);
  TFragmentPtr ranges = NewCompoundFragment();
  ranges->SetCount(0);
  int32_t count = 0;
  for (int32_t p = search.start.paragraph; p <= search.end.paragraph && p < doc.ParCount(); ++p) {
    if (IsRowEnd(doc, p) || GetParProp(doc.Par(p).Format(), ppStyle) != style) continue;
    ++count;
    if (countOnly) continue;
    TTextRange range = GetParRange(doc, p);
    if (EndsCell(doc, p)) {
      // The cell's end mark goes with it only when the whole cell has the style.
      const TTextRange cell = CellRange(doc, p);
      bool wholeCell = true;
      // If a cell holds paragraphs 4 to 6 and only 6 has the style, the range ends before the last
      // character of paragraph 6, which leaves the mark out.
      for (int32_t q = cell.start.paragraph; q <= p; ++q) wholeCell &= GetParProp(doc.Par(q).Format(), ppStyle) == style;
      if (!wholeCell) SetTextPos(range.end, p, doc.Par(p).CharCount() - 1);
    }
    ranges->InsertRange(ranges->GetCount(), range);
  }
  if (countOnly || count == 0) return count;
  // The ranges are put in order before the selection takes them over. The caret then goes to the
  // start of the first one and the view follows it.
  NormalizeFragments(doc, *ranges);
  doc.Selection().Assign(*ranges);
  doc.Layout().SelectionChanged(doc);
  doc.Layout().SetCaretPos(doc, ranges->GetRange(0).start, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  return count;
}

bool DropStyleOnStyle(TDoc& doc, int32_t dragged, int32_t target) {
  const TStyleList& styles = doc.Styles();
  // Both indices must exist before CanBeBasedOn is asked; a refused drop changes nothing.
  if (!styles.IsValidIndex(dragged) || !styles.IsValidIndex(target) || !styles.CanBeBasedOn(dragged, target)) return false;
  // The new base is set in the operation's own list, never directly in the document's. The changed
  // style has to be reported with AddChangedStyle before the operation runs.
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  (*info->Styles)[dragged].BaseIndex = target;
  info->AddChangedStyle(dragged);
  RunDocumentStylesOperation(doc, std::move(info));
  return true;
}

TStylePanel::TStylePanel(QWidget* container) : TBoardPage(container) {
  // The page made last is the one the commands work on.
  ShownPage() = this;
  m_treeButton = new QRadioButton(QStringLiteral("tree"), this);
  m_listButton = new QRadioButton(QStringLiteral("list"), this);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("StyleList"));
  m_list->SetItemHeight(kRowHeight);
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) {
    // The list is sorted by name, so a row number is not a style index: m_rows translates it. The
    // bounds are checked because a row can be drawn while the list is being emptied or filled.
    if (!m_doc || index < 0 || static_cast<size_t>(index) >= m_rows.size()) return;
    PaintStyleRow(canvas, m_doc->Styles()[m_rows[static_cast<size_t>(index)]], rect, state.selected);
  };
  m_list->OnClick = [this](platform::ui::TListBox& list) {
    if (list.ItemIndex() >= 0) Highlight(m_rows[static_cast<size_t>(list.ItemIndex())]);
  };
  // With "Popup descriptions" the row under the pointer describes its style.
  m_list->OnMouseMove = [this](platform::ui::TListBox& list, platform::TPoint point) {
    const int row = list.ItemAtPos(point);
    // Off the rows, or with the option off, the tip is set to an empty string so that the last
    // description does not linger.
    const bool describe = m_doc && StyleViewFlag(kViewFlagStylePopupDescriptions) && row >= 0 &&
                          static_cast<size_t>(row) < m_rows.size();
    list.setToolTip(describe ? QString::fromStdString(m_doc->Styles()[m_rows[static_cast<size_t>(row)]].GetDescription(true))
                             : QString());
  };
  // A double click applies the highlighted style.
  m_list->OnDblClick = [](platform::ui::TListBox&) { ::ExecuteCommand(kCmdApplyStyle); };
  m_tree = new TTreeViewEx(this);
  m_tree->setObjectName(QStringLiteral("StyleTree"));
  m_tree->FirstRow = &m_treeFirstRow;
  // The tree's ids are the style indices themselves and need no translation.
  m_tree->OnSelect = [this](TTreeViewEx& tree, platform::TPoint) { Highlight(tree.SelectedId); };
  // The leading :: picks the program's ExecuteCommand; without it the class's own function of that
  // name would be found.
  m_tree->OnDblClick = [](TTreeViewEx&) { ::ExecuteCommand(kCmdApplyStyle); };
  m_descriptions = new QCheckBox(QStringLiteral("Popup descriptions"), this);
  // Set before the signal is connected, so that showing the stored option does not write it back.
  m_descriptions->setChecked(StyleViewFlag(kViewFlagStylePopupDescriptions));
  connect(m_descriptions, &QCheckBox::toggled, this, [](bool on) { SetStyleViewFlag(kViewFlagStylePopupDescriptions, on); });
  const auto setView = [this](bool listView) {
    SetStyleViewFlag(kViewFlagStylePageList, listView);
    ListView = listView;
    RefreshFromDocument(m_doc);
  };
  // The clicked signal comes from the user alone. With toggled, the setChecked call in
  // RefreshFromDocument would lead back into setView.
  connect(m_treeButton, &QRadioButton::clicked, this, [setView] { setView(false); });
  connect(m_listButton, &QRadioButton::clicked, this, [setView] { setView(true); });
  ListView = StyleViewFlag(kViewFlagStylePageList);
  Arrange();
}

TStylePanel::~TStylePanel() = default;

void TStylePanel::Highlight(int32_t style) {
  if (!m_doc) return;
  // An invalid index clears the name, and HighlightedStyle then goes by the caret's paragraph.
  HighlightedName = m_doc->Styles().IsValidIndex(style) ? m_doc->Styles()[style].Name : std::u16string();
  // Not at once: the list or tree that was clicked is filled again by the refresh.
  ShellServices().InvalidateUserInterface();
}

int32_t TStylePanel::HighlightedIndex() const { return m_doc ? HighlightedStyle(*m_doc, HighlightedName) : -1; }

void TStylePanel::Refresh(TDoc* active) {
  const std::vector<TDoc*>& open = OpenDocuments();
  // Names kept for closed documents are dropped first; a new document at the same address would
  // otherwise inherit one.
  std::erase_if(m_namesOfDocuments, [&open](const auto& entry) {
    return std::find(open.begin(), open.end(), entry.first) == open.end();
  });
  // During a temporary show the page stays as it is, so that the highlight does not follow a
  // passing selection.
  if (active != nullptr && active->Navigation().show.state != 0) return;
  if (active != m_doc) {
    // The previous document may have been closed since, so its name is kept only while it is still
    // among the open ones. A document seen for the first time gets an empty name.
    if (m_doc != nullptr && std::find(open.begin(), open.end(), m_doc) != open.end()) m_namesOfDocuments[m_doc] = HighlightedName;
    HighlightedName = active ? m_namesOfDocuments[active] : std::u16string();
    m_shownNames.clear();
  }
  ListView = StyleViewFlag(kViewFlagStylePageList);
  m_descriptions->setChecked(StyleViewFlag(kViewFlagStylePopupDescriptions));
  // The page is rebuilt only when the document, the view, the names or the highlight differ from
  // what was last shown. This spares the scroll position on ordinary updates.
  if (active == m_doc && active != nullptr && ListView == m_shownListView && StyleNames(active->Styles()) == m_shownNames &&
      HighlightedStyle(*active, HighlightedName) == m_shownHighlight) {
    // The styles' formats may have changed: the rows are drawn again from them.
    m_list->update();
    return;
  }
  RefreshFromDocument(active);
}

void TStylePanel::ApplyInterfaceStyle() {
  m_treeButton->setFont(font());
  m_listButton->setFont(font());
  m_descriptions->setFont(font());
}

void TStylePanel::Forget() {
  // The document goes first, so that a row drawn or pointed at during the clearing finds none.
  m_doc = nullptr;
  m_shownNames.clear();
  m_list->Clear();
  m_tree->Root().Clear();
  m_rows.clear();
}

bool TStylePanel::IsCommandEnabled(int32_t id) {
  TStylePanel* page = ShownPage().data();
  TDoc* doc = DocShell().ActiveDocument();
  // The highlight belongs to the page's document, so the commands wait until the page has caught
  // up with the active one.
  if (page == nullptr || doc == nullptr || page->m_doc != doc) return false;
  // These two work without a highlighted style; the commands further down need one.
  if (id == kCmdNewStyle || id == kCmdImportStyles) return true;
  const int32_t style = page->HighlightedIndex();
  if (style < 0) return false;
  // RefuseCommand is reached only when the count is zero, and then records the reason. The count
  // walks the paragraphs of the search range on each call.
  if (id == kCmdSelectStyleParagraphs) return SelectStyleParagraphs(*doc, style, true) > 0 || RefuseCommand(kWhyNoStyleParagraphs);
  if (id == kCmdDeleteStyle) return doc->Styles()[style].BuiltInId != 0 || RefuseCommand(kWhyDefaultStyle);
  return true;
}

std::string TStylePanel::ChosenStyleName() {
  TStylePanel* page = ShownPage().data();
  TDoc* doc = DocShell().ActiveDocument();
  if (page == nullptr || doc == nullptr || page->m_doc != doc) return {};
  const int32_t style = page->HighlightedIndex();
  return doc->Styles().IsValidIndex(style) ? platform::Utf16ToUtf8(doc->Styles()[style].DisplayName) : std::string();
}

void TStylePanel::ExecuteCommand(int32_t id) {
  TStylePanel* page = ShownPage().data();
  TDoc* doc = DocShell().ActiveDocument();
  // The check is repeated here because RunCommand uses the highlighted index without testing it.
  if (page == nullptr || doc == nullptr || !IsCommandEnabled(id)) return;
  page->RunCommand(*doc, id);
  DocShell().UpdateUserInterfaceNow();
}

void TStylePanel::RunCommand(TDoc& doc, int32_t id) {
  // May be -1 only for a new style or an import; IsCommandEnabled has turned away the other
  // commands.
  const int32_t style = HighlightedIndex();
  std::unique_ptr<TFormatStyleListInfo> info;
  switch (id) {
    case kCmdNewStyle:
    case kCmdModifyStyle: {
      info = ShowEditStyleDialog(doc, style, id == kCmdNewStyle);
      // Without a result from the dialog neither the document nor the highlight changes.
      if (!info) return;
      const TStyleList& edited = *info->Styles;
      // A new style is taken from the end of the edited list: with 12 styles in it, index 11. Its
      // name is remembered now, before the list is handed over, so that the next refresh
      // highlights it.
      const int32_t changed = id == kCmdNewStyle ? edited.Count() - 1 : style;
      if (edited.IsValidIndex(changed)) HighlightedName = edited[changed].Name;
      break;
    }
    case kCmdImportStyles:
    case kCmdDeleteStyle: {
      TStyleListDialogModel model(doc, false);
      model.Highlight(style);
      const bool done = id == kCmdImportStyles ? model.Import(RunImportStylesForm) : model.Delete();
      // An import or deletion that did not take place ends here, before an operation is made of
      // it. After a deletion the remembered name finds no style and the highlight follows the
      // caret.
      if (!done) return;
      info = model.Finish(TStyleDialogEnd::Ok);
      break;
    }
    case kCmdUpdateStyle:
      PerformOperation(doc, TOperationKind::UpdateStyle, TUpdateStyleArgs{.style = style});
      return;
    case kCmdApplyStyle: {
      // The command receives the address of this copy, which stays valid even if the document's
      // styles change while it runs.
      const std::u16string name = doc.Styles()[style].DisplayName;
      ExecuteVarCommand(kCommandApplyStyleByName, &name);
      ViewCommandHooks().FocusActiveDocumentWindow();
      return;
    }
    case kCmdSelectStyleParagraphs:
      SelectStyleParagraphs(doc, style, false);
      ViewCommandHooks().FocusActiveDocumentWindow();
      return;
    // An unknown id must not reach the call below with an empty info.
    default: return;
  }
  RunDocumentStylesOperation(doc, std::move(info));
}

// The functions look the page up at each call, so they can be installed before any page exists;
// until then they refuse.
void InstallStylePageCommands() {
  TStylePageCommands commands;
  commands.isEnabled = &TStylePanel::IsCommandEnabled;
  commands.execute = &TStylePanel::ExecuteCommand;
  SetStylePageCommands(std::move(commands));
}

// Fills both views from the document, whichever one is visible. With no document it leaves them
// empty and the record of what is shown reset.
void TStylePanel::RefreshFromDocument(TDoc* doc) {
  m_doc = doc;
  m_list->Clear();
  m_tree->Root().Clear();
  m_rows.clear();
  m_shownNames.clear();
  m_shownHighlight = -1;
  (ListView ? m_listButton : m_treeButton)->setChecked(true);
  m_list->setVisible(ListView);
  m_tree->setVisible(!ListView);
  if (!doc) return;
  const int32_t highlighted = HighlightedStyle(*doc, HighlightedName);
  // Recorded for the comparison in Refresh; whatever decides about rebuilding has to be noted
  // here.
  m_shownNames = StyleNames(doc->Styles());
  m_shownListView = ListView;
  m_shownHighlight = highlighted;
  for (const auto& [name, index] : SortedStyleNames(doc->Styles())) {
    // The translation is added before its row, so that a row never exists without one.
    m_rows.push_back(index);
    m_list->AddItem(platform::Utf16ToUtf8(name), index);
  }
  // A std::function, because the function calls itself for the children and a plain lambda has no
  // name to call.
  const std::function<void(TTreeNodeEx&, const std::vector<TStyleNode>&)> add = [&add](TTreeNodeEx& parent,
                                                                                      const std::vector<TStyleNode>& nodes) {
    for (const TStyleNode& node : nodes) add(parent.AddChild(node.index, node.text), node.children);
  };
  add(m_tree->Root(), BuildStyleNodes(doc->Styles(), false));
  // This is a position in the sorted list, found by the style index stored with each item.
  const int row = m_list->IndexOfObject(highlighted);
  m_list->SetItemIndex(row);
  // A list 350 pixels high with rows of 34 shows 10 whole rows.
  const int rows = m_list->ItemHeight() > 0 ? m_list->height() / m_list->ItemHeight() : 0;
  m_list->SetTopIndex(TopRowFor(row, m_list->TopIndex(), rows));
  m_tree->SelectedId = highlighted;
  // The new nodes are laid out before the highlighted one is scrolled into view, since that needs
  // their positions.
  m_tree->UpdateLayout();
  m_tree->MakeNodeVisible(highlighted);
}

void TStylePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

// The two buttons sit at the top right, the check box at the bottom, and the list or tree takes
// what lies between. At a height of 300 the list runs from 26 to 276 and the check box from 278 to
// 298.
void TStylePanel::Arrange() {
  constexpr int kMargin = 4;
  constexpr int kButtonWidth = 48;
  constexpr int kButtonHeight = 20;
  m_listButton->setGeometry(width() - kMargin - kButtonWidth, kMargin, kButtonWidth, kButtonHeight);
  m_treeButton->setGeometry(width() - kMargin - 2 * kButtonWidth, kMargin, kButtonWidth, kButtonHeight);
  const int top = kMargin + kButtonHeight + 2;
  const int bottom = height() - kMargin - kButtonHeight;
  // On a page too low for the buttons and the check box the list's height becomes zero instead of
  // negative.
  m_list->setGeometry(2, top, width() - 4, std::max(0, bottom - top));
  // The tree sizes itself to its rows, up to the list's height.
  m_tree->setGeometry(m_list->geometry());
  m_tree->MaxHeight = m_list->height();
  m_tree->UpdateLayout();
  m_descriptions->setGeometry(kMargin, bottom + 2, width() - 2 * kMargin, kButtonHeight);
}
