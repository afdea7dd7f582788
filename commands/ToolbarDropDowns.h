#pragma once
// The drop-down menus behind the command bars' arrow buttons: each time one pops up it is filled
// for the button's command, from a menu resource, from live lists (recent files, the clipboard
// history, date formats, recent languages) or as a gallery
// (underline styles, column layouts, quick tables, list formats, Format Palette items) broken into balanced columns and shown by a
// gallery pop-up of our own.

#include <cstdint>
#include <functional>
#include <vector>

#include <QPointer>

#include "commands/QuickTables.h"
#include "document/model/Section.h"
#include "platform/Screen.h"

class QAction;
class QMenu;
class QWidget;
class TColorPalForm;

namespace platform::ui {
class TGalleryPopup;
}

// How a drop-down's items fall into columns.
struct TMenuColumns {
  int rows = 1;       // rows that fit, at most 12
  int columns = 1;
  int perColumn = 1;  // items in each column; the item at each multiple starts a column
};
// The room is the larger of the space below the button (to the work area's bottom) and its top.
TMenuColumns LayoutMenuColumns(int itemCount, const platform::TScreenRect& button, int itemHeight);
// Marks every item of the menu at a multiple of the columns' count as starting a column.
void MarkColumnBreaks(QMenu& menu, const TMenuColumns& columns);

// Highlight (704), font colour (705), underline colour (12150) and cell shading (16180): their
// buttons open the colour palette.
bool OpensColorPalette(int32_t command);
// A colour was chosen in the palette of the command's button.
void ColorPalettePicked(int32_t command, uint32_t color);
// The colour Highlight (704) or Font color (705) puts on text becomes this one, and the bars
// show it on the button.
void SetCurrentButtonColor(int32_t command, int32_t color);

// The underline styles of the underline drop-down, in their order.
const std::vector<int32_t>& UnderlineMenuStyles();

class TToolbarDropDowns {
 public:
  // Makes the menus, owned by the window; until then no button has a drop-down.
  void CreateMenus(QWidget* owner);
  // The menu a button of the command shows; null for a command without one.
  QMenu* MenuFor(int32_t command) const;
  // Fills the command's menu for the button at the screen rectangle; a gallery (underline
  // styles, column layouts, quick tables) shows itself in columns under the button, and a colour
  // button shows the palette under it and returns when the palette has hidden: the answer is
  // then true, and the menu itself must not pop up.
  bool ShowDropDownMenu(int32_t command, const platform::TScreenRect& button);
  // One of the menus, the gallery or the palette is showing.
  bool AnyShown() const;
  // The gallery pop-up; null before the menus are made.
  platform::ui::TGalleryPopup* Gallery() const;

  // The command whose drop-down was filled last.
  int32_t CurrentCommand = 0;
  // Renders a quick table's top for its preview; the shell installs the document renderer.
  TQuickTableCache::TRenderer RenderQuickTable;
  const TQuickTableCache& QuickTables() const { return m_quickTables; }
  // The colour buttons' palette window; null until first shown.
  TColorPalForm* ColorPalette() const;

 private:
  void FillGeneralMenu(int32_t command);
  void FillUnderlineMenu(const platform::TScreenRect& button);
  void FillQuickTablesMenu(const platform::TScreenRect& button);
  void ShowColorPalette(int32_t command, const platform::TScreenRect& button);
  void FillColumnsMenu();
  void FillLanguageMenu();
  void FillListGalleryMenu(int32_t command, const platform::TScreenRect& button);
  void FillFormatBrushMenu(const platform::TScreenRect& button);

  QPointer<QWidget> m_owner;
  QPointer<TColorPalForm> m_colorPalette;
  QPointer<QMenu> m_general;
  QPointer<QMenu> m_underline;
  QPointer<QMenu> m_quickTablesMenu;
  QPointer<QMenu> m_columnsMenu;
  QPointer<QMenu> m_languageMenu;
  QPointer<QMenu> m_listMenu;
  QPointer<QMenu> m_brushMenu;
  QPointer<platform::ui::TGalleryPopup> m_gallery;
  TQuickTableCache m_quickTables;
};

// A drop-down left without a visible item gets one disabled item: "(No history)" for Insert File,
// "(Empty)" otherwise.
void FinishDropDownMenu(QMenu& menu, int32_t command);
// The menu resource a command's drop-down loads; empty for a command without one.
std::string_view DropDownMenuResource(int32_t command);

// The eight column layouts of the columns gallery for a text width (twips), in item order: 1, 3
// and 5 columns, Left, then 2, 4 and 6 columns, Right.
struct TColumnLayoutItem {
  const char* caption;
  TSectionFormat format;
};
std::vector<TColumnLayoutItem> ColumnLayoutItems(int32_t textWidth);
