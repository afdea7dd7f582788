#pragma once
// Gives the tool and document commands the windows of their dialogs: Factory Settings, Document
// Properties (also offered on saving) and Spotlight Settings.

void InstallToolDialogs();
