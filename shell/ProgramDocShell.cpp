/*
 * Passes what documents and links ask for on to the main form, the document dispatcher, the
 * options, the clipboard or the side-by-side view. Progress is a stack: a start pushes an entry, a
 * step changes the top one, and an end pops it and shows the one beneath, so starts and ends must
 * pair up. The status bar and the dispatcher are looked up on each call, and either may be
 * missing: the stack is then kept without being shown, and requests to the dispatcher do nothing
 * or answer false.
 */
#include "shell/ProgramDocShell.h"

#include <QString>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/ClipboardCommands.h"
#include "controls/CommandBar.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/ops/Paste.h"
#include "formats/ClipboardHtml.h"
#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "shell/DocDispatcher.h"
#include "shell/DocTemplates.h"
#include "shell/DownloadFile.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/SideBySide.h"

namespace {

constexpr std::string_view kMsgRetrieving = "Retrieving \"%s\" ...";

TStatusBar* MainStatusBar() { return MainForm() != nullptr ? MainForm()->StatusBar() : nullptr; }

}  // namespace

void TProgramDocShell::ShowProgress(const TShownProgress& progress) {
  TStatusBar* bar = MainStatusBar();
  if (bar == nullptr) return;
  bar->SetProgressRange(0, progress.range);
  bar->SetProgress(progress.position);
  bar->SetMessage(TStatusMessageKind::Progress, QString::fromStdString(progress.message));
}

void TProgramDocShell::StartProgress(const std::string& message, int32_t range) {
  // Work without a text of its own (a download) shows its progress under the text shown.
  std::string shown = message;
  // The text is taken from the top entry before the new one is pushed. With "Loading" on top, an
  // empty text with range 100 pushes {"Loading", 100, 0}; on an empty stack the text stays empty.
  if (shown.empty() && !m_progress.empty()) shown = m_progress.back().message;
  m_progress.push_back({std::move(shown), range, 0});
  ShowProgress(m_progress.back());
}

void TProgramDocShell::StepProgress(int32_t position) {
  if (m_progress.empty()) return;
  // Recorded even without a status bar, so that ShowProgress can bring this position back when
  // work started over it ends.
  m_progress.back().position = position;
  if (TStatusBar* bar = MainStatusBar()) bar->SetProgress(position);
}

void TProgramDocShell::EndProgress() {
  if (m_progress.empty()) return;
  TStatusBar* bar = MainStatusBar();
  // Shown complete for a moment before it goes.
  if (bar != nullptr) bar->SetProgress(m_progress.back().range);
  // Popped with or without a bar, to keep starts and ends matched. An outer entry at 40 of 100
  // then gets its range, position and text back; after the last entry only the message is cleared.
  m_progress.pop_back();
  if (!m_progress.empty()) {
    ShowProgress(m_progress.back());
  } else if (bar != nullptr) {
    bar->SetMessage(TStatusMessageKind::None, QString());
  }
}

void TProgramDocShell::ClearStatusMessage() {
  if (TStatusBar* bar = MainStatusBar()) bar->SetMessage(TStatusMessageKind::None, QString());
}

void TProgramDocShell::ActivateDocument(TDoc& doc) {
  if (DocDispatcher() != nullptr) DocDispatcher()->ActivateDocument(doc);
}

void TProgramDocShell::UpdateUserInterfaceNow() { UpdateUserInterface(); }

void TProgramDocShell::OfferQuickJumpReturn(TQuickJumpReturn point) {
  if (DocDispatcher() != nullptr) DocDispatcher()->OfferQuickJumpReturn(std::move(point));
}

void TProgramDocShell::ForgetQuickJumpReturn() {
  if (DocDispatcher() != nullptr) DocDispatcher()->ForgetQuickJumpReturn();
}

bool TProgramDocShell::TakeQuickJumpReturn(TQuickJumpReturn& point) {
  return DocDispatcher() != nullptr && DocDispatcher()->TakeQuickJumpReturn(point);
}

