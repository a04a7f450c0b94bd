/*
 * Builds a page from a title bar of fixed height and a body that takes the rest. The back button
 * and both shortcuts only emit backRequested; closing the page is left to whoever is connected to
 * it. The label holds the title, and setTitle carries it on to the tooltip and the accessible
 * name. Paint events of the back button pass through eventFilter, which adds the focus ring.
 */
#include "ui/navigation/stacked_page.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {
constexpr int titleBarHeight = 56;
constexpr int titleBarIconSize = 24;
} // namespace

StackedPage::StackedPage(const QString &title, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(titleBarHeight);
    m_titleBar->setAutoFillBackground(true);
    QPalette barPalette = m_titleBar->palette();
    barPalette.setColor(QPalette::Window, colors::primary);
    barPalette.setColor(QPalette::WindowText, colors::onPrimary);
    barPalette.setColor(QPalette::ButtonText, colors::onPrimary);
    m_titleBar->setPalette(barPalette);

    auto *bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(8, 0, 12, 0);
    bar->setSpacing(8);

    m_back = new QToolButton(m_titleBar);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(Icons::icon(Glyph::ArrowBack, colors::onPrimary));
    m_back->setIconSize(QSize(titleBarIconSize, titleBarIconSize));
    m_back->setAutoRaise(true);
    m_back->setAccessibleName(tr("Back"));
    m_back->setToolTip(tr("Back (Alt+Left)"));
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QToolButton::clicked, this, &StackedPage::backRequested);
    // Lets eventFilter take over the button's painting while it has the focus.
    m_back->installEventFilter(this);
    bar->addWidget(m_back);

    m_title = new QLabel(title, m_titleBar);
    m_title->setObjectName(QStringLiteral("titleBarTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    // Set on the label itself: with the application's style sheet a palette inherited from the
    // bar does not reach it.
    m_title->setPalette(barPalette);
    // The width of the text does not count in the layout, so a long title is cut off instead of
    // widening the page; the tooltip still gives it in full.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_title, 1);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    bar->addLayout(m_actions);
    outer->addWidget(m_titleBar);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    outer->addLayout(m_body, 1);

    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // Active only while the focus is on this page or inside it, so stacked pages do not compete
    // for the same keys.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &StackedPage::backRequested);
    auto *backKey = new QShortcut(QKeySequence(Qt::Key_Back), this);
    backKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(backKey, &QShortcut::activated, this, &StackedPage::backRequested);

    // The label has its text already; this call adds the tooltip and the accessible name.
    setTitle(title);
}

QString StackedPage::title() const
{
    return m_title->text();
}

void StackedPage::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setToolTip(title);
    setAccessibleName(title);
}

void StackedPage::addTitleBarAction(QAbstractButton *button)
{
    button->setParent(m_titleBar);
    // Icon buttons on the bar show their focus in white, seen on the primary colour.
    button->setProperty("qmOnPrimary", true);
    // A style sheet rule that depends on a property is not applied again when the property
    // changes; polishing anew makes it take effect.
    button->style()->unpolish(button);
    button->style()->polish(button);
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setAutoRaise(true);
    button->setIconSize(QSize(titleBarIconSize, titleBarIconSize));
    button->setCursor(Qt::PointingHandCursor);
    m_actions->addWidget(button);
}

bool StackedPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_back || event->type() != QEvent::Paint || !m_back->hasFocus())
        return QWidget::eventFilter(watched, event);
    // The back control keeps the style's own look and size; its focus is a white ring drawn over
    // it, which stands out on the primary colour.
    static_cast<QObject *>(m_back)->event(event);
    // Calling event() directly goes past the event filters, so this one is not entered again. The
    // button is painted by now and the ring lands on top.
    QPainter painter(m_back);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::onPrimary, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole line inside the
    // button. A height of 40 gives a ring 38 high with a radius of 19, which makes its ends round.
    const QRectF ring = QRectF(m_back->rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    // The event counts as handled; passed on, it would make the button paint again over the ring.
    return true;
}

void StackedPage::focusFirstControl()
{
    m_back->setFocus(Qt::OtherFocusReason);
}

} // namespace quillmark
