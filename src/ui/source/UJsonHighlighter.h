// SPDX-License-Identifier: MIT
#pragma once
// Colours the file view of the JSON source page: member names, strings,
// numbers, and the words true, false and null.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TJsonHighlighter : public QSyntaxHighlighter {
public:
    explicit TJsonHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FName;
    QTextCharFormat FString;
    QTextCharFormat FNumber;
    QTextCharFormat FWord;
};
