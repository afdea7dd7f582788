#pragma once
// A document that a dialog draws as a preview of what its settings do: made by CreateDocument,
// set up here to be laid out and painted without a window of its own.

class TDoc;

// Names the document after the user, dates it now and gives an empty first paragraph a 10-point
// paragraph mark; its pages are dropped and the caret placed, and it is left in the state a
// preview keeps: no scrolling of its own, the view kept where it is.
void InitPreviewDocument(TDoc& doc);
