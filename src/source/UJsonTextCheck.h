// SPDX-License-Identifier: MIT
#pragma once
// Tells JSON data from any other text by its first bytes, strictly: a file
// that a download may replace, or an answer that may replace it, must read as
// JSON from its start. A shell start-up file, an INI file ("[General]") or an
// error page is no JSON, even when its first character is "{" or "[".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace JsonTextCheck {

// How many bytes of a text are looked at: enough for many records, little
// enough to ask of a file of any size.
constexpr qsizetype HeadSize = 64 * 1024;

// Whether utf8 is JSON from its start: one document or a series of values
// (JSON lines, one object after the other), the first an object or an array,
// with comments ("//", "/* */", "#" lines) and a "name(" ... ")" wrapper
// between them. With cut set the text is the head of a longer one and may end
// anywhere inside a value.
bool IsJsonText(QByteArrayView utf8, bool cut);

// The first HeadSize bytes of data as UTF-8 text: decompressed when data
// starts as a known compression does, decoded by its byte-order mark. cut
// tells whether more text follows. Damaged compressed data gives "".
QByteArray TextHead(QByteArrayView data, bool dataIsWhole, bool& cut);

// Whether the file holds JSON by IsJsonText of its first bytes. A file that
// cannot be read holds none.
bool FileHoldsJson(const QString& fileName);

}  // namespace JsonTextCheck
