/*
 * Fills the dispatcher by calling one installer per family of operations; the installers are
 * declared in the headers of the editing code, and this is the place that brings them together.
 */
#include "document/ops/OperationMethods.h"

#include "document/ops/DragDropText.h"
#include "document/ops/DropCaps.h"
#include "document/ops/Envelope.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/IndexGeneration.h"
#include "document/ops/ListOperations.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/ParagraphOperations.h"
#include "document/ops/Paste.h"
#include "document/ops/RangeObjectOperations.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TableOfContents.h"
#include "document/ops/TableOperations.h"
#include "document/ops/TextOperations.h"

// A family left out here leaves its kinds without a method, and PerformOperation then asserts, or
// returns false with nothing recorded. SetOperationMethods replaces what a kind had, so if two
// installers set the same kind, the later call wins.
void InstallOperationMethods() {
  InstallFormattingOperationMethods();
  InstallStyleOperationMethods();
  InstallTextOperationMethods();
  InstallPasteOperationMethods();
  InstallDragDropOperationMethods();
  InstallParagraphOperationMethods();
  InstallSectionOperationMethods();
  InstallRangeObjectOperationMethods();
  InstallIndexOperationMethods();
  InstallHyperlinkOperationMethods();
  InstallTableOfContentsMethods();
  InstallFieldUpdateOperation();
  InstallEnvelopeOperationMethods();
  InstallListOperationMethods();
  InstallShapeOperationMethods();
  InstallNoteOperationMethods();
  InstallTableOperationMethods();
  InstallDropCapOperationMethods();
}
