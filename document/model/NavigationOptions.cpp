/*
 * Fetches the options from the shared record store and builds the default link format over
 * all-unset properties.
 */
#include "document/model/NavigationOptions.h"

#include "base/OptionRecords.h"

TNavigationOptions& NavigationOptions() { return OptionRecords().Get<TNavigationOptions>(); }

TCharProps TNavigationOptions::DefaultHyperlinkFormat() {
  TCharProps props;
  props.fill(kUnsetProp);
  props[cpUnderline] = 1;
  props[cpColor] = 0x00FF0000;  // blue
  return props;
}
