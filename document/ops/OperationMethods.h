#pragma once
// Installs the editing method of every operation kind that has one, with its
// follow-ups; the program does it once before any document is changed.

void InstallOperationMethods();
