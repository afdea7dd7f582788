/*
 * Holds the state and logic of the personalization wizard, while everything that touches the
 * program goes through TPersonalizeServices. Start keeps the current settings. ControlChange
 * applies each choice to the program at once and then calls SetPage, which reads the page's state
 * back from the services. Tick blinks a frame around the part being discussed or types demo text,
 * and ClearHighlights takes both back when the page changes. End restores the kept settings unless
 * the wizard was finished, and closes the demo documents.
 */
#include "commands/Personalize.h"

#include <algorithm>
#include <iterator>

#include "base/MessageBox.h"
#include "platform/TickClock.h"

namespace {

constexpr int32_t kCommandLeaveFullScreen = 7000;
constexpr int32_t kCommandPrintPreview = 290;
constexpr int32_t kCommandBackupOptions = 123;
constexpr int32_t kCommandHorizontalRuler = 6060;
constexpr int32_t kCommandVerticalRuler = 6065;
// The first of three consecutive ids: adding 1 gives the right side, adding 2 both sides.
constexpr int32_t kCommandBoardLeft = 6505;
constexpr int32_t kCommandToolBands = 6078;
constexpr int32_t kCommandClassicToolbars = 6079;
constexpr int32_t kCommandPrintLayout = 8101;
constexpr int32_t kCommandNormalView = 8100;
constexpr int32_t kCommandWebLayout = 8102;
constexpr int kDocumentBarPage = 2;
constexpr int kDocumentTextPage = 7;
constexpr int kMinimumOpenDocuments = 10;
constexpr uint32_t kBlinkMs = 1000;
constexpr uint32_t kTypingBaseMs = 100;
// Selects the frame bits, so that the flag for typed demo text is not passed to ShowHighlights.
constexpr uint8_t kFrameBits = 0x0F;

struct TPageInfo {
  const char* title;
  // 0 means the page has no help topic, and SetPage then hides the Info button.
  int32_t helpId;
};
// The position in this table is the page number that the switches in SetPage and Tick use, so
// reordering it means changing them too.
constexpr TPageInfo kPages[TPersonalizeModel::kPageCount] = {
    {"Toolbars style", 223000}, {"Toolbar buttons", 0},   {"Document Bar", 223100},
    {"Toolbars autohide", 0},   {"The Control Board", 222100}, {"Colors", 0},
    {"Rulers", 223200},         {"Document text", 0},     {"Backup Files", 31000},
};

constexpr const char* kReopenText =
    "To open the \"Quick Personalization\" dialog again, please choose the \"Tools | Quick Personalization...\" command "
    "of the main menu at the top of the Corvanta window.\r\rFor more personalization options, please use the \"View\" "
    "and \"Tools\" commands of the main menu. You can also right-click various GUI elements for additional settings.";

}  // namespace

TPersonalizeModel::TPersonalizeModel(TPersonalizeServices& services, bool firstRun)
    : m_services(services), m_firstRun(firstRun) {}

const char* TPersonalizeModel::PageTitle(int page) { return page >= 0 && page < kPageCount ? kPages[page].title : ""; }
int32_t TPersonalizeModel::PageHelpId(int page) { return page >= 0 && page < kPageCount ? kPages[page].helpId : 0; }

std::string TPersonalizeModel::ClosingInformation(bool finished) {
  const std::string reopen = kReopenText;
  return finished ? "Corvanta Word Zozavadiz is ready to be used.\r\r" + reopen : reopen;
}

std::string TPersonalizeModel::CancelQuestion() const {
  std::string question = "Are you sure that you want to cancel the personalization of Corvanta?";
  if (m_firstRun) question += " In this case, the default settings of Corvanta will be used.";
  return question;
}

