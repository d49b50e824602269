// SPDX-License-Identifier: MIT
#pragma once
// What the About box, the Help menu and the error boxes say about the program.

#include <QString>

namespace ProductInfo {
inline const QString SupportAddress = QStringLiteral("support@ambertide.example");
inline const QString Licence = QStringLiteral("Licence: no licence file has been published with this build yet.");
// "Ambertide <version>", the Qt and SQLite versions, and the licence.
QString AboutText();
}  // namespace ProductInfo
