// SPDX-License-Identifier: MIT
#include "UFileDownloader.h"

#include "UAppFolders.h"
#include "UException.h"
#include "UJsonTextCheck.h"
#include "UProgressMonitor.h"
#include "UStopSignal.h"
#include "UStreamDecoder.h"
#include "UTextCodec.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <climits>

const QString TFileDownloader::UserAgent = QStringLiteral(
    "\tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) Gecko/20100101 Firefox/60.0");

namespace {

// The progress range used when the body's length is unknown: the counter then moves by
// NextFakeProgress steps within 0 to 100.
constexpr int FakeTotal = 100;

QUrl CheckedUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Exception(QStringLiteral("Only http:// and https:// addresses can be downloaded: ") + text);
    return url;
}

// An error page or a log-in page answered with status 200 must not replace a
// data file, so HTML is refused by its content type and by its first bytes.
bool LooksLikeHtml(const QNetworkReply& reply, const QByteArray& firstBytes)
{
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().trimmed().toLower();
    if (type.startsWith(QLatin1String("text/html")) || type.startsWith(QLatin1String("application/xhtml")))
        return true;
    // Only the first chunk received is looked at, up to 512 bytes. A UTF-8 or UTF-16 mark and
    // leading blanks are skipped before the lower-case compare.
    QByteArray head = firstBytes.left(512);
    head = head.mid(BomOf(EncodingFromBom(head)).size()).trimmed().toLower();
    return head.startsWith("<!doctype html") || head.startsWith("<html");
}

// The answer checked out: JSON from its start (its decompressed start when it
// is compressed), and, when it is plain text, ending as JSON ends, so that a
// text error page or a cut answer does not replace a data file. The reader
// reads the whole body later, with positions for its faults.
bool LooksLikeJson(const QByteArray& head, bool whole, const QByteArray& tail)
{
    bool cut = false;
    const QByteArray text = JsonTextCheck::TextHead(head, whole, cut);
    if (!JsonTextCheck::IsJsonText(text, cut))
        return false;
    // A compressed body passes on its decompressed head alone. Its tail is compressed bytes and
    // says nothing about how the text ends.
    if (TCompressionFormats::Instance().Find(head))
        return true;
    const QByteArray last = tail.trimmed();
    // A plain body must end, after trimming blanks, with "}", "]", ")" or ");". A body cut off
    // mid-record fails here.
    return last.endsWith('}') || last.endsWith(']') || last.endsWith(')') || last.endsWith(");");
}

// The names a new download file may take: data files that no other program
// runs or reads as its settings.
bool IsJsonFileName(const QString& path)
{
    // The compression suffix is removed first, so "data.json.gz" is checked as "data.json". A bare
    // ".json" fails because the name must be longer than the extension.
    const QString name = TCompressionFormats::Instance().WithoutSuffix(QFileInfo(path).fileName()).toLower();
    for (const char* ext : {".json", ".jsonl", ".ndjson", ".geojson"})
        if (name.endsWith(QLatin1String(ext)) && name.size() > qsizetype(qstrlen(ext)))
            return true;
    return false;
}

}  // namespace

// The state of one running download.
class TFileDownloader::TTransfer {
public:
    // Points into the running Download call, so that StopDownload and the destructor can abort the
    // reply. It is null when no download runs.
    QNetworkReply* Reply = nullptr;
    bool TimedOut = false;
    bool Signalled = false;  // SIGINT or SIGTERM of an unattended run
    QString Refusal;  // why the body was not accepted, when it was not
};

TFileDownloader::TFileDownloader() = default;

QString TFileDownloader::DefaultFileNameOfUrl(const QString& url)
{
    QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    const int query = name.indexOf(QLatin1Char('?'));
    if (query >= 0)
        name.truncate(query);
    if (name.isEmpty())
        name = QStringLiteral("a");
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name + QStringLiteral(".json");
}

QString TFileDownloader::DefaultTargetOfUrl(const QString& url)
{
    return GetAmbertideDataFolder() + DefaultFileNameOfUrl(url);
}

int TFileDownloader::NextFakeProgress(int current)
{
    // From 0 it goes 5, 10 … 90, 95. From 95 it drops to 85, so it cycles 85, 90, 95 and never
    // reaches 100 before Finish.
    return (current > 90 ? 80 : current) + 5;
}

