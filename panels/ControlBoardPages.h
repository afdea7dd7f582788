#pragma once
// The Control Board's eleven pages: their numbers, settings keys, selector and Panels commands
// and page command bars, and the page objects, each made on first show by the factory its
// owner registered and then shared by both boards.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "base/ProgramOptions.h"
#include "panels/BoardPage.h"

enum TBoardPageNumber : int {
  kHeadingsPage = 0, kBookmarksPage = 1, kIndexPage = 2, kSectionsPage = 3, kStylesPage = 4, kListsPage = 5,
  kRevealPage = 6, kSelectionPage = 7, kFindPage = 8, kFormatPalettePage = 9, kClipLibraryPage = 10,
};
constexpr uint32_t kAllBoardPages = (1u << kControlBoardPageCount) - 1;
// The page buttons run 150230 + page.
constexpr int32_t kCmdFirstPageSelector = 150230;
constexpr int kMostPageCommands = 7;

struct TBoardPageInfo {
  std::string_view name;  // the selector's hint
  int settingsKey;
  std::array<int32_t, kMostPageCommands> commands;  // ending at the first 0
};

const TBoardPageInfo& BoardPageInfo(int page);
// The page's command bar entries (none for Find/Replace).
std::vector<int32_t> PageCommands(int page);
// The page whose settings key is the key; 0 for an unknown key.
int PageFromSettingsKey(int key);
int SettingsKeyOfPage(int page);

// Makes the page object inside the container (its parent, which frees it).
using TBoardPageFactory = std::function<TBoardPage*(QWidget& container)>;
// Registers the factory of a page (the shell's for the Vavi Dodezoz); returns the previous one.
TBoardPageFactory SetBoardPageFactory(int page, TBoardPageFactory factory);

// The program's page objects. A page object lives in one container at a time and moves
// (re-parented) to the other board's when that board shows the page.
class TBoardPages {
 public:
  // The page object, null when not made yet (or not built).
  TBoardPage* Page(int page) const;
  // Makes the page in the container on first call, else moves it there; null for a page that
  // has no object yet.
  TBoardPage* Place(int page, QWidget& container);

 private:
  // Freed with their containers when the boards go at exit.
  std::array<QPointer<TBoardPage>, kControlBoardPageCount> m_pages;
};
