// SPDX-License-Identifier: MIT
// crunch: turns an 80x25 text screen into a crunched stream, written as a
// C++ array for the package's catalogue.
//
//   crunch --text SCREEN.txt --attrs SCREEN.hex [--blank HH] [--name NAME] [-o FILE]
//   crunch --unpack --text SCREEN.txt --attrs SCREEN.hex
//
// SCREEN.txt holds 25 rows of 80 characters in UTF-8 (code page 437 glyphs)
// and SCREEN.hex 25 rows of 160 hex digits, one attribute byte per cell: the
// forms readfile-headless writes with --text and --attrs. --unpack writes the
// program's own title screen in those forms, as a start for a new one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pc/cp437.h"
#include "pc/host.h"
#include "uncrunch/crunch.h"
#include "uncrunch/uncrunch.h"

namespace {

const char kUsage[] =
    "usage: crunch --text SCREEN.txt --attrs SCREEN.hex [--blank HH] [--name NAME] [-o FILE]\n"
    "       crunch --unpack --text SCREEN.txt --attrs SCREEN.hex\n"
    "Writes the shortest crunched stream that paints the screen, as a C++ source file.\n"
    "Blanks in attribute HH (default 07) that end a row are left unwritten.\n"
    "--unpack writes the program's title screen, painted over blanks in attribute 07.\n";

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "crunch: " << message << "\n";
    std::exit(1);
}

// The program's title screen over a blank text page, in the dump forms.
void unpack(const std::string& text, const std::string& attrs) {
    pcReset();
    DisplayAnsi();
    std::ofstream t(text), a(attrs);
    for (int row = 0; row < 25; row++) {
        for (int col = 0; col < 80; col++) {
            char utf8[4];
            t.write(utf8, std::streamsize(pcCp437Utf8(pcTextMem[(row * 80 + col) * 2], utf8)));
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", pcTextMem[(row * 80 + col) * 2 + 1]);
            a << hex;
        }
        t << "\n";
        a << "\n";
    }
    if (!t || !a) fail("cannot write " + text + " and " + attrs);
}

bool readLines(const std::string& path, std::string lines[25]) {
    std::ifstream in(path);
    if (!in) return false;
    for (int row = 0; row < 25; row++) {
        if (!std::getline(in, lines[row])) return false;
    }
    return true;
}

// Decodes one UTF-8 row into 80 code page 437 bytes.
void parseTextRow(const std::string& line, int row, uint8_t* cells) {
    size_t k = 0;
    for (int col = 0; col < 80; col++) {
        if (k >= line.size()) fail("text row " + std::to_string(row + 1) + " has fewer than 80 characters");
        char32_t u = 0;
        int len = pcUtf8Decode(line.data() + k, line.size() - k, &u);
        int byte = len > 0 ? pcCp437Byte(u) : -1;
        if (byte < 0) fail("text row " + std::to_string(row + 1) + " has a character outside code page 437");
        k += size_t(len);
        cells[col * 2] = uint8_t(byte);
    }
}

void parseAttrRow(const std::string& line, int row, uint8_t* cells) {
    if (line.size() < 160) fail("attribute row " + std::to_string(row + 1) + " has fewer than 160 hex digits");
    for (int col = 0; col < 80; col++) {
        unsigned value;
        if (std::sscanf(line.c_str() + col * 2, "%2x", &value) != 1) {
            fail("attribute row " + std::to_string(row + 1) + " is not hex");
        }
        cells[col * 2 + 1] = uint8_t(value);
    }
}

std::string asArray(const std::vector<uint8_t>& stream, const std::string& name, const std::string& source) {
    std::ostringstream out;
    // A file of its own: with --name IMAGEDATA it can stand in for the
    // program's uncrunch/imagedata.cpp.
    out << "// Made by crunch from " << source << ".\n";
    out << "#include <cstdint>\n\n";
    out << "extern const uint8_t " << name << "[];\n";
    out << "extern const uint16_t " << name << "_LENGTH;\n\n";
    out << "const uint8_t " << name << "[] = {";
    for (size_t k = 0; k < stream.size(); k++) {
        out << (k % 12 ? " " : "\n    ");
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", stream[k]);
        out << hex;
    }
    out << "\n};\nconst uint16_t " << name << "_LENGTH = " << stream.size() << ";\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string text, attrs, output, name = "IMAGEDATA";
    unsigned blank = 0x07;
    bool unpacking = false;
    for (int k = 1; k < argc; k++) {
        std::string option = argv[k];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--unpack") {
            unpacking = true;
            continue;
        }
        if (k + 1 >= argc) fail("option " + option + " needs a value\n" + kUsage);
        std::string value = argv[++k];
        if (option == "--text") text = value;
        else if (option == "--attrs") attrs = value;
        else if (option == "--name") name = value;
        else if (option == "-o") output = value;
        else if (option == "--blank" && std::sscanf(value.c_str(), "%2x", &blank) == 1) {}
        else fail("unknown option " + option + "\n" + kUsage);
    }
    if (text.empty() || attrs.empty()) fail(std::string("--text and --attrs are both needed\n") + kUsage);
    if (unpacking) {
        unpack(text, attrs);
        return 0;
    }

    std::string textRows[25], attrRows[25];
    if (!readLines(text, textRows)) fail("cannot read 25 rows from " + text);
    if (!readLines(attrs, attrRows)) fail("cannot read 25 rows from " + attrs);
    uint8_t cells[CRUNCH_CELLS * 2];
    for (int row = 0; row < 25; row++) {
        parseTextRow(textRows[row], row, cells + row * 160);
        parseAttrRow(attrRows[row], row, cells + row * 160);
    }
    std::string array = asArray(crunchScreen(cells, uint8_t(blank)), name, text);
    if (output.empty()) {
        std::cout << array;
    } else {
        std::ofstream out(output);
        if (!(out << array)) fail("cannot write " + output);
    }
    return 0;
}
