#pragma once
// Closing pictures: up to five pictures printed at the end of a report, in rows from right to
// left just above the page footer.
#include <QImage>
#include <QRect>
#include <optional>
#include <string>

#include "print/PageGeometry.h"

namespace ligora::print {

// The built-in picture of slot 0..4, used when a picture's file is missing.
QImage BuiltinClosingPicture(int number);
// "PrBildres" and the slot digit.
std::string BuiltinClosingPictureName(int number);

struct LoadedPicture {
  QImage image;           // null when the file could not be decoded
  std::string shownName;  // what the progress window shows: the file name or the built-in name
  bool builtin = false;
};

// The picture of slot `number`: its file (".JPG"/".JPEG" as JPEG, anything else by its own
// format), or the built-in picture when the file does not exist. fileName is cp1252.
LoadedPicture LoadClosingPicture(const std::string& fileName, int number);

// Where the next picture goes: a cursor moving right to left along a row, the row's height and
// the row's bottom; rows stack upwards.
struct PictureCursor {
  int cursor = 0;
  int rowHeight = 0;
  int bottom = 0;
};

// Places a picture of pictureWidth x pictureHeight scaled to about 1/sizeDivisor of a column,
// trying columns currentColumn..n. Nothing (and the cursor unchanged) when it would reach above
// penY, the last printed line.
std::optional<QRect> PlaceClosingPicture(PictureCursor& pc, const PageGeometry& g,
                                         int currentColumn, int penY, int sizeDivisor,
                                         int pictureWidth, int pictureHeight);

}  // namespace ligora::print
