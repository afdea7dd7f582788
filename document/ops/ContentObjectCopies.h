#pragma once
// Copies of the pictures and range objects that paragraph content names, for content that goes
// in a second time (a cell pasted twice, a heading copied into its TOC entry): the copy never
// shares them with the original, and undoing one never takes the other's objects.

#include <cstdint>
#include <map>
#include <vector>

#include "base/HandleTable.h"

class TDoc;
class TField;
class TMemory;
struct TContentToken;

// Which range objects are copied; the others lose their marks in the copy.
enum class TCopiedRangeObjects : uint8_t { All, FieldsOnly };

class TContentObjectCopies {
 public:
  // Range objects count when both their marks lie in the paragraphs first..last of the source;
  // one with a single mark there loses it. Picture copies belong to the owner.
  TContentObjectCopies(const TDoc& source, TDoc& owner, int32_t firstPar, int32_t lastPar, TCopiedRangeObjects kinds);

  // Appends the content with its pictures' and range objects' handles replaced by the copies'.
  void Copy(const TMemory& content, TMemory& out);
  // For a picture or range-object mark: appends its copy's token (nothing when it has none) and
  // answers true; false for any other token.
  bool CopyObjectToken(const TContentToken& token, TMemory& out);
  // The range objects copied: nobody holds them until the text that names them is inserted or
  // they are added to a document.
  const std::vector<TField*>& FieldCopies() const { return m_copies; }

 private:
  THandle CopyShape(THandle handle);
  THandle CopyField(THandle handle);

  TDoc& m_owner;
  std::map<THandle, THandle> m_fields;  // source's range object -> its copy (none yet)
  std::vector<TField*> m_copies;
};
