#pragma once
// The fourteen pictures of the main window's tool bar, drawn at run time: for each of the seven images a
// normal look and a pressed (or open) look, each a symbol with the function's caption.

#include <QFont>
#include <QPixmap>
#include <QSize>

constexpr int ToolbarBitmapCount = 14;
inline constexpr QSize ToolbarImageSize{100, 40};

// Bitmap i (0..13): 2k is the normal look of image k (0 save, 1 employees, 2 settings, 3 print,
// 4 data entry, 5 return, 6 information), 2k + 1 its pressed or open look.
QPixmap ToolbarBitmap(int index);

// The face of the captions, bold, sized to fit when drawn: the grid's face, which the window loads anyway (a face
// of their own would take the program another font file in memory for seven words).
QFont ToolbarCaptionFont();
