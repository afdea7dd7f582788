#pragma once
// The reference and navigation commands of the editing range: bookmarks, hyperlinks and their
// history, tables of contents, the fields at the selection, footnotes and endnotes, index entries
// and indexes. They act on the objects the document classified at the selection. The dialogs
// they open (New bookmark name, Table Of Contents, Field, notes, Index) are asked through the
// prompt seam until their windows exist; the Go To window and the Hyperlink dialog are those of
// NavigationDialogs.h. The Bookmarks page's commands are in commands/BookmarkPageCommands.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

class TDoc;

enum TReferenceCommandId : int32_t {
  kCmdGoTo = 4500,
  kCmdPreviousBookmark = 4510,
  kCmdNextBookmark = 4511,
  kCmdGoToChosenBookmark = 4530,
  kCmdNewBookmark = 4531,
  kCmdRenameBookmark = 4532,
  kCmdDeleteBookmark = 4533,
  kCmdSortBookmarksByName = 4534,
  kCmdSortBookmarksByLocation = 4535,
  kCmdLinkSelectionToBookmark = 4536,
  kCmdNewBookmarkAlt = 4537,
  kCmdShowBookmarks = 4538,
  kCmdInsertHyperlink = 4540,
  kCmdEditHyperlink = 4541,
  kCmdOpenHyperlink = 4545,
  kCmdHyperlinkBack = 4546,
  kCmdHyperlinkForward = 4547,
  kCmdCloseHyperlinkHistory = 4548,
  kCmdSelectHyperlink = 4550,
  kCmdCopyHyperlink = 4555,
  kCmdDeactivateHyperlink = 4560,
  kCmdHyperlinkToUrl = 4561,
  kCmdDeleteHyperlink = 4565,
  kCmdInsertToc = 4600,
  kCmdModifyToc = 4601,
  kCmdUpdateEntireToc = 4620,
  kCmdUpdateTocPageNumbers = 4630,
  kCmdSelectToc = 4640,
  kCmdCopyToc = 4645,
  kCmdDeactivateToc = 4650,
  kCmdDeleteToc = 4655,
  kCmdUpdateFieldAtSelection = 4900,
  kCmdSelectField = 4910,
  kCmdCopyField = 4915,
  kCmdFieldToText = 4920,
  kCmdDeleteField = 4925,
  kCmdModifyField = 4930,
  kCmdUpdateFields = 5000,
  kCmdNoteDialog = 5050,
  kCmdInsertFootnote = 5051,
  kCmdInsertEndnote = 5052,
  kCmdConvertToFootnote = 5057,
  kCmdConvertToEndnote = 5058,
  kCmdSwapNotes = 5059,
  kCmdDeleteNotes = 5062,
  kCmdDeleteFootnotes = 5063,
  kCmdDeleteEndnotes = 5064,
  kCmdGoToFootnote = 5065,
  kCmdGoToEndnote = 5066,
  kCmdPreviousFootnote = 5067,
  kCmdNextFootnote = 5068,
  kCmdPreviousEndnote = 5069,
  kCmdNextEndnote = 5070,
  kCmdNoteOptions = 5074,
  kCmdSwitchFootnote = 5075,
  kCmdSwitchEndnote = 5076,
  kCmdSelectFootnoteReferences = 5080,
  kCmdSelectEndnoteReferences = 5081,
  kCmdSelectFootnotes = 5085,
  kCmdSelectEndnotes = 5086,
  kCmdIndex = 5295,
  kCmdNewIndexEntry = 5300,
  kCmdNewIndexEntryAlt = 5301,
  kCmdIndexAutoMark = 5303,
  kCmdEditIndexEntry = 5305,
  kCmdDeleteIndexEntry = 5310,
  kCmdSortIndexEntriesAlphabetically = 5315,
  kCmdSortIndexEntriesByLocation = 5316,
  kCmdGoToIndexEntry = 5320,
  kCmdModifyIndex = 5330,
  kCmdUpdateIndex = 5331,
  kCmdSelectIndex = 5332,
  kCmdCopyIndex = 5333,
  kCmdDeactivateIndex = 5334,
  kCmdDeleteIndex = 5335,
};

// The command is one of this unit's and is built (the Go To dialog and the Control Board's page
// commands are not).
bool IsReferenceCommand(int32_t id);
bool IsReferenceCommandEnabled(TDoc& doc, int32_t id);
void ExecuteReferenceCommand(TDoc& doc, int32_t id);
// 4534, 4535, 5315 and 5316 show the sort order in force.
uint8_t ReferenceCommandCheckState(int32_t id);

// The string chooser of the document's bookmarks at the screen point (x kChooserCentred: centred
// on the active window); choosing one goes there.
void ShowBookmarkChooser(TDoc& doc, platform::TPoint screen);
// The chooser's choice: goes to the bookmark at that index of the document's bookmark list.
void GoToChosenBookmark(TDoc& doc, int index);
