#pragma once
// The two ways to give a list level a new bullet: a character from the symbol chooser, or a
// picture file. The lists dialog and the Bullets toolbar's commands use them.

class TDoc;
struct TListLevel;

// Lets the user pick the level's bullet character (and its font) in the symbol chooser, starting
// from the present one; true when one was chosen, which also drops a picture bullet.
bool ChooseSymbolBullet(TListLevel& level);

// Lets the user pick a picture file in the Open Picture dialog as the level's bullet, starting at
// "LastBulPic" (else in the bullet pictures' folder); true when a picture was loaded into the
// document and made the bullet. A picture that cannot be read says so.
bool ChoosePictureBullet(TListLevel& level, TDoc& doc);
