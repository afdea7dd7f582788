#pragma once
// Following a hyperlink target: a document, a file, a web page or an e-mail address. Web and
// mail addresses go to the desktop at once; anything else the desktop would open is asked about
// first, and programs, scripts and desktop entries are never started from a link.

#include <filesystem>
#include <string_view>

// What following a link needs of the document dispatcher; the program implements all of it.
class THyperlinkHooks {
 public:
  virtual ~THyperlinkHooks() = default;
  // Activates the open document of the file; false when none is open.
  virtual bool ActivateOpenDocument(const std::filesystem::path& file) = 0;
  // The option to open links to documents and pictures in the program.
  virtual bool OpenDocumentLinksInProgram() const = 0;
  // Opens the file as a document of the program (the dispatcher reports its own failures).
  virtual void OpenDocumentInProgram(const std::filesystem::path& file) = 0;
};

// Until the program is installed, and in tests: no open documents, and none opened.
class TNullHyperlinkHooks : public THyperlinkHooks {
 public:
  bool ActivateOpenDocument(const std::filesystem::path& /*file*/) override { return false; }
  bool OpenDocumentLinksInProgram() const override { return false; }
  void OpenDocumentInProgram(const std::filesystem::path& /*file*/) override {}
};

THyperlinkHooks& HyperlinkHooks();
// Installs the hooks (nullptr: the defaults again) and returns the previous ones.
THyperlinkHooks* SetHyperlinkHooks(THyperlinkHooks* hooks);

// Follows the target; a relative path is taken from the document's folder (none: the current
// folder). Failures are reported to the user; nothing is returned.
void OpenHyperlink(std::u16string_view target, const std::filesystem::path& documentFolder = {});

constexpr std::string_view kMsgUnableToOpenHyperlink =
    "Unable to open \"%s\".\rHyperlink might be associated with an obsolete file.";
constexpr std::string_view kMsgErrorLaunchingBrowser =
    "Error launching Web browser.\rYou might wish to visit this URL manually:\r\r%s\r\rCorvanta has placed this URL "
    "onto the clipboard.";
constexpr std::string_view kMsgErrorLaunchingMailClient = "Error launching mail client.";
