#pragma once
// The eBook dialog's metadata kept in the settings' "EbookMeta" path records.

// Installs the store for the "Save As eBook" dialog.
void InstallEbookMetadataStore();
