/*
 * Opens a hyperlink's target by sorting its text into a local file, a web address, a mail address
 * or some other scheme. OpenHyperlink makes the choice and a helper carries out each route. Local
 * files are offered to the installed hooks first and reach the desktop launcher only after the
 * user agrees, as do other schemes; web and mail addresses go to the launcher without a question.
 */
#include "base/Hyperlinks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/Files.h"
#include "base/MessageBox.h"
#include "base/TextFormat.h"
#include "base/Urls.h"
#include "platform/ClipboardText.h"
#include "platform/DesktopLauncher.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

THookSlot<THyperlinkHooks, TNullHyperlinkHooks>& Slot() {
  static THookSlot<THyperlinkHooks, TNullHyperlinkHooks> slot{"THyperlinkHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

constexpr std::array<std::string_view, 15> kProgramDocumentExtensions = {
    ".rtf", ".doc", ".docx", ".odt", ".cod", ".wri", ".txt", ".bmp",
    ".emf", ".wmf", ".jpg",  ".jpeg", ".gif", ".png", ".svg"};

bool IsProgramDocument(const std::filesystem::path& file) {
  // LowerCaseExtension makes the match independent of case, so entries in the list must stay in
  // lower case.
  return std::ranges::find(kProgramDocumentExtensions, LowerCaseExtension(file)) != kProgramDocumentExtensions.end();
}

// "name:" of at least two characters (one is a drive letter).
bool HasOtherScheme(std::u16string_view text) {
  // A colon at index 1, as in "C:\a.txt", is taken for a drive, so the text stays a file path;
  // "tel:123" has its colon at 3 and counts as a scheme. A blank or slash before the colon also
  // rules a scheme out.
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return false;
  return std::ranges::all_of(text.substr(0, colon), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == u'.';
  });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it is copied as it stands: "%20" becomes a
    // space, while "100%" and "%zz" stay unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The local path of a "file:" URL; none for a file on another host.
std::optional<std::filesystem::path> FileUrlPath(std::u16string_view url) {
  // Skips the five characters of "file:", so the caller must have checked the scheme first.
  std::string rest = platform::Utf16ToUtf8(url.substr(5));
  std::ranges::replace(rest, '\\', '/');
  if (rest.starts_with("//")) {
    // For "//localhost/tmp/a.txt" the host ends at index 11 and "/tmp/a.txt" remains. Three
    // leading slashes give an empty host, which also means this machine.
    const size_t hostEnd = rest.find('/', 2);
    const std::string host = rest.substr(2, hostEnd == std::string::npos ? std::string::npos : hostEnd - 2);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.erase(0, hostEnd == std::string::npos ? rest.size() : hostEnd);
  }
  // Decoding waits until the host is cut off, so an encoded slash cannot be mistaken for the end
  // of the host.
  return std::filesystem::path(PercentDecode(rest));
}

void ReportUnableToOpen(std::string_view shown) { ShowMessageBoxFmt(kMsgUnableToOpenHyperlink, shown, TMessageKind::Error, kMbOk); }

// Opening anything but a web or mail address may run code, so the user decides, and No is the
// default.
bool UserAgreesToOpen(std::string_view shown) {
  MessageDlgInfo().DefaultButton = kButtonNo;
  const std::string format = OptionalMessages[kOptMsgOpenThroughDesktop].text;
  const int result =
      ShowOptionalMessage(FormatOneArgument(format, shown), TMessageKind::Confirmation, kOptMsgOpenThroughDesktop);
  // A remembered No answers without a box, which would leave the default for the next one.
  MessageDlgInfo().DefaultButton = -1;
  return result == kResultYes;
}

void OpenThroughDesktopAfterAsking(const std::string& target) {
  if (!UserAgreesToOpen(target)) return;
  if (platform::DesktopLauncher().Open(target) != platform::TLaunchResult::Started) ReportUnableToOpen(target);
}

void OpenLocalFile(std::filesystem::path file, const std::filesystem::path& documentFolder) {
  // Relative targets belong to the document's folder; the working folder stays as it is.
  if (file.is_relative()) file = documentFolder.empty() ? std::filesystem::absolute(file) : documentFolder / file;
  // Folds dot segments by text alone, without reading the disk: "/docs/a/../b.doc" becomes
  // "/docs/b.doc". The hooks below receive this form.
  file = file.lexically_normal();
  THyperlinkHooks& hooks = HyperlinkHooks();
  // The hooks come before the existence check, so a document that is already open is activated
  // even if its file has since gone from the disk.
  if (hooks.ActivateOpenDocument(file)) return;
  if (hooks.OpenDocumentLinksInProgram() && IsProgramDocument(file)) {
    hooks.OpenDocumentInProgram(file);
    return;
  }
  std::error_code error;
  // With the error_code overload a failed disk query does not throw but counts as a missing file.
  // Programs and scripts are refused here without the user being asked.
  if (!std::filesystem::exists(file, error) || platform::IsProgramOrScript(file)) {
    ReportUnableToOpen(file.string());
    return;
  }
  OpenThroughDesktopAfterAsking(file.string());
}

void OpenWebAddress(std::u16string_view address) {
  const std::string url = platform::Utf16ToUtf8(EnsureUrlScheme(address));
  if (platform::DesktopLauncher().Open(url) != platform::TLaunchResult::Failed) return;
  // The address is put on the clipboard before the box appears, so the user can paste it into a
  // browser by hand.
  platform::SetClipboardText(url);
  ShowMessageBoxFmt(kMsgErrorLaunchingBrowser, url, TMessageKind::Error, kMbOk);
}

void OpenMailAddress(std::u16string_view address) {
  std::u16string url(address);
  if (!HasUrlScheme(url, u"mailto")) url.insert(0, u"MAILTO:");
  if (platform::DesktopLauncher().Open(platform::Utf16ToUtf8(url)) != platform::TLaunchResult::Started) {
    ShowError(kMsgErrorLaunchingMailClient);
  }
}

}  // namespace

THyperlinkHooks& HyperlinkHooks() { return Slot().Get(); }

THyperlinkHooks* SetHyperlinkHooks(THyperlinkHooks* hooks) { return Slot().Install(hooks); }

void OpenHyperlink(std::u16string_view target, const std::filesystem::path& documentFolder) {
  const std::u16string text = TrimBlanks(target);
  if (text.empty()) return;
  // A file URL looks like a web address but names a local file, which may be a program.
  if (HasUrlScheme(text, u"file")) {
    if (const auto file = FileUrlPath(text)) {
      OpenLocalFile(*file, documentFolder);
    } else {
      OpenThroughDesktopAfterAsking(platform::Utf16ToUtf8(text));
    }
    return;
  }
  if (!LooksLikeWebAddress(text)) {
    if (HasOtherScheme(text)) {
      OpenThroughDesktopAfterAsking(platform::Utf16ToUtf8(text));
    } else {
      OpenLocalFile(std::filesystem::path(platform::Utf16ToUtf8(text)), documentFolder);
    }
    return;
  }
  // An at sign alone marks a mail address, but a web address may hold one too, in its user part or
  // path; a double slash therefore decides for the web.
  if (text.find(u'@') == std::u16string::npos || text.find(u"//") != std::u16string::npos) {
    OpenWebAddress(text);
  } else {
    OpenMailAddress(text);
  }
}
