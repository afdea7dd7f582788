#pragma once
// Data plug-ins: read-only container files of named binary elements (sound schemes, ".csn"),
// opened by path and read element by element without loading them whole. After a 4-byte
// signature, each element is a 32-bit size (of what follows it), an 8-bit kind, an 8-bit name
// length, the name and the data.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIo.h"

class TDataPlugin;

class TDPElement {
 public:
  std::string name;
  uint8_t kind = 0;
  uint64_t dataStart = 0;  // offset of the data in the file
  uint64_t dataEnd = 0;    // exclusive
  const TDataPlugin* owner = nullptr;

  uint64_t DataLength() const { return dataEnd - dataStart; }
  // Reads the data into the buffer (DataLength bytes); the count read, short when the file
  // shrank or cannot be read since it was opened.
  size_t ReadData(uint8_t* buffer) const;
  std::string ReadDataText() const;
  // Reads up to count bytes of the data from the offset within it; fewer at its end or on a failure.
  size_t ReadDataAt(uint64_t offset, uint8_t* buffer, size_t count) const;
};

class TDPElementList {
 public:
  // The first element whose name equals it exactly (case-sensitive), else null.
  const TDPElement* FindByName(std::string_view name) const;
  // The data of the named element as text, or the default when there is none.
  std::string GetElementText(std::string_view name, std::string_view defaultText) const;
  size_t Count() const { return m_elements.size(); }
  const TDPElement& operator[](size_t index) const { return *m_elements[index]; }

 private:
  friend class TDataPlugin;
  std::vector<std::unique_ptr<TDPElement>> m_elements;
};

class TDataPlugin {
 public:
  // Opens the file (others may read it, not write it) and lists its elements. False, with
  // Message set, when it cannot be opened or is not a valid plug-in of that signature; the
  // elements listed before the damage stay.
  [[nodiscard]] bool Open(const std::filesystem::path& path, uint32_t signature);
  const TDPElementList& Elements() const { return m_elements; }
  const std::filesystem::path& Path() const { return m_path; }
  const std::string& Message() const { return m_message; }
  // Reads the element's data as an element list of its own; false when that list is damaged.
  [[nodiscard]] bool ReadSubElements(const TDPElement& parent, TDPElementList& list) const;

 private:
  friend class TDPElement;
  bool ReadElements(uint64_t start, uint64_t end, TDPElementList& list) const;

  std::filesystem::path m_path;
  platform::TInputFile m_file;
  TDPElementList m_elements;
  std::string m_message;
};

// The path itself when that file exists or the user folder has no file of that name; otherwise
// the user folder's file of that name.
std::filesystem::path ResolvePluginPath(const std::filesystem::path& path, const std::filesystem::path& userFolder);
