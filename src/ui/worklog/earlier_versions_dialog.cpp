/*
 * Turns a list of backup summaries into a scrollable card with one row per version, in the order
 * the caller passed them. The constructor builds all rows once, and describe() supplies the text
 * for both the row's label and its button's accessible name. A click only emits restoreRequested
 * with that row's backup; ProjectDetailPage closes the dialog and does the restore.
 */
#include "ui/worklog/earlier_versions_dialog.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_header.h"
#include "ui/widgets/page_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmark {

QString EarlierVersionsDialog::describe(const BackupSummary &version)
{
    const QString when = version.backup.made.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    // An unreadable version has no counts worth showing, so only its time is given.
    if (!version.readable)
        return tr("%1 · cannot be read").arg(when);
    // Only a count of exactly 1 takes the singular: 1 gives "1 week", 0 gives "0 weeks".
    const auto counted = [](qint64 count, const QString &one, const QString &many) {
        return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
    };
    // Twelve significant digits hide floating-point noise and trailing zeros: 8.0 shows as "8",
    // and 0.1 + 0.2 as "0.3".
    const QString hours = QLocale::c().toString(version.hours, 'g', 12);
    return tr("%1 · %2, %3, %4")
        .arg(when, counted(version.weeks, tr("week"), tr("weeks")),
             counted(version.entries, tr("entry"), tr("entries")),
             hours + (version.hours == 1 ? tr(" hour") : tr(" hours")));
}

EarlierVersionsDialog::EarlierVersionsDialog(QWidget *over, const QList<BackupSummary> &versions)
    : ModalOverlay(over, tr("Earlier Versions"))
{
    setObjectName(QStringLiteral("earlierVersionsDialog"));
    auto *content = new QWidget;
    content->setFixedWidth(600);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 20);
    layout->setSpacing(12);
    addDialogHeader(layout, Glyph::Schedule, tr("Earlier Versions"), content);
    auto *lead = new QLabel(tr("Restoring a version keeps the current one as an earlier version."), content);
    lead->setWordWrap(true);
    lead->setFont(AppTheme::font(13));
    layout->addWidget(lead);

    QScrollArea *scroll = makeScrollArea(tr("Earlier versions"), content);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    if (versions.isEmpty()) {
        auto *none = new QLabel(tr("No earlier versions yet."), list);
        none->setObjectName(QStringLiteral("noEarlierVersions"));
        none->setFont(AppTheme::font(14));
        rows->addWidget(none);
    }
    for (const BackupSummary &version : versions) {
        auto *row = new QHBoxLayout;
        auto *text = new QLabel(describe(version), list);
        text->setFont(AppTheme::font(14));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        QPushButton *restore = accentButton(tr("Restore"), std::nullopt, list);
        restore->setAccessibleName(tr("Restore the version of %1").arg(describe(version)));
        restore->setEnabled(version.readable);
        // The backup is captured by value, because the click comes after the constructor has
        // returned and the caller's list may be gone.
        connect(restore, &QPushButton::clicked, this,
                [this, backup = version.backup] { Q_EMIT restoreRequested(backup); });
        // Buttons of unreadable versions are added too, though disabled, so that an index here
        // matches the index in `versions`.
        m_restore << restore;
        row->addWidget(restore);
        rows->addLayout(row);
    }
    // Takes the spare height, so that a few rows stay together at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    setContent(content);
    setPreferredCardHeight(520);
    // first() must not be called on an empty list, which is what no versions leaves here.
    if (!m_restore.isEmpty())
        setInitialFocus(m_restore.first());
}

} // namespace quillmark
