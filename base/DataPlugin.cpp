/*
 * Lists the named elements of a container file and reads their data only on request. Opening
 * checks the signature and walks the element headers once, storing file offsets; later reads go
 * back through the plug-in's open file by way of the element's owner pointer. The plug-in must
 * therefore stay alive and at the same address while its elements are used, and reopening it
 * destroys its earlier list. File errors during reads are caught and become short counts or false.
 */
#include "base/DataPlugin.h"

#include <algorithm>

#include "base/FileMessage.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint64_t kSignatureSize = 4;
constexpr uint64_t kSizeFieldSize = 4;
constexpr uint64_t kElementHeaderSize = 6;  // size, kind, name length

}  // namespace

size_t TDPElement::ReadData(uint8_t* buffer) const {
  try {
    return owner->m_file.ReadAt(dataStart, buffer, DataLength());
  } catch (const platform::EFileError&) {
    return 0;
  }
}

size_t TDPElement::ReadDataAt(uint64_t offset, uint8_t* buffer, size_t count) const {
  // Returning here also keeps the unsigned subtraction below from wrapping. With 100 bytes of
  // data, offset 90 and count 20 read 10 bytes.
  if (offset >= DataLength()) return 0;
  try {
    return owner->m_file.ReadAt(dataStart + offset, buffer, std::min<uint64_t>(count, DataLength() - offset));
  } catch (const platform::EFileError&) {
    return 0;
  }
}

std::string TDPElement::ReadDataText() const {
  std::string text(DataLength(), '\0');
  // Cuts the text to what was read, so a failed read gives an empty string.
  text.resize(ReadData(reinterpret_cast<uint8_t*>(text.data())));
  return text;
}

const TDPElement* TDPElementList::FindByName(std::string_view name) const {
  const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                               [name](const std::unique_ptr<TDPElement>& element) { return element->name == name; });
  return it == m_elements.end() ? nullptr : it->get();
}

std::string TDPElementList::GetElementText(std::string_view name, std::string_view defaultText) const {
  const TDPElement* element = FindByName(name);
  // The default stands in only for an absent element; one that is there but cannot be read gives
  // empty text.
  return element ? element->ReadDataText() : std::string(defaultText);
}

bool TDataPlugin::Open(const std::filesystem::path& path, uint32_t signature) {
  m_path = path;
  m_elements.m_elements.clear();
  m_message.clear();
  try {
    m_file = platform::TInputFile::Open(path, platform::TFileShare::DenyWrite);
  } catch (const platform::EFileError&) {
    m_message = FormatFileMessage(kMsgCannotOpenFile, path);
    return false;
  }
  try {
    uint8_t head[kSignatureSize];
    // A file holding just the signature is valid and has no elements, because the walk starts at
    // its end.
    if (m_file.ReadAt(0, head, sizeof head) == sizeof head && platform::ReadU32LE(head) == signature &&
        ReadElements(kSignatureSize, m_file.Size(), m_elements))
      return true;
  } catch (const platform::EFileError&) {
    // A read that fails midway makes the file as unusable as a damaged one.
  }
  m_message = FormatFileMessage(kMsgInvalidDataPlugin, path);
  return false;
}

bool TDataPlugin::ReadSubElements(const TDPElement& parent, TDPElementList& list) const {
  // The parent must not be an element of this list, since clearing destroys it.
  list.m_elements.clear();
  try {
    return parent.owner == this && ReadElements(parent.dataStart, parent.dataEnd, list);
  } catch (const platform::EFileError&) {
    return false;
  }
}

bool TDataPlugin::ReadElements(uint64_t start, uint64_t end, TDPElementList& list) const {
  // Each element must hold its kind, name length and name and end within the file, so the walk
  // always advances and never reads outside the file.
  uint64_t p = start;
  while (p < end) {
    uint8_t header[kElementHeaderSize];
    if (end - p < kElementHeaderSize || m_file.ReadAt(p, header, sizeof header) != sizeof header) return false;
    const uint64_t size = platform::ReadU32LE(header);
    const uint8_t nameLength = header[5];
    // The size excludes its own 4 bytes. An element at 4 with a 3-byte name and 10 bytes of data
    // has size 15, so it ends at 23 and its data starts at 13. The 64-bit sum keeps a huge 32-bit
    // size from wrapping past the end check.
    const uint64_t next = p + kSizeFieldSize + size;
    if (size < 2u + nameLength || next > end) return false;
    auto element = std::make_unique<TDPElement>();
    element->kind = header[4];
    element->name.resize(nameLength);
    if (m_file.ReadAt(p + kElementHeaderSize, reinterpret_cast<uint8_t*>(element->name.data()), nameLength) != nameLength)
      return false;
    element->dataStart = p + kElementHeaderSize + nameLength;
    element->dataEnd = next;
    element->owner = this;
    list.m_elements.push_back(std::move(element));
    p = next;
  }
  return true;
}

std::filesystem::path ResolvePluginPath(const std::filesystem::path& path, const std::filesystem::path& userFolder) {
  // With an error code, exists answers false instead of throwing when a path cannot be examined.
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  const std::filesystem::path inUserFolder = userFolder / path.filename();
  return std::filesystem::exists(inUserFolder, error) ? inUserFolder : path;
}
