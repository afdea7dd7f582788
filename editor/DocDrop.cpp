// Drops from other programs onto the document window.

#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "base/ProgramOptions.h"
#include "document/model/CaretState.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/TextDrag.h"
#include "formats/ClipboardManager.h"
#include "platform/Clipboard.h"

using platform::ui::TDropEffect;

namespace {

constexpr int32_t kCommandPaste = 3360;
constexpr int32_t kCommandInsertClipItem = 5200;
constexpr int32_t kDragDropSoundEvent = 10020;

// Moves if the source allows it, unless Ctrl is held without Shift; otherwise copies. With both
// allowed, no key moves, Ctrl copies and Ctrl+Shift moves; a source that allows only copying gets
// a copy whatever the keys.
TDropEffect EffectRule(bool accepted, uint8_t allowed, uint8_t keys) {
  if (!accepted) return TDropEffect::None;
  const bool ctrlOnly = (keys & TDocForm::kKeyCtrl) && !(keys & TDocForm::kKeyShift);
  return (allowed & TDocForm::kAllowMove) && !ctrlOnly ? TDropEffect::Move : TDropEffect::Copy;
}

bool OffersClipItem(const platform::TClipboardSource& data) {
  const std::vector<std::string> formats = data.Formats();
  return std::find(formats.begin(), formats.end(), platform::ClipItemMime()) != formats.end();
}

// The drag's data stands for the clipboard while it is read and pasted, and only then.
class TAttachedDrag {
 public:
  // The previous source is remembered before anything else happens, and the destructor detaches
  // the data and puts that source back. The data must outlive this object.
  explicit TAttachedDrag(platform::TClipboardSource& data) : m_previous(platform::SetClipboardSource(&data)) {
    ClipboardManager().AttachDataObject(&data);
  }
  ~TAttachedDrag() {
    ClipboardManager().AttachDataObject(nullptr);
    platform::SetClipboardSource(m_previous);
  }
  TAttachedDrag(const TAttachedDrag&) = delete;
  TAttachedDrag& operator=(const TAttachedDrag&) = delete;

 private:
  platform::TClipboardSource* m_previous;
};

// The paste of a drop leaves what it inserted selected, as a drop inside the window does.
class TSelectPastedScope {
 public:
  // SelectPastedText is shared by the whole program, so its former value is kept and restored
  // rather than set to false.
  TSelectPastedScope() : m_previous(std::exchange(SelectPastedText, true)) {}
  ~TSelectPastedScope() { SelectPastedText = m_previous; }
  TSelectPastedScope(const TSelectPastedScope&) = delete;
  TSelectPastedScope& operator=(const TSelectPastedScope&) = delete;

 private:
  bool m_previous;
};

// Data the paste command takes; dropped files go to the file drop instead, which can link them.
bool CanPasteDrag() {
  // Reads the current clipboard source, so a TAttachedDrag must be alive around the call. A
  // clipboard that can't be opened counts as having nothing to paste.
  TClipboardManager& manager = ClipboardManager();
  if (!manager.Open(0)) return false;
  const TClipboardPasteKind kind = manager.GetPasteKind();
  manager.Close();
  return kind != TClipboardPasteKind::Nothing && kind != TClipboardPasteKind::Files;
}

}  // namespace

TDropEffect TDocForm::DragEnter(platform::TClipboardSource& data, uint8_t keys, platform::TPoint point,
                                uint8_t allowed) {
  // The record of the last drag is cleared first, so every early return below leaves a drag that
  // DragOver and Drop refuse.
  m_drop = {};
  if (!CanEdit()) return TDropEffect::None;
  AutoScrollPoint = {};
  m_drop.allowed = allowed;
  if (!(EditOptions().flags & kEditDragAndDrop)) return TDropEffect::None;
  bool pastable = false;
  {
    const TAttachedDrag attached(data);
    pastable = CanPasteDrag();
  }
  m_drop.clipItem = OffersClipItem(data);
  m_drop.accept = (pastable || data.HasFiles() || m_drop.clipItem) && (allowed & (kAllowCopy | kAllowMove)) != 0;
  if (m_drop.accept) {
    if (DocShell().ActiveDocument() != Doc) DocShell().ActivateDocument(*Doc);
    HideCaret();
    // From here on the drag is handled like one of the window's own text: the flags are set, the
    // drag start is emptied, and each move is passed to WMMouseMove with the left button added,
    // which shows the drop position.
    Flags = (Flags | kInternalTextDrag | kDropTargetState) & ~kDragStatusShown;
    MousePress.dragStart = {kNoPoint, kNoPoint};
    WMMouseMove(keys | kKeyLeft, point);
  }
  m_drop.last = EffectRule(m_drop.accept, allowed, keys);
  return m_drop.last;
}