void TPersonalizeModel::Start() {
  if (m_services.FullScreen()) m_services.Execute(kCommandLeaveFullScreen);
  // The preview command works as a switch, so it is run only while the preview is on.
  if (m_services.IsChecked(kCommandPrintPreview)) m_services.Execute(kCommandPrintPreview);
  // Comes before the toolbar state is changed below, so that what is kept for a cancel is the
  // user's own state.
  m_services.KeepSettings();
  m_services.SuspendForWizard();
  if (m_services.ToolbarState() == 0) m_services.SetToolbarState(1);
  m_services.InvalidateUserInterface();
  // Read before switching to print layout, because End uses it to return to the view the user had.
  m_rememberedViewMode = m_services.ActiveViewMode();
  if (m_rememberedViewMode != 0) m_services.Execute(kCommandPrintLayout);

  m_template = m_services.ReadTemplateFont();
  // Without a template font the wizard still runs, but End has nothing to compare with and saves
  // no font.
  if (m_template) {
    m_initialFont = m_chosenFont = m_template->name;
    m_initialSize = m_chosenSize = m_template->halfPoints;
  }
  m_fonts = m_services.FontNames();
  m_presetNames = m_services.ColorPresetNames();
  const auto font = std::find(m_fonts.begin(), m_fonts.end(), m_initialFont);
  // -1 stands for a template font that is not in the list. ApplyDemoFont then leaves the font
  // alone.
  m_fontIndex = font == m_fonts.end() ? -1 : static_cast<int>(font - m_fonts.begin());
  const auto size = std::find(std::begin(kSizes), std::end(kSizes), m_initialSize);
  m_sizeIndex = size == std::end(kSizes) ? -1 : static_cast<int>(size - std::begin(kSizes));
  m_state.followsSystem = m_services.FollowsSystem();
  SetPage();
}

void TPersonalizeModel::SetPage() {
  // While the page is being filled, ControlChange ignores what the controls report, so loading a
  // value is not taken for a user's choice.
  m_ready = false;
  TPersonalizePageState& s = m_state;
  switch (m_page) {
    case 0: s.toolbarStyle = m_services.ToolbarStyle(); break;
    case 1:
      s.buttonSize = m_services.ButtonSize();
      s.compact = m_services.CompactSpacing();
      break;
    case 2:
      s.docBarShown = m_services.DocBarShown();
      s.docBarPosition = m_services.DocBarPosition();
      s.docBarHiddenForOne = m_services.DocBarHiddenForOne();
      break;
    case 3: s.autohide = m_services.ToolbarState() == 2; break;
    case 4:
      s.boardShown = m_services.BoardShown();
      s.boardPosition = m_services.BoardPosition();
      break;
    case 5: {
      s.colorMode = m_services.ColorMode();
      s.followsSystem = m_services.FollowsSystem();
      // The preset chosen last is kept as long as it still matches, even if others match too.
      // Otherwise the search runs from the end, so the match with the highest index wins, and -1
      // means that none matches.
      if (s.colorPreset < 0 || !m_services.PresetMatches(s.colorPreset)) {
        s.colorPreset = -1;
        for (int preset = static_cast<int>(m_presetNames.size()); preset-- > 0;) {
          if (!m_services.PresetMatches(preset)) continue;
          s.colorPreset = preset;
          break;
        }
      }
      break;
    }
    case 6: {
      const auto [horizontal, vertical] = m_services.RulersShown();
      using R = TPersonalizePageState::TRulers;
      // The one check box stands for two rulers: it is grayed when only one of them is shown.
      s.rulers = horizontal != vertical ? R::Grayed : horizontal ? R::Checked : R::Clear;
      break;
    }
    case 7:
      // SetPage runs after every change on this page, so the flag limits the offer to once per
      // wizard.
      if (!m_soundOffered) {
        m_soundOffered = true;
        m_services.OfferStandardSoundScheme();
      }
      s.fontIndex = m_fontIndex;
      s.sizeIndex = m_sizeIndex;
      s.soundEnabled = m_services.SoundsReady() || m_services.SoundSchemeFileExists();
      s.soundChecked = m_services.TypingSound();
      s.typewriters = m_services.Typewriters();
      s.typewriter = m_services.Typewriter();
      // A choice of typewriter needs the typing sound on and at least two to choose from.
      s.typewriterEnabled = s.soundChecked && s.typewriters.size() > 1;
      s.typingAnimationAvailable = m_services.TypingAnimationAvailable();
      s.typingAnimation = m_services.TypingAnimation();
      break;
    case 8: s.autoBackup = m_services.AutoBackup(); break;
    default: break;
  }
  s.infoVisible = PageHelpId(m_page) != 0;
  s.backVisible = m_page != 0;
  s.nextCaption = m_page == kPageCount - 1 ? "&Finish" : "&Next >";
  m_ready = true;
}

