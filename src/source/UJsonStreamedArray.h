// SPDX-License-Identifier: MIT
#pragma once
// A JSON document read from its file a record at a time. A tree of the whole
// document takes several times the file's size; this keeps the start offset of
// each element of the arrays that hold the records and the trees of the few
// elements used last, so a file of millions of records is read in little
// memory. The arrays are the top-level one, or those reached from a top-level
// object through its members ({"features": [...]}, {"data": {"items": [...]}});
// the objects on that way are kept whole, their small members parsed.
//
// Only a document that is strictly formed UTF-8 is streamed: any other text is
// left to the whole-document parser, with its tolerance of comments, bare words
// and trailing commas, and its messages.

#include "UJsonTree.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

// The file's document with its record arrays streamed, or none when the file
// is not one strict array or object. tooDeepAt, when given, is set to the
// offset of the bracket that nests deeper than the parser allows, or -1.
std::unique_ptr<TJsonValue> OpenStreamedDocument(const QString& fileName, qint64* tooDeepAt = nullptr);

class TJsonStreamedArray final : public TJsonValue {
public:
    // The array of the file, or none when the file is not one strict array.
    static std::unique_ptr<TJsonStreamedArray> Open(const QString& fileName);
    ~TJsonStreamedArray() override;

    TJsonValueKind ValueKind() const override { return TJsonValueKind::Array; }
    QString GetName(int index) const override;
    // The element's tree, parsed on demand; valid until CacheSize other
    // elements have been parsed, or as long as a Share of it is held.
    TJsonValue* GetElement(int index) const override;
    TJsonValue* GetItem(QStringView name) const override;
    int ElementCount() const override { return int(FStarts.size()) - 1; }
    void Write(TJsonWriter& writer) const override;

    // The element's text: the file's UTF-8 bytes, valid until the next element is read.
    QByteArrayView ElementBytes(int index) const;

    // Shared ownership of an element GetElement handed out; none for any
    // other value.
    std::shared_ptr<TJsonValue> Share(const TJsonValue* element) const;

    static constexpr int CacheSize = 16;

private:
    friend class TJsonDocumentBuilder;
    TJsonStreamedArray(const QString& fileName, std::vector<qint64> starts, qint64 fileSize);

    struct TCached {
        int Index = -1;
        uint64_t LastUse = 0;
        std::shared_ptr<TJsonValue> Tree;
    };

    QString FFileName;
    // Offset of every element's first byte, then of the closing bracket; for
    // a compressed file, offsets into its decompressed text.
    std::vector<qint64> FStarts;
    qint64 FFileSize;
    mutable std::unique_ptr<QIODevice> FFile;  // opened on the first element read
    mutable QByteArray FWindow;
    mutable qint64 FWindowStart = 0;
    mutable std::vector<TCached> FCache;
    mutable uint64_t FUseClock = 0;
};

// The members of a TJsonStreamedObject, made before the object that points to them.
struct TJsonStreamedMembers {
    std::vector<QString> Names;
    std::vector<std::unique_ptr<TJsonValue>> Values;
    std::vector<TJsonMember> Entries;
};

// An object on the way to the record arrays, holding its members' trees and
// streamed arrays; to every reader of the tree it is an object like any other.
class TJsonStreamedObject final : private TJsonStreamedMembers, public TJsonSharedObject {
public:
    explicit TJsonStreamedObject(TJsonStreamedMembers members)
        : TJsonStreamedMembers(std::move(members)), TJsonSharedObject(Entries.data(), int(Entries.size()))
    {
    }
};
