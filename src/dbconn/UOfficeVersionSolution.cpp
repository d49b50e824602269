// SPDX-License-Identifier: MIT
#include "UOfficeVersionSolution.h"

#include "URegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

// Reads size bytes from pos as a little-endian number, the highest byte first into the shift. For
// example, bytes 80 00 00 00 give 0x80, which is 128.
quint32 ReadLE(const QByteArray& bytes, int pos, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[pos + i]);
    return value;
}

}  // namespace

QString TOfficeVersionSolution::AccessProgramPath()
{
    // The registry subkey is named after the running program's file name without path or
    // extension.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    TRegistry reg;
    // The key is opened with create on. If even that fails, the result is "", which
    // ExecutableBitness reports as "x86".
    if (!reg.OpenKey(QStringLiteral("Software\\Corvella\\") + program, true))
        return QString();
    // Writing an empty value when none exists leaves the key and value in place for the path to be
    // filled in later.
    if (!reg.ValueExists(QStringLiteral("AccessPath")))
        reg.WriteString(QStringLiteral("AccessPath"), QString());
    return reg.ReadString(QStringLiteral("AccessPath"));
}

QString TOfficeVersionSolution::ExecutableBitness(const QString& fileName)
{
    QFile file(fileName);
    // An empty path or an unreadable file counts as "x86".
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("x86");
    const QByteArray head = file.read(4096);
    // In an ELF file, the byte after the magic is the class, and 2 marks a 64-bit file.
    if (head.startsWith("\x7f" "ELF") && head.size() > 4)
        return head[4] == 2 ? QStringLiteral("x64") : QStringLiteral("x86");
    if (head.startsWith("MZ") && head.size() >= 0x40) {
        // In a PE file, the 4-byte value at 0x3c is the offset of the "PE\0\0" signature. The
        // offset must be positive and leave room for the 2-byte machine field inside the first
        // 4096 bytes read.
        const int pe = static_cast<int>(ReadLE(head, 0x3c, 4));
        if (pe > 0 && pe + 6 <= head.size() && head.mid(pe, 4) == QByteArray("PE\0\0", 4)) {
            const quint32 machine = ReadLE(head, pe + 4, 2);
            // Only these two machine codes count as 64-bit. Every other value falls through to
            // "x86".
            if (machine == 0x8664 || machine == 0xaa64)
                return QStringLiteral("x64");
        }
    }
    return QStringLiteral("x86");
}

// For example, "v12.0.4518" loses the "v", and its first dot-separated part "12" gives 12. "abc"
// or "" give 0.
int TOfficeVersionSolution::MajorVersion(const QString& version)
{
    QString text = version;
    if (text.startsWith(QLatin1Char('v')))
        text.remove(0, 1);
    bool ok = false;
    const int major = text.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? major : 0;
}

// Every output is reset first, so a message that does not apply leaves empty Product, Solution and
// Keyword from an earlier call.
bool TOfficeVersionSolution::Analyse(const QString& message)
{
    ErrorMessage = message;
    Product.clear();
    Solution.clear();
    Keyword.clear();
    // OSBit comes from the CPU architecture name: any name containing "64" counts as "x64".
    OSBit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? QStringLiteral("x64") : QStringLiteral("x86");
    const QString program = AccessProgramPath();
    OfficeBit = ExecutableBitness(program);
    // Program files carry no version resource on this platform.
    AccessVersion.clear();

    // Only messages naming an ".accdb" or ".mdb" file, or the ODBC alias error, are looked at
    // further. Product is set only for ".accdb".
    const bool accdb = message.contains(QLatin1String(".accdb"));
    if (!accdb && !message.contains(QLatin1String(".mdb")) && !message.contains(QLatin1String("Cannot create ODBC alias")))
        return false;
    if (accdb)
        Product = QStringLiteral("Access2007");
    bool applies = false;
    // Advice applies only to ".accdb" files in an "x86" application. Since AccessVersion is
    // cleared above, an "x86" Access program, including the default when no path is recorded,
    // applies as well as an "x64" one.
    if (accdb && AppBit == QLatin1String("x86")) {
        if (OfficeBit == QLatin1String("x64"))
            applies = true;
        else if (OfficeBit == QLatin1String("x86"))
            applies = AccessVersion.isEmpty() || MajorVersion(AccessVersion) < 12;
    }
    if (!applies)
        return false;
    Solution = QStringLiteral("If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download and install "
                              "Microsoft Access Database Engine.");
    Keyword = QStringLiteral("office_engine");
    return true;
}
