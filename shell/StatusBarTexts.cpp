#include "shell/StatusBarTexts.h"
