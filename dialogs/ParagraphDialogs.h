#pragma once
// Hands the Paragraph Format, Tabs and Paragraph Borders & Shading dialogs to the paragraph
// commands.

// Installs them for the commands; called once at start-up.
void InstallParagraphDialogs();
