#pragma once
// The editing methods of the table kinds of the operation dispatcher.

// Installs the methods of kinds InsertTable to TextToTable.
void InstallTableOperationMethods();
