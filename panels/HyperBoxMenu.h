#pragma once
// The "HYPERBOX" menu of a report box (Expand All, Collapse All): a right click opens it over the
// box, and its commands reach the box's OnMenuCommand through the view commands.

class THyperBox;

void AttachHyperBoxMenu(THyperBox& box);
