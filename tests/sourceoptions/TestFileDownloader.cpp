// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "TestCompress.h"
#include "TestHttpServer.h"
#include "UException.h"
#include "UFileDownloader.h"
#include "UProgressMonitor.h"

#include <QDir>
#include <QSslSocket>
#include <functional>
#include <gtest/gtest.h>

// Routes are written with designated initializers that name only what they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Remembers what the downloader reported; OnProgress can act mid-download.
class TRecordingMonitor : public TProgressMonitor {
public:
    // Records each total, progress value and finish value in call order, and keeps only the last
    // status text.
    void SetTotal(int total) override { Totals.append(total); }
    void Progress(int value) override
    {
        // OnProgress runs after the value is recorded, so a test can stop the download from inside
        // a progress report.
        Values.append(value);
        if (OnProgress)
            OnProgress(value);
    }
    void Finish(int value) override { Finished.append(value); }
    void Reset() override {}
    void ShowNotice(const QString&) override {}
    void ShowStatus(const QString& text) override { Status = text; }

    QList<int> Totals, Values, Finished;
    QString Status;
    std::function<void(int)> OnProgress;
};

// JsonBody is what the server sends; GoodContent is an old target whose survival shows that a
// failed download left it alone.
const QByteArray JsonBody = R"({"data":[{"a":1},{"a":2}]})";
const QByteArray GoodContent = R"([{"old": "content"}])";

QByteArray Repeat(char c, int n) { return QByteArray(n, c); }

class FileDownloaderTest : public ::testing::Test {
protected:
    // Each test starts its own server; the 5-second timeout holds unless a failure row sets
    // another.
    void SetUp() override
    {
        ASSERT_TRUE(Server.Start());
        Downloader.SetProgressMonitor(&Monitor);
        Downloader.SetTimeout(5000);
    }
    QString Target() const { return Dir.File(QStringLiteral("out.json")); }
    // Hidden files are listed too, so a leftover temporary file beside the target would show up.
    QStringList FolderEntries() const { return QDir(Dir.Path()).entryList(QDir::Files | QDir::Hidden); }

    TTestDir Dir;
    TTestHttpServer Server;
    TRecordingMonitor Monitor;
    TFileDownloader Downloader;
};

// JsonBody is 26 bytes; with a known length the total and the finish value must both be 26.
TEST_F(FileDownloaderTest, PlainDownloadWritesBodyAndReportsLength)
{
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), JsonBody);
    EXPECT_EQ(Downloader.ContentLength(), JsonBody.size());
    EXPECT_EQ(Monitor.Totals, QList<int>{int(JsonBody.size())});
    EXPECT_EQ(Monitor.Finished, QList<int>{int(JsonBody.size())});
    EXPECT_EQ(Monitor.Status, QStringLiteral("Download Complete."));
    // The User-Agent the server received must equal the class's UserAgent with surrounding blanks
    // trimmed.
    EXPECT_EQ(Server.LastUserAgent(), TFileDownloader::UserAgent.trimmed().toLatin1());
    // Only out.json remains, so no temporary file was left behind.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("out.json")});
}

TEST_F(FileDownloaderTest, ReplacesAnExistingTarget)
{
    WriteFileBytes(Target(), GoodContent);
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), JsonBody);
}

// A 301 with a relative Location leads to a 302 with a full address, which leads to the data.
TEST_F(FileDownloaderTest, FollowsRedirects)
{
    Server.SetRoute(QStringLiteral("/old"), {.Status = 301, .Reason = "Moved Permanently",
                                             .Headers = {{"Location", "/step"}}});
    Server.SetRoute(QStringLiteral("/step"), {.Status = 302, .Reason = "Found",
                                              .Headers = {{"Location", Server.Url(QStringLiteral("/a.json")).toLatin1()}}});
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/old")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), JsonBody);
}

