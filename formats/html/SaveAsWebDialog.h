#pragma once
// The "Save As Web Page" dialog's model: the page's title, keywords and author, and the
// "SaveAsWeb" options it sets at once (pictures in a separate folder, background colour and
// picture), its background preview, Preview in Browser, Save and Cancel. Cancel puts back the
// options and the document's web info as they were. Shown through the prompt seam; the dialogs
// layer installs the window that shows it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "base/ProgramOptions.h"
#include "document/model/DocProps.h"
#include "formats/SavingCommands.h"
#include "platform/Bitmap.h"
#include "platform/UserPrompt.h"

class TDoc;

constexpr const char *kSaveAsWebCaption = "Save As Web Page";
constexpr const char *kNoBackgroundText = "(None)";
constexpr uint32_t kNoBackgroundColor = 0x80000000;

class TSaveAsWebDialog {
 public:
  // Fills the texts from the document's web info, or from its properties while that is not set
  // (an empty title then suggested from the first non-empty paragraph).
  TSaveAsWebDialog(TDoc &doc, std::filesystem::path pagePath);

  TDoc &Doc() const { return m_doc; }
  const std::filesystem::path &PagePath() const { return m_pagePath; }

  std::u16string title;
  std::u16string keywords;
  std::u16string author;

  bool SeparateFolder() const { return SaveAsWebOptions().separateFolder; }
  void SetSeparateFolder(bool on) { SaveAsWebOptions().separateFolder = on; }
  uint32_t BackgroundColor() const { return static_cast<uint32_t>(SaveAsWebOptions().backgroundColor); }
  void SetBackgroundColor(uint32_t color) { SaveAsWebOptions().backgroundColor = static_cast<int32_t>(color); }
  // The picture field: the path, or "(None)".
  std::u16string PictureText() const;
  void SetBackgroundPicture(const std::filesystem::path &picture) { SaveAsWebOptions().backgroundImage = picture; }
  bool CanClearPicture() const { return !SaveAsWebOptions().backgroundImage.empty(); }
  void ClearPicture() { SaveAsWebOptions().backgroundImage.clear(); }
  // "Browse...": the open-picture dialog at the current picture; true when one was chosen.
  bool BrowsePicture();

  // The preview of the background, width x height pixels: the colour (the window colour for
  // none), the picture tiled at the page's scale, "Preview" six times and a frame.
  platform::TBitmap DrawPreview(int width, int height) const;

  // False, with "Cannot open file "%s"." shown, when the background picture is missing; else
  // the texts become the document's web info.
  [[nodiscard]] bool Validate();
  // "Preview in Browser...": validates, writes the page into a new private temporary folder
  // (the previous preview's goes) and opens it on the desktop.
  [[nodiscard]] bool PreviewInBrowser();
  // Writes the page with the current options to the path.
  TSaveResult WritePage(const std::filesystem::path &path);

 private:
  TDoc &m_doc;
  std::filesystem::path m_pagePath;
};

// Puts the options and the document's web info back as they were when it was made, unless
// the dialog was saved.
class TSaveAsWebRestore {
 public:
  explicit TSaveAsWebRestore(TDoc &doc);
  ~TSaveAsWebRestore();
  TSaveAsWebRestore(const TSaveAsWebRestore &) = delete;
  TSaveAsWebRestore &operator=(const TSaveAsWebRestore &) = delete;
  void Keep() { m_keep = true; }

 private:
  TDoc &m_doc;
  TSaveAsWebOptions m_options;
  TSaveAsWebInfo m_webInfo;
  bool m_keep = false;
};

// Shows the dialog: choice 0 is Save, anything else Cancel. The prompt's value is the title,
// keywords and author on three lines; an answer's non-empty value sets them the same way.
[[nodiscard]] bool ShowSaveAsWebDialog(TSaveAsWebDialog &dialog);
using TSaveAsWebWindow = std::function<platform::TPromptAnswer(TSaveAsWebDialog &dialog)>;
void SetSaveAsWebWindow(TSaveAsWebWindow window);

// The command "Save as Web page": asks for the page's name ("Save Document As Web Page...",
// the document's name with ".htm"), shows the dialog and writes the page with its pictures.
// Cancel anywhere leaves the options, the web info and the document as they were.
TSaveResult SaveAsWebPage(TDoc &doc);

// The preview's folder, removed with the next preview and at exit.
void RemoveWebPreviewFolder();
