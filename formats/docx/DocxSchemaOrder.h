#pragma once
// The order in which the WordprocessingML schema wants the children of an element: one table of
// the sequences of the elements the DOCX writer makes. Stricter consumers refuse a package whose
// children stand out of sequence, so every part is put in this order before it is written.

#include <string>
#include <string_view>

class TXML;

// The place of the child among the children of the parent in the parent's sequence; children the
// sequence does not name (runs in a paragraph, the program's own comments) share the place of the
// open content. 0 for every child of an element without a sequence.
int DocxSchemaRank(std::string_view parentTag, std::string_view childTag);

// Orders the children of every element of the tree by their rank; children of one rank keep their
// order.
void PutInDocxSchemaOrder(TXML* root);

// The first element of the tree whose children are out of sequence, as "parent: child after
// other"; empty when there is none.
std::string FirstDocxSchemaOrderFault(const TXML* root);
