// SPDX-License-Identifier: MIT
// The URL page of "Import 1 File to 1 Table" against a local HTTP server.

#include "SourcePagesFixture.h"
#include "TestHttpServer.h"

#include "UAppFolders.h"
#include "UConvertSession.h"
#include "UFileSourceOptions.h"
#include "UOpenUrlDlg.h"
#include "USourceSetOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// SetUp starts the local server and opens the file wizard on its URL page. An ASSERT failing in
// SetUp stops the test before its body runs.
class TUrlPageTest : public TSourcePagesFixture {
public:
    void SetUp() override
    {
        TSourcePagesFixture::SetUp();
        ASSERT_TRUE(Server.Start());
        Wizard = NewFileWizard(true);
        // dynamic_cast gives null if the URL page is of another class, and the assert right after
        // stops the test there.
        Page = dynamic_cast<TOpenUrlDlg*>(Wizard->UrlPage());
        ASSERT_NE(Page, nullptr);
    }
    // Sets both boxes with setText, replacing their whole text rather than typing keys.
    void Type(const QString& url, const QString& saveTo)
    {
        Find<QLineEdit>(Page, QStringLiteral("edtUrl"))->setText(url);
        Find<QLineEdit>(Page, QStringLiteral("edtSaveTo"))->setText(saveTo);
    }
    QString Status() const { return Page->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(); }
    QProgressBar* Bar() const { return Page->findChild<QProgressBar*>(QStringLiteral("pbDownload")); }

    TTestHttpServer Server;
    std::unique_ptr<T1To1Wizard> Wizard;
    TOpenUrlDlg* Page = nullptr;
};

// Builds count JSON-lines records numbered from 1, the same text as JsonLines in the JSON page
// tests.
QByteArray Records(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"n" + QByteArray::number(i) + "\"}\n";
    return text;
}

TEST_F(TUrlPageTest, ProposesTheSaveToNameUntilTheUserTypesOne)
{
    auto* url = Find<QLineEdit>(Page, QStringLiteral("edtUrl"));
    auto* saveTo = Find<QLineEdit>(Page, QStringLiteral("edtSaveTo"));
    QTest::keyClicks(url, QStringLiteral("http://example.org/api/data.php?x=1"));
    // Save To is proposed in the data folder from the URL's last path segment with a .json
    // extension: data.php?x=1 gives data.json.
    EXPECT_EQ(saveTo->text(), GetAmbertideDataFolder() + QStringLiteral("data.json"));
    saveTo->setText(Dir.File(QStringLiteral("mine.json")));
    // Once the user has set Save To, more typing in the URL leaves it alone.
    QTest::keyClicks(url, QStringLiteral("&y=2"));
    EXPECT_EQ(saveTo->text(), Dir.File(QStringLiteral("mine.json")));
}

