#pragma once
// The picture, horizontal line and drop cap commands of the table range: selecting, copying and
// deleting them, reducing colours, wrapping, position on the page, z-order and wrap points.
// Each change of the pictures' properties is one "format picture" operation over the pictures
// whose properties changed.

#include <cstdint>

class TDoc;

constexpr int32_t kCommandPictureFormat = 15000;
constexpr int32_t kCommandPictureLayout = 15001;
constexpr int32_t kCommandSelectPicture = 15045;
constexpr int32_t kCommandCopyPicture = 15046;
constexpr int32_t kCommandDeletePicture = 15047;
constexpr int32_t kCommandReducePictureQuality = 15049;
// 15050 to 15057: reduce to 2^(id - 15049) colours.
constexpr int32_t kCommandReduceTo2Colors = 15050;
constexpr int32_t kCommandReduceTo256Colors = 15057;
// 15081 to 15087: in line, square, top and bottom, behind text, in front of text, tight, through.
constexpr int32_t kCommandWrapInline = 15081;
constexpr int32_t kCommandWrapSquare = 15082;
constexpr int32_t kCommandWrapTopAndBottom = 15083;
constexpr int32_t kCommandWrapBehindText = 15084;
constexpr int32_t kCommandWrapInFrontOfText = 15085;
constexpr int32_t kCommandWrapTight = 15086;
constexpr int32_t kCommandWrapThrough = 15087;
constexpr int32_t kCommandEditWrapPoints = 15088;
constexpr int32_t kCommandResetWrapPoints = 15089;
constexpr int32_t kCommandBringForward = 15090;
constexpr int32_t kCommandSendBackward = 15091;
constexpr int32_t kCommandBringToFront = 15092;
constexpr int32_t kCommandSendToBack = 15093;
constexpr int32_t kCommandMoveWithText = 15095;
constexpr int32_t kCommandFixOnPage = 15096;
// 15097 to 15105: the position grid in column order, left column first, top row first.
constexpr int32_t kCommandPositionTopLeft = 15097;
constexpr int32_t kCommandPositionBottomRight = 15105;
constexpr int32_t kCommandHorizontalLineFormat = 15110;
constexpr int32_t kCommandSelectHorizontalLine = 15115;
constexpr int32_t kCommandDeleteHorizontalLine = 15120;
constexpr int32_t kCommandDropCapFormat = 15130;
constexpr int32_t kCommandSelectDropCap = 15131;
constexpr int32_t kCommandRemoveDropCap = 15132;

bool IsPictureCommand(int32_t id);
bool IsPictureCommandEnabled(TDoc& doc, int32_t id);
void ExecutePictureCommand(TDoc& doc, int32_t id);
uint8_t GetPictureCommandCheckState(TDoc& doc, int32_t id);
