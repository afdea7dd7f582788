#pragma once
// Command hints: the short hint (a command's name, optionally with its hot key and category),
// the extended hint (name, hot key, help text, remarks on the current mode and selection, and
// why the command is disabled), hot-key texts and the captions of parameterised format commands.

#include <cstdint>
#include <span>
#include <string>

// Options of GetHint.
constexpr uint32_t kHintWithHotKey = 1;
constexpr uint32_t kHintEmptyWhenUnknown = 2;
constexpr uint32_t kHintWithCategory = 4;

// The parameter a font, size or colour command carries for hot keys and format captions.
struct TVarCommand_Param {
  std::u16string Text;  // font name
  int32_t Value = 0;    // size in half points or colour
};

// The two hint tables, loaded on the first request.
class TCommandHints {
 public:
  // The program's hint resources, loaded on the first request.
  TCommandHints() = default;
  // Given tables (tests).
  TCommandHints(std::span<const uint8_t> hints, std::span<const uint8_t> extHints)
      : m_loaded(true), m_hints(hints), m_extHints(extHints) {}

  std::string GetHint(int32_t id, uint32_t options);
  std::string GetExtHint(int32_t id, int32_t& helpTopic);

 private:
  void Load();
  bool m_loaded = false;
  std::span<const uint8_t> m_hints;
  std::span<const uint8_t> m_extHints;
};

// The text of the command's first hot key, empty when none is bound.
std::string GetCommandHotKeyText(int32_t id);

enum class TCaptionKind : uint8_t { Font = 0, FontSize = 1, FontColor = 2, Highlight = 3 };
std::string FormatComplexCommandCaption(TCaptionKind kind, const TVarCommand_Param& param);
