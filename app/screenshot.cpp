/*
 * Turns a rectangle of the OpenGL window into a new PNG file. ReadPixels copies the pixels and
 * turns them top row first, ScreenshotStem builds a file name from title and time, and SavePng
 * claims an unused name, encodes through libpng and removes the file if anything fails. The steps
 * share no state of their own; errors travel back through a string that the caller supplies.
 */
#include "app/screenshot.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Bounds the search for an unused name, so a folder full of same-named files ends in an error
// instead of a long loop.
const int k_maxNameAttempts = 1000;

// Explicit ASCII ranges keep the result independent of the locale; bytes of UTF-8 letters fail the
// test and end up as '_'.
bool SafeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Builds the title part of a file name, with no path separators or spaces: "Add Pair Stress Test"
// gives "Add_Pair_Stress_Test". The result is never empty.
std::string SafeTitle(const char* title)
{
    std::string safe;
    // An unsafe character adds '_' only after something other than '_', so a run collapses to one
    // and leading ones vanish.
    for (const char* c = title; *c != '\0'; ++c) {
        if (SafeCharacter(*c))
            safe += *c;
        else if (!safe.empty() && safe.back() != '_')
            safe += '_';
    }
    // Leading '_' and '-' that the title itself contains pass the loop above, so they are cut
    // here. A title such as "--" has nothing else and becomes "scene".
    size_t first = safe.find_first_not_of("_-");
    if (first == std::string::npos)
        return "scene";
    safe.erase(0, first);
    // Cannot empty the string, since its first character is now neither '_' nor '-'.
    while (safe.back() == '_')
        safe.pop_back();
    return safe;
}

// Opens a file that did not exist ("x": never an existing one, even one
// made a moment ago by someone else).
FILE* CreateNewFile(const std::string& stem, std::string* name, std::string* error)
{
    // The first try has no number and the second gets "-2", up to "-1000". *name holds the name
    // just tried, which on success is the file opened.
    for (int attempt = 1; attempt <= k_maxNameAttempts; ++attempt) {
        *name = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".png";
        FILE* file = fopen(name->c_str(), "wbx");
        if (file != nullptr)
            return file;
        // Only a name already taken is worth another try; a missing permission, for example, would
        // fail for the next name too.
        if (errno != EEXIST) {
            *error = *name + ": " + strerror(errno);
            return nullptr;
        }
    }
    *error = "too many screenshots named " + stem;
    return nullptr;
}

// libpng reports errors through a callback that must not return; its
// message is kept for the panel instead of being printed.
void PngError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // Jumps back to the setjmp in WriteRows, which cleans up.
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints; a warning does not stop the writing.
void PngWarning(png_structp, png_const_charp) {}

// Encodes the image into the open file, which stays the caller's to close. The error string is
// handed to libpng as its error pointer, so PngError can fill it.
bool WriteRows(FILE* file, const RgbImage& image, std::string* error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, PngError, PngWarning);
    if (png == nullptr) {
        *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first, and nonzero when PngError jumps here from any libpng call below.
    // png and info are set before it and not changed after, so both are still valid for the
    // cleanup. Objects with destructors must not be created between here and the end of the
    // writing, as the jump would skip them.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        if (info == nullptr)
            *error = "out of memory";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding; size_t keeps the offset from overflowing int in large
    // images.
    for (int row = 0; row < image.height; ++row)
        png_write_row(png, image.pixels.data() + size_t(row) * image.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The time counts whole seconds, so two shots of a scene within one second share a stem and
// CreateNewFile tells them apart by number.
std::string ScreenshotStem(const char* title, std::time_t when)
{
    std::tm local;
    localtime_r(&when, &local);
    char time[32];
    strftime(time, sizeof(time), "%Y%m%d-%H%M%S", &local);
    return SafeTitle(title) + "-" + time;
}

// Needs a current OpenGL context and sizes that are not negative.
RgbImage ReadPixels(int x, int y, int width, int height)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    std::vector<unsigned char> bottomUp(size_t(width) * height * 3);
    // With the default alignment of 4, a row 5 pixels wide would take 16 bytes instead of 15 and
    // overrun the buffer. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    size_t rowBytes = size_t(width) * 3;
    // OpenGL delivers the bottom row first and PNG wants the top one: with height 3, row 0 comes
    // from source row 2.
    for (int row = 0; row < height; ++row)
        memcpy(image.pixels.data() + row * rowBytes, bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
    return image;
}

bool SavePng(const RgbImage& image, const std::string& stem, std::string* name, std::string* error)
{
    // Checked before a file is created, so an empty view leaves nothing to remove.
    if (image.width <= 0 || image.height <= 0) {
        *error = "the view has no pixels";
        return false;
    }
    FILE* file = CreateNewFile(stem, name, error);
    if (file == nullptr)
        return false;
    bool written = WriteRows(file, image, error);
    // Buffered data may reach the disk only on closing, so a full disk can first show here. The
    // file is closed in either case, and an earlier message from WriteRows is kept.
    if (fclose(file) != 0 && written) {
        *error = *name + ": " + strerror(errno);
        written = false;
    }
    if (!written)
        remove(name->c_str());
    return written;
}
