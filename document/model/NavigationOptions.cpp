#include "document/model/NavigationOptions.h"

TNavigationOptions& NavigationOptions() {
  static TNavigationOptions options;
  return options;
}

TCharProps TNavigationOptions::DefaultHyperlinkFormat() {
  TCharProps props;
  props.fill(kUnsetProp);
  props[cpUnderline] = 1;
  props[cpColor] = 0x00FF0000;  // blue
  return props;
}
