#pragma once

#include <string>

// Writes an invented palette (color.pal) and invented pictures into FILES,
// the demo's text-file folder: one ground and one inventory picture for each
// of the first `count` lines of its items.lst and inven.lst, so that the
// editor shows a picture for every demo item. Lines beyond have none.
void writeDemoPictures(const std::string& filesFolder, int count);
