// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "TestHttpServer.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>

// Certificate and key are stored before listening so that incomingConnection sees them; a null
// certificate means plain HTTP. Port 0 lets the system pick a port, which Url reads back.
bool TTestHttpServer::Start(const QSslCertificate& certificate, const QSslKey& key)
{
    FCertificate = certificate;
    FKey = key;
    return listen(QHostAddress::LocalHost, 0);
}

QString TTestHttpServer::Url(const QString& path) const
{
    // The scheme depends on whether a certificate was given. The path is appended as is, so it
    // should start with "/".
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(FCertificate.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(serverPort())
        .arg(path);
}

void TTestHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = nullptr;
    if (FCertificate.isNull()) {
        // Each socket is a child of the server, so it is deleted along with the server if not
        // before.
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        auto* tls = new QSslSocket(this);
        tls->setSocketDescriptor(descriptor);
        tls->setLocalCertificate(FCertificate);
        tls->setPrivateKey(FKey);
        // The handshake starts here; readyRead then delivers decrypted bytes to Serve.
        tls->startServerEncryption();
        socket = tls;
    }
    Serve(socket);
}

void TTestHttpServer::Serve(QTcpSocket* socket)
{
    // The shared buffer gathers partial reads across readyRead calls until the header block is
    // complete.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        // Waits for the blank line that ends the headers; any request body is ignored.
        const int end = request->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = request->left(end).split('\n');
        // From a request line such as "GET /x HTTP/1.1", item 1 is the path; a missing item gives
        // an empty path, which gets a 404.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        for (const QByteArray& line : lines) {
            // Header names are matched ignoring case; 11 is the length of "user-agent:".
            if (line.toLower().startsWith("user-agent:"))
                FLastUserAgent = line.mid(11).trimmed();
        }
        ++FRequestCount;
        request->clear();
        Answer(socket, QString::fromLatin1(first.value(1)));
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void TTestHttpServer::Answer(QTcpSocket* socket, const QString& path)
{
    TTestRoute route = FRoutes.value(path);
    // For a path with no route, the status, reason and body are replaced and the other fields keep
    // their defaults.
    if (!FRoutes.contains(path)) {
        route.Status = 404;
        route.Reason = "Not Found";
        route.Body = "no such file";
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.Status) + ' ' + route.Reason + "\r\n";
    for (const auto& header : route.Headers)
        head += header.first + ": " + header.second + "\r\n";
    if (route.Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(route.Body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    QList<QByteArray> pieces;
    // With ChunkSize 4, a 10-byte body splits into 4, 4 and 2. Without ChunkSize the whole body is
    // one piece, and qMax keeps the step at least 1.
    const int size = route.ChunkSize > 0 ? route.ChunkSize : qMax<qsizetype>(1, route.Body.size());
    // Content-Length has already announced the full body, so CutAfter makes the response end
    // early.
    const QByteArray body = route.CutAfter >= 0 ? route.Body.left(route.CutAfter) : route.Body;
    for (int at = 0; at < body.size(); at += size)
        pieces.append(body.mid(at, size));
    if (route.StallAfterFirst)
        pieces = pieces.mid(0, 1);

    // Delayed sends check the guard, because the socket may be deleted after it disconnects.
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, route](const QByteArray& piece) {
        if (!guard)
            return;
        guard->write(route.Chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
        guard->flush();
    };
    auto finish = [guard, route] {
        if (!guard)
            return;
        if (route.StallAfterFirst)
            return;  // keeps the connection open without a byte more
        if (route.Chunked)
            guard->write("0\r\n\r\n");
        guard->disconnectFromHost();
    };
    int delay = 0;
    // The first piece goes out at once and piece i is timed for i times ChunkDelayMs. finish uses
    // the last piece's delay, and every timer is bound to the socket's lifetime.
    for (int i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            send(pieces[i]);
            continue;
        }
        delay += route.ChunkDelayMs;
        QTimer::singleShot(delay, socket, [send, piece = pieces[i]] { send(piece); });
    }
    QTimer::singleShot(delay, socket, finish);
}

bool MakeTestCertificate(const QString& folder, QSslCertificate& certificate, QSslKey& key)
{
    const QString certPath = folder + QStringLiteral("/cert.pem");
    const QString keyPath = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Waits up to 60 s; a start failure, timeout or nonzero exit gives false.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certPath);
    QFile keyFile(keyPath);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return false;
    certificate = certificates.first();
    // The key is read as RSA in the default PEM format; a null key counts as failure.
    key = QSslKey(&keyFile, QSsl::Rsa);
    return !key.isNull();
}
