#pragma once
// A long document grows the heap by tens of megabytes, one page fault per 4 KB page. The C
// library's allocator can back its heap with huge pages instead (a third fewer cycles on a
// book-length load), but it reads that choice only from the environment at process start; so
// the program starts itself once more with the choice set.

// Puts the allocator's huge-page choice in the environment for the processes started from now
// on. False when nothing changed: the choice (or the user's own) is there already, a sanitizer
// owns the heap, or the environment could not be set.
bool ChooseHugePageHeap();

// Replaces the process by itself with the allocator's huge-page choice in the environment,
// unless it is there already or a sanitizer owns the heap. Returns when nothing was restarted
// (also when the restart failed: the program then runs as it is). Call first thing in main.
void RestartWithHugePageHeap(char** argv);
