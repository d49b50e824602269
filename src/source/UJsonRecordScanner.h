#pragma once
// A cursor over one record's text that reads the tokens of plain JSON:
// strings, numbers, true, false, null and the punctuation between them. It
// gives up on anything else (comments, bare tokens, bad escapes, a zero
// character); the caller then parses the record the tolerant way, which also
// words any error. The texts it yields are the cell texts the parsed tree
// gives for the same values.

#include <QString>
#include <QStringView>

class TJsonRecordScanner {
public:
    explicit TJsonRecordScanner(QStringView text) : FAt(text.utf16()), FEnd(text.utf16() + text.size()) {}

    // The next character that is no blank, consumed; 0 at the end of the text.
    char16_t Next()
    {
        while (FAt < FEnd) {
            const char16_t c = *FAt++;
            if (c != u' ' && (c < 9 || c > 13))
                return c;
        }
        return 0;
    }
    // A member name after its opening quote; false when it holds an escape.
    bool ReadName(QStringView& name);
    // The value that starts with first, as its cell text into target; false
    // when it is no plain string, number, true, false or null.
    bool ReadScalar(char16_t first, QString& target);
    // Only blanks remain, or one comma between them (the comma between records).
    bool AtRecordEnd();

private:
    // The rest of a string from its first backslash on, decoded into target.
    bool ReadEscapedString(const char16_t* escape, QString& target);

    const char16_t* FAt;
    const char16_t* FEnd;
};
