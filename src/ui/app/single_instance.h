#pragma once

// One program per user. The first launch listens on a local socket whose name is made from the
// user and the home folder; a later launch connects, asks the running program to bring its window
// forward, and ends. The socket lies in the user's own runtime folder (a named pipe on Windows), and
// only the user's own processes may connect. A socket left behind by a run that crashed is taken
// over.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace quillmark {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Start {
        First,      // no program of this user runs: this one listens now
        HandedOver, // the running program was asked to come forward: this launch ends
        Alone,      // neither (the socket could not be made): this one runs without listening
    };

    // `name` defaults to the one of the current user and home folder.
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands over to a running program of the same name, or else starts listening.
    Start start();

    QString name() const { return m_name; }
    static QString defaultName();
    // What the socket of `name` is called for QLocalSocket: a path in the runtime folder on Linux
    // and macOS, where a bare name would land in the shared /tmp; the bare name on Windows.
    static QString socketName(const QString &name);

Q_SIGNALS:
    // A later launch asked this program to bring its window forward.
    void activationRequested();

private:
    static bool askRunningToActivate(const QString &socket);
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace quillmark