QString TFileDownloader::CheckTarget(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    QString path = target.absoluteFilePath();
    if (target.isSymLink()) {
        // A link may name another file of its folder, never one elsewhere.
        const QFileInfo linked(target.symLinkTarget());
        // Both folders are compared in canonical form, so a link through another path to the same
        // folder is accepted. The file written is then the link's target.
        if (QDir(linked.absolutePath()).canonicalPath() != QDir(target.absolutePath()).canonicalPath())
            throw Exception(QStringLiteral("Cannot download to \"%1\": it is a symbolic link to \"%2\", outside its "
                                           "folder.")
                                .arg(targetPath, target.symLinkTarget()));
        path = linked.absoluteFilePath();
    }
    const QFileInfo file(path);
    // isSymLink catches a dangling link, for which exists is false. Such a link is no regular
    // file, so it is refused rather than treated as a new file.
    if (file.exists() || file.isSymLink()) {
        if (!file.isFile() || !JsonTextCheck::FileHoldsJson(path))
            throw Exception(QStringLiteral("Cannot download to \"%1\": it holds no JSON data, and a download replaces "
                                           "only a JSON file.")
                                .arg(targetPath));
    } else if (!IsJsonFileName(path)) {
        throw Exception(QStringLiteral("Cannot download to \"%1\": a new download file is named .json, .jsonl, .ndjson "
                                       "or .geojson (also compressed, such as .json.gz).")
                            .arg(targetPath));
    }
    return path;
}

TFileDownloader::~TFileDownloader()
{
    if (FTransfer && FTransfer->Reply)
        FTransfer->Reply->abort();
}

void TFileDownloader::StopDownload()
{
    FStopped = true;
    if (FTransfer && FTransfer->Reply)
        FTransfer->Reply->abort();
}

