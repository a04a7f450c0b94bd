/*
 * Shows a label beside a drop-down list whose entries pair a shown text with a stored value. A
 * choice made by the user goes out through picked with the stored value, while setValue changes
 * the list silently, so loading a setting doesn't come back as a user's choice.
 */
#include "ui/settings/settings_choice_row.h"

#include "ui/settings/settings_colors.h"
#include "ui/theme/app_theme.h"

#include "ui/theme/icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

namespace quillmark {

namespace {

constexpr int paddingX = 14;
constexpr int chevronSize = 20;
constexpr int chevronGap = 8;
constexpr int listHeight = 40;

// The drop-down drawn in the page's look: a rounded, filled box with the value and a chevron. The
// list that opens is Qt's own.
class ChoiceList : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Sized for the widest entry, not the current one, so the box keeps its width when the choice
    // changes. A widest text of 60 gives 14 + 60 + 8 + 20 + 14 = 116, which the row's minimum of
    // 130 then overrides.
    QSize sizeHint() const override
    {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
        return {paddingX + widest + chevronGap + chevronSize + paddingX, listHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colors::fieldFill);
        painter.setPen(hasFocus() ? QPen(colors::primary, 1.5) : QPen(colors::cardBorder, 1));
        // The inset is half of the 1.5 focus pen, so the thicker border still fits inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        painter.setPen(colors::text);
        painter.setFont(font());
        // The same measures as in sizeHint, taken from the edges: in a box 130 wide the text runs
        // from 14 to 88 and the chevron starts at 96, leaving the gap of 8.
        const QRect textArea = rect().adjusted(paddingX, 0, -(paddingX + chevronSize + chevronGap), 0);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, currentText());
        const QRectF chevron(width() - paddingX - chevronSize, (height() - chevronSize) / 2.0, chevronSize,
                             chevronSize);
        Icons::paint(&painter, chevron, Glyph::ExpandMore, colors::primary);
    }
};

} // namespace

SettingsChoiceRow::SettingsChoiceRow(const QString &label, const QList<Choice> &choices, QWidget *parent)
    : QWidget(parent), m_label(label)
{
    setObjectName(QStringLiteral("choiceRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(16);

    auto *text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("choiceLabel"));
    text->setTextFormat(Qt::PlainText);
    text->setFont(AppTheme::font(14));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, settings_colors::greyBlue);
    text->setPalette(palette);
    layout->addWidget(text, 1);

    m_list = new ChoiceList(this);
    m_list->setAccessibleName(label);
    m_list->setFont(AppTheme::font(14, QFont::Medium));
    m_list->setMinimumWidth(130);
    m_list->setCursor(Qt::PointingHandCursor);
    for (const Choice &choice : choices)
        m_list->addItem(choice.text, choice.value);
    // As the label's buddy, the list gets the focus when a shortcut marked with "&" in the label
    // is pressed.
    text->setBuddy(m_list);
    layout->addWidget(m_list);

    // activated comes only from the user's choice, and also when the current entry is picked
    // again, so receivers can get the same value twice.
    connect(m_list, &QComboBox::activated, this,
            [this](int index) { Q_EMIT picked(m_list->itemData(index)); });
}

QVariant SettingsChoiceRow::value() const
{
    // With no current entry this is an invalid QVariant.
    return m_list->currentData();
}

void SettingsChoiceRow::setValue(const QVariant &value, const QString &text)
{
    // Holds back the list's own signals, such as currentIndexChanged, until the method returns.
    const QSignalBlocker blocker(m_list);
    int index = m_list->findData(value);
    // A value not among the choices is added at the end under the given text, so a stored setting
    // can still be shown. For a known value the text is ignored and the entry keeps its own.
    if (index < 0) {
        m_list->addItem(text, value);
        // The new entry may be the widest, so the layout has to ask for the size again.
        m_list->updateGeometry();
        index = m_list->count() - 1;
    }
    m_list->setCurrentIndex(index);
}

} // namespace quillmark
