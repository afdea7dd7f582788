#pragma once
// The proofing-module offer's downloads: from the vendor's web site, progress on the status bar.

// Installs the program's downloads for the offer.
void InstallProofingDownloads();
