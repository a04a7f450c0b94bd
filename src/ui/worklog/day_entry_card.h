#pragma once

// One day entry on the week page: "Day N", then each label on a line of its own above its value
// (date, hours, title, challenges, description), and at the trailing edge the pencil and the red
// bin. The card takes the keyboard focus, so Delete on a focused card asks to delete it.

#include "core/day_entry_texts.h"
#include "ui/widgets/card_frame.h"

class QLabel;
class QToolButton;

namespace quillmark {

class DayEntryCard : public CardFrame
{
    Q_OBJECT
public:
    explicit DayEntryCard(const DayEntryTexts &texts, QWidget *parent = nullptr);

    const DayEntryTexts &texts() const { return m_texts; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DayEntryTexts m_texts;
    QToolButton *m_edit;
    QToolButton *m_delete;
};

} // namespace quillmark
