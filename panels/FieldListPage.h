#pragma once
// The Control Board's Bookmarks and Index pages: the document's bookmarks or index entries as a
// multi-selection list of one-line rows. A refresh compares the rows first and touches the list
// only when they differ, so the user's scroll position and highlight survive editing. Typing
// finds a row, pointing at one shows its place for a moment (with hover previews on) and its
// whole text when the list is too narrow for it, a double
// click runs the page's go-to command and Delete its delete command.

#include <string>
#include <vector>

#include "commands/BoardListChoice.h"
#include "panels/BoardFieldRows.h"
#include "panels/BoardPage.h"
#include "platform/Canvas.h"

class TBoardListHint;
class TDoc;
struct TBoardListMemory;
namespace platform::ui {
class TListBox;
}

struct TFieldListPageKind {
  TBoardList list;
  const char* emptyText;
  int32_t goToCommand;
  int32_t deleteCommand;
  std::vector<TBoardFieldRow> (*rows)(TDoc& doc);
};
const TFieldListPageKind& BookmarksPageKind();
const TFieldListPageKind& IndexPageKind();

class TFieldListPage : public TBoardPage, public TBoardListSource {
 public:
  TFieldListPage(QWidget* container, const TFieldListPageKind& kind);
  ~TFieldListPage() override;

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;
  TBoardListChoice Choice() const override;
  void NoteOwnDeleteKey() override { m_deletedOwnRows = true; }

  platform::ui::TListBox& List() const { return *m_list; }
  const std::vector<TBoardFieldRow>& Rows() const { return m_rows; }
  bool IsEmpty() const { return m_rows.empty(); }
  // The row texts as drawn (line breaks as spaces).
  std::u16string RowText(int row) const;
  const std::u16string& TypeAhead() const { return m_search; }

  // A typed character (above the space) finds a row.
  void TypeCharacter(char16_t typed);
  void HoverAt(int x, int y);
  void HoverEnded();
  // The hint that shows a row too wide for the list; null until first needed.
  const TBoardListHint* NameHint() const { return m_nameHint; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TBoardListMemory& Memory(TDoc& doc) const;
  void ShowEmpty();
  // Ends the temporary show of the row pointed at, the hint staying.
  void EndShow();
  void RememberCurrent();
  void DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected);

  const TFieldListPageKind& m_kind;
  TDoc* m_doc = nullptr;
  bool m_ready = false;
  bool m_deletedOwnRows = false;
  std::vector<TBoardFieldRow> m_rows;
  std::u16string m_search;
  platform::ui::TListBox* m_list;
  TBoardListHint* m_nameHint = nullptr;
};
