#include "document/model/FindState.h"

TDocFindState::TDocFindState() : searchFragment(NewCompoundFragment()) {}