TEST_F(FileDownloaderTest, SlowChunkedBodyArrivesWithSimulatedProgress)
{
    // 402 bytes sent in pieces of 100 every 60 ms with no length: the total is 100, and progress
    // starts at 5 and moves one step per piece, as a made-up percentage.
    const QByteArray body = "[" + Repeat(' ', 400) + "]";
    Server.SetRoute(QStringLiteral("/slow"), {.Body = body, .Chunked = true, .ChunkSize = 100, .ChunkDelayMs = 60});
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/slow")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), body);
    EXPECT_EQ(Monitor.Totals, QList<int>{100});
    ASSERT_FALSE(Monitor.Values.isEmpty());
    EXPECT_EQ(Monitor.Values.first(), 5);
    EXPECT_GT(Monitor.Values.size(), 1);  // one step per arriving piece
    EXPECT_EQ(Monitor.Finished, QList<int>{100});
}

// NextFakeProgress adds 5 up to 95, then falls back to 85, so made-up progress never reaches 100
// before the end.
TEST(FileDownloaderFakeProgress, StepsAndFallsBackBeforeTheEnd)
{
    struct Row { int Current; int Next; };
    const Row rows[] = {{0, 5}, {5, 10}, {85, 90}, {90, 95}, {95, 85}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Current);
        EXPECT_EQ(TFileDownloader::NextFakeProgress(row.Current), row.Next);
    }
}

// The name is the text after the last '/', cut at any '?', with its last extension replaced by
// ".json": "x=1/2" gives "2.json", "items?page=2" gives "items.json", "data.tar.gz" gives
// "data.tar.json", and an empty name becomes "a.json".
TEST(FileDownloaderDefaultTarget, NamesTheFileAfterTheUrl)
{
    struct Row { QString Url; QString Name; };
    const Row rows[] = {
        {"https://example.com/api/orders.json", "orders.json"},
        {"https://example.com/api/orders.php?x=1/2", "2.json"},
        {"https://example.com/api/items?page=2", "items.json"},
        {"https://example.com/api/", "a.json"},
        {"https://example.com/data.tar.gz", "data.tar.json"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Url.toStdString());
        EXPECT_EQ(TFileDownloader::DefaultFileNameOfUrl(row.Url), row.Name);
    }
    // DefaultTargetOfUrl joins that name to a folder that exists once the call returns.
    const QString target = TFileDownloader::DefaultTargetOfUrl(QStringLiteral("http://h/x.json"));
    EXPECT_TRUE(target.endsWith(QStringLiteral("/Ambertide/x.json"))) << target.toStdString();
    EXPECT_TRUE(QFileInfo(QFileInfo(target).path()).isDir());
}

// Every failure raises, reports "Download Failed." and leaves the old file
// exactly as it was, without a temporary file beside it.
struct TFailureRow {
    const char* Name;
    TTestRoute Route;
    int TimeoutMs;
    QString MessagePart;
    friend void PrintTo(const TFailureRow& row, std::ostream* os) { *os << row.Name; }
};

// Runs each row with the server, monitor and downloader of FileDownloaderTest.
class FileDownloaderFailureTest : public FileDownloaderTest, public ::testing::WithParamInterface<TFailureRow> {};

