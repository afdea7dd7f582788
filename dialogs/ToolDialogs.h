#pragma once
// Gives the tool commands the windows of their dialogs: Factory Settings.

void InstallToolDialogs();
