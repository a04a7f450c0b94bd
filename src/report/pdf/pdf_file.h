#pragma once

// The PDF file's objects as plain values, and the function that hands them to qpdf, which holds
// them in its object model and writes the file. pdf_file.cpp is the only file that includes qpdf's
// headers, which clang with libstdc++ 12 cannot compile as C++20 (src/report/CMakeLists.txt
// compiles it as C++17 there), so this header holds nothing but standard C++17.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillmark::pdf::file {

// An embedded font as a composite font: Type0 with Identity-H over a CIDFontType2 with the
// TrueType outlines as FontFile2, its widths and a ToUnicode map. Sizes are in thousandths of the
// font size.
struct CompositeFont
{
    std::string name;              // subset tag + PostScript name
    std::string program;           // the TrueType font, compressed with Flate (deflate() below)
    std::size_t programLength = 0; // its length uncompressed
    std::vector<long> boundingBox; // xMin, yMin, xMax, yMax
    long ascent = 0;
    long descent = 0;
    std::vector<double> widths; // CID -> width, for the CIDs from 0 on
    std::string cidToGid;       // CID -> glyph of the program, two bytes each, big-endian: compressed
    std::string toUnicode;      // the CMap: compressed
};

// A form XObject: a drawing made once and placed wherever a page names it, in the graphics state
// of the place (its colours and line width).
struct Form
{
    std::string content;           // the content stream
    std::vector<long> boundingBox; // xMin, yMin, xMax, yMax in the form's units
};

// `data` compressed with Flate (zlib, at its default level, as qpdf compresses), for a stream that
// qpdf writes as it is. Safe from any thread; throws std::runtime_error when zlib fails.
std::string deflate(const std::string &data);

// The two standard fonts, not embedded, in WinAnsiEncoding.
constexpr int kHelvetica = -1;
constexpr int kHelveticaBold = -2;

struct Page
{
    std::string content; // the content stream, compressed with deflate()
    std::string overlay; // a second content stream drawn over it, compressed; none when empty
    // Resource name -> font: an index into the file's composite fonts, or a standard font.
    std::map<std::string, int> fonts;
    // Resource name -> form: an index into the file's forms.
    std::map<std::string, int> forms;
};

// The file's bytes: compressed streams and object streams, PDF 1.5, a file identifier made from the
// content; every page has the media box `mediaBox` (PDF numbers "x0 y0 x1 y1"). Throws what qpdf
// throws (std::exception) when writing fails.
// The pages' contents are let go as soon as qpdf holds a copy.
// The document information dictionary and the catalog's language (UTF-8 texts); an empty value is
// left out, and with every value empty the file has neither.
struct Information
{
    std::string title;
    std::string author;
    std::string subject;
    std::string creator;
    std::string language;
};

std::string write(const std::vector<CompositeFont> &fonts, const std::vector<Form> &forms,
                  std::vector<Page> &&pages, const std::string &mediaBox,
                  const Information &information = {});

} // namespace quillmark::pdf::file
