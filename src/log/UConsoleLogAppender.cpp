// SPDX-License-Identifier: MIT
#include "UConsoleLogAppender.h"

#include "UConsole.h"

void TConsoleLogAppender::Append(const QString& line)
{
    QString text = line;
    const int tab = text.indexOf(QLatin1Char('\t'));
    // Only the first tab, the one after the level prefix, becomes a blank; later tabs stay.
    if (tab >= 0)
        text[tab] = QLatin1Char(' ');
    TConsole::Error(text);
}
