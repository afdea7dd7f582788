#pragma once
// TRichViewer: a short text marked up with "^" codes, wrapped to the control's width and drawn in
// the system's tooltip font and colours. "^" and a code letter change the text state and take no
// width: d default, b bold, i italic, u underline (each on/off), A automatic colour, R red,
// B blue, G green, C cornflower blue, D crimson, p ends the line. "^" and any other letter show
// nothing and change nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ui/CustomControl.h"

class TRichViewer : public platform::ui::TCustomControl {
 public:
  // The colour codes: A is the viewer's text colour, the others fixed colours.
  enum class TColorCode : uint8_t { A, R, B, G, C, D };
  struct TTextState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColorCode color = TColorCode::A;
    friend bool operator==(const TTextState&, const TTextState&) = default;
  };
  // One laid-out line: the state at its start, its first character and its length in
  // characters, codes included.
  struct TMessageLine {
    TTextState startState;
    int32_t start = 0;
    int32_t length = 0;
  };

  explicit TRichViewer(QWidget* parent = nullptr);

  // Stores the text, lays it out for the current width and paints.
  void SetText(std::u16string text);
  // Sets the width and wraps the text again at once, also while the viewer is hidden.
  void SetWidth(int32_t width);
  const std::u16string& Text() const { return m_text; }
  const std::vector<TMessageLine>& Lines() const { return m_lines; }
  int32_t LineCount() const { return static_cast<int32_t>(m_lines.size()); }
  // The line's characters as shown, codes left out.
  std::u16string ShownLineText(int32_t line) const;

  int32_t Margin() const { return m_margin; }
  int32_t LineHeight() const { return m_lineHeight; }
  // The height that shows every line: two margins and the lines.
  int32_t TextHeight() const { return 2 * m_margin + LineCount() * m_lineHeight; }
  // The face of the default state: the system's tooltip font.
  const platform::TFontFaceRequest& FontFace() const { return m_fontFace; }
  uint32_t TextColor() const { return m_textColor; }
  uint32_t BackColor() const { return m_backColor; }
  // The colour value of a colour code.
  uint32_t ColorOf(TColorCode code) const;

  // Paints the background and the lines on the canvas, its origin the control's top left.
  void PaintTo(platform::TCanvas& canvas);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();

  std::u16string m_text;
  TTextState m_defaultState;
  int32_t m_margin;
  platform::TFontFaceRequest m_fontFace;
  uint32_t m_textColor;
  uint32_t m_backColor;
  int32_t m_lineHeight = 0;
  int32_t m_layoutWidth = -1;
  std::vector<TMessageLine> m_lines;
};

// The message dialog shows its explanation in a rich viewer from now on.
void InstallMessageViewer();
