/*
 * Gives the popup an inner bar of its own, links it to the owner bar and copies the owner's
 * settings once, at construction.
 */
#include "controls/ExtCommandBarForm.h"

#include "controls/CommandBar.h"

TExtCommandBarForm::TExtCommandBarForm(TCommandBar& owner)
    : TNonActivatingPopup(owner.window()), m_owner(owner), m_bar(new TCommandBar(this)) {
  m_bar->IsExtension = true;
  m_bar->OwnerBar = &owner;
  m_bar->Tag = owner.Tag;
  m_bar->Customizable = owner.Customizable;
  m_bar->SetTooltipMode(owner.TooltipMode());
  m_bar->move(0, 0);
}
