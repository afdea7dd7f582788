#pragma once
// Installs the Field, Table Of Contents, Index and Proportional Font Scaling dialogs behind their
// commands.

void InstallReferenceDialogs();
