// SPDX-License-Identifier: MIT
#include "UJsonHighlighter.h"

#include <QRegularExpression>

TJsonHighlighter::TJsonHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    FName.setForeground(QColor(0x80, 0x00, 0x80));
    FString.setForeground(QColor(0x00, 0x64, 0x00));
    FNumber.setForeground(QColor(0x00, 0x00, 0xC0));
    FWord.setForeground(QColor(0x00, 0x00, 0x80));
    FWord.setFontWeight(QFont::Bold);
}

void TJsonHighlighter::highlightBlock(const QString& text)
{
    // A string followed by ":" is a member name. Strings are matched first so
    // that digits and words inside them keep the string's colour.
    static const QRegularExpression token(QStringLiteral(
        R"(("(?:[^"\\]|\\.)*")(\s*:)?|(-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)|\b(true|false|null)\b)"));
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0)
            setFormat(m.capturedStart(1), m.capturedLength(1), m.capturedLength(2) > 0 ? FName : FString);
        else if (m.capturedStart(3) >= 0)
            setFormat(m.capturedStart(3), m.capturedLength(3), FNumber);
        else
            setFormat(m.capturedStart(4), m.capturedLength(4), FWord);
    }
}
