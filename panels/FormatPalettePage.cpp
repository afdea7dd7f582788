#include "panels/FormatPalettePage.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <algorithm>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FontDialogs.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/HotKeys.h"
#include "commands/MouseModes.h"
#include "commands/NameValidators.h"
#include "commands/ViewCommandHooks.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "controls/ToolbarImages.h"
#include "dialogs/HotKeyDialogs.h"
#include "dialogs/ParagraphDialog.h"
#include "dialogs/StrEditForm.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/FormatPalette.h"
#include "platform/Utf.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int32_t kMinItemHalfPoints = 8;
constexpr int32_t kMaxItemHalfPoints = 28;
constexpr int kItemHeight = 28;
constexpr int kButtonSize = 22;
constexpr int kMargin = 4;
constexpr int kTextLeft = 10;
constexpr int32_t kMoveUpImage = 1000000028;
constexpr int32_t kMoveDownImage = 1000000029;
constexpr uint32_t kBrushFrame = 0x0000FF;     // colour value: red
constexpr uint32_t kSelectedFrame = 0xFF0000;  // colour value: blue
constexpr uint8_t kPartialFormat = 1;
constexpr int32_t kFontHelp = 9100;
constexpr int32_t kParagraphHelp = 10100;
constexpr const char* kAskDelete = "Are you sure that you want to delete the highlighted format?";
constexpr const char* kAskRestore = "Are you sure that you want to restore the default Format Palette?";

// The program's one Format Palette page, once made.
QPointer<TFormatPalManager>& ShownPage() {
  static QPointer<TFormatPalManager> page;
  return page;
}

bool BrushOn() { return MouseTool().mode == TMouseMode::FormatBrush; }
bool PopupsOn() { return (GeneralOptions().flags & kGeneralFormatPalettePopups) != 0; }

bool Confirmed(const char* question) {
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
}

}  // namespace

int32_t PaletteItemFontSize(const TFormatPalette& palette, int item) {
  TCharProps chars = DefaultCharProps();
  ApplyCharProps(chars, palette.Item(item).CharProps);
  return std::clamp(chars[cpSize], kMinItemHalfPoints, kMaxItemHalfPoints);
}

std::u16string PaletteItemText(const TFormatPalette& palette, int item, bool withHotKey) {
  const TStyle& style = palette.Item(item);
  if (!withHotKey || style.HotKey == 0) return style.Name;
  return style.Name + u" (" + platform::Utf8ToUtf16(HotKeyToText(style.HotKey)) + u")";
}

std::string PaletteItemHint(const TFormatPalette& palette, int item) {
  const TStyle& style = palette.Item(item);
  std::string hint = style.GetDescription(false);
  if (!hint.empty() && hint[0] >= 'a' && hint[0] <= 'z') hint[0] = static_cast<char>(hint[0] - 'a' + 'A');
  if (style.HotKey != 0) hint += " (" + HotKeyToText(style.HotKey) + ")";
  return hint;
}

void DrawPaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, const platform::TRect& rect,
                     int inset, bool withHotKey, bool onBrush, bool selected) {
  const TInterfaceColors& colors = InterfaceColors();
  const uint32_t background = colors.window;
  canvas.FillRect({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, background);
  TCharProps chars = DefaultCharProps();
  ApplyCharProps(chars, palette.Item(item).CharProps);
  const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(chars[cpFont]));
  // A symbol font would show the name as symbols.
  if (!record || record->IsSymbol) record = TFontManager::FontOfHandle(static_cast<THandle>(DefaultCharProps()[cpFont]));
  platform::TCanvasFont font;
  font.face.family = record ? record->Name : u"Arial";
  font.face.pixelSize = PaletteItemFontSize(palette, item) * ScreenDpi / 144.0;
  font.face.bold = chars[cpBold] == 1;
  font.face.italic = chars[cpItalic] == 1;
  font.color = static_cast<uint32_t>(chars[cpColor]) == kColorAuto ? colors.text : static_cast<uint32_t>(chars[cpColor]);
  font.underline = chars[cpUnderline] > 0;
  font.strikeOut = chars[cpStrike] == 1;
  canvas.SetFont(font);
  canvas.SetTextBackground(false, background);
  const std::u16string text = PaletteItemText(palette, item, withHotKey);
  const platform::TTextExtent extent = canvas.TextExtent(text);
  canvas.Save();
  canvas.IntersectClip({rect.left + 3, rect.top, rect.right - 3, rect.bottom});
  canvas.TextOut(rect.left + kTextLeft, (rect.top + rect.bottom - extent.height) / 2, text);
  canvas.Restore();
  canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, colors.line);
  if (onBrush) {
    for (const int at : {2, 1, 0}) canvas.FrameRect({rect.left + at, rect.top + at, rect.right - at, rect.bottom - at}, kBrushFrame);
  }
  if (selected) {
    canvas.FrameRect({rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset}, kSelectedFrame);
  } else if (!onBrush) {
    canvas.FrameRect(rect, background);
  }
}

