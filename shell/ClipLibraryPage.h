#pragma once
// The Vavi Dodezoz panel as page 10 of the Control Board, made when the page first shows.

// Registers the page's factory with the board.
void InstallClipLibraryPage();
