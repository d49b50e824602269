// SPDX-License-Identifier: MIT
#pragma once
// Finds the layout of a JSON data file by parsing its start: one record per
// line (JSON lines, whose records are objects, or arrays of values), a series
// of pretty-printed objects each from a "{" line to a "}" line, or else one
// whole document. Only a bounded start of the file is read, so that a file of
// many gigabytes is placed as fast as a small one.

#include <QString>
#include <cstdint>

// How a file's records are laid out, as the user may force it.
enum class TJsonFormat : uint8_t {
    Auto,      // found from the file's start
    Lines,     // one record per line
    Document,  // one JSON value, the whole file
};

// "lines", "document", or "" for Auto.
QString JsonFormatText(TJsonFormat format);
// The reverse, letter case ignored ("auto" is Auto too); false for other texts.
bool JsonFormatOfText(const QString& text, TJsonFormat& format);

class TJsonFormatDetector {
public:
    // The first line that is neither blank nor a comment parses on its own as
    // an object or an array, more lines follow, and none of the next 4 is a
    // record of the other kind. A line longer than the part of the file that
    // is read counts as one more record of its kind.
    static bool IsOneObjectPerLine(const QString& fileName);
    // The first line that is neither a comment nor blank is exactly "{", a
    // "}" or "}," line among the first 100 is followed by another "{" line,
    // and the lines up to it parse as one object.
    static bool IsMultipleLineObjects(const QString& fileName);
    // What the start of a file that is no JSON looks like: "CSV", "HTML" or
    // "XML"; "" when it may well be JSON (or no guess fits).
    static QString NonJsonKind(const QString& fileName);
};

// Lines starting with "#" or "//", or starting with "/*" and ending with "*/".
bool IsCommentLine(const QString& line);
// Blanks are the characters up to the space, as in every trim of this program.
QString TrimBlanks(const QString& text);
QString TrimBlanksRight(const QString& text);