TFormatPalManager::TFormatPalManager(QWidget* container) : TBoardPage(container) {
  ShownPage() = this;
  m_caption = new QLabel(QStringLiteral("Formats:"), this);
  QFont bold = m_caption->font();
  bold.setBold(true);
  m_caption->setFont(bold);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("FormatPaletteList"));
  m_list->SetItemHeight(ScaleToScreen(kItemHeight));
  m_list->OnDrawItem = [](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                          platform::ui::TOwnerDrawState state) {
    const TFormatPalette& palette = FormatPalette();
    if (index < 0 || index >= palette.Count()) return;
    const bool brush = BrushOn();
    DrawPaletteItem(canvas, palette, index, rect, 1, false, brush && palette.IsOnFormatBrush(index),
                    !brush && state.selected);
  };
  m_list->OnClick = [this](platform::ui::TListBox&) { ItemClicked(); };
  m_list->OnDblClick = [this](platform::ui::TListBox&) { ItemDoubleClicked(); };
  m_list->OnMouseMove = [](platform::ui::TListBox& list, platform::TPoint point) {
    const int item = list.ItemAtPos(point);
    const bool describe = PopupsOn() && item >= 0 && item < FormatPalette().Count();
    list.setToolTip(describe ? QString::fromStdString(PaletteItemHint(FormatPalette(), item)) : QString());
  };
  m_descriptions = new QCheckBox(QStringLiteral("Popup descriptions"), this);
  m_descriptions->setChecked(PopupsOn());
  connect(m_descriptions, &QCheckBox::toggled, this, [this](bool on) {
    uint32_t& flags = GeneralOptions().flags;
    flags = on ? flags | kGeneralFormatPalettePopups : flags & ~kGeneralFormatPalettePopups;
    Arrange();
    m_list->update();
  });
  const auto makeButton = [this](int32_t image, const char16_t* hint, int step) {
    auto* button = new TCommandBarButton(this);
    button->ImageIndex = std::max(0, GetCommandImageIndex(image));
    button->ImageWidth = button->ImageHeight = ScaleToScreen(kButtonSize);
    button->resize(ScaleToScreen(kButtonSize), ScaleToScreen(kButtonSize));
    button->OnClick = [this, step](TCommandBarButton&) { MoveHighlighted(step); };
    platform::ui::SetHintHandler(button, [hint](platform::ui::THintInfo& info) {
      info.text = hint;
      return platform::ui::THintAnswer::Show;
    });
    return button;
  };
  m_moveUp = makeButton(kMoveUpImage, u"Move highlighted format up", -1);
  m_moveDown = makeButton(kMoveDownImage, u"Move highlighted format down", 1);
  RefreshList();
  Arrange();
}

TFormatPalManager::~TFormatPalManager() = default;

int TFormatPalManager::Highlighted() const {
  const int count = FormatPalette().Count();
  return count == 0 ? -1 : std::clamp(m_highlighted, 0, count - 1);
}

void TFormatPalManager::SetHighlighted(int item) { m_highlighted = std::max(0, item); }

void TFormatPalManager::RefreshList() {
  const int count = FormatPalette().Count();
  const int top = m_list->TopIndex();
  m_list->setUpdatesEnabled(false);
  if (m_list->Count() != count) {
    m_list->Clear();
    for (int i = 0; i < count; ++i) m_list->AddItem({}, i);
  }
  if (count > 0) {
    m_list->SetItemIndex(Highlighted());
    m_list->SetTopIndex(std::min(top, count - 1));
  }
  m_list->setUpdatesEnabled(true);
  m_list->update();
  UpdateMoveButtons();
}

void TFormatPalManager::Refresh(TDoc*) {
  if (m_list->Count() != FormatPalette().Count()) {
    RefreshList();
  } else {
    m_list->update();
    UpdateMoveButtons();
  }
  m_descriptions->setChecked(PopupsOn());
}

void TFormatPalManager::ApplyInterfaceStyle() {
  m_descriptions->setFont(font());
  m_list->setFont(font());
}

void TFormatPalManager::UpdateMoveButtons() {
  const int item = Highlighted();
  m_moveUp->SetItemEnabled(item > 0);
  m_moveDown->SetItemEnabled(item >= 0 && item < FormatPalette().Count() - 1);
}

void TFormatPalManager::MoveHighlighted(int step) {
  const int moved = FormatPalette().MoveItem(Highlighted(), step);
  if (moved < 0) return;
  SetHighlighted(moved);
  RefreshList();
}

void TFormatPalManager::ItemClicked() {
  const int item = m_list->ItemIndex();
  if (item < 0) return;
  SetHighlighted(item);
  UpdateMoveButtons();
  if (BrushOn()) {
    LoadFormatPaletteItemToBrush(item);
    m_list->update();
  }
  ShellServices().InvalidateUserInterface();
}

