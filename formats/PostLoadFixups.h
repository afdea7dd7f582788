#pragma once
// Repairs every loaded document goes through after its reader, whatever the format: the
// program's own data that travels as hidden bookmarks, bookmark names that clash with the
// document the loaded one goes into, list indents, and pictures the document only links to.
// They change the model directly (a loaded document has no history yet) and never fail.

#include "formats/ReaderFrame.h"

// The inline pictures in the "_PictureBullets" bookmark become the bullets of the list levels
// the reader marked with their places among them; the bookmark goes with its text.
void ReadPictureBulletsBookmark(TDocLoadContext& context);

// Word files: "_CursorPos_<par>_<char>" sets the caret to restore, "_WritingTarget_<kind>_
// <target>_<reference>" the writing target, each "_collapsedh_<n>" collapses the heading where it
// starts. The bookmarks go; their text stays.
void ReadHiddenBookmarks(TDocLoadContext& context);

// Bookmark names get their bad characters replaced; with names to avoid (the document this one
// is inserted into) a clashing name becomes base + "_qel" + counter within 40 characters, and
// the PAGEREF, NOTEREF and HYPERLINK fields that named it follow.
void RenameClashingBookmarks(TDocLoadContext& context);

// TStyle::ReaderValue1 of a style the reader took with all its formats ("\*\stloverrides"): it
// keeps them even where they equal its base's.
constexpr int32_t kStyleReadInFull = 1;

// "Normal" becomes the first style, styles read with their inherited values keep only their
// own, built-in headings get their outline level, style lists name the document's lists, and
// paragraphs take their style's list and outline level; row ends lose their formatting.
void NormalizeLoadedStyles(TDocLoadContext& context);

// Lists as readers of paragraph numbering make them, one per numbered run, become the lists a
// user would have made: numbered lists that alternate in a run become one multi-level list, a
// multi-level list's missing levels follow the level above, equal bullet lists become one, and
// every level gets its display text from its text before and after the number.
void MergeLoadedLists(TDocLoadContext& context);

// An unset first-line or left indent of a list level becomes 0.
void ClearUnsetListIndents(TDocLoadContext& context);

// The note marks of the loaded text in the "Footnote Reference" and "Endnote Reference" character
// styles become note references and note number marks; the styles' formats become the document's
// formats of note references.
void ConvertNoteReferenceStyles(TDocLoadContext& context);

// Every shape names its type first; picture frames get a place when floating without one,
// behind-text and wrap-polygon settings that fit their wrapping, polygons without repeated
// points and, from RTF, a locked aspect ratio. Header and footer shapes sort first, then the
// z-order, which the floating shapes take again from 0 in each group.
void NormalizeShapeProps(TDocLoadContext& context);

// Tables made whole and consistent: in a whole document, cells that no row end closes stop being
// cells and a row end gets a paragraph after it where it would end its story or a note, header or
// footer; rows share the first row's paddings and the table's column boundaries, header rows
// follow the rows above, solid shading takes its pattern colour, and borders become ones the
// program draws (cells take their row's where they have none, merged cells their merge's).
void RepairTables(TDocLoadContext& context);

// INCLUDEPICTURE fields get their address resolved and their picture, loaded from a regular
// local file under a size bound or (when the option allows) downloaded, in place of a blank
// placeholder; the field goes, the picture stays. With a paste source address, HYPERLINK
// addresses resolve against it.
void ResolveLinksAfterLoad(TDocLoadContext& context);
