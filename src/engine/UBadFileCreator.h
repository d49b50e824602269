// SPDX-License-Identifier: MIT
#pragma once
// TBadFileCreator: collects the records the writer rejected in a delimited
// UTF-8 file beside the source. The file is opened at the first rejected
// record and removed at the end of a run that rejected none. A record that
// cannot be kept there ends the run: a rejected row is never lost silently.

#include "UTxtWriter.h"

#include <QString>

class TDataReader;

class TBadFileCreator {
public:
    TBadFileCreator();

    // Path, header and columns from the reader (not owned).
    void Setup(TDataReader* reader);
    void StartCreate() { FHasBadRecords = false; }
    // The reader's current record as one line, handed to the system at once;
    // raises EStorageError when the file cannot take it.
    void WriteRecord();
    // A record read earlier, one value per column of the reader.
    void WriteRecord(const QStringList& values);
    // Closes the file; removes it when this run wrote no record.
    void Finish();

    bool HasBadRecords() const { return FHasBadRecords; }
    const QString& Path() const { return FPath; }
    TTxtWriter& Writer() { return FWriter; }

private:
    void OpenBadFile();

    QString FPath;
    bool FHasBadRecords = false;
    bool FFileOpen = false;
    TDataReader* FReader = nullptr;
    TTxtWriter FWriter;
    int FColumnCount = 0;
};

// Whether a file can be created (or, when it exists, rewritten) at the path;
// leaves no trace.
bool CanCreateFile(const QString& path);
