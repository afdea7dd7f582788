#pragma once
// Finding the parts of a DOCX package by content type and by relationship, and extracting them
// into the load's package folder. Every target is resolved to a canonical entry name inside the
// package; targets that leave it, carry a scheme or are marked External are never extracted.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formats/docx/DocxReadContext.h"

// How a part's text is parsed: document text keeps the white space inside elements.
enum class TDocxSpace : uint8_t { Trim, Keep };

// What a relationship of the current part names.
struct TDocxRelationship {
  bool found = false;
  bool external = false;  // marked External, or a target with a scheme ("http:", "file:")
  std::u16string target;  // the target as written
  std::u16string entry;   // the canonical entry name; empty when external or outside the package
};

// The entry name of a target relative to the folder of the part: "/" separators, "." and ".."
// resolved, a leading "/" from the package root; none when it leaves the package, names a
// drive or carries a scheme.
std::optional<std::u16string> ResolvePackageTarget(std::u16string_view partEntry, std::u16string_view target);

// A long part read as it is parsed: the children of the elements streamsChildren picks go to
// take one at a time and are freed after. The part handed with them has its entry and
// relationships, not yet its root.
struct TDocxPartStream {
  std::function<bool(const TXML& element, size_t depth)> streamsChildren;
  std::function<void(const TDocxPart& part, const TXML& child, double shareRead)> take;
};

// The part whose "Override" has the content type "application/vnd.openxmlformats-
// officedocument." + suffix (package prefix for core properties when packagePrefix is set).
TDocxPart OpenPartByType(TDocxReadContext& context, std::string_view suffix, TDocxSpace space,
                         bool packagePrefix = false, const TDocxPartStream* stream = nullptr);
// The part of that entry name, with its relationships.
TDocxPart OpenPartByEntry(TDocxReadContext& context, std::u16string_view entry, TDocxSpace space,
                          const TDocxPartStream* stream = nullptr);
// The relationship with that id among the current part's.
TDocxRelationship FindRelationship(const TDocxReadContext& context, std::u16string_view id);
// The part a relationship id of the current part names; an empty part when it names none
// inside the package.
TDocxPart OpenPartById(TDocxReadContext& context, std::u16string_view id, TDocxSpace space);
// Extracts the entry (a picture) into the package folder; its path, or none when it is not in
// the package or cannot be extracted.
std::optional<std::filesystem::path> ExtractPackageEntry(TDocxReadContext& context, std::u16string_view entry);
