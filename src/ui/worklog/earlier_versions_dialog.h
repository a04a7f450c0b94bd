#pragma once

// "Earlier Versions": the backups of a project document, newest first, each with when it was kept
// and what it holds (weeks, entries, hours), and a "Restore" button that puts it back (what stands
// there now is kept as an earlier version first).

#include "core/backups.h"
#include "ui/widgets/modal_overlay.h"

#include <QList>

class QPushButton;

namespace quillmark {

class EarlierVersionsDialog : public ModalOverlay
{
    Q_OBJECT
public:
    EarlierVersionsDialog(QWidget *over, const QList<BackupSummary> &versions);

    // The "Restore" button of each version, in the list's order.
    const QList<QPushButton *> &restoreButtons() const { return m_restore; }
    // The text each version is listed with.
    static QString describe(const BackupSummary &version);

Q_SIGNALS:
    void restoreRequested(const Backup &backup);

private:
    QList<QPushButton *> m_restore;
};

} // namespace quillmark
