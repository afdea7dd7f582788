#include "shell/LiveStatistics.h"
