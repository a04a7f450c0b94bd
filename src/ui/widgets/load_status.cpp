/*
 * Shows what became of a page's file read: a delayed spinner row or a failure panel, and nothing
 * otherwise. showLoading, showFailure, showInvalid and clear fill in what they need and end in
 * setState, which alone records the state and resets what is visible; the delay timer then brings
 * up the spinner if the read is still running. follow ties these methods to the signals of a
 * DocumentSession, and retryRequested leads back to its load, which closes the loop. m_path is set
 * by showInvalid alone and decides whether the folder and start-afresh actions have a file to work
 * on.
 */
#include "ui/widgets/load_status.h"

#include "core/document_session.h"

#include "core/file_queue.h"
#include "core/file_replace.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/show_in_folder.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmark {

LoadStatus::LoadStatus(const QString &failureHeading, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loadStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 0);
    layout->setSpacing(0);

    m_loading = new QWidget(this);
    auto *loadingRow = new QHBoxLayout(m_loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->setSpacing(12);
    loadingRow->addStretch(1);
    m_spinner = new ProgressSpinner(colors::primary, m_loading, 24);
    m_spinner->setObjectName(QStringLiteral("readSpinner"));
    loadingRow->addWidget(m_spinner);
    auto *loadingText = new QLabel(tr("Loading..."), m_loading);
    loadingText->setFont(AppTheme::font(14));
    loadingText->setForegroundRole(QPalette::PlaceholderText);
    loadingRow->addWidget(loadingText);
    loadingRow->addStretch(1);
    layout->addWidget(m_loading);

    m_failure = new QWidget(this);
    m_failure->setObjectName(QStringLiteral("readFailure"));
    setAccessibleRole(m_failure, QAccessible::AlertMessage);
    auto *failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(16, 12, 12, 12);
    failureRow->setSpacing(12);
    auto *icon = new QLabel(m_failure);
    Icons::setLabelIcon(icon, Glyph::WarningAmber, colors::error, 28);
    failureRow->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *heading = new QLabel(failureHeading, m_failure);
    // Plain text keeps Qt from guessing at rich text, so a "<" in the heading shows as it is.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::font(15, QFont::DemiBold));
    QPalette errorPalette = heading->palette();
    errorPalette.setColor(QPalette::WindowText, colors::error);
    heading->setPalette(errorPalette);
    texts->addWidget(heading);
    m_reason = new QLabel(m_failure);
    m_reason->setObjectName(QStringLiteral("readFailureReason"));
    // An error may quote any characters, and they must appear literally rather than be parsed as
    // markup.
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette reasonPalette = m_reason->palette();
    reasonPalette.setColor(QPalette::WindowText, colors::secondaryText);
    m_reason->setPalette(reasonPalette);
    texts->addWidget(m_reason);
    m_advice = new QLabel(m_failure);
    m_advice->setObjectName(QStringLiteral("readFailureAdvice"));
    m_advice->setWordWrap(true);
    m_advice->setPalette(reasonPalette);
    texts->addWidget(m_advice);
    failureRow->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    m_retry = primaryButton(tr("Try Again"), std::nullopt, m_failure);
    m_retry->setObjectName(QStringLiteral("retryReadButton"));
    buttons->addWidget(m_retry);
    // The widget does not read anything itself; the click is passed on as its own signal for
    // whoever owns the read.
    connect(m_retry, &QPushButton::clicked, this, &LoadStatus::retryRequested);
    m_openFolder = outlinedButton(tr("Open Folder"), m_failure);
    m_openFolder->setObjectName(QStringLiteral("openFolderButton"));
    buttons->addWidget(m_openFolder);
    // The path is looked up at the click, not captured here, so the button opens the file of the
    // latest showInvalid.
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        if (!m_path.isEmpty())
            showFileInFolder(m_path);
    });
    m_startAfresh = outlinedButton(tr("Start Afresh"), m_failure);
    m_startAfresh->setObjectName(QStringLiteral("startAfreshButton"));
    m_startAfresh->setToolTip(tr("Keeps the unreadable file beside it under a new name and starts anew"));
    buttons->addWidget(m_startAfresh);
    connect(m_startAfresh, &QPushButton::clicked, this, &LoadStatus::startAfresh);
    failureRow->addLayout(buttons);
    // A plain child widget does not fill its background by default; with this on, the Window
    // colour set below becomes the panel's tint.
    m_failure->setAutoFillBackground(true);
    QPalette panel = m_failure->palette();
    panel.setColor(QPalette::Window, QColor(0xFD, 0xEC, 0xEE));
    m_failure->setPalette(panel);
    layout->addWidget(m_failure);

    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(progressDelay);
    // setState hides both the row and this whole widget, so both have to be shown here. The state
    // check keeps a timeout from showing the spinner for anything but a running read.
    connect(m_delay, &QTimer::timeout, this, [this] {
        if (m_state == State::Loading) {
            m_loading->show();
            show();
        }
    });
    // Comes last because setState uses the timer, the loading row and the failure panel, which
    // must all exist by now. It leaves the widget hidden until a read is reported.
    setState(State::Idle);
}

