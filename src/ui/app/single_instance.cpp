#include "ui/app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace quillmark {

namespace {

constexpr int connectTimeout = 1000;
constexpr int lockTimeout = 5000;
const QByteArray activateRequest = QByteArrayLiteral("activate\n");

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    QByteArray user = qgetenv("USER");
    if (user.isEmpty())
        user = qgetenv("USERNAME");
    const QByteArray who = user + '\n' + QDir::homePath().toUtf8();
    return QStringLiteral("quillmark-") +
           QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(16));
}

QString SingleInstance::socketName(const QString &name)
{
#ifdef Q_OS_WIN
    return name;
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::temp().filePath(name) : QDir(runtime).filePath(name);
#endif
}

SingleInstance::Start SingleInstance::start()
{
    const QString path = socketName(m_name);
    // Two launches at the same moment take turns: the second finds the first one's socket.
    // Without the lock after a while (a hung launch holds it), this launch goes on regardless.
#ifdef Q_OS_WIN
    QLockFile lock(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
#else
    QLockFile lock(path + QStringLiteral(".lock"));
#endif
    [[maybe_unused]] const bool locked = lock.tryLock(lockTimeout);

    if (askRunningToActivate(path))
        return Start::HandedOver;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file of that name is one a crashed run left behind.
    if (!m_server->listen(path)) {
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            delete m_server;
            m_server = nullptr;
            return Start::Alone;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
    return Start::First;
}

bool SingleInstance::askRunningToActivate(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(connectTimeout))
        return false;
    socket.write(activateRequest);
    const bool sent = socket.waitForBytesWritten(connectTimeout);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeout);
    return sent;
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    // A request is one short line; anything longer or else is not ours and is dropped.
    if (socket->bytesAvailable() > activateRequest.size()) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    if (socket->readLine() == activateRequest)
        Q_EMIT activationRequested();
    socket->disconnectFromServer();
}

} // namespace quillmark
