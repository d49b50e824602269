// SPDX-License-Identifier: MIT
#pragma once
// How the bytes of a text file are read: its byte-order mark, the encoding
// taken from the mark or guessed, and the decoding by an encoding name. The
// block reader and the file helpers above it both start from here.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>

// The first count bytes of a file, decompressed when it is compressed;
// nothing when it cannot be read.
QByteArray ReadFileHead(const QString& fileName, qint64 count);
// The first 3 bytes when they are EF BB BF, else the first 2 when they are
// FE FF or FF FE, else nothing (also for files of fewer than 2 bytes).
QByteArray ReadBom(const QString& fileName);
// EF BB BF "UTF-8", FF FE "Unicode", FE FF "Unicode Big Endian", else "Ansi".
QString EncodingNameOfBom(const QByteArray& bom);
// A guess from zero bytes among the first four: "Unicode Big Endian",
// "Unicode", or "UTF-8" (also for files of fewer than 4 bytes).
QString GuessEncodingName(const QString& fileName);
// The same guess from the first bytes of a file.
QString GuessEncodingNameOfHead(const QByteArray& head);
// The byte-order mark's name when there is a mark, else the guess.
QString DetectEncodingName(const QString& fileName);
// Raises EInOutError naming the file when its (decompressed) first bytes are
// binary data rather than text, so that a picture or an archive fails with a
// plain message instead of a parser's complaint about some character.
void CheckIsTextFile(const QString& fileName);

// How an encoding name is decoded and where its line feeds are.
enum class TTextUnit : uint8_t { Byte, Utf16LE, Utf16BE };

// The decoding and line-feed unit of an encoding name, compared exactly.
TTextUnit TextUnitOf(const QString& encodingName);
// A decoder of an encoding name ("Ansi" and unknown names: the system code
// page) for text cut on character boundaries; a byte-order mark is decoded as
// U+FEFF, not dropped.
QStringDecoder DecoderOf(const QString& encodingName);
// Decodes bytes with DecoderOf(encodingName).
QString DecodeBytes(QByteArrayView bytes, const QString& encodingName);
