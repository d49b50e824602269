// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UTextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, RoundTripsEveryEncodingWithItsMark)
{
    // The expected text is built from explicit UTF-8 bytes, so the test does not depend on the
    // encoding of the source file.
    const QString text = QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC 1");
    const struct {
        QString encoding;
        QByteArray bom;
    } rows[] = {{Encodings::Utf8, QByteArray("\xEF\xBB\xBF")},
                {Encodings::Unicode, QByteArray("\xFF\xFE")},
                {Encodings::UnicodeBigEndian, QByteArray("\xFE\xFF")},
                {Encodings::Ansi, QByteArray()}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.encoding.toStdString());
        // The third argument asks for the mark to be written. Ansi's mark is empty, and startsWith
        // with an empty array passes, so that row checks only the round trip.
        const QByteArray bytes = EncodeText(text, r.encoding, true);
        EXPECT_TRUE(bytes.startsWith(r.bom));
        EXPECT_EQ(DecodeText(bytes, r.encoding), text);
        EXPECT_EQ(DecodeText(bytes, Encodings::AutoDetect), text);
        if (!r.bom.isEmpty()) {
            EXPECT_EQ(EncodingFromBom(bytes), r.encoding);
        }
    }
}

TEST(TextCodec, InvalidBytesNeverFail)
{
    // The literal is split after the escape so that the hex escape stops there and does not take
    // in the following b.
    const QString decoded = DecodeText(QByteArray("a\xFF" "b"), Encodings::Ansi);
    // The bad byte becomes one replacement character in its place, and the letters on both sides
    // are kept.
    EXPECT_EQ(decoded, QString(QStringLiteral("a")) + QChar(0xFFFD) + QStringLiteral("b"));
}

}  // namespace
