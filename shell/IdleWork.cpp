#include "shell/IdleWork.h"
