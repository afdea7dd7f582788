/*
 * Asks for one hot key, either pressed in a box or picked from a list of free keys, and settles a
 * conflict before the key is handed back. The key box, the list and a scripted answer all feed
 * THotKeyModel through SetKey, which drops unusable keys, and Confirm then decides whether the key
 * may be taken. The form edits the model while it is open, and the loop in ShowHotKeyDialog reads
 * the result from there. The caller's key is written only when the dialog ends with OK.
 */
#include "dialogs/HotKeyDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <charconv>

#include "base/MessageBox.h"
#include "commands/AssignedHotKeys.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/HotKeys.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/ListBox.h"

namespace {

// Keys that a hot-key box takes as no key.
constexpr uint8_t kVkCapsLock = 0x14;
constexpr uint8_t kVkEscape = 0x1B;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScrollLock = 0x91;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Accepts only text that is a decimal number from end to end: "65" gives 65, while "65x", "-1", an
// empty text or a number beyond 32 bits gives nothing.
std::optional<uint32_t> ParseKey(const std::string& text) {
  uint32_t key = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return key;
}

}  // namespace

std::vector<uint32_t> UnusedHotKeys(bool chords) {
  std::vector<uint32_t> keys;
  HotKeyManager().ListFreeHotKeys(keys, chords);
  return keys;
}

THotKeyModel::THotKeyModel(uint32_t key, std::u16string targetName, bool chords)
    : m_original(key), m_key(0), m_targetName(std::move(targetName)), m_chords(chords) {
  // m_original keeps the key as passed, while m_key goes through the same filter as a typed one,
  // so the two can differ from the start.
  SetKey(key);
}

void THotKeyModel::SetKey(uint32_t key) {
  const uint8_t vk = HotKeyVirtualKey(key);
  const bool noKey = vk == kVkCapsLock || vk == kVkEscape || vk == kVkNumLock || vk == kVkScrollLock;
  // A chord offered where chords are not allowed becomes no key at all; it is not cut down to its
  // first part.
  m_key = noKey || (!m_chords && HotKeyChordKey(key) != 0) ? 0 : key;
}

bool THotKeyModel::Confirm() {
  // No key and the unchanged key pass without any check, so closing the dialog with OK and no edit
  // never raises a question.
  if (m_key == 0 || m_key == m_original) return true;
  const std::string keyText = HotKeyToText(m_key);
  if (IsReservedHotKey(m_key)) {
    ShowInfoFmt("The \"%s\" hot key is reserved. Please choose another hot key.", keyText);
    return false;
  }
  const std::optional<THotKeyOwner> owner = FindHotKeyOwner(m_key);
  if (!owner) return true;
  if (!ConfirmReassign(keyText, owner->name, platform::Utf16ToUtf8(m_targetName))) return false;
  // The owner loses the key here, before the caller has received or stored it. This is therefore
  // the last step, after every way to refuse.
  owner->release();
  return true;
}

bool ShowChooseHotKeyDialog(uint32_t& key, bool chords) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Choose Hot Key";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [chords] {
    TChooseHotKeyFrm form(chords);
    platform::TPromptAnswer result;
    // OK without a selected row is turned into Cancel, so a choice of 0 from the form comes with a
    // key.
    result.choice = form.exec() == kModalOk && form.ChosenKey() ? 0 : 1;
    if (result.choice == 0) result.value = std::to_string(*form.ChosenKey());
    return result;
  });
  const std::optional<uint32_t> chosen = answer.choice == 0 ? ParseKey(answer.value) : std::nullopt;
  if (!chosen) return false;
  key = *chosen;
  return true;
}

void InstallFormatPaletteHotKeyDialog() {
  SetFormatPaletteHotKeyDialog(
      [](uint32_t& key, const std::u16string& targetName) { return ShowHotKeyDialog(key, targetName, false); });
}

