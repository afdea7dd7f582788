/*
 * Holds the names the dialog lists with the index to highlight, and judges the typed name at OK.
 * Fill reads the names anew from the document, and their order is the one GetBookmarkList gives;
 * nothing is sorted here. The search and the check work on the names of the last Fill.
 */
#include "dialogs/BookmarkDialogModel.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "commands/ReferenceCommands.h"
#include "document/model/Bookmarks.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "platform/LocaleServices.h"

namespace {

constexpr std::string_view kMsgBlank = "This value cannot be blank.";
constexpr std::string_view kMsgNotFound = "The \"%s\" bookmark could not be found in this document.";

}  // namespace

TBookmarkDialogModel::TBookmarkDialogModel(TDoc& doc) : m_doc(doc) {}

void TBookmarkDialogModel::Fill(std::u16string_view select) {
  RefreshFieldList(m_doc);
  m_names.clear();
  for (const TField* bookmark : GetBookmarkList(m_doc)) m_names.push_back(bookmark->text);
  const auto found = std::find(m_names.begin(), m_names.end(), select);
  m_highlighted = m_names.empty() ? -1 : found == m_names.end() ? 0 : static_cast<int>(found - m_names.begin());
}

bool TBookmarkDialogModel::SortedByName() const { return BookmarksSortedByName(); }

void TBookmarkDialogModel::SortByName(bool byName) {
  // The name is copied first, because Fill clears m_names and sets the index anew.
  const std::u16string highlighted = m_highlighted >= 0 ? m_names[static_cast<size_t>(m_highlighted)] : u"";
  ExecuteReferenceCommand(m_doc, byName ? kCmdSortBookmarksByName : kCmdSortBookmarksByLocation);
  Fill(highlighted);
}

int TBookmarkDialogModel::RowForTyped(std::u16string_view typed) const {
  // An empty text would match the first name, so it is ruled out here.
  if (typed.empty()) return -1;
  const auto found = std::find_if(m_names.begin(), m_names.end(),
                                  [typed](const std::u16string& name) {
                                    return platform::CompareTextNoCase(std::u16string_view(name).substr(0, typed.size()), typed) == 0;
                                  });
  return found == m_names.end() ? -1 : static_cast<int>(found - m_names.begin());
}

bool TBookmarkDialogModel::CheckOk(const std::u16string& name) const {
  if (name.empty()) {
    ShowInfo(kMsgBlank);
    return false;
  }
  // Letter case counts here, unlike in RowForTyped: typing "intro" finds the row "Intro" but is
  // refused at OK.
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) {
    ShowInfoFmtW(kMsgNotFound, name);
    return false;
  }
  return true;
}
