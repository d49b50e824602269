// SPDX-License-Identifier: MIT
#pragma once
// Delivers the objects of a JSON data file one at a time, by layout: one object
// per line, pretty-printed objects one after another, or one whole document.
// Each reader parses the first object (or the whole document) into FirstValue,
// from which the JSON reader builds its columns.
//
// A reader is shared by every JSON reader opened on its file (through the node
// cache), so its position belongs to whoever used it last: position it with
// GotoObject or Rewind before reading.

#include "UBlockTextReader.h"
#include "UJsonFormatDetector.h"
#include "UJsonTree.h"

#include <QString>
#include <functional>
#include <memory>

class TJsonObjectReader {
public:
    explicit TJsonObjectReader(QString fileName) : FFileName(std::move(fileName)) {}
    virtual ~TJsonObjectReader() = default;
    TJsonObjectReader(const TJsonObjectReader&) = delete;
    TJsonObjectReader& operator=(const TJsonObjectReader&) = delete;

    // Sets ObjectCount, then rewinds.
    virtual void CountObjects() = 0;
    // Whether ObjectCount is there without a pass over the file.
    virtual bool ObjectCountKnown() const { return true; }
    // The share of the file's bytes read so far (0 to 1); -1 when not known.
    virtual double ReadFraction() const { return -1; }
    // The line number used in error messages.
    virtual int CurrentLineNumber() const = 0;
    // True when objects are read one by one from the file.
    virtual bool CanPosition() const { return false; }
    // Back to before the first object.
    virtual void Rewind();
    // Makes the next object current.
    virtual void ReadNextObject() = 0;

    // Makes the object with 0-based index n current.
    void GotoObject(int n);
    virtual bool HasMoreObjects() { return FObjectIndex < FObjectCount; }

    const QString& FileName() const { return FFileName; }
    virtual int ObjectCount() const { return FObjectCount; }
    int ObjectIndex() const { return FObjectIndex; }
    const QString& ObjectText() const;
    // The current object's text as the file's UTF-8 bytes, when the reader
    // reads them undecoded (a UTF-8 file of one object per line); null
    // otherwise. Valid until the next read.
    QByteArrayView ObjectBytes() const { return FObjectBytes; }
    // The current object's text parsed (DropDuplicates). Text after the object
    // other than the comma between records raises: a record there would be lost.
    std::unique_ptr<TJsonValue> ParseObjectText() const;
    // The tree of the first object or of the whole document; none for a text
    // without a value. Valid as long as the reader lives.
    TJsonValue* FirstValue() const { return FFirstValue.get(); }

    // The reader for the file's layout (found from its start, or as format
    // forces it), positioned on its first object.
    static std::unique_ptr<TJsonObjectReader> CreateForFile(const QString& fileName,
                                                            TJsonFormat format = TJsonFormat::Auto);

protected:
    QString FFileName;
    int FObjectCount = 0;
    int FObjectIndex = 0;
    // Decoded from FObjectBytes when asked for, so that a record the scanner
    // reads from its bytes is never decoded.
    mutable QString FObjectText;
    mutable bool FTextPending = false;
    QByteArrayView FObjectBytes;
    std::unique_ptr<TJsonValue> FFirstValue;
};

// One object per line. Blank lines are not records; "#" lines before the first
// record are comments.
//
// Records that are arrays of values are delivered as objects: a first line
// whose elements are all strings names the members (and is no record);
// without one, and past its names, they are value_1, value_2 ...
//
// The objects are not counted when the file is opened: a run reads until
// HasMoreObjects, which looks one record ahead, says no more, and then knows
// the count. ObjectCount before that counts the file in a pass of its own.
class TOneLineJsonObjectReader : public TJsonObjectReader {
public:
    explicit TOneLineJsonObjectReader(const QString& fileName);
    void CountObjects() override;
    bool ObjectCountKnown() const override { return FCountKnown; }
    int ObjectCount() const override;
    double ReadFraction() const override { return FReader.ReadFraction(); }
    bool HasMoreObjects() override;
    int CurrentLineNumber() const override { return int(FObjectLine); }
    bool CanPosition() const override { return true; }
    void Rewind() override;
    void ReadNextObject() override;

    // The member names of records that are arrays; none for object records.
    const QStringList& ArrayNames() const { return FArrayNames; }
    bool ArrayRecords() const { return FArrayRecords; }

private:
    // Reads the next record line into FAhead unless it holds one; false at
    // the end of the file, where the count becomes known.
    bool ReadAhead();
    // The current record, an array of values, as the object of its members.
    void ArrayRecordToObject();
    QString ArrayMemberName(int index) const;

    TBlockTextReader FReader;
    QString FAhead;
    QByteArray FAheadBytes;   // the next record of a UTF-8 file
    QByteArray FObjectOwned;  // the current one, which FObjectBytes shows
    qint64 FAheadLine = 0;
    bool FHasAhead = false;
    qint64 FObjectLine = 0;
    mutable bool FCountKnown = false;
    mutable int FCount = 0;
    bool FArrayRecords = false;
    bool FHeaderLine = false;  // the first line names the members of array records
    QStringList FArrayNames;
};

// Pretty-printed objects, each from a "{" line to a "}" (or "},") line.
class TMultipleLineJsonObjectReader : public TJsonObjectReader {
public:
    explicit TMultipleLineJsonObjectReader(const QString& fileName);
    void CountObjects() override;
    int CurrentLineNumber() const override { return int(FReader.LineNumber()); }
    bool CanPosition() const override { return true; }
    void Rewind() override;
    void ReadNextObject() override;
    int ObjectLineCount() const { return FObjectLines; }

    // Reads the lines of the next object from reader; carried is the "{" line
    // of that object when a look-ahead already read it, and is set again for
    // the object after it. text (when given) receives the lines with CR LF.
    static int ReadObjectLines(TBlockTextReader& reader, bool& carried, QString* text);

private:
    TBlockTextReader FReader;
    int FObjectLines = 0;
    bool FCarried = false;
};

// The whole file as one document.
class TWholeJsonObjectReader : public TJsonObjectReader {
public:
    // A file that fails to parse and starts like another kind of text (CSV,
    // HTML, XML) is refused as not JSON, with its name.
    explicit TWholeJsonObjectReader(const QString& fileName);
    void CountObjects() override { FObjectCount = 1; Rewind(); }
    int CurrentLineNumber() const override { return 1; }
    void ReadNextObject() override { ++FObjectIndex; }

private:
    void Load();
};

// The file's text with the usual wrappers taken off: a leading "{" around an
// array, "data(" ... ")", leading "#" lines, or anything before the first "{".
QString CleanJsonText(const QString& fileName);
// The file's last-write time and size as text; a change means a new file.
QString FileStampText(const QString& fileName);

// Hears the bytes read so far of a count; false stops the count.
using TCountProgress = std::function<bool(qint64 bytesRead)>;
// The records of a JSON-lines file (its lines that are no blank line and no
// "#" line before the first record), counted once per unchanged file in the
// process, on any thread. A count that progress stopped gives -1 and is not kept.
int JsonLineRecordCount(const QString& fileName, const TCountProgress& progress = {});
// The count of an unchanged file counted before; -1 when there is none.
int KnownJsonLineRecordCount(const QString& fileName);
