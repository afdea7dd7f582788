/*
 * Finds a password for an enciphered document, proves it on the whole file and leaves the first
 * input window deciphered. StartProtectedInput calls SettlePassword, which takes the document's
 * stored password or one known from earlier before it asks, and has CheckProtectedFile test each
 * candidate. The steps share one encryption manager whose cipher state moves on with the data, so
 * the header must be read again after the check. Between the steps the password travels in
 * protected form.
 */
#include "formats/protected/ProtectedReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/ReaderFrame.h"
#include "formats/protected/PasswordText.h"
#include "platform/CaseMapping.h"
#include "platform/FileHandle.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

constexpr size_t kCheckChunkSize = 16384;
constexpr int32_t kCaseFoldLanguage = 1033;
constexpr std::string_view kMsgIncorrectPassword =
    "Incorrect password. Would you like to try opening this encrypted document with another password?";
constexpr std::string_view kMsgCrcCheck = "CRC check ...";

// The static inside the function is built on first use, so the registration below can run during
// static initialization without depending on its order.
TRequiredHookFor<TPasswordWindow>& PasswordWindow() {
  static TRequiredHookFor<TPasswordWindow> window{"PasswordForOpeningWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(PasswordWindow);

bool SamePathIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::u16string x = a.u16string();
  const std::u16string y = b.u16string();
  // The sizes are compared first because this form of std::equal takes no end for the second path
  // and would run past a shorter one.
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char16_t p, char16_t q) {
           return platform::UpperCaseUnit(p, kCaseFoldLanguage) == platform::UpperCaseUnit(q, kCaseFoldLanguage);
         });
}

// Wipes a plain password when it goes.
struct TPlainPassword {
  std::string text;
  // Being a destructor, this also runs when an exception leaves the scope.
  ~TPlainPassword() { std::fill(text.begin(), text.end(), '\0'); }
};

// A password known without asking: the cached one for this file, else the remembered one.
std::string KnownPassword(const std::filesystem::path& fileName) {
  const TCachedPassword cached = DocShell().CachedPassword();
  if (!cached.path.empty() && !cached.protectedPassword.empty() && SamePathIgnoringCase(cached.path, fileName))
    return cached.protectedPassword;
  // This point is reached when nothing is cached or the cache belongs to another file. The
  // remembered password may itself be empty, which SettlePassword takes as a reason to ask.
  if ((LoadSaveOptions().reuseEncryptionPassword & kReuseOpeningPassword) != 0)
    return ProtectedDocOptions().rememberedPassword;
  return {};
}

void ReadAll(platform::TFileHandle& file, uint8_t* data, size_t size) {
  size_t got = 0;
  // One Read may deliver less than requested, so the rest is asked for again. Zero bytes before
  // the end is raised as a read failure, which gives a file that ends too early the same handling
  // as a device error.
  while (got < size) {
    const size_t n = file.Read(data + got, size - got);
    if (n == 0) throw platform::EFileError(platform::TFileErrorKind::ReadFailed, file.Path(), 0);
    got += n;
  }
}

// A password settled for a file: protected under the run key, and stretched into the key that
// deciphers the file's header (stretched once per load: it is slow by design).
struct TSettledPassword {
  std::string protectedPassword;
  TCipherKey key{};
};

// Settles the password and proves it; none when the user gave up.
std::optional<TSettledPassword> SettlePassword(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  TEncryptionManager& manager = EncryptionManager();
  std::string protectedPassword = doc.storedPassword;
  // A password stored with the document counts as typed: if it fails, the user sees the incorrect
  // password message. One from KnownPassword fails silently and leads straight to the question.
  bool typed = true;
  if (protectedPassword.empty()) {
    protectedPassword = KnownPassword(context.Options.fileName);
    typed = false;
  }
  // KnownPassword is consulted once, before the loop. A failed candidate is cleared, so the next
  // round has to ask and the same password cannot be tried forever.
  for (;;) {
    if (protectedPassword.empty()) {
      TPlainPassword plain;
      if (!AskPasswordForOpening(plain.text)) return std::nullopt;
      protectedPassword = manager.ProtectPassword(plain.text);
      typed = true;
    }
    std::optional<TCipherKey> key;
    {
      // The plain text lives in this inner block so that it is wiped before any message box waits
      // for the user.
      TPlainPassword plain{manager.UnprotectPassword(protectedPassword)};
      key = CheckProtectedFile(*context.File, context.FileSize, context.OpenedPath, plain.text);
    }
    if (key) return TSettledPassword{protectedPassword, *key};
    protectedPassword.clear();
    if (!typed) continue;
    if (ShowMessageBox(kMsgIncorrectPassword, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
      return std::nullopt;
  }
}

}  // namespace

TProtectedDocOptions& ProtectedDocOptions() { return OptionRecords().Get<TProtectedDocOptions>(); }

bool AskPasswordForOpening(std::string& password) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Specify Password";
  prompt.text = "This document is password-protected. Specify &password:";
  prompt.option = "Try opening &all encrypted documents\rwith this password.";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
    return PasswordWindow() ? PasswordWindow()(prompt) : platform::TPromptAnswer{};
  });
  // Choice 0 is the first entry of the choices, OK. Leaving here on another answer keeps the
  // password, the option bit and the remembered slot as they were.
  if (answer.choice != 0) return false;
  password = PasswordBytes(answer.value);
  ApplyRememberChoice(kReuseOpeningPassword, ProtectedDocOptions().rememberedPassword, password,
                      answer.optionChecked);
  return true;
}

