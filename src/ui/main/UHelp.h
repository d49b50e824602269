// SPDX-License-Identifier: MIT
#pragma once
// The files the Help menu opens through the desktop: the HTML user guide
// and exception.log.

#include <QString>
#include <QStringList>

class QWidget;

namespace Help {
inline const QString GuideFileName = QStringLiteral("ambertide-guide.html");
// Where the guide is looked for: beside the executable, the installed
// documentation folder, the data folder.
QStringList GuideCandidates();
// The first candidate that exists, "" when none does.
QString FindGuide();
// Opens the guide at an anchor ("" for its top); when it is missing, a
// message names the places looked in.
void OpenGuide(QWidget* parent, const QString& anchor = QString());
// exception.log in the data folder (the folder created when missing, raising
// "Cannot create " + the quoted folder when it cannot be).
QString ExceptionFileName();
void OpenExceptionFile();
}  // namespace Help
