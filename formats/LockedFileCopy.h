#pragma once
// The private copy of a file that another program holds, which a load reads instead.

struct TDocLoadContext;

// Copies the options' file to a new file of the private temporary folder, whose path becomes
// CopyPath, and sets CopyMade. A failed copy offers Retry; false after Cancel.
[[nodiscard]] bool CopyLockedFile(TDocLoadContext& context);
