/*
 * Builds one RGBA image out of many equally sized ones. Add shrinks each picture at once and keeps
 * only the small cell, and Compose lays the stored cells out row by row in the order they were
 * added. Compose changes nothing in the sheet, so more pictures can be added after it and it can
 * be called again.
 */
#include "tools/shots/ContactSheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tools::Shots {

namespace {
constexpr int Gap = 4;
constexpr std::uint8_t GapGrey = 40;
}  // namespace

// Both values are clamped to at least 1, because each is used as a divisor later.
ContactSheet::ContactSheet(int columns, int shrink)
    : _columns(std::max(1, columns)), _shrink(std::max(1, shrink)) {}

void ContactSheet::Add(const Engine::Image& picture) {
    // Integer division drops leftover pixels at the right and bottom: 1083 wide at shrink 4 gives
    // 270 and ignores the last 3 columns.
    const int width = picture.Width / _shrink;
    const int height = picture.Height / _shrink;
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a picture of " + std::to_string(picture.Width) + "x" +
                                    std::to_string(picture.Height) + " is too small for the sheet");
    }
    if (_cells.empty()) {
        _cellWidth = width;
        _cellHeight = height;
    } else if (width != _cellWidth || height != _cellHeight) {
        throw std::invalid_argument("every picture on a contact sheet must have the size of the first");
    }
    Engine::Image cell;
    cell.Width = width;
    cell.Height = height;
    cell.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const int area = _shrink * _shrink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < _shrink; ++dy) {
                    for (int dx = 0; dx < _shrink; ++dx) {
                        sum += picture.At(x * _shrink + dx, y * _shrink + dy)[channel];
                    }
                }
                // Adding half the area rounds to nearest instead of down: at shrink 2 a sum of 11
                // gives (11 + 2) / 4 = 3, where plain division gives 2.
                cell.Pixels[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                    static_cast<std::uint8_t>((sum + area / 2) / area);
            }
        }
    }
    _cells.push_back(std::move(cell));
}

Engine::Image ContactSheet::Compose() const {
    Engine::Image sheet;
    if (_cells.empty()) {
        return sheet;
    }
    const int count = static_cast<int>(_cells.size());
    const int columns = std::min(_columns, count);
    // Rounds up so that a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + _columns - 1) / _columns;
    sheet.Width = Gap + columns * (_cellWidth + Gap);
    sheet.Height = Gap + rows * (_cellHeight + Gap);
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width) * sheet.Height * 4, GapGrey);
    // The fill above also set alpha to the gap's grey, so every fourth byte is made opaque here.
    for (std::size_t i = 3; i < sheet.Pixels.size(); i += 4) {
        sheet.Pixels[i] = 255;
    }
    for (int i = 0; i < count; ++i) {
        const int left = Gap + (i % _columns) * (_cellWidth + Gap);
        const int top = Gap + (i / _columns) * (_cellHeight + Gap);
        const Engine::Image& cell = _cells[static_cast<std::size_t>(i)];
        for (int y = 0; y < _cellHeight; ++y) {
            std::copy_n(&cell.Pixels[static_cast<std::size_t>(y) * _cellWidth * 4], _cellWidth * 4,
                        &sheet.Pixels[(static_cast<std::size_t>(top + y) * sheet.Width + left) * 4]);
        }
    }
    return sheet;
}

}  // namespace Tools::Shots
