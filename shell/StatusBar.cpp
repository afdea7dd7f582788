#include "shell/StatusBar.h"
