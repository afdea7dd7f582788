#pragma once
// The desktop's fonts of tooltips and window captions, as the running application's style gives
// them; a 12-pixel default face without a GUI application.

#include "platform/FontFace.h"

namespace platform::ui {

enum class TSystemFont : uint8_t { Tooltip, Caption };
TFontFaceRequest SystemFontFace(TSystemFont font);

}  // namespace platform::ui