TEST_P(FileDownloaderFailureTest, KeepsTheOldTarget)
{
    const TFailureRow& row = GetParam();
    WriteFileBytes(Target(), GoodContent);
    Server.SetRoute(QStringLiteral("/x"), row.Route);
    Downloader.SetTimeout(row.TimeoutMs);
    const QString url = Server.Url(QStringLiteral("/x"));
    try {
        Downloader.Download(url, Target());
        // Reaching this line means Download returned instead of raising.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(row.MessagePart)) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(Target()), GoodContent);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("out.json")});
    EXPECT_EQ(Monitor.Status, QStringLiteral("Download Failed."));
    // value() gives -1 when no progress was reported, so this check needs at least one report and
    // the last one to be 0.
    EXPECT_EQ(Monitor.Values.value(Monitor.Values.size() - 1, -1), 0);
}

// Row names become test names; the Stalled row waits 300 ms, hence "0.3 seconds" in its message,
// and CutShort's empty part matches any message, so that row checks only that the cut raises and
// the target survives.
INSTANTIATE_TEST_SUITE_P(
    Roads, FileDownloaderFailureTest,
    ::testing::Values(
        TFailureRow{"NotFound", {.Status = 404, .Reason = "Not Found", .Body = "missing"}, 5000,
                    QStringLiteral("Not Found")},
        TFailureRow{"ServerError", {.Status = 500, .Reason = "Internal Server Error", .Body = "{}"}, 5000,
                    QStringLiteral("Internal Server Error")},
        TFailureRow{"HtmlByType", {.Headers = {{"Content-Type", "text/html; charset=utf-8"}}, .Body = "<p>log in</p>"},
                    5000, QStringLiteral("HTML page")},
        TFailureRow{"HtmlByContent", {.Body = "\n<!DOCTYPE html><html></html>"}, 5000, QStringLiteral("HTML page")},
        TFailureRow{"EmptyBody", {.Body = ""}, 5000, QStringLiteral("without any data")},
        TFailureRow{"TextError", {.Body = "Service temporarily unavailable\n"}, 5000,
                    QStringLiteral("not JSON, not a data file (it begins \"Service temporarily unavailable\")")},
        TFailureRow{"XmlError", {.Headers = {{"Content-Type", "application/xml"}}, .Body = "<?xml version=\"1.0\"?><e/>"},
                    5000, QStringLiteral("not JSON")},
        TFailureRow{"JsonCutByTheServer", {.Body = "[{\"a\": 1}, {\"a\""}, 5000, QStringLiteral("not JSON")},
        TFailureRow{"CommandsBetweenBraces", {.Body = "{}\ntouch PWNED\n{}"}, 5000, QStringLiteral("not JSON")},
        TFailureRow{"NoContent", {.Status = 204, .Reason = "No Content"}, 5000, QStringLiteral("without any data")},
        TFailureRow{"Stalled", {.Body = "[" + Repeat(' ', 300) + "]", .ChunkSize = 100, .StallAfterFirst = true},
                    300, QStringLiteral("No data received for 0.3 seconds from")},
        TFailureRow{"CutShort", {.Body = "[" + Repeat(' ', 998) + "]", .CutAfter = 500}, 5000, QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

// The address is checked first: each refused one raises with the address appended to the message,
// and the old target keeps its bytes.
TEST_F(FileDownloaderTest, RefusesOtherSchemesBeforeTouchingTheTarget)
{
    WriteFileBytes(Target(), GoodContent);
    for (const QString& url : {QStringLiteral("ftp://127.0.0.1/a.json"), QStringLiteral("file:///etc/hostname"),
                              QStringLiteral("not a url")}) {
        SCOPED_TRACE(url.toStdString());
        try {
            Downloader.Download(url, Target());
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Only http:// and https:// addresses can be downloaded: ") + url);
        }
        EXPECT_EQ(ReadFileBytes(Target()), GoodContent);
    }
}

TEST_F(FileDownloaderTest, StopKeepsTheOldTargetAndReportsStopped)
{
    WriteFileBytes(Target(), GoodContent);
    Server.SetRoute(QStringLiteral("/slow"), {.Body = Repeat('x', 500), .Chunked = true, .ChunkSize = 100,
                                              .ChunkDelayMs = 100});
    // Stops at the first report above 0; five pieces sent 100 ms apart leave time to stop partway
    // through.
    Monitor.OnProgress = [this](int value) {
        if (value > 0)
            Downloader.StopDownload();
    };
    // A stop makes Download return false and sets Stopped instead of raising, and drops the last
    // progress value to 0.
    EXPECT_FALSE(Downloader.Download(Server.Url(QStringLiteral("/slow")), Target()));
    EXPECT_TRUE(Downloader.Stopped());
    EXPECT_EQ(Monitor.Status, QStringLiteral("Download Stopped."));
    EXPECT_EQ(Monitor.Values.last(), 0);
    EXPECT_EQ(ReadFileBytes(Target()), GoodContent);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("out.json")});

    // The stop flag belongs to one download: the next one runs to its end.
    Monitor.OnProgress = nullptr;
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), JsonBody);
}

