// SPDX-License-Identifier: MIT
#pragma once
// The definitions of a statement text: lines with "DEFINE name=value ..." give
// values that "&&name" references take before the text runs.

#include "UStringList.h"

#include <QString>
#include <QStringList>

class TDefinedValuesParser {
public:
    // The statement lines to work on (not owned).
    explicit TDefinedValuesParser(const QStringList* lines = nullptr) : FLines(lines) {}
    void SetLines(const QStringList* lines) { FLines = lines; }

    // Reads the definitions of the lines afresh.
    void Collect();
    // The text with every "&&name" of a defined name replaced by its value.
    QString Substitute(const QString& text) const;

    // name=value, in the order found.
    const TStringList& Definitions() const { return FDefinitions; }

    // The words of a text as a command line splits them: blanks and control
    // characters separate words, a double-quoted part belongs to its word
    // without the quotes.
    static QStringList SplitCommandLine(const QString& text);

private:
    const QStringList* FLines;
    TStringList FDefinitions;
};
