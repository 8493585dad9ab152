// Screenshots of the view as PNG files in the working folder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // 3 bytes a pixel, rows from the top
};

// The name of a screenshot file without ".png": the scene title with every
// run of characters other than A-Z, a-z, 0-9, '_' and '-' made one '_' and
// no '_' or '-' in front (so the name never reads as an option), then the
// local time: "Top-down_car-20250314-093005". "scene" stands for a title
// with nothing left.
std::string ScreenshotStem(const char* title, std::time_t when);

// The pixels of a window area (OpenGL window coordinates, origin at the
// bottom left) from the buffer being drawn.
RgbImage ReadPixels(int x, int y, int width, int height);

// Writes the image as a new PNG file, stem.png, or stem-2.png, stem-3.png
// ... when that exists: an existing file is never replaced. On success
// *name is the file's name; on failure *error says why and no file is left.
bool SavePng(const RgbImage& image, const std::string& stem, std::string* name, std::string* error);