void TFormatPalManager::ItemDoubleClicked() {
  if (m_list->ItemIndex() < 0) {
    ViewCommandHooks().FocusActiveDocumentWindow();
    return;
  }
  if (BrushOn()) return;
  TDoc* doc = CommandTargetDoc();
  ExecuteCommand(doc && HasSelection(*doc) ? kCmdApplyPaletteFormat : kCmdLoadPaletteFormatToBrush);
}

void TFormatPalManager::RunCommand(int32_t id) {
  TFormatPalette& palette = FormatPalette();
  const int item = Highlighted();
  switch (id) {
    case kCmdAddPaletteFormat:
      SetHighlighted(palette.AddFormat());
      RefreshList();
      break;
    case kCmdEditPaletteFormat: {
      QMenu menu(this);
      LoadMenuResource(&menu, "FMTPALEDIT");
      BindPopupMenu(&menu);
      menu.exec(QCursor::pos());
      return;
    }
    case kCmdEditPaletteFont:
    case kCmdEditPaletteParagraph:
    case kCmdEditPaletteName:
    case kCmdEditPaletteHotKey: EditItem(id); break;
    case kCmdDeletePaletteFormat:
      if (item < 0 || !Confirmed(kAskDelete)) return;
      SetHighlighted(palette.DeleteItem(item));
      RefreshList();
      break;
    case kCmdRestoreDefaultPalette:
      if (!Confirmed(kAskRestore)) return;
      palette.LoadDefault();
      SetHighlighted(0);
      RefreshList();
      break;
    case kCmdLoadPaletteFormatToBrush:
      if (BrushOn()) {
        ExecuteCommand(kCommandMouseModeFirst);
      } else {
        LoadFormatPaletteItemToBrush(item);
      }
      m_list->update();
      break;
    case kCmdApplyPaletteFormat: ApplyFormatPaletteItem(item); break;
    default: return;
  }
  ShellServices().InvalidateUserInterface();
}

void TFormatPalManager::EditItem(int32_t id) {
  TFormatPalette& palette = FormatPalette();
  const int item = Highlighted();
  if (item < 0) return;
  TStyle& style = palette.Item(item);
  bool done = false;
  switch (id) {
    case kCmdEditPaletteFont: {
      TCharProps chars = style.CharProps;
      done = ShowFontDialog(chars, kPartialFormat, kFontHelp);
      if (done) style.CharProps = chars;
      break;
    }
    case kCmdEditPaletteParagraph: {
      TParFormat format = style.ParFormat;
      done = ShowParagraphDialog(format, kPartialFormat, kParagraphHelp);
      if (done) {
        SetParProp(format, ppStyle, item + 1);
        style.ParFormat = format;
      }
      break;
    }
    case kCmdEditPaletteName: {
      std::u16string name = style.Name;
      done = ShowStringEditDialog(name, "Format Name",
                                  [item](const std::u16string& text) { return ValidateFormatName(text, item); });
      if (done) style.Name = style.DisplayName = name;
      break;
    }
    case kCmdEditPaletteHotKey: {
      uint32_t key = style.HotKey;
      done = ShowHotKeyDialog(key, u"Format Palette item (" + style.Name + u")", false);
      if (done) style.HotKey = key;
      break;
    }
    default: return;
  }
  if (!done) return;
  palette.MarkChanged();
  m_list->update();
}

void TFormatPalManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void TFormatPalManager::Arrange() {
  const int margin = ScaleToScreen(kMargin);
  const int button = ScaleToScreen(kButtonSize);
  const int header = PanelHeaderHeight();
  m_caption->setGeometry(margin, 0, std::max(0, width() - 2 * margin), header);
  const int listBottom = std::max(header, height() - button - 2 * margin);
  m_list->setGeometry(0, header, width(), listBottom - header);
  const int rowTop = listBottom + ScaleToScreen(3);
  const int boxHeight = std::max(m_descriptions->sizeHint().height(), button);
  m_moveDown->move(width() - margin - button, rowTop + (boxHeight - button) / 2);
  m_moveUp->move(m_moveDown->x() - ScaleToScreen(1) - button, m_moveDown->y());
  m_descriptions->setGeometry(margin, rowTop, std::max(0, m_moveUp->x() - 2 * margin), boxHeight);
}

void InstallFormatPalettePageCommands() {
  SetFormatPalettePageHooks({
      .execute = [](int32_t id) {
        if (TFormatPalManager* page = ShownPage().data()) page->RunCommand(id);
      },
      .showAdded = [](int item) {
        if (TFormatPalManager* page = ShownPage().data()) {
          page->SetHighlighted(item);
          page->RefreshList();
        }
      },
  });
}