TEST_F(TUrlPageTest, NextChecksTheBoxesAndTheFileInOrder)
{
    struct Row {
        const char* name;
        QString url;
        QString saveTo;
        QString message;
    };
    const QString missing = Dir.File(QStringLiteral("missing.json"));
    // The boxes are checked in this order: URL, then file name, then whether the file exists. The
    // last row names a file that was never downloaded.
    const Row rows[] = {
        {"no url", "", "", "Please enter URL."},
        {"no file name", "http://127.0.0.1/a.json", "", "Please enter \"Save To\" filename."},
        {"nothing downloaded", "http://127.0.0.1/a.json", missing, "File " + missing + " not exists."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets both boxes again, so no earlier row's text is left over.
        Type(row.url, row.saveTo);
        EXPECT_EQ(Messages([&] { Page->NextButton()->click(); }), QStringList{row.message});
        EXPECT_TRUE(Page->isVisible());
    }
}

TEST_F(TUrlPageTest, SaveFileDownloadsWithAMovingBarAndNextGoesOnWithTheFile)
{
    const QByteArray body = Records(3000);
    Server.SetRoute(QStringLiteral("/feed/orders.json"),
                    TTestRoute{.Body = body, .Chunked = true, .ChunkSize = 4096, .ChunkDelayMs = 2});
    const QString target = Dir.File(QStringLiteral("down/orders.json"));
    Type(Server.Url(QStringLiteral("/feed/orders.json")), target);
    QList<int> seen;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen.append(Bar()->value()); });
    sampler.start(5);
    // The click returns only after the download ends. The sampler fires during it, so the event
    // loop keeps running while the download is under way.
    EXPECT_TRUE(Messages([&] { Find<QPushButton>(Page, QStringLiteral("btnSaveFile"))->click(); }).isEmpty());
    sampler.stop();
    EXPECT_EQ(ReadFileBytes(target), body);
    EXPECT_EQ(Status(), QStringLiteral("Download Complete."));
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    // The bar moved while the body arrived, not only at the end.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < Bar()->maximum(); }));

    EXPECT_TRUE(Messages([&] { Page->NextButton()->click(); }).isEmpty());
    TWizardDlg* source = Wizard->SourcePage();
    EXPECT_TRUE(source->isVisible());
    // Next hands the saved file to the source page's box.
    EXPECT_EQ(Find<QLineEdit>(source, QStringLiteral("edtDataFile"))->text(), target);
    // The records are counted beside the page: the label tells them once counted.
    auto* rows = Find<QLabel>(source, QStringLiteral("lblRows"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->text() == QStringLiteral("3000 Rows"); }, 20000)) << rows->text().toStdString();
    auto& options = *dynamic_cast<TFileSourceOptions*>(&Wizard->Session().SourceSetOptions().SourceOptions());
    EXPECT_EQ(options.GetFileName(), target);
    // The URL is kept as the "url" property of the file source options.
    EXPECT_EQ(options.GetProperty(QStringLiteral("url")), Server.Url(QStringLiteral("/feed/orders.json")));
}

TEST_F(TUrlPageTest, StopAndAFailedDownloadKeepTheOlderFile)
{
    const QString target = WriteText(QStringLiteral("kept.json"), "{\"old\": true}\n");
    // The route sends its first 64-byte chunk and then sends nothing more, so the download can
    // only end by Stop.
    Server.SetRoute(QStringLiteral("/stall"), TTestRoute{.Body = Records(100), .ChunkSize = 64, .StallAfterFirst = true});
    Server.SetRoute(QStringLiteral("/gone"), TTestRoute{.Status = 404, .Reason = "Not Found", .Body = "no"});

    Type(Server.Url(QStringLiteral("/stall")), target);
    // Stop is pressed from a timer because the Save File click below does not return until the
    // download has ended.
    QTimer::singleShot(200, Page, [this] { Find<QPushButton>(Page, QStringLiteral("btnStop"))->click(); });
    EXPECT_TRUE(Messages([&] { Find<QPushButton>(Page, QStringLiteral("btnSaveFile"))->click(); }).isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Download Stopped."));
    EXPECT_FALSE(Find<QPushButton>(Page, QStringLiteral("btnStop"))->isEnabled());
    // The stopped download left the older file's bytes in place.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("{\"old\": true}\n"));

    Type(Server.Url(QStringLiteral("/gone")), target);
    const QStringList messages = Messages([&] { Find<QPushButton>(Page, QStringLiteral("btnSaveFile"))->click(); });
    ASSERT_EQ(messages.size(), 1);
    // A 404 comes back as one message that starts with "Download exception: " and carries the
    // reason.
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Download exception: "))) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("Not Found"))) << messages.first().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Download Failed."));
    EXPECT_EQ(ReadFileBytes(target), QByteArray("{\"old\": true}\n"));
    // Next tries again, fails again, and stays.
    const QStringList next = Messages([&] { Page->NextButton()->click(); });
    // value(1) gives an empty string when fewer than two messages came, so a missing second
    // message fails the check without going out of range.
    EXPECT_EQ(next.value(1), QStringLiteral("Download not complete, please try again."));
    EXPECT_TRUE(Page->isVisible());
}

}  // namespace