void LoadStatus::showLoading()
{
    setState(State::Loading);
}

void LoadStatus::showFailure(const QString &reason)
{
    m_reason->setText(reason);
    m_advice->setText(tr("Nothing is saved until it has been read. Try again once the file is available."));
    // No file is offered for this kind of failure. The empty path also turns startAfresh and the
    // folder action into no-ops, in step with the hidden buttons.
    m_path.clear();
    m_openFolder->hide();
    m_startAfresh->hide();
    setState(State::Failed);
}

void LoadStatus::showInvalid(const QString &reason, const QString &path)
{
    m_reason->setText(reason);
    m_advice->setText(tr("Quillmark cannot read this file whole, so it will not save over it. Correct it in "
                         "a text editor and try again, or start afresh: the file is then kept beside it "
                         "under a new name."));
    m_path = path;
    // Without a path neither action has a file to work on, so only "Try Again" remains.
    m_openFolder->setVisible(!path.isEmpty());
    m_startAfresh->setVisible(!path.isEmpty());
    setState(State::Failed);
}

void LoadStatus::startAfresh()
{
    if (m_path.isEmpty())
        return;
    // The job carries its own copy of the path, so a later showFailure that clears m_path does not
    // change which file is set aside.
    FileQueue::instance().post(
        this, [path = m_path] { return setAsideUnreadableFile(path); },
        [this](Outcome<QString> kept) {
            // On failure the panel and m_path stay as they are, so the user can press the button
            // again. No new read is asked for.
            if (!kept) {
                showNotice(this, tr("Could not set the file aside: %1").arg(kept.error()));
                return;
            }
            showNotice(this,
                       tr("The unreadable file was kept as %1.").arg(QFileInfo(kept.value()).fileName()));
            // The page reads its file again: now absent, so it starts from the defaults.
            Q_EMIT retryRequested();
        });
}

void LoadStatus::clear()
{
    setState(State::Idle);
}

bool LoadStatus::isLoadingShown() const
{
    // False during the first progressDelay milliseconds, when the state is already Loading but the
    // row is still hidden. isHidden, unlike isVisible, does not depend on whether the page around
    // this widget is on screen.
    return m_state == State::Loading && !m_loading->isHidden() && !isHidden();
}

bool LoadStatus::isFailureShown() const
{
    return m_state == State::Failed && !isHidden();
}

QString LoadStatus::failureText() const
{
    // The label keeps its last text after a retry or clear, so the state decides whether that text
    // still counts.
    return m_state == State::Failed ? m_reason->text() : QString();
}

void LoadStatus::setState(State state)
{
    m_state = state;
    // Each change of state cancels the pending spinner. A read that ends after 300 ms stops the
    // 400 ms timer and never shows the row; a second showLoading starts the full wait again.
    m_delay->stop();
    m_loading->hide();
    m_failure->setVisible(state == State::Failed);
    // Loading hides the whole widget too, including an earlier failure, so a quick retry leaves
    // the place empty rather than flashing a spinner.
    setVisible(state == State::Failed);
    if (state == State::Loading)
        m_delay->start();
}

void LoadStatus::follow(DocumentSession *session)
{
    connect(session, &DocumentSession::readStarted, this, &LoadStatus::showLoading);
    connect(session, &DocumentSession::readEnded, this, &LoadStatus::clear);
    // Only a file that was reached but is not whole gets the panel with the file actions; other
    // failures carry just their reason.
    connect(session, &DocumentSession::readFailed, this, [this](const ReadFinding &finding) {
        if (finding.kind == ReadFinding::Kind::NotWhole)
            showInvalid(finding.error, finding.path);
        else
            showFailure(finding.error);
    });
    connect(this, &LoadStatus::retryRequested, session, &DocumentSession::load);
}

} // namespace quillmark
