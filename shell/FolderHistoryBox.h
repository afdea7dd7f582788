#pragma once
// The folder row of the program's file dialogs: a drop-down list of the folders used last, and
// below them the actions on that history. Choosing a folder opens it in the dialog with the typed
// file name kept.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFileList;

enum class TFolderBoxItemKind { Folder, Separator, RemoveObsolete, RemoveAll, EditHistory };

struct TFolderBoxItem {
  TFolderBoxItemKind kind = TFolderBoxItemKind::Folder;
  std::string text;              // as the box shows it
  std::filesystem::path folder;  // for a folder
};

// What the dialog does after a choice.
struct TFolderBoxOutcome {
  std::optional<std::filesystem::path> openFolder;  // the dialog goes there
  bool clearSelection = false;
  bool rebuildItems = false;
  bool editHistory = false;  // the history editor is to open, then the items are rebuilt
};

class TFolderHistoryBox {
 public:
  // Measures a text in the box's font, in pixels.
  using TTextWidth = std::function<int(std::string_view)>;
  // Shortens a folder with an ellipsis to fit a width.
  using TShortenFolder = std::function<std::string(const std::filesystem::path&, int width)>;

  explicit TFolderHistoryBox(TFileList& history) : m_history(history) {}

  // The folders shortened to the box less its scroll bar and 13 pixels; when there are any, a
  // separator of dashes half the box wide, "Remove Obsolete" and "Remove All"; last always
  // "Edit History List...".
  std::vector<TFolderBoxItem> Items(int boxWidth, int scrollBarWidth, const TTextWidth& measure,
                                    const TShortenFolder& shorten) const;
  // The index of the folder among the items when it is in the history.
  std::optional<int> IndexOfFolder(const std::filesystem::path& folder) const;

  // The item was chosen; fileNameText is what the file-name box holds. The first folder chosen
  // keeps that text to be put back once the dialog shows the folder.
  TFolderBoxOutcome Choose(const TFolderBoxItem& item, const std::string& fileNameText);
  // The text to put back into the file-name box after each navigation, once a folder was chosen.
  const std::optional<std::string>& SavedFileName() const { return m_savedFileName; }

  TFileList& History() const { return m_history; }

 private:
  TFileList& m_history;
  std::optional<std::string> m_savedFileName;
};
