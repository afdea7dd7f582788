#include "document/model/DocumentOptions.h"

TDocumentOptions& DocumentOptions() {
  static TDocumentOptions options;
  return options;
}