TEST_F(FileDownloaderTest, MissingTargetFolderFailsClearly)
{
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    // The folders on this path do not exist and are not created; the error names the file in
    // quotes.
    const QString target = Dir.File(QStringLiteral("no/such/folder/a.json"));
    try {
        Downloader.Download(Server.Url(QStringLiteral("/a.json")), target);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"") + target + "\"")) << e.what();
    }
}

// A session file from anyone names the target: only a file that holds JSON
// already, or a new one named as JSON data, is written, and no symbolic link
// leads out of its folder. A refused target is named and left as it was.
TEST_F(FileDownloaderTest, ReplacesOnlyWhatHoldsJson)
{
    struct TRow {
        const char* Name;
        QString File;         // in the test folder
        QByteArray Content;   // of an existing file; "" with Exists false: none
        bool Exists;
        bool Allowed;
    };
    const QByteArray bashrc = "# ~/.bashrc\ncase $- in *i*) ;; *) return;; esac\nexport PATH=$HOME/bin:$PATH\n";
    const TRow rows[] = {
        {"new json", "new.json", {}, false, true},
        {"new json lines", "new.ndjson", {}, false, true},
        {"new compressed", "new.json.gz", {}, false, true},
        {"new start-up file", ".bashrc", {}, false, false},
        {"new text file", "notes.txt", {}, false, false},
        {"a bare extension", ".json", {}, false, false},
        {"JSON document", "old.dat", R"({"a": [1, 2.5e3, true, null, "x\"y"]})", true, true},
        {"JSON lines", "old.jsonl", "{\"a\": 1}\n{\"a\": 2}\n", true, true},
        {"JSON with a mark and comments", "old.json", "\xEF\xBB\xBF// export\n[1, /* two */ 2]", true, true},
        {"JSON as UTF-16", "old16.json", QByteArray("\xFF\xFE", 2) + QByteArray("[\0\n\0]\0", 6), true, true},
        {"wrapped JSON", "old.js", "data([1, 2]);", true, true},
        {"compressed JSON", "old.json.gz", Compress(QStringLiteral("gzip"), "[{\"a\": 1}]"), true, true},
        {"shell start-up file", "profile.json", bashrc, true, false},
        {"shell test", "x.json", "[ -f ~/.x ] && . ~/.x\n", true, false},
        {"INI file", "settings.json", "[General]\nkey=value\n", true, false},
        {"a command in JSON's clothes", "cmd.json", "{}\nrm -rf ~\n", true, false},
        {"an empty file", "empty.json", "", true, false},
        {"an HTML page", "page.json", "<!DOCTYPE html><html></html>", true, false},
        {"compressed text", "text.json.gz", Compress(QStringLiteral("gzip"), "echo hi\n"), true, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString target = Dir.File(row.File);
        if (row.Exists)
            WriteFileBytes(target, row.Content);
        if (row.Allowed) {
            // An allowed target comes back as its absolute path.
            EXPECT_EQ(TFileDownloader::CheckTarget(target), QFileInfo(target).absoluteFilePath());
        } else {
            // ErrorOf returns the raised message, which must start with the quoted target and a
            // colon.
            const QString message = ErrorOf([&] { TFileDownloader::CheckTarget(target); });
            EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot download to \"") + target + QStringLiteral("\": ")))
                << message.toStdString();
            if (row.Exists)
                EXPECT_EQ(ReadFileBytes(target), row.Content);
            else
                EXPECT_FALSE(QFileInfo::exists(target));
        }
    }

    // A link to a JSON file of its folder is followed; one out of it is not.
    QDir().mkpath(Dir.File(QStringLiteral("elsewhere")));
    WriteFileBytes(Dir.File(QStringLiteral("elsewhere/data.json")), GoodContent);
    WriteFileBytes(Dir.File(QStringLiteral("here.json")), GoodContent);
    // QFile::link takes the existing file first, then the link: near.json leads to a file in the
    // same folder, far.json into a subfolder, dangling.json to a file that does not exist.
    ASSERT_TRUE(QFile::link(Dir.File(QStringLiteral("here.json")), Dir.File(QStringLiteral("near.json"))));
    ASSERT_TRUE(QFile::link(Dir.File(QStringLiteral("elsewhere/data.json")), Dir.File(QStringLiteral("far.json"))));
    ASSERT_TRUE(QFile::link(Dir.File(QStringLiteral("elsewhere/none.json")), Dir.File(QStringLiteral("dangling.json"))));
    // For a link the result is the file it leads to, here.json.
    EXPECT_EQ(TFileDownloader::CheckTarget(Dir.File(QStringLiteral("near.json"))), Dir.File(QStringLiteral("here.json")));
    for (const char* link : {"far.json", "dangling.json"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(ErrorOf([&] { TFileDownloader::CheckTarget(Dir.File(QString::fromLatin1(link))); })
                        .contains(QStringLiteral("it is a symbolic link to")));
    }

    // The refusal comes before the request, and the download writes through a link.
    Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
    WriteFileBytes(Dir.File(QStringLiteral("rc")), bashrc);
    EXPECT_THROW(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Dir.File(QStringLiteral("rc"))), Exception);
    EXPECT_EQ(Server.RequestCount(), 0);
    EXPECT_EQ(ReadFileBytes(Dir.File(QStringLiteral("rc"))), bashrc);
    // The data lands in here.json, while near.json is still a link to it.
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Dir.File(QStringLiteral("near.json"))));
    EXPECT_EQ(ReadFileBytes(Dir.File(QStringLiteral("here.json"))), JsonBody);
    EXPECT_TRUE(QFileInfo(Dir.File(QStringLiteral("near.json"))).isSymLink());
}

