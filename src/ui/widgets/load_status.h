#pragma once

// What a page shows about the read of its file: nothing while the read is quick, a spinner with
// "Loading..." once it has taken longer than a moment (a slow cloud-synced or network folder), and,
// when the file is there but could not be read, a panel saying so, why, and a "Try Again" button.
// The page keeps its actions that write unavailable until a read has arrived; this widget only
// shows the state. The failure is told to assistive tools as an alert.

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace quillmark {

class DocumentSession;
class ProgressSpinner;

class LoadStatus : public QWidget
{
    Q_OBJECT
public:
    // How long a read may take before the spinner shows.
    static constexpr int progressDelay = 400;

    // `failureHeading` heads the failure panel ("This week could not be read").
    explicit LoadStatus(const QString &failureHeading, QWidget *parent = nullptr);

    // A read has started: the spinner shows after progressDelay unless the read ends first.
    void showLoading();
    // The read failed for `reason`: the failure panel shows until the next read starts.
    void showFailure(const QString &reason);
    // The file at `path` was read but cannot be taken whole (not JSON, a value of another type):
    // the panel says so and why, with "Try Again", "Open Folder" (the file in the system's file
    // manager) and "Start Afresh", which keeps the file beside it under a name that says so
    // (setAsideUnreadableFile) and then asks the page to read again (retryRequested).
    void showInvalid(const QString &reason, const QString &path);
    // The read has arrived: nothing shows.
    void clear();
    // Shows the reads of `session` from now on (a failure as showFailure, a file not whole as
    // showInvalid), and "Try Again" reads again through it.
    void follow(DocumentSession *session);

    bool isLoadingShown() const;
    bool isFailureShown() const;
    QString failureText() const;
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    QPushButton *startAfreshButton() const { return m_startAfresh; }

Q_SIGNALS:
    void retryRequested();

private:
    enum class State { Idle, Loading, Failed };
    void setState(State state);
    void startAfresh();

    State m_state = State::Idle;
    QTimer *m_delay;
    QWidget *m_loading;
    ProgressSpinner *m_spinner;
    QWidget *m_failure;
    QLabel *m_reason;
    QLabel *m_advice;
    QPushButton *m_retry;
    QPushButton *m_openFolder;
    QPushButton *m_startAfresh;
    QString m_path;
};

} // namespace quillmark
