#pragma once
// The reader of clipboard HTML (format 0xF000): the element tree of the page becomes paragraphs,
// formatted text, lists, tables, links, bookmarks, pictures and horizontal rules of the loader's
// document.

#include <filesystem>
#include <functional>
#include <string>

struct TDocLoadContext;

// Fetches an http or https address into the file, silently; false when nothing usable arrived.
// The shell installs the program's download routine; without it pictures are not downloaded.
using THtmlPictureDownload = std::function<bool(const std::string& url, const std::filesystem::path& target)>;
void SetHtmlPictureDownload(THtmlPictureDownload download);

// Fills the document from the loader context's clipboard HTML. Data without "StartHTML:" adds
// nothing and succeeds; false when the read failed midway (what was added stays).
[[nodiscard]] bool ReadHtml(TDocLoadContext& context);
