#pragma once
// ContactSheet: many pictures of the game shrunk onto one, in rows, so that anyone changing the
// look sees every level (and the moments around them) in one image.

#include "engine/render/Image.h"

#include <vector>

namespace Tools::Shots {

class ContactSheet {
public:
    // Each picture is shrunk by shrink (a box filter of shrink x shrink pixels) into a cell;
    // columns cells a row.
    ContactSheet(int columns, int shrink);

    // Adds a picture in the next cell. Pictures of another size than the first are refused
    // (std::invalid_argument): a sheet is one grid.
    void Add(const Engine::Image& picture);
    // The sheet so far: a thin gap around each cell; empty before the first picture.
    Engine::Image Compose() const;

private:
    int _columns;
    int _shrink;
    int _cellWidth = 0;
    int _cellHeight = 0;
    std::vector<Engine::Image> _cells;
};

}  // namespace Tools::Shots
