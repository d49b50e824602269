// SPDX-License-Identifier: MIT
#include "UJsonNodePath.h"

#include <QStringList>

// For example, the chain [{"{}",0},{"items",0},{"{}",0},{"name",0}] gives "{}": the first text is
// taken as it stands, "items" is joined with "|", the element's "{}" becomes "^0" (its position),
// and "name" is joined with "|", which results in "{}|items^0|name".
QString TJsonNodePath::Of(const QList<TJsonNodeLink>& chain)
{
    QString path;
    for (int i = 0; i < chain.size(); ++i) {
        const TJsonNodeLink& link = chain[i];
        if (i == 0)
            path = link.Text;
        else if (link.Text == ObjectText)
            path += QLatin1Char('^') + QString::number(link.Position);
        else
            path += QLatin1Char('|') + link.Text;
    }
    return path;
}

// For example, "{}|items^0|name" splits into three segments: "{}" is skipped, "items^0" gives
// {items, 0}, and "name" gives {name, -1}. The path "[]^3" is not equal to "[]", so it yields Name
// "[]" with Index 3, and the root rule below then clears the name.
QList<TJsonPathStep> TJsonNodePath::Steps(const QString& path)
{
    QList<TJsonPathStep> steps;
    const QStringList segments = path.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (int i = 0; i < segments.size(); ++i) {
        const QString& segment = segments[i];
        if (segment == ObjectText || segment == ArrayText)
            continue;
        const qsizetype caret = segment.indexOf(QLatin1Char('^'));
        TJsonPathStep step;
        step.Name = caret < 0 ? segment : segment.left(caret);
        if (caret >= 0)
            step.Index = segment.mid(caret + 1).section(QLatin1Char('^'), 0, 0).toInt();
        // The root marker is dropped only in the first segment; the result is a step with an empty
        // name, meaning "the root's own element at Index".
        if (i == 0 && (step.Name == ObjectText || step.Name == ArrayText))
            step.Name.clear();
        steps.append(step);
    }
    return steps;
}

QString TJsonNodePath::MissingNodeMessage(const QString& name)
{
    return QStringLiteral("Node: \"%1\" not exists.").arg(name);
}

QString TJsonNodePath::ChildCountMessage(const QString& name, int childCount, int index)
{
    return QStringLiteral("Node \"%1\" child count is %2, index is %3").arg(name).arg(childCount).arg(index);
}
