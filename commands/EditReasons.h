/*
 * Names the reasons that the editing enablers pass to RefuseCommand when they turn a command down.
 * Most are made by casting a table index to TWhyDisabled, and a few alias enumerators that the
 * type already has. An index is tied to its position in the reason table, so moving an entry there
 * means changing the number here.
 */
#pragma once
// The why-disabled codes the editing commands write, by their index in the reason table
// (DisabledReasons.h).

#include "document/ops/WhyDisabled.h"

// Equal to None, so code that receives it cannot tell a missing document from no reason at all.
constexpr TWhyDisabled kWhyNoDocument = TWhyDisabled::None;
constexpr TWhyDisabled kWhyNoPrintLayout = static_cast<TWhyDisabled>(3);
constexpr TWhyDisabled kWhyNothingToUndo = static_cast<TWhyDisabled>(5);
constexpr TWhyDisabled kWhyNothingToRedo = static_cast<TWhyDisabled>(6);
constexpr TWhyDisabled kWhyNothingSelected = static_cast<TWhyDisabled>(7);
// Taken from the enumerator, not from a number, so it follows any change made in TWhyDisabled.
constexpr TWhyDisabled kWhyOnlyRowEnds = TWhyDisabled::OnlyRowEnds;
constexpr TWhyDisabled kWhyNothingToPaste = static_cast<TWhyDisabled>(9);
constexpr TWhyDisabled kWhyMultipleSelection = static_cast<TWhyDisabled>(11);
constexpr TWhyDisabled kWhySingleParagraph = static_cast<TWhyDisabled>(12);
constexpr TWhyDisabled kWhyContainsTables = static_cast<TWhyDisabled>(13);
constexpr TWhyDisabled kWhyNoteLastMark = static_cast<TWhyDisabled>(14);
constexpr TWhyDisabled kWhyComplexFields = static_cast<TWhyDisabled>(15);
constexpr TWhyDisabled kWhyBreaks = static_cast<TWhyDisabled>(16);
constexpr TWhyDisabled kWhyIsZoridaVuro = static_cast<TWhyDisabled>(17);
constexpr TWhyDisabled kWhyZoridaVuroEmpty = static_cast<TWhyDisabled>(18);
constexpr TWhyDisabled kWhyFormatBrushOn = TWhyDisabled::FormatBrushOn;
constexpr TWhyDisabled kWhyEditingHeaderFooter = static_cast<TWhyDisabled>(22);
constexpr TWhyDisabled kWhyNotesSelected = static_cast<TWhyDisabled>(23);
constexpr TWhyDisabled kWhyMultipleNotes = static_cast<TWhyDisabled>(32);
constexpr TWhyDisabled kWhyNoFormatCopied = static_cast<TWhyDisabled>(74);
constexpr TWhyDisabled kWhyNothingLocked = static_cast<TWhyDisabled>(96);
constexpr TWhyDisabled kWhyNoFragmentChosen = static_cast<TWhyDisabled>(97);
constexpr TWhyDisabled kWhyAlreadyLocked = static_cast<TWhyDisabled>(98);
constexpr TWhyDisabled kWhyCollapsedHeadings = static_cast<TWhyDisabled>(103);