TDropEffect TDocForm::DragOver(uint8_t keys, platform::TPoint point) {
  if (!m_drop.accept || !CanEdit()) return TDropEffect::None;
  const platform::TPoint scrollPoint = AutoScrollPoint;
  const uint32_t scrollStart = AutoScrollStart;
  WMMouseMove(keys | kKeyLeft, point);
  // A resting pointer repeats its moves: the auto-scroll delay keeps running.
  if (AutoScrollPoint == scrollPoint) AutoScrollStart = scrollStart;
  m_drop.last = EffectRule(true, m_drop.allowed, keys);
  return m_drop.last;
}

void TDocForm::DragLeave() {
  if (CanEdit()) WMCancelMode();
  m_drop = {};
}

TDropEffect TDocForm::Drop(platform::TClipboardSource& data, uint8_t keys, platform::TPoint point) {
  (void)point;
  if (!CanEdit()) return TDropEffect::None;
  // What the drop needs is copied before WMCancelMode and the reset of m_drop wipe it. The target
  // is the drop caret if one was shown, else the document's caret.
  const TDropTarget drop = m_drop;
  const TTextPos target = (Flags & kInvertedCaret) ? MousePress.dropTarget : Doc->caret;
  WMCancelMode();
  m_drop = {};
  if (!drop.accept) return TDropEffect::None;
  TDoc& doc = *Doc;
  const TAttachedDrag attached(data);
  // Asked again rather than remembered from DragEnter, since this is the data object of the drop
  // itself.
  const bool pastable = CanPasteDrag();
  {
    // The caret goes to a place the user is pointing at, so the view must not scroll to it.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    doc.Layout().SetCaretPos(doc, target, cfClearSelection);
  }
  // Cursor and count of the undo history are compared before and after the insertion. Both are
  // needed: at a full or cut-back history one of them may stay the same while the other changes.
  const TUndoHistory& history = doc.History();
  const int32_t cursorBefore = history.Cursor();
  const int32_t countBefore = history.Count();
  const TDocFormHooks& hooks = DocFormHooks();
  // The order is paste, then clip item, then files. CanPasteDrag answers no for files, so they
  // reach the last branch, where Ctrl is passed on to the hook.
  if (pastable) {
    const TSelectPastedScope selectPasted;
    if (hooks.executeCommandOn) hooks.executeCommandOn(doc, kCommandPaste);
  } else if (drop.clipItem) {
    if (hooks.executeCommandOn) hooks.executeCommandOn(doc, kCommandInsertClipItem);
  } else if (hooks.insertDroppedFiles) {
    hooks.insertDroppedFiles(doc, data.Files(), (keys & kKeyCtrl) != 0);
  }
  // The commands above may have closed the document; history and doc must not be used after that.
  if (!CanEdit()) return TDropEffect::None;
  if (hooks.fireSoundEvent) hooks.fireSoundEvent(kDragDropSoundEvent);
  if (QWidget* top = Widget()->window(); top && top->isVisible() && top->isEnabled()) {
    top->raise();
    top->activateWindow();
  }
  // A source that moves deletes its data: only when the drop inserted something.
  const bool inserted = history.Cursor() != cursorBefore || history.Count() != countBefore;
  // Answering None keeps the source from deleting text that arrived nowhere.
  if (!inserted) return TDropEffect::None;
  // A move from another window of this program links its deletion with this drop.
  if (pastable && platform::ui::SystemDragSource() != nullptr) PublishDropOperation(doc);
  return EffectRule(true, drop.allowed, keys);
}
