#pragma once
// The OpenDocument text reader: the package's content, styles, settings and properties read
// into the freshly created document of a load.

struct TDocLoadContext;

// The reader of format code 3. False when the package has no readable "content.xml" or its
// reading fails; the loader then names the file to the user.
[[nodiscard]] bool ReadOdtFile(TDocLoadContext& context);