bool ShowHotKeyDialog(uint32_t& key, const std::u16string& targetName, bool chords) {
  THotKeyModel model(key, targetName, chords);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Hot Key";
  prompt.text = platform::Utf16ToUtf8(targetName);
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::to_string(model.Key());
  // Stays false when the answer arrives without the form being run; Confirm then has to run below.
  // With the form, its OK handler has already run Confirm, and a second run could repeat the
  // question.
  bool confirmedByForm = false;
  for (;;) {
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
      THotKeyForm form(model);
      platform::TPromptAnswer result;
      result.choice = form.exec() == kModalOk ? 0 : 1;
      result.value = std::to_string(model.Key());
      confirmedByForm = true;
      return result;
    });
    if (answer.choice != 0) return false;
    const std::optional<uint32_t> typed = ParseKey(answer.value);
    // Text that is not a number ends the dialog like Cancel; only a key that Confirm refuses is
    // asked for again.
    if (!typed) return false;
    model.SetKey(*typed);
    // A scripted key meets the checks that OK runs in the form; a refused one is asked again.
    if (!confirmedByForm && !model.Confirm()) {
      prompt.value = answer.value;
      continue;
    }
    key = model.Key();
    return true;
  }
}

TChooseHotKeyFrm::TChooseHotKeyFrm(bool chords) {
  setWindowTitle(Text("Choose Hot Key"));
  setFixedSize(195, 267);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(Text("LstBx"));
  m_list->setGeometry(8, 8, 179, 213);
  for (const uint32_t key : UnusedHotKeys(chords)) m_list->AddItem(HotKeyToText(key), key);
  if (m_list->Count() > 0) m_list->SetItemIndex(0);
  // With no key left there is nothing to take.
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_list->Count() > 0);
  m_list->OnDblClick = [this](platform::ui::TListBox&) {
    // Takes the same path as a click on OK, so a double-click gets no separate way to close the
    // dialog.
    if (ChosenKey()) ButtonClicked(TDlgButtonKind::Ok);
  };
  m_list->setFocus();
}

std::optional<uint32_t> TChooseHotKeyFrm::ChosenKey() const {
  if (m_list->ItemIndex() < 0) return std::nullopt;
  // The constructor stored the key code as the row's object, so the shown text need not be parsed
  // back.
  return static_cast<uint32_t>(m_list->ItemObject(m_list->ItemIndex()));
}

THotKeyForm::THotKeyForm(THotKeyModel& model) : m_model(model) {
  setWindowTitle(Text("Hot Key"));
  setFixedSize(249, 160);
  auto* label = new QLabel(Text("Hot key:"), this);
  label->setGeometry(8, 10, 60, 18);
  m_box = new platform::ui::THotKey(this);
  m_box->setObjectName(Text("HotKey"));
  m_box->setGeometry(8, 28, 150, 22);
  m_box->AllowChords = model.Chords();
  m_box->SetHotKey(model.Key());
  // The model follows the box at each change, which is why OK checks the model and not the box.
  m_box->OnChange = [this](platform::ui::THotKey& box) { m_model.SetKey(box.HotKey()); };
  label->setBuddy(m_box);
  auto* choose = new QPushButton(Text("..."), this);
  choose->setObjectName(Text("ChooseBtn"));
  choose->setToolTip(Text("Choose from the list of unused hot keys"));
  choose->setGeometry(162, 28, 24, 22);
  connect(choose, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
  auto* clear = new QPushButton(Text("Clear"), this);
  clear->setObjectName(Text("ClearBtn"));
  clear->setGeometry(190, 28, 52, 22);
  connect(clear, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
  auto* help = new QLabel(Text("Click the \"Hot key\" box above, and press\nthe required hot key on your keyboard.\n"
                               "Or click the three dots button in this dialog,\nto choose from the list of unused hot keys."),
                          this);
  // The help's lines set the dialog's width.
  help->setGeometry(8, 56, std::max(234, help->sizeHint().width()), std::max(64, help->sizeHint().height()));
  // QRect::right() is x + width - 1, so even the narrowest help, 234 wide at x 8, gives 8 + 234 -
  // 1 + 9 = 250 and widens the 249 set above.
  setFixedSize(std::max(width(), help->geometry().right() + 9), height());
  m_box->setFocus();
}

void THotKeyForm::ChooseBtnClick() {
  uint32_t key = 0;
  if (!ShowChooseHotKeyDialog(key, m_model.Chords())) return;
  m_model.SetKey(key);
  // Shows the key as the model took it, not as it was chosen, so box and model agree after the
  // filter in SetKey.
  m_box->SetHotKey(m_model.Key());
}

void THotKeyForm::ClearBtnClick() {
  m_model.Clear();
  m_box->SetHotKey(0);
}

bool THotKeyForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class goes first, because the refusal below must have the last word on the result:
  // kModalNone keeps the dialog open. An empty button compares unequal to Ok and so skips Confirm.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_model.Confirm()) {
    setResult(kModalNone);
    m_box->setFocus();
  }
  return isButton;
}
