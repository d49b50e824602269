// SPDX-License-Identifier: MIT
#include "UBadFileCreator.h"

#include "UAppFolders.h"
#include "UDataReader.h"
#include "UException.h"
#include "ULog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// CanCreateFile first creates every missing parent folder with mkpath; those folders stay even
// when the file test then fails. An existing file is only opened for appending, so its content is
// untouched. For a new path, a probe file is created, given two bytes and removed again.
bool CanCreateFile(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(path);
    if (info.exists())
        // Opened without change: the earlier file is kept for its ".bak" copy.
        return file.open(QIODevice::WriteOnly | QIODevice::Append);
    // Writing two bytes checks that the volume takes data, not only that a name can be made. The
    // probe is closed and removed whether or not the write succeeded.
    const bool created = file.open(QIODevice::WriteOnly) && file.write("\r\n") == 2;
    file.close();
    file.remove();
    return created;
}

TBadFileCreator::TBadFileCreator() : FWriter(QStringLiteral("UTF-8 + BOM")) {}

// Setup must come before the first record, because FPath and FColumnCount are taken here. Output
// and struct column names are one list, so each value of a record maps to the reader's column at
// the same index. A header line is written only when the reader has column names.
void TBadFileCreator::Setup(TDataReader* reader)
{
    FReader = reader;
    FPath = reader->BadFileName();
    FWriter.Delimiter = QStringLiteral(",");
    FWriter.Quote = QStringLiteral("\"");
    FWriter.WriteHeaderLine = reader->HasColumnNames();
    FColumnCount = reader->ColumnCount();
    TStringList names;
    for (int i = 0; i < FColumnCount; ++i)
        names.Add(reader->ColumnName(i));
    FWriter.OutputColumnNames = names;
    FWriter.StructColumnNames = names;
}

// The fallback keeps only the file name: a bad file meant for "/in/orders.bad" goes to
// "orders.bad" in the documents folder. FFileOpen is set only after OpenFile returns, so a failed
// open is tried again at the next record.
void TBadFileCreator::OpenBadFile()
{
    if (!CanCreateFile(FPath)) {
        // The source folder is not writable: keep the file in the documents folder.
        FPath = QDir(GetDocumentsFolder()).filePath(QFileInfo(FPath).fileName());
    }
    FWriter.SetFileName(FPath);
    FWriter.OpenFile();
    FFileOpen = true;
}

// Reads exactly FColumnCount values, the count taken at Setup, from the reader's current record.
void TBadFileCreator::WriteRecord()
{
    QStringList values;
    values.reserve(FColumnCount);
    for (int i = 0; i < FColumnCount; ++i)
        values << FReader->ColumnValue(i);
    WriteRecord(values);
}

void TBadFileCreator::WriteRecord(const QStringList& values)
{
    // Both failures are logged at debug level under their label and rethrown as EStorageError. The
    // executor's CauseOf maps that type to a storage fault.
    const auto refuse = [](const QString& label, const Exception& e) {
        TLog::Global().Debug(label + e.Message());
        throw EStorageError(QStringLiteral("The rejected rows could not be kept in the Bad File: ") + e.Message());
    };
    if (!FFileOpen) {
        try {
            OpenBadFile();
        } catch (const Exception& e) {
            refuse(QStringLiteral("Create bad file error: "), e);
        }
    }
    try {
        FWriter.NewLine();
        for (const QString& value : values)
            FWriter.AddField(value);
        FWriter.WriteLine();
        // A full disk shows only when the buffer is written out.
        FWriter.Flush();
        // Set only after the flush succeeds, so a record that never reached the disk does not
        // count as kept.
        FHasBadRecords = true;
    } catch (const Exception& e) {
        refuse(QStringLiteral("Write bad file error: "), e);
    }
}

// FFileOpen is cleared before CloseFile, so a close that throws is not tried again; its error is
// only logged.
void TBadFileCreator::Finish()
{
    if (FFileOpen) {
        FFileOpen = false;
        try {
            FWriter.CloseFile();
        } catch (const Exception& e) {
            TLog::Global().Debug(QStringLiteral("Close bad file error: ") + e.Message());
        }
    }
    // Any file at FPath is removed when this run kept no record, even when this run never opened
    // it.
    if (!FHasBadRecords && !FPath.isEmpty())
        QFile::remove(FPath);
}