void ApplyRememberChoice(int32_t bit, std::string& slot, std::string_view password, bool remember) {
  int32_t& reuse = LoadSaveOptions().reuseEncryptionPassword;
  if (remember) {
    reuse |= bit;
    slot = EncryptionManager().ProtectPassword(password);
  } else {
    // Only the given bit goes: with both bits set, 3, clearing the opening bit leaves 2 and the
    // saving choice stands.
    reuse &= ~bit;
  }
}

void SetPasswordForOpeningWindow(TPasswordWindow window) { PasswordWindow() = std::move(window); }

std::optional<TCipherKey> CheckProtectedFile(platform::TFileHandle& file, int64_t fileSize,
                                             const std::filesystem::path& shownName, std::string_view plainPassword) {
  // The smallest acceptable file has the header, one byte of body and the check value. This also
  // keeps the subtraction for bodyEnd from wrapping and guarantees that the first chunk reaches
  // past the header.
  const int64_t minimum = static_cast<int64_t>(kDocumentHeaderSize + 1 + kCheckValueSize);
  if (fileSize < minimum) return std::nullopt;
  std::optional<TProgressDisplay> progress;
  if (ProgressOnLoad) progress.emplace(std::string(kMsgCrcCheck), static_cast<int32_t>(fileSize));
  TEncryptionManager& manager = EncryptionManager();
  const uint64_t bodyEnd = static_cast<uint64_t>(fileSize) - kCheckValueSize;
  std::array<uint8_t, kCheckValueSize> stored{};
  std::vector<uint8_t> chunk(kCheckChunkSize);
  std::optional<TCipherKey> passwordKey;
  try {
    // The check value at the end is fetched first but stays enciphered until the body has gone
    // through the cipher, because it continues the same stream.
    file.Seek(bodyEnd);
    ReadAll(file, stored.data(), stored.size());
    file.Seek(0);
    for (uint64_t done = 0; done < bodyEnd;) {
      // The last chunk is cut at bodyEnd so that the check value is not deciphered with the body:
      // a bodyEnd of 40000 gives chunks of 16384, 16384 and 7232 bytes.
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kCheckChunkSize, bodyEnd - done));
      ReadAll(file, chunk.data(), n);
      if (done == 0) {
        // Stretching is slow: not for a file that is no protected document.
        if (!TEncryptionManager::HasDocumentSignature(chunk.data())) return std::nullopt;
        passwordKey = manager.StretchPassword(plainPassword);
        // The header is read before any DecryptBuffer call because it supplies the keys for the
        // body. The body starts right behind it in the same chunk.
        if (!manager.ReadDocumentHeader(chunk.data(), *passwordKey)) return std::nullopt;
        manager.DecryptBuffer(chunk.data() + kDocumentHeaderSize, n - kDocumentHeaderSize);
      } else {
        manager.DecryptBuffer(chunk.data(), n);
      }
      done += n;
      if (progress) progress->Step(static_cast<int32_t>(done));
    }
  } catch (const platform::EFileError&) {
    ShowErrorFmtW(kMsgErrorReadingFile, shownName.u16string());
    return std::nullopt;
  }
  // The running value must be taken before the stored one passes through DecryptBuffer. Its hash
  // is then compared with the deciphered stored value, the counterpart of what
  // WriteProtectedDocument appends.
  const TCipherKey running = manager.CheckValue();
  manager.DecryptBuffer(stored.data(), stored.size());
  const TCipherKey expected = manager.Hash(running.data(), running.size());
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // A mutated body never matches its check value: the fuzz build reads it anyway, so that the
  // reader behind the check is fuzzed too.
  (void)expected;
  return passwordKey;
#else
  if (!std::equal(expected.begin(), expected.end(), stored.begin())) return std::nullopt;
  return passwordKey;
#endif
}

bool StartProtectedInput(TDocLoadContext& context) {
  const std::optional<TSettledPassword> password = SettlePassword(context);
  if (!password) return false;
  TEncryptionManager& manager = EncryptionManager();
  // Kept in protected form; WriteProtectedDocument takes the password from here when the document
  // is saved.
  context.Doc.storedPassword = password->protectedPassword;
  // The window is read again from the start, raw, and deciphered after its header.
  try {
    context.File->Seek(0);
  } catch (const platform::EFileError&) {
    throw EFileMessage(kMsgErrorReadingFile, context.OpenedPath);
  }
  // Raw mode covers just this first fill, since the keys are not set up until the header in the
  // window has been read. It has to be off again before later refills.
  context.RawRead = true;
  StartInputWindow(context);
  context.RawRead = false;
  const size_t inWindow = static_cast<size_t>(context.WindowEnd - context.ReadPos);
  // Reading the header again puts the cipher back at the start of the body, after the check ran it
  // to the end of the file. The key from the check is reused, which saves a second slow
  // stretching.
  if (inWindow < kDocumentHeaderSize || !manager.ReadDocumentHeader(context.ReadPos, password->key)) return false;
  manager.DecryptBuffer(context.InputBuffer.data() + kDocumentHeaderSize, inWindow - kDocumentHeaderSize);
  return true;
}
