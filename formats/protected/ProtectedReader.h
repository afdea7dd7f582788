#pragma once
// Reading a protected document: the password found (the password cache, the remembered
// password, or the user) and proved by the check value over the whole file before any of it is
// parsed; the input window is then deciphered as the RTF reader takes it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/Encryption.h"
#include "platform/UserPrompt.h"

struct TDocLoadContext;
class TEncryptionManager;
namespace platform {
class TFileHandle;
}

// The passwords remembered for the run, protected under the run key (never on disk); empty
// when none. "ReuseEncPass" (TLoadSaveOptions) says whether they are used: bit 0 tries the
// opening one on every protected document, bit 1 suggests the saving one.
struct TProtectedDocOptions {
  std::string rememberedPassword;
  std::string rememberedSavingPassword;
};
TProtectedDocOptions& ProtectedDocOptions();
constexpr int32_t kReuseOpeningPassword = 1;
constexpr int32_t kReuseSavingPassword = 2;
// The check box of a password question: ticked, the option bit is set and the password
// remembered in the slot; unticked, the bit goes but a password remembered earlier stays.
void ApplyRememberChoice(int32_t bit, std::string& slot, std::string_view password, bool remember);

// The password question of opening: "Specify Password", masked, at most 64 characters, with the
// check box that remembers the password for all protected documents. The password comes back
// as the cipher's 8-bit bytes. False on Cancel, which changes nothing.
[[nodiscard]] bool AskPasswordForOpening(std::string& password);
// The window that asks interactively (installed by the dialogs layer); without one the question
// is cancelled.
using TPasswordWindow = std::function<platform::TPromptAnswer(const platform::TPrompt& prompt)>;
void SetPasswordForOpeningWindow(TPasswordWindow window);

// The password's stretched key when the file's check value proves the password: the file is read
// whole from its start in 16 KB chunks with the keys of its header. None otherwise; a read error
// shows "Error reading file".
[[nodiscard]] std::optional<TCipherKey> CheckProtectedFile(platform::TFileHandle& file, int64_t fileSize,
                                                           const std::filesystem::path& shownName,
                                                           std::string_view plainPassword);

// For a protected file source: settles and proves the password, keeps it with the document,
// reads the first window again from the file's start and deciphers it after the header, so that
// later refills decipher what they read. False when the user gave up (no further message).
[[nodiscard]] bool StartProtectedInput(TDocLoadContext& context);
