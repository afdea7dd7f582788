#pragma once
// The forms of the backup dialogs over their models: "Backup Files" and "Delete Backup Files".

#include "formats/Backups.h"

class QWidget;

// Shows "Backup Files" on a copy of the options and copies it back on OK.
void ShowBackupFilesDialog(TBackupOptions& options, QWidget* owner = nullptr);
// Shows "Delete Backup Files" for the backup folder; true when backups were deleted.
bool ShowDeleteBackupFilesDialog(QWidget* owner = nullptr);