// TLS fixture: skipped without a TLS backend, it makes a test certificate and key in the test
// folder, serves https with them and allows 10 seconds per download.
class FileDownloaderTlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        ASSERT_TRUE(MakeTestCertificate(Dir.Path(), Certificate, Key));
        ASSERT_TRUE(Server.Start(Certificate, Key));
        Server.SetRoute(QStringLiteral("/a.json"), {.Body = JsonBody});
        Downloader.SetTimeout(10000);
    }
    QString Target() const { return Dir.File(QStringLiteral("out.json")); }

    TTestDir Dir;
    QSslCertificate Certificate;
    QSslKey Key;
    TTestHttpServer Server;
    TFileDownloader Downloader;
};

TEST_F(FileDownloaderTlsTest, DownloadsFromATrustedServer)
{
    // Trusting the test certificate as a CA is what lets this download pass; the next test leaves
    // it out.
    Downloader.AddCaCertificates({Certificate});
    ASSERT_TRUE(Server.Url(QStringLiteral("/")).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Target()));
    EXPECT_EQ(ReadFileBytes(Target()), JsonBody);
}

TEST_F(FileDownloaderTlsTest, RefusesAnUnknownCertificate)
{
    WriteFileBytes(Target(), GoodContent);
    // Without that certificate the download raises and the old target keeps its bytes.
    EXPECT_THROW(Downloader.Download(Server.Url(QStringLiteral("/a.json")), Target()), Exception);
    EXPECT_EQ(ReadFileBytes(Target()), GoodContent);
}

}  // namespace
