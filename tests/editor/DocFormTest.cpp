#include "editor/DocForm.h"

#include <gtest/gtest.h>