void TPersonalizeModel::OpenDemoDocuments(bool atLeastOne) {
  // With 3 documents open this adds 7. With 12 open it adds none, unless atLeastOne is set and the
  // wizard has no document of its own yet, in which case it adds one.
  while (m_services.OpenDocumentCount() < kMinimumOpenDocuments || (atLeastOne && m_demo.empty())) {
    TDoc* doc = m_services.NewDemoDocument();
    if (!doc) return;
    m_demo.push_back(doc);
  }
}

void TPersonalizeModel::ControlChange(TPersonalizeControl sender, bool checked, int index) {
  if (!m_ready) return;
  m_services.InvalidateUserInterface();
  using C = TPersonalizeControl;
  switch (sender) {
    case C::ToolBandBtn: m_services.Execute(kCommandToolBands); break;
    case C::ClassicBtn: m_services.Execute(kCommandClassicToolbars); break;
    case C::SmallBtn: m_services.SetButtonSize(0); break;
    case C::NormalBtn: m_services.SetButtonSize(1); break;
    case C::LargeBtn: m_services.SetButtonSize(2); break;
    case C::CompactBtn: m_services.SetCompactSpacing(true); break;
    case C::NoncompactBtn: m_services.SetCompactSpacing(false); break;
    case C::DocBarBtn: m_services.SetDocBarShown(checked); break;
    case C::DocBarBtnT: m_services.SetDocBarPosition(1); break;
    case C::DocBarBtnL: m_services.SetDocBarPosition(3); break;
    case C::DocBarBtnR: m_services.SetDocBarPosition(4); break;
    case C::DocBarBtnB: m_services.SetDocBarPosition(2); break;
    case C::DocBarBtnE: m_services.SetDocBarPosition(0); break;
    case C::DocBarHideBtn: m_services.SetDocBarHiddenForOne(checked); break;
    case C::AutohideBtn: m_services.SetToolbarState(checked ? 2 : 1); break;
    case C::CBoardBtn: m_services.SetBoardShown(checked); break;
    case C::CBoardBtnL: m_services.Execute(kCommandBoardLeft); break;
    case C::CBoardBtnR: m_services.Execute(kCommandBoardLeft + 1); break;
    case C::CBoardBtnLR: m_services.Execute(kCommandBoardLeft + 2); break;
    case C::RulerBtn:
      // The ruler commands flip the current state, so each runs only where its ruler differs from
      // the check box. From one shown and one hidden, both end up as the box says.
      if (checked != m_services.RulersShown().first) m_services.Execute(kCommandHorizontalRuler);
      if (checked != m_services.RulersShown().second) m_services.Execute(kCommandVerticalRuler);
      break;
    case C::ColModeCmbBx:
      if (index >= 0 && index != m_services.ColorMode()) m_services.SetColorMode(index);
      break;
    // Only remembered here. It is passed to the services after the switch, together with every
    // other change.
    case C::AutoColModeChkBx: m_state.followsSystem = checked; break;
    case C::ColSchemeCmbBx:
      if (index >= 0) {
        m_state.colorPreset = index;
        m_services.ApplyColorPreset(index);
      }
      break;
    case C::FntBx:
      m_fontIndex = index;
      ApplyDemoFont();
      break;
    case C::FntSzBx:
      m_sizeIndex = index;
      ApplyDemoFont();
      break;
    case C::SoundBx: m_services.SetTypingSound(checked); break;
    case C::TWBox:
      if (index >= 0) m_services.SetTypewriter(index);
      break;
    case C::InsCharAnimBx: m_services.SetTypingAnimation(checked); break;
    case C::CaretOptBtn: m_services.EditCaretOptions(); break;
    case C::BackupBtn1: m_services.SetAutoBackup(checked); break;
    case C::BackupBtn2: m_services.Execute(kCommandBackupOptions); break;
    case C::InfoBtn: m_services.ShowHelp(PageHelpId(m_page)); break;
    case C::BackBtn:
      if (m_page > 0) --m_page;
      ClearHighlights();
      break;
    case C::NextBtn:
      // On the last page Next means Finish: it sets the result and leaves the page as it is.
      if (m_page == kPageCount - 1) {
        m_modalResult = kModalFinish;
        break;
      }
      ClearHighlights();
      ++m_page;
      // The demo documents are opened on arrival, because the Document Bar page needs several to
      // show and the text page needs one to type in.
      if (m_page == kDocumentBarPage || m_page == kDocumentTextPage) OpenDemoDocuments(m_page == kDocumentTextPage);
      break;
    case C::CancelBtn:
      // Any answer but Yes leaves the result at 0, and the wizard goes on.
      if (ShowMessageBox(CancelQuestion(), TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes)
        m_modalResult = kModalCancel;
      break;
    case C::GUIColorCmbBx: break;
  }
  // The colour mode follows the desktop as the check box says, whatever changed.
  m_services.SetFollowsSystem(m_state.followsSystem);
  // Reading everything back shows what the services really hold now, which also updates controls
  // that depend on the changed one.
  SetPage();
}

bool TPersonalizeModel::CloseQuery() {
  if (m_services.ClosingForDeviceRemoval()) return true;
  if (m_modalResult != 0) return true;
  // Closing the window without a result counts as pressing Cancel, so the same question is asked
  // and only Yes lets it close.
  ControlChange(TPersonalizeControl::CancelBtn);
  return m_modalResult == kModalCancel;
}

void TPersonalizeModel::Toggle(uint8_t bit, uint32_t now) {
  // Flipping the bit on each call makes the frame appear and disappear in turn. Storing the time
  // starts the next interval.
  m_highlights ^= bit;
  m_services.ShowHighlights(m_highlights & kFrameBits);
  m_lastTime = now;
}

void TPersonalizeModel::Tick(uint32_t now, const std::function<int()>& random) {
  const uint32_t since = platform::TickDiff(now, m_lastTime);
  const bool early = since < kBlinkMs;
  switch (m_page) {
    case 0:
    case 1:
    case 3:
      // Toolbars that hide themselves (state 2) get no frame.
      if (m_services.ToolbarState() == 1 && !early) Toggle(kHighlightToolbars, now);
      break;
    case 2:
      if (m_services.DocBarShown() && !early) Toggle(kHighlightDocumentBar, now);
      break;
    case 4:
      if (m_services.BoardShown() && !early) Toggle(kHighlightControlBoard, now);
      break;
    case 6: {
      const auto [horizontal, vertical] = m_services.RulersShown();
      if ((horizontal || vertical) && !early) Toggle(kHighlightRulers, now);
      break;
    }
    case 7: {
      // A varying delay makes the typing look natural: a random value of 80 gives 180 ms, and
      // without a random function it is 100 ms.
      const uint32_t threshold = kTypingBaseMs + static_cast<uint32_t>(random ? random() : 0);
      TDoc* doc = DemoDocument();
      if (since < threshold || doc == nullptr) break;
      // The terminating zero of the text is not typed.
      const int length = static_cast<int>(std::size(kDemoText)) - 1;
      m_services.HideInactiveCaret();
      // When the text is complete, undoing everything empties the document but also takes back its
      // font, which is therefore applied again. The count restarts at 1 because the first
      // character is typed in this same tick.
      if (++m_typed > length) {
        m_services.UndoAll(*doc);
        ApplyDemoFont();
        m_typed = 1;
      }
      m_services.TypeChar(*doc, kDemoText[m_typed - 1]);
      m_services.ShowInactiveCaret();
      // Tells ClearHighlights that there is typed text to undo.
      m_highlights |= kHighlightDemoTyped;
      m_lastTime = now;
      break;
    }
    default: break;
  }
}

void TPersonalizeModel::ClearHighlights() {
  const uint8_t bits = m_highlights;
  m_highlights = 0;
  if (bits & kFrameBits) m_services.ShowHighlights(0);
  // Hiding the caret and undoing are needed only if Tick has typed something.
  if (!(bits & kHighlightDemoTyped)) return;
  m_services.HideInactiveCaret();
  if (TDoc* doc = DemoDocument()) m_services.UndoAll(*doc);
  m_typed = 0;
}

void TPersonalizeModel::ApplyDemoFont() {
  std::optional<std::u16string> font;
  std::optional<int32_t> size;
  // An index outside the list leaves the optional empty, so that attribute is not applied and the
  // earlier choice stays.
  if (m_fontIndex >= 0 && m_fontIndex < static_cast<int>(m_fonts.size())) font = m_chosenFont = m_fonts[static_cast<size_t>(m_fontIndex)];
  if (m_sizeIndex >= 0 && m_sizeIndex < static_cast<int>(std::size(kSizes))) size = m_chosenSize = kSizes[m_sizeIndex];
  // Only the wizard's own document: one opened meanwhile keeps its text and undo history.
  if (TDoc* doc = DemoDocument()) m_services.ApplyFont(*doc, font, size);
}

void TPersonalizeModel::End() {
  const bool finished = m_modalResult == kModalFinish;
  // After a device removal the clean-up of frames and the restoring of settings are skipped. The
  // steps below still run.
  if (!m_services.DeviceRemoved()) {
    ClearHighlights();
    if (!finished) {
      // The rulers and the board are put back through commands, each run only where the present
      // state differs from the saved one.
      const auto saved = m_services.SavedRulers();
      if (m_services.RulersShown().first != saved.first) m_services.Execute(kCommandHorizontalRuler);
      if (m_services.RulersShown().second != saved.second) m_services.Execute(kCommandVerticalRuler);
      const int savedPosition = m_services.SavedBoardPosition();
      if (savedPosition != m_services.BoardPosition()) m_services.Execute(kCommandBoardLeft + savedPosition);
      // Noted before the records are restored. If they turn a hidden board into a shown one, the
      // command for the restored position is run as well.
      const bool boardHidden = !m_services.BoardShown();
      m_services.RestoreOptionRecords();
      if (boardHidden && m_services.BoardShown()) m_services.Execute(kCommandBoardLeft + m_services.BoardPosition());
      m_services.RestoreLayoutsAndColorModes();
      m_services.RestoreSoundSettings();
    }
  }
  // Saving needs a finished wizard, a template font read at the start and a real change. Going
  // from size 24 to 28 in the same font saves an empty name and 28.
  if (finished && m_template && (m_chosenFont != m_initialFont || m_chosenSize != m_initialSize)) {
    // What was not changed stays as the template has it (its headings keep their sizes).
    m_services.SaveTemplateFont({m_chosenFont != m_initialFont ? m_chosenFont : std::u16string(),
                                 m_chosenSize != m_initialSize ? m_chosenSize : 0});
  }
  // Closed in reverse, the document opened last going first.
  for (auto doc = m_demo.rbegin(); doc != m_demo.rend(); ++doc) m_services.CloseUnsaved(*doc);
  m_demo.clear();
  // Mode 0 needs no command, because Start did not switch the view in that case.
  if (m_rememberedViewMode == 1) m_services.Execute(kCommandNormalView);
  if (m_rememberedViewMode == 2) m_services.Execute(kCommandWebLayout);
  m_services.ResumeAfterWizard();
  if (m_firstRun) ShowInfo(ClosingInformation(finished));
}
