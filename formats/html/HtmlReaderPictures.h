#pragma once
// The pictures of clipboard HTML: which address an img names (its srcset's largest candidate or
// its src), and the picture behind it: a "data:" address decoded, a local file, or a web address
// downloaded when the user allows it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class TDoc;
class TShape;

// The srcset candidate with the largest descriptor (the later one among equals); empty when no
// candidate has a descriptor.
std::u16string ChooseSrcsetCandidate(std::u16string_view srcset);

// Where a picture address leads.
enum class THtmlPictureSourceKind : uint8_t { None, Data, LocalFile, Web };
struct THtmlPictureSource {
  THtmlPictureSourceKind kind = THtmlPictureSourceKind::None;
  std::string dataBytes;            // decoded "data:" content
  std::filesystem::path localFile;  // a "file:" address without host (or "localhost"), or a path
  std::string webAddress;           // http or https, query included
  std::string extension;            // of the web path, for the downloaded file's name
};
// sourceUrl: the address the clipboard names the page by, against which relative ones resolve.
THtmlPictureSource ResolveHtmlPictureSource(std::u16string_view address, std::u16string_view sourceUrl);

using THtmlDownload = std::function<bool(const std::string& url, const std::filesystem::path& target)>;
// The picture as a new shape of the document; null when it cannot be had. download: null when
// web pictures are not wanted.
TShape* LoadHtmlPicture(TDoc& doc, const THtmlPictureSource& source, const THtmlDownload& download);
