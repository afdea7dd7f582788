/*
 * Holds the fixed table that describes each board page and the table of factories that make the
 * page objects. A page number is the index into both tables and into the object slots of
 * TBoardPages, so the three must keep the same order. Place is where they meet: it makes an object
 * through its factory the first time, then only moves and resizes that same object. The lookups
 * turn page numbers into command lists and settings keys and back.
 */
#include "panels/ControlBoardPages.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "panels/FieldListPage.h"
#include "panels/FindPanel.h"
#include "panels/HeadingsPage.h"
#include "panels/FormatPalettePage.h"
#include "panels/ListsPage.h"
#include "panels/RevealPanel.h"
#include "panels/SectionPage.h"
#include "panels/SelPanel.h"
#include "panels/StylePage.h"
#include "platform/HookRegistry.h"

namespace {

// The settings key is separate from the page number: key 7 belongs to the Index page, which is
// page 2. Unused command places are filled with 0 at the end.
constexpr std::array<TBoardPageInfo, kControlBoardPageCount> kPages{{
    {"Headings", 0, {6582, 6583, 6570, 6571, 6575, 6580, 6581}},
    {"Bookmarks", 1, {4537, 4532, 4533, 4536, 4534, 4535, 4530}},
    {"Index", 7, {5301, 5305, 5310, 5303, 5315, 5316, 5320}},
    {"Sections", 2, {15670, 15664, 15662, 15663, 15661, 0, 0}},
    {"Styles", 3, {9600, 9601, 9610, 9609, 9625, 9615, 9620}},
    {"Lists", 4, {9332, 9333, 9334, 9335, 9331, 9330, 0}},
    {"Reveal formatting", 9, {17000, 17001, 17002, 17005, 0, 0, 0}},
    {"Selection", 8, {5350, 5351, 5352, 5353, 5354, 5355, 0}},
    {"Find/Replace", 10, {0, 0, 0, 0, 0, 0, 0}},
    {"Format Palette", 5, {15800, 706, 15810, 15820, 15835, 15830, 15825}},
    {"Vavi Dodezoz", 6, {5200, 5210, 5212, 5205, 5213, 5250, 5215}},
}};

// Built on the first call, so code that runs during static initialisation can already read or
// replace a factory. The Vavi Dodezoz slot starts empty and stays so until SetBoardPageFactory
// fills it.
std::array<TBoardPageFactory, kControlBoardPageCount>& Factories() {
  static std::array<TBoardPageFactory, kControlBoardPageCount> factories = [] {
    std::array<TBoardPageFactory, kControlBoardPageCount> made;
    made[kHeadingsPage] = [](QWidget& container) -> TBoardPage* { return new THeadingsPage(&container); };
    made[kBookmarksPage] = [](QWidget& container) -> TBoardPage* { return new TFieldListPage(&container, BookmarksPageKind()); };
    made[kIndexPage] = [](QWidget& container) -> TBoardPage* { return new TFieldListPage(&container, IndexPageKind()); };
    made[kListsPage] = [](QWidget& container) -> TBoardPage* { return new TListsPage(&container); };
    made[kSelectionPage] = [](QWidget& container) -> TBoardPage* { return new TSelPanel(&container); };
    made[kSectionsPage] = [](QWidget& container) -> TBoardPage* { return new TSectionPanel(&container); };
    made[kStylesPage] = [](QWidget& container) -> TBoardPage* { return new TStylePanel(&container); };
    made[kRevealPage] = [](QWidget& container) -> TBoardPage* { return new TRevealPanel(&container); };
    made[kFindPage] = [](QWidget& container) -> TBoardPage* { return new TFindPanel(&container); };
    made[kFormatPalettePage] = [](QWidget& container) -> TBoardPage* { return new TFormatPalManager(&container); };
    return made;
  }();
  return factories;
}

bool IsPage(int page) { return page >= 0 && page < kControlBoardPageCount; }

}  // namespace

const TBoardPageInfo& BoardPageInfo(int page) {
  assert(IsPage(page) && "a page number of the board");
  return kPages[static_cast<size_t>(page)];
}

// Stops at the first 0, so Sections gives five commands and Find/Replace an empty list; a row with
// all seven places used is returned whole.
std::vector<int32_t> PageCommands(int page) {
  const auto& commands = BoardPageInfo(page).commands;
  return {commands.begin(), std::find(commands.begin(), commands.end(), 0)};
}

int PageFromSettingsKey(int key) {
  const auto it = std::find_if(kPages.begin(), kPages.end(), [key](const TBoardPageInfo& p) { return p.settingsKey == key; });
  return it == kPages.end() ? 0 : static_cast<int>(it - kPages.begin());
}

// Every page is made by a factory; the wiring check names the pages without one.
const hooks::TRequiredHookRegistration kFactoriesRegistration{[]() -> std::vector<std::string> {
  std::vector<std::string> missing;
  for (size_t page = 0; page < Factories().size(); ++page) {
    if (!Factories()[page]) missing.push_back("TBoardPageFactory.page" + std::to_string(page));
  }
  return missing;
}};

int SettingsKeyOfPage(int page) { return BoardPageInfo(page).settingsKey; }

// Affects only objects still to be made, because Place asks the factory only while the page's slot
// is null. A number out of range changes nothing and returns an empty factory.
TBoardPageFactory SetBoardPageFactory(int page, TBoardPageFactory factory) {
  if (!IsPage(page)) return {};
  return std::exchange(Factories()[static_cast<size_t>(page)], std::move(factory));
}

TBoardPage* TBoardPages::Page(int page) const { return IsPage(page) ? m_pages[static_cast<size_t>(page)].data() : nullptr; }

TBoardPage* TBoardPages::Place(int page, QWidget& container) {
  if (!IsPage(page)) return nullptr;
  QPointer<TBoardPage>& object = m_pages[static_cast<size_t>(page)];
  // The QPointer turns null when a container takes its page object down with it, so the next call
  // makes a new one.
  if (object.isNull()) {
    const TBoardPageFactory& factory = Factories()[static_cast<size_t>(page)];
    if (!factory) return nullptr;
    object = factory(container);
  } else if (object->parentWidget() != &container) {
    object->setParent(&container);
  }
  // Setting a new parent hides a Qt widget, so the show below is needed after every move and not
  // just after the making.
  object->setGeometry(0, 0, container.width(), container.height());
  object->show();
  return object.data();
}
