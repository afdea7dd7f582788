#pragma once
// List operations: applying a list to the selected paragraphs (typed numbers and manual bullets
// taken out), taking paragraphs out of their lists or a list out of the document, applying a
// copy, turning labels into text, stepping the label font size and giving a list a new format.

#include <cstdint>
#include <memory>

#include "base/FormatProps.h"
#include "document/ops/SubOperation.h"

class TAutoList;
class TDoc;

// Exchanges the character format of one list level.
class TFormatListLevelOperation : public TSubOperation {
 public:
  TFormatListLevelOperation(TDoc& doc, TAutoList& list, int level, const TCharProps& format);
  void Undo() override;

 private:
  TAutoList& m_list;
  int m_level;
  TCharProps m_format;
};

// Exchanges a list's whole format with the saved one.
class TFormatAutoListOperation : public TSubOperation {
 public:
  TFormatAutoListOperation(TDoc& doc, TAutoList& list, const TAutoList& format);
  void Undo() override;

 private:
  TAutoList& m_list;
  std::unique_ptr<TAutoList> m_saved;
};

// Puts the selected paragraphs into the list (the document takes a list it does not have yet).
void ApplyList(TDoc& doc, TAutoList& list);
// Takes the selected paragraphs out of their lists, with the indents of their plain neighbours.
void RemoveListFromSelection(TDoc& doc);
// Takes every paragraph out of the list.
void RemoveListEverywhere(TDoc& doc, TAutoList& list);
// Applies a new copy of the list to the selection, keeping the per-level formats of the list.
void ApplyListCopy(TDoc& doc, TAutoList& list);
// After a paste: the lists it brought in join a list nearby of the same format (one that is
// itself pasted does not count), in the caret's story; the selection stays.
void MergePastedLists(TDoc& doc);
// Turns the labels of the list into text at the start of their paragraphs and takes the
// paragraphs out of the list, keeping their indents; picture bullets stay out of the text.
void ConvertListToText(TDoc& doc, TAutoList& list);
// Grows (or shrinks) the label font of the selected list levels; with perform false it only
// tells whether anything would change.
bool StepListLevelFontSize(TDoc& doc, bool grow, bool perform);
// Gives the list the new format and re-indents the levels whose indents changed.
void ChangeListFormat(TDoc& doc, TAutoList& list, const TAutoList& format);
// True when the typed text is a list marker ApplyList takes out: a number, Roman numeral or
// repeated letter ending with "." or ")".
bool IsTypedListMarker(std::u16string_view text);

// Installs the methods of the list kinds.
void InstallListOperationMethods();
