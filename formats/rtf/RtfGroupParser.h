#pragma once
// What the RTF reader's units for fields and stories need of the reader's group parsing: they
// decide what a destination group becomes and let the reader read its content.

#include <string>

class TRtfGroupParser {
 public:
  // From just after the group's opening words to its "}", which is consumed; saving the group
  // state when asked.
  virtual void ParseGroupBody(bool saveState) = 0;
  virtual void PushGroupState() = 0;
  // Restores the state pushed last; changed character properties go into the current paragraph.
  virtual void PopGroupState() = 0;
  // The group's text up to its "}", which stays.
  virtual std::u16string ReadDestinationText() = 0;

 protected:
  ~TRtfGroupParser() = default;
};
