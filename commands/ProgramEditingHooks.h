#pragma once
// The program's answers to what insertion, deletion and typing ask of the layers above them:
// the style, list, table and section operations, the insert mode the Insert key switches, the
// AutoCorrect options of each language and the apostrophe option of the word classes.

// Installs them; the program's wiring calls it once at start-up.
void InstallEditingHooks();
