/*
 * Builds the card once from the texts it is given, as a column of labels with two buttons below,
 * and keeps a copy of those texts for its owner. The buttons and the Delete key end in the same
 * two signals; the card itself neither edits nor deletes anything. Painting adds a focus outline
 * on top of what the base frame draws.
 */
#include "ui/worklog/day_entry_card.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {

constexpr int groupGap = 8;

// Word wrap lets a long value grow downwards, and plain text shows an entry's characters as they
// were typed. Selection is by mouse only, which keeps the labels out of the Tab order.
QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

DayEntryCard::DayEntryCard(const DayEntryTexts &texts, QWidget *parent)
    : CardFrame(parent, CardFrame::Style::Row), m_texts(texts)
{
    setObjectName(QStringLiteral("dayEntryCard"));
    const QString dayName = tr("Day %1").arg(texts.day);
    setAccessibleName(dayName);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Press Delete to delete %1").arg(dayName));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 12, 10);
    layout->setSpacing(0);

    auto *day = textLabel(dayName, AppTheme::font(18, QFont::Bold), this);
    day->setObjectName(QStringLiteral("dayLabel"));
    layout->addWidget(day);

    const QFont labelFont = AppTheme::font(AppTheme::bodySize, QFont::Bold);
    const QFont valueFont = AppTheme::font(AppTheme::bodySize);
    // One row per label and value, in the order shown; `name` becomes the value label's object
    // name. A new field needs only a new row here.
    const struct
    {
        QString label;
        QString value;
        QFont font;
        const char *name;
    } groups[] = {
        {tr("Date: "), texts.date, valueFont, "dateValue"},
        {tr("Hours: "), texts.hours, valueFont, "hoursValue"},
        {tr("Title: "), texts.title, AppTheme::font(16), "titleValue"},
        {tr("Challenges: "), texts.challenges, valueFont, "challengesValue"},
        {tr("Description: "), texts.description, valueFont, "descriptionValue"},
    };
    for (const auto &group : groups) {
        // The layout's own spacing is 0, so this gap separates the groups while a label stays
        // tight above its value.
        layout->addSpacing(groupGap);
        layout->addWidget(textLabel(group.label, labelFont, this));
        QLabel *value = textLabel(group.value, group.font, this);
        value->setObjectName(QString::fromLatin1(group.name));
        layout->addWidget(value);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    // The stretch takes the spare width and pushes both buttons to the trailing edge.
    actions->addStretch(1);
    m_edit = iconButton(Glyph::Edit, colors::accent, tr("Edit day %1").arg(texts.day), this);
    m_edit->setObjectName(QStringLiteral("editEntryButton"));
    m_delete = deleteIconButton(tr("Delete day %1").arg(texts.day), this);
    m_delete->setObjectName(QStringLiteral("deleteEntryButton"));
    actions->addWidget(m_edit);
    actions->addWidget(m_delete);
    layout->addLayout(actions);

    connect(m_edit, &QToolButton::clicked, this, &DayEntryCard::editRequested);
    connect(m_delete, &QToolButton::clicked, this, &DayEntryCard::deleteRequested);
}

void DayEntryCard::paintEvent(QPaintEvent *event)
{
    CardFrame::paintEvent(event);
    // True only when the card itself has the focus, not when one of its buttons has it.
    if (!hasFocus())
        return;
    // The card is not clickable, so the frame draws no focus outline of its own.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::accent, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen reaches 1 pixel to either side of its path. On a card 300 wide the path runs
    // from 1 to 299, so the stroke covers 0 to 2 and 298 to 300 and is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius(), radius());
}

void DayEntryCard::keyPressEvent(QKeyEvent *event)
{
    // Holding the key down asks once, as repeats are left out. Any modifier, such as Shift, also
    // sends the key on to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT deleteRequested();
        return;
    }
    CardFrame::keyPressEvent(event);
}

} // namespace quillmark
