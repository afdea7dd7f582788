#pragma once
// Deleting a whole section with its text, as the Control Board's sections page does.

class TDoc;
class TSection;

// Deletes the section's paragraphs and its break as one "delete text" operation. The document's
// last section hands its formatting to the section before it, which stays last and ends with an
// empty paragraph. False when nothing was deleted (a document of one section).
bool DeleteSection(TDoc& doc, TSection& section);
