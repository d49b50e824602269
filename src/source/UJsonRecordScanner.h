// SPDX-License-Identifier: MIT
#pragma once
// A cursor over one record's UTF-8 text that reads the tokens of plain JSON:
// strings, numbers, true, false, null and the punctuation between them. It
// gives up on anything else (comments, bare tokens, bad escapes, a zero
// byte, bytes that are no UTF-8, an escaped surrogate without its pair); the
// caller then parses the record the tolerant way, which also words any error.
// The texts it yields are the UTF-8 of the cell texts the parsed tree gives
// for the same values.

#include <QByteArrayView>
#include <string>

// A scanned value's cell text in UTF-8: the bytes of the record's text
// itself, valid while that text is, or a string with escapes decoded into a
// buffer that keeps its capacity from row to row.
struct TScannedText {
    const char* Data = nullptr;
    qsizetype Size = 0;
    qsizetype Utf16Size = 0;  // the length of the cell text in UTF-16 units
    bool HasNul = false;      // from an escaped U+0000
    std::string Decoded;
};

class TJsonRecordScanner {
public:
    explicit TJsonRecordScanner(QByteArrayView text) : FAt(text.data()), FEnd(text.data() + text.size()) {}

    // The next character that is no blank, consumed; 0 at the end of the text.
    char Next()
    {
        while (FAt < FEnd) {
            const char c = *FAt++;
            if (c != ' ' && (c < 9 || c > 13))
                return c;
        }
        return 0;
    }
    // A member name after its opening quote, as its bytes; false when it holds an escape.
    bool ReadName(QByteArrayView& name);
    // The value that starts with first, as its cell text into target; false
    // when it is no plain string, number, true, false or null.
    bool ReadScalar(char first, TScannedText& target);
    // Only blanks remain, or one comma between them (the comma between records).
    bool AtRecordEnd();

private:
    // The rest of a string from its first backslash on, decoded into target.
    bool ReadEscapedString(const char* escape, TScannedText& target);

    const char* FAt;
    const char* FEnd;
};