bool TFileDownloader::Download(const QString& url, const QString& targetPath)
{
    // Refuses a second Download while one runs, for instance one started from a monitor callback,
    // since FTransfer would be overwritten.
    if (FTransfer)
        throw Exception(QStringLiteral("A download is already running."));
    FStopped = false;
    FContentLength = -1;
    FFakeProgress = 0;
    // Without a monitor, progress goes to this local one, so the code below never checks for null.
    TMockProgressMonitor silent;
    TProgressMonitor& monitor = FMonitor ? *FMonitor : silent;

    TTransfer transfer;
    FTransfer = &transfer;
    // Clears FTransfer on every exit, thrown or returned. This way it never points at the transfer
    // after this stack frame is gone.
    struct TClear {
        TTransfer*& Slot;
        ~TClear() { Slot = nullptr; }
    } clear{FTransfer};

    try {
        const QUrl address = CheckedUrl(url);
        // The temporary file lies beside the target, so that the final rename
        // stays on one file system and is atomic.
        QSaveFile file(CheckTarget(targetPath));
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Cannot create file \"%1\": %2").arg(targetPath, file.errorString()));

        QNetworkRequest request(address);
        request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
        // Redirects are followed, except from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (url.trimmed().toLower().startsWith(QLatin1String("https://"))) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            // TLS 1.0 and 1.1 are broken and refused by current servers.
            tls.setProtocol(QSsl::TlsV1_2OrLater);
            // The extra certificates are added to the system ones, since setting them alone would
            // replace the trusted set.
            if (!FExtraCaCertificates.isEmpty())
                tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + FExtraCaCertificates);
            request.setSslConfiguration(tls);
        }
        // The manager is made on first use and kept for later downloads.
        if (!FManager)
            FManager = std::make_unique<QNetworkAccessManager>();

        QNetworkReply* reply = FManager->get(request);
        // The reply is released with deleteLater on any exit from the try block, never deleted
        // directly.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
        transfer.Reply = reply;

        QEventLoop loop;
        QTimer idle;
        idle.setSingleShot(true);
        idle.setInterval(FTimeoutMs);
        // The timer is restarted by every chunk, so it measures silence, not total time. The abort
        // ends the reply with finished, which quits the loop.
        QObject::connect(&idle, &QTimer::timeout, reply, [&] {
            transfer.TimedOut = true;
            reply->abort();
        });
        // A signal ends a download too, however slowly the server answers.
        QTimer signalWatch;
        // Polls for a stop signal while the loop waits, since no data may arrive to give a chance
        // to check it.
        signalWatch.setInterval(TStopSignal::RepeatIntervalMs);
        QObject::connect(&signalWatch, &QTimer::timeout, reply, [&] {
            if (TStopSignal::Received()) {
                transfer.Signalled = true;
                reply->abort();
            }
        });
        signalWatch.start();

        bool begun = false;
        int total = FakeTotal;
        bool fake = true;
        qint64 received = 0;
        QByteArray head, tail;  // the body's first and last bytes
        auto receive = [&] {
            idle.start();
            const QByteArray data = reply->readAll();
            // After a refusal, incoming data is still read, so it is drained and discarded instead
            // of piling up.
            if (!transfer.Refusal.isEmpty() || data.isEmpty())
                return;
            if (!begun) {
                begun = true;
                if (LooksLikeHtml(*reply, data)) {
                    transfer.Refusal = QStringLiteral("The address answered with an HTML page, not a data file: ") + url;
                    reply->abort();
                    return;
                }
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
                if (length.isValid())
                    FContentLength = length.toLongLong();
                // Progress works in int, so a length that is missing, zero, negative or above
                // INT_MAX, or a chunked body, falls back to the 0 to 100 counter. A length of
                // 5,000,000 becomes the total, and received bytes count against it.
                fake = chunked || FContentLength <= 0 || FContentLength > INT_MAX;
                total = fake ? FakeTotal : static_cast<int>(FContentLength);
                monitor.SetTotal(total);
            }
            if (file.write(data) != data.size()) {
                transfer.Refusal = QStringLiteral("Cannot write file \"%1\": %2").arg(targetPath, file.errorString());
                reply->abort();
                return;
            }
            received += data.size();
            // head keeps the body's first HeadSize bytes across chunks. tail keeps the last 64 for
            // LooksLikeJson.
            if (head.size() < JsonTextCheck::HeadSize)
                head += data.left(JsonTextCheck::HeadSize - head.size());
            tail = (tail + data).right(64);
            if (fake) {
                FFakeProgress = NextFakeProgress(FFakeProgress);
                monitor.Progress(FFakeProgress);
            } else {
                monitor.Progress(static_cast<int>(qMin<qint64>(received, total)));
            }
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, receive);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        idle.start();
        // A reply already finished has emitted finished, which would never quit the loop.
        if (!reply->isFinished())
            loop.exec();
        idle.stop();
        // Takes in data still buffered when finished arrived, unless the download was stopped,
        // refused or failed.
        if (!FStopped && transfer.Refusal.isEmpty() && reply->error() == QNetworkReply::NoError)
            receive();  // whatever arrived together with the end

        // A signal is handled before a plain stop. CheckPoint is called once the partial file has
        // been dropped.
        if (transfer.Signalled) {
            file.cancelWriting();
            monitor.Progress(0);
            monitor.ShowStatus(QStringLiteral("Download Stopped."));
            TStopSignal::CheckPoint();
            return false;
        }
        if (FStopped) {
            file.cancelWriting();
            monitor.Progress(0);
            monitor.ShowStatus(QStringLiteral("Download Stopped."));
            return false;
        }
        // abort gives the reply an operation-cancelled error. So timeout and refusal are checked
        // before reply->error, which would hide them behind that generic message.
        if (transfer.TimedOut)
            throw Exception(QStringLiteral("No data received for %1 seconds from %2")
                                .arg(QString::number(FTimeoutMs / 1000.0), url));
        if (!transfer.Refusal.isEmpty())
            throw Exception(transfer.Refusal);
        if (reply->error() != QNetworkReply::NoError)
            throw Exception(reply->errorString());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Any status outside 2xx fails, including a redirect that was not followed.
        if (status < 200 || status >= 300)
            throw Exception(QStringLiteral("The server answered %1 %2 for %3")
                                .arg(QString::number(status),
                                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), url));
        // An empty answer is no data file either; the old copy stays.
        if (!begun)
            throw Exception(QStringLiteral("The address answered without any data, not a data file: ") + url);
        // whole is true when the entire body fits in head. For example, a 300-byte body is
        // received == head.size() when HeadSize exceeds 300.
        if (!LooksLikeJson(head, received == head.size(), tail))
            throw Exception(QStringLiteral("The address answered with text that is not JSON, not a data file (it begins "
                                           "\"%1\"): %2; the previous copy is kept.")
                                .arg(QString::fromUtf8(head.left(40).simplified()), url));
        // The rename onto the target happens only here, after every check has passed.
        if (!file.commit())
            throw Exception(QStringLiteral("Cannot write file \"%1\": %2").arg(targetPath, file.errorString()));
        monitor.Finish(total);
        monitor.ShowStatus(QStringLiteral("Download Complete."));
        return true;
    } catch (const Exception&) {
        // By the time this runs, the uncommitted file has been discarded and the reply released.
        // Only the monitor is reset before the exception goes on.
        monitor.Progress(0);
        monitor.ShowStatus(QStringLiteral("Download Failed."));
        throw;
    }
}
