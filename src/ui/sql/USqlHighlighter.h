// SPDX-License-Identifier: MIT
#pragma once
// SQL colouring of the editor: key words, strings, numbers and comments.

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TSqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TSqlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct TRule {
        QRegularExpression Pattern;
        QTextCharFormat Format;
    };
    std::vector<TRule> FRules;
    QTextCharFormat FComment;
};
