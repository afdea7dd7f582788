#pragma once
// Document projects: a ".cdpr" text file listing documents to be opened together, one path a
// line, the active one starred. Opening one replaces the open documents; at most one is open,
// written back when another replaces it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TDoc;

constexpr const char* kProjectExtension = ".cdpr";
constexpr size_t kMaxProjectLines = 100;

class TDocProject {
 public:
  explicit TDocProject(std::filesystem::path path = {}) : m_path(std::move(path)) {}
  const std::filesystem::path& Path() const { return m_path; }
  void SetPath(std::filesystem::path path) { m_path = std::move(path); }

 private:
  std::filesystem::path m_path;
};

// The open project, null when none.
const TDocProject* OpenProject();
// Makes a new project of the path the open one, without writing it.
void SetNewOpenProject(const std::filesystem::path& path);
// Forgets the open project without writing it.
void DropOpenProject();

// Reads the project file's bytes; reports a failure and gives false. The project takes the path.
[[nodiscard]] bool ReadDocumentProjectFile(TDocProject& project, const std::filesystem::path& path,
                                           std::vector<uint8_t>& bytes);
// The bytes of a project of the documents (by default the open ones), the active one starred:
// UTF-8, a byte order mark only when a character lies above 127, lines joined by CR LF. New
// documents and those without a file of their own are left out.
std::vector<uint8_t> BuildDocumentProjectBytes(const std::vector<TDoc*>& documents);
std::vector<uint8_t> BuildDocumentProjectBytes();
// Writes the bytes as the project file beside it and renames it into place, so that a failed
// write keeps the old file; a failure asks whether to retry. False when the user cancelled.
[[nodiscard]] bool WriteDocumentProjectBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Writes the open documents as the project file; a file that already holds the same bytes is
// left alone. False when the user cancelled after a failure.
[[nodiscard]] bool WriteDocumentProjectFile(const TDocProject& project, const std::filesystem::path& path);
// The lines of a project file's bytes (at most the first 100 that are not empty); false for bytes
// a project cannot hold.
[[nodiscard]] bool DecodeDocumentProject(const std::vector<uint8_t>& bytes, std::vector<std::u16string>& lines);
// The same path on the medium the project file lies on.
std::filesystem::path MoveToProjectDrive(const TDocProject& project, const std::filesystem::path& path);

// Opens the project in place of the open documents; false when nothing was opened.
bool OpenDocumentProject(const std::filesystem::path& path);
