#pragma once
// The "Go To" window (commands 4500 and 203600) and the Hyperlink dialog (4540, 4541) as the
// commands reach them: the dialogs layer installs them; until then the commands stay disabled.

#include <cstdint>
#include <functional>
#include <optional>

class TDoc;

// Shows the window over the document, on the kind given (the kinds' numbers of the window) or
// the one it shows.
using TGoToWindow = std::function<void(TDoc& doc, std::optional<uint8_t> kind)>;
void SetGoToWindow(TGoToWindow window);
bool GoToWindowInstalled();
// Leaves header and footer editing first, then shows the window.
void ShowGoToWindow(TDoc& doc, std::optional<uint8_t> kind = std::nullopt);

// Runs the Hyperlink dialog for the command on the document; the dialog makes the change itself.
using THyperlinkDialog = std::function<void(TDoc& doc, int32_t commandId)>;
void SetHyperlinkDialog(THyperlinkDialog dialog);
bool HyperlinkDialogInstalled();
void ShowHyperlinkDialog(TDoc& doc, int32_t commandId);
