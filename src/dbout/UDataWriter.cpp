// SPDX-License-Identifier: MIT
#include "UDataWriter.h"

QString TDataWriter::LogText()
{
    // GetDescription is empty for a writer that does not override it.
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDescription();
}
