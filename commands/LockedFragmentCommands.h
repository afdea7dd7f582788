#pragma once
// Locked fragments: locking the selection (or unlocking everything), adding to and taking from
// the locks, and deleting, copying or reselecting the fragments chosen in the Control Board.

#include <cstdint>

class TDoc;

bool IsLockCommandEnabled(TDoc& doc, int32_t id);
void ExecuteLockCommand(TDoc& doc, int32_t id);
// Lock selection shows checked while the document has locked fragments.
bool HasLockedFragments(TDoc& doc);
