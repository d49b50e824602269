// SPDX-License-Identifier: MIT
#pragma once
// What the About box, the Help menu and the error boxes say about the program.

#include <QIcon>
#include <QString>

namespace ProductInfo {
inline const QString SupportAddress = QStringLiteral("support@ambertide.example");
inline const QString Licence = QStringLiteral("Licence: no licence file has been published with this build yet.");
// "Ambertide <version>", the Qt and SQLite versions, and the licence.
QString AboutText();
// The program's icon: the installed theme's "ambertide", else the same
// picture drawn here (the toolkit's own logo is no window's icon).
QIcon ProgramIcon();
}  // namespace ProductInfo
