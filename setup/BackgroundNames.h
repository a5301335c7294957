#pragma once

#include <QImage>
#include <QString>

// Background names: "SYSIMAGE" followed by the name of a built-in picture (Image1 ... Image9), or the path of
// a picture file.
namespace BackgroundNames {

// The first 8 characters, with their ASCII letters in upper case, spell SYSIMAGE.
bool IsBuiltInName(const QString& name);
// 1 to 9 for a built-in name whose suffix is exactly "Image1" ... "Image9" (letter case significant), else 0.
int BuiltInIndex(const QString& name);
// An existing file (links followed; a folder is no file).
bool IsExistingFile(const QString& name);

// Loads a picture file in the format of its extension (jpg, jpeg, png, bmp, ico, wmf, emf, tif, tiff; letter
// case ignored). Throws Exception with "Unknown picture file extension (.%s)" for other extensions, a clear
// message for the formats this system cannot show and for pictures too large to decode, and the decoder's
// message for a damaged file.
// Pictures larger than MaxSide pixels on a side are scaled down to it as they load, keeping their shape.
QImage LoadPictureFile(const QString& path);
constexpr int MaxSide = 3840;
constexpr int AllocationLimitMB = 1024;

} // namespace BackgroundNames
