#include "document/model/DocumentOptions.h"

#include "base/OptionRecords.h"

TDocumentOptions& DocumentOptions() { return OptionRecords().Get<TDocumentOptions>(); }
