#pragma once

// The week details dialog of the week page: the week's title and summary, and "Save Details".
// It only collects the two texts; the week page writes them and closes the dialog once the week
// is saved. A click outside or Esc closes it, asking first when a text was changed.

#include "ui/widgets/modal_overlay.h"

class QLabel;
class QPushButton;

namespace quillmark {

class ModernField;
class ModernTextArea;

class WeekDetailsDialog : public ModalOverlay
{
    Q_OBJECT
public:
    static constexpr int width = 550;

    // The fields start with the week's current title and summary.
    WeekDetailsDialog(QWidget *over, const QString &title, const QString &summary);

    QString title() const;
    QString weekTitle() const;
    QString weekSummary() const;

    ModernField *titleField() const { return m_title; }
    ModernTextArea *summaryField() const { return m_summary; }
    QPushButton *saveButton() const { return m_save; }

Q_SIGNALS:
    void saveRequested(const QString &title, const QString &summary);

private:
    QLabel *m_heading;
    ModernField *m_title;
    ModernTextArea *m_summary;
    QPushButton *m_save;
};

} // namespace quillmark
