#pragma once
// The rules of the two "Specify Password" dialogs apart from their widgets: the checks OK runs,
// in order, and when "Show password" may reveal the fields.

#include <optional>
#include <string>
#include <string_view>

#include "base/MessageBox.h"

constexpr size_t kMinSavingPasswordLength = 8;

enum class TPasswordField { First, Second };

// Why OK was refused: the message, and what the dialog does to its fields before it stays open.
struct TPasswordRefusal {
  std::string message;
  TMessageKind kind = TMessageKind::Information;
  bool clearFirst = false;
  bool clearSecond = false;
  TPasswordField focus = TPasswordField::First;
};

// The opening dialog's check of its one field (typed text, UTF-8).
std::optional<TPasswordRefusal> CheckOpeningPassword(std::string_view typed);

class TSavingPasswordModel {
 public:
  // suggested: the remembered password the fields start with, empty when none.
  explicit TSavingPasswordModel(std::string_view suggested) : m_holdsRemembered(!suggested.empty()) {}

  // A remembered password is never shown in clear: "Show password" is off until the user
  // changes a field.
  bool ShowPasswordAllowed() const { return !m_holdsRemembered; }
  void FieldEdited() { m_holdsRemembered = false; }

  // The checks of OK on the two entries (typed text, UTF-8), in order.
  std::optional<TPasswordRefusal> Check(std::string_view first, std::string_view second) const;

 private:
  bool m_holdsRemembered;
};