bool TProgramDocShell::CopyInProgress() const { return ClipboardCopyInProgress(); }

// The leading :: picks the free function; without it the method would call itself.
TDoc* TProgramDocShell::ActiveDocument() const { return ::ActiveDocument(); }

std::shared_ptr<TDoc> TProgramDocShell::FormatTemplate(TDoc& doc) {
  // A template is not its own template, and loading one asks for none.
  if (m_openingTemplate || (!doc.fileName.empty() && IsInTemplatesFolder(doc.fileName))) return nullptr;
  // Set only around the opening, so that a call made while the template loads gets null instead of
  // opening templates without end.
  m_openingTemplate = true;
  TTemplateDocument opened = OpenTemplateDocument(GetFormatTemplateName(doc.fileFormat));
  m_openingTemplate = false;
  // A document opened just for this call is handed over and dies with the last shared pointer. The
  // one below gets a deleter that does nothing, because its owner is elsewhere.
  if (opened.owned) return std::shared_ptr<TDoc>(std::move(opened.owned));
  // An open document serves as it is and stays open.
  if (opened.doc != nullptr) return std::shared_ptr<TDoc>(opened.doc, [](TDoc*) {});
  return nullptr;
}

void TProgramDocShell::StylesChanged() {
  TCommandBar::MarkStyleListChanged();
  InvalidateUserInterface();
}

bool TProgramDocShell::DownloadFile(std::u16string_view scheme, std::u16string_view host, std::u16string_view path,
                                    const std::filesystem::path& target) {
  TDownloadRequest request;
  request.scheme = platform::Utf16ToUtf8(scheme);
  request.host = platform::Utf16ToUtf8(host);
  request.path = platform::Utf16ToUtf8(path);
  request.target = target;
  if (BatchConversionRunning) {
    request.flags = kDownloadSilent;
    return ::DownloadFile(request);
  }
  request.flags = kDownloadStatusBar;
  // The display object lives until the download below has returned; a batch conversion has left
  // above without making one.
  const TProgressDisplay progress(FormatOneArgument(kMsgRetrieving, request.host + "/" + request.path), 0);
  return ::DownloadFile(request);
}

std::u16string TProgramDocShell::UserName() const { return GeneralOptions().userName; }

std::u16string TProgramDocShell::PasteSourceLocation() const {
  const platform::TClipboardSource* clip = PastingClipboard();
  if (clip == nullptr || !clip->HasHtml()) return {};
  // Held in a local because the view below points into these bytes while ReadSourceUrl reads them.
  const std::vector<uint8_t> html = clip->Html();
  const std::string_view text(reinterpret_cast<const char*>(html.data()), html.size());
  return platform::Utf8ToUtf16(ReadSourceUrl(text));
}

TCachedPassword TProgramDocShell::CachedPassword() const { return m_password; }

void TProgramDocShell::CachePassword(const std::filesystem::path& path, const std::string& protectedPassword) {
  // There is one entry: a password for another path replaces the last, and CachedPassword hands
  // the path out with it.
  m_password = {path, protectedPassword};
}

void TProgramDocShell::DocumentScrolled(const TDoc& doc) { SideBySideView().FollowScroll(doc); }

bool TProgramHyperlinks::ActivateOpenDocument(const std::filesystem::path& file) {
  TDoc* open = FindOpenDocument(file, true);
  // False covers both a file that is not open and a missing dispatcher; in either case nothing was
  // activated.
  if (open == nullptr || DocDispatcher() == nullptr) return false;
  DocDispatcher()->ActivateDocument(*open);
  return true;
}

bool TProgramHyperlinks::OpenDocumentLinksInProgram() const {
  return (LoadSaveOptions().flags & kLoadSaveFlagOpenLinksInProgram) != 0;
}

void TProgramHyperlinks::OpenDocumentInProgram(const std::filesystem::path& file) {
  if (DocDispatcher() != nullptr) (void)DocDispatcher()->OpenPath(file);
}
