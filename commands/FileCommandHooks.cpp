/*
 * Keeps the installed file command hooks and turns their dialog texts into requests for the
 * platform's file dialogs. OpenDialogRequest asks the hooks for a title and filter, splits the
 * filter into types and starts on the type remembered in the general options.
 * RememberOpenDialogType writes that choice back after a dialog has run, so the two must agree on
 * the slot and on counting from 1.
 */
#include "commands/FileCommandHooks.h"

#include <algorithm>

#include "base/ProgramOptions.h"
#include "platform/HookSlot.h"

namespace {

THookSlot<TFileCommandHooks>& Slot() {
  static THookSlot<TFileCommandHooks> slot{"TFileCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

// The "OSDlgData" byte of the dialog: its type's position counted from 1.
size_t RememberedTypeSlot(TFileDialogKind kind) { return kind == TFileDialogKind::OpenPicture ? 3 : 0; }

}  // namespace

// The default texts; the method is virtual, so installed hooks can give others.
TFileDialogText TFileCommandHooks::FileDialog(TFileDialogKind kind) const {
  switch (kind) {
    case TFileDialogKind::OpenDocument:
      return {"Open Document", "All Files (*.*)|*|"};
    case TFileDialogKind::OpenPicture:
      return {"Open Picture", "All Files (*.*)|*|"};
    case TFileDialogKind::SaveAsZip:
      return {"Save Document(s) As Zip...", "Zip Files (*.zip)|*.zip|"};
    case TFileDialogKind::OpenProject:
      return {"Open Document Project", "Corvanta Document Project (*.cdpr)|*.cdpr"};
    case TFileDialogKind::SaveProject:
      return {"Save Document Project As...", "Corvanta Document Project (*.cdpr)|*.cdpr"};
  }
  // Reached for a kind outside the enumeration; title and filter are then empty.
  return {};
}

// Cuts at each bar and then pairs the pieces: "A|*.a|B|*.b|" gives four pieces and two entries. A
// closing bar adds no empty piece, because the loop ends once start reaches the size.
std::vector<std::pair<std::string, std::string>> SplitDialogFilter(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < filter.size()) {
    const size_t bar = filter.find('|', start);
    parts.emplace_back(filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  // A last name without patterns has no partner and is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) entries.emplace_back(parts[i], parts[i + 1]);
  return entries;
}

TFileCommandHooks& FileCommandHooks() { return Slot().Get(); }

TFileCommandHooks* SetFileCommandHooks(TFileCommandHooks* hooks) { return Slot().Install(hooks); }

std::vector<platform::TOpenFileType> OpenFileTypes(std::string_view filter) {
  std::vector<platform::TOpenFileType> types;
  for (auto [name, patterns] : SplitDialogFilter(filter)) {
    // The filter separates patterns with semicolons, the open dialog's types with spaces:
    // "*.a;*.b" becomes "*.a *.b".
    std::ranges::replace(patterns, ';', ' ');
    types.push_back({std::move(name), std::move(patterns)});
  }
  return types;
}

std::vector<platform::TSaveFileType> SaveFileTypes(std::string_view filter) {
  std::vector<platform::TSaveFileType> types;
  for (auto [name, patterns] : SplitDialogFilter(filter)) {
    // "*.htm;*.html" is cut to "*.htm" and then to ".htm"; the pattern "*" leaves an empty
    // extension.
    std::string extension = patterns.substr(0, patterns.find(';'));
    if (extension.starts_with('*')) extension.erase(0, 1);
    types.push_back({std::move(name), std::move(extension)});
  }
  return types;
}

platform::TOpenFileRequest OpenDialogRequest(TFileDialogKind kind) {
  const TFileDialogText dialog = FileCommandHooks().FileDialog(kind);
  platform::TOpenFileRequest request;
  request.title = dialog.title;
  request.types = OpenFileTypes(dialog.filter);
  request.subject =
      kind == TFileDialogKind::OpenPicture ? platform::TFileDialogSubject::Pictures : platform::TFileDialogSubject::Documents;
  const size_t slot = RememberedTypeSlot(kind);
  // Stored positions count from 1, so 0 never fits, and with an empty filter nothing fits.
  const auto fits = [&](int position) { return position >= 1 && position <= static_cast<int>(request.types.size()); };
  // A position the filter lacks gives the one the dialog starts on at first (all types).
  int position = GeneralOptions().dialogFilters[slot];
  if (!fits(position)) position = TGeneralOptions{}.dialogFilters[slot];
  // Back to counting from 0 for the dialog: position 2 gives index 1. If even the default position
  // does not fit, the first type is taken.
  request.typeIndex = fits(position) ? position - 1 : 0;
  return request;
}

void RememberOpenDialogType(TFileDialogKind kind, int typeIndex) {
  // The reverse of the step in OpenDialogRequest: index 1 is stored as 2, in one byte.
  GeneralOptions().dialogFilters[RememberedTypeSlot(kind)] = static_cast<uint8_t>(typeIndex + 1);
}
