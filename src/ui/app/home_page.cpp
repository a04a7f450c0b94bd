/*
 * Builds the page with the navigation panel at the left and a content area that holds one page at
 * a time. A click on an entry leads to setSelectedIndex(), which asks first when the settings page
 * holds unsaved edits; select() then moves the highlight and showPage() replaces the page and
 * emits pageChanged. Pages are deleted on leaving, so scroll positions and other widget state do
 * not survive a switch.
 */
#include "ui/app/home_page.h"

#include "ui/navigation/focus_chain.h"

#include "ui/dashboard/dashboard_page.h"
#include "ui/settings/settings_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/worklog/projects_page.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillmark {

namespace {
constexpr int panelWidth = 250;
constexpr int entryIconSize = 24;
constexpr int entryHeight = 52;
// Alpha runs to 255: 0.24 gives 61.2, rounded to 61, and the hover value 0.10 gives 25.5, rounded
// to 26.
const QColor selectedEntryBackground(255, 255, 255, qRound(0.24 * 255));
const QColor hoveredEntryBackground(255, 255, 255, qRound(0.10 * 255));

// Font and palette are copied from the label, changed and set back, so the font family and the
// other colour roles stay as inherited.
QLabel *whiteLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colors::onPrimary);
    label->setPalette(palette);
    return label;
}
} // namespace

NavigationEntry::NavigationEntry(Glyph icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the entries; a click shows the page and leaves the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint the entry when the pointer enters or leaves; paintEvent() reads
    // underMouse() and would otherwise show a stale hover background.
    setAttribute(Qt::WA_Hover);
    QFont entryFont = font();
    entryFont.setPixelSize(18);
    setFont(entryFont);
}

void NavigationEntry::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void NavigationEntry::focusInEvent(QFocusEvent *event)
{
    // The focus ring is for keyboard users; a focus given by a click or at start shows none.
    const Qt::FocusReason reason = event->reason();
    // Remembered here because paintEvent() can see that the entry has the focus but not how it
    // came.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

QSize NavigationEntry::sizeHint() const
{
    // 250 - 24 = 226, the panel's width less the 12 pixel margins at both sides of the entries.
    return {panelWidth - 24, entryHeight};
}

void NavigationEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected || underMouse()) {
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        // Selection wins over hover, so pointing at the selected entry does not dim it.
        painter.fillPath(path, m_selected ? selectedEntryBackground : hoveredEntryBackground);
    }
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(colors::onPrimary, 1.5, Qt::DashLine));
        // One pixel further in than the background, with the radius reduced to match, so the 1.5
        // pixel pen is not cut off at the widget's edge.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 9, 9);
    }
    const int left = 16;
    const QRect iconRect(left, (height() - entryIconSize) / 2, entryIconSize, entryIconSize);
    Icons::paint(&painter, iconRect, m_icon, colors::onPrimary);
    painter.setPen(colors::onPrimary);
    // QRect::right() is left + width - 1, here 16 + 24 - 1 = 39. At a width of 226 the text starts
    // at 55 and is 226 - 39 - 24 = 163 wide, ending 8 pixels before the right edge; longer labels
    // are elided.
    const QRect textRect(iconRect.right() + 16, 0, width() - iconRect.right() - 24, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

HomePage::HomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("navigationPanel"));
    panel->setAccessibleName(tr("Navigation"));
    panel->setFixedWidth(panelWidth);
    panel->setAutoFillBackground(true);
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, colors::primary);
    panel->setPalette(panelPalette);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addSpacing(30);
    auto *title = whiteLabel(QStringLiteral("Quillmark"), 32, true, panel);
    title->setObjectName(QStringLiteral("appTitle"));
    title->setAlignment(Qt::AlignHCenter);
    panelLayout->addWidget(title);
    panelLayout->addSpacing(40);

    // Entries take nine tenths of the height left under the title, the footer the last tenth.
    auto *entries = new QWidget(panel);
    auto *entriesLayout = new QVBoxLayout(entries);
    entriesLayout->setContentsMargins(12, 0, 12, 0);
    entriesLayout->setSpacing(4);
    // These calls must follow the order of PageIndex, because menuButton() appends to m_entries
    // and the list is later indexed by those values.
    entriesLayout->addWidget(menuButton(Glyph::Dashboard, Dashboard, tr("Dashboard")));
    entriesLayout->addWidget(menuButton(Glyph::Folder, Projects, tr("Projects")));
    entriesLayout->addWidget(menuButton(Glyph::Settings, Settings, tr("Settings")));
    entriesLayout->addStretch(1);
    panelLayout->addWidget(entries, 9);

    auto *footer = new QWidget(panel);
    footer->setObjectName(QStringLiteral("navigationFooter"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(0);
    auto *divider = new QFrame(footer);
    divider->setFixedHeight(3);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, colors::onPrimary);
    divider->setPalette(dividerPalette);
    footerLayout->addWidget(divider);
    footerLayout->addSpacing(10);
    auto *versionRow = new QHBoxLayout;
    versionRow->setSpacing(0);
    versionRow->addStretch(1);
    auto *infoIcon = new QLabel(footer);
    Icons::setLabelIcon(infoIcon, Glyph::InfoOutline, colors::onPrimary, 20);
    versionRow->addWidget(infoIcon);
    versionRow->addSpacing(6);
    auto *version = whiteLabel(QStringLiteral(" Version 1.0"), 20, false, footer);
    version->setObjectName(QStringLiteral("versionLabel"));
    versionRow->addWidget(version);
    versionRow->addStretch(1);
    footerLayout->addLayout(versionRow);
    footerLayout->addSpacing(10);
    footerLayout->addStretch(1);
    panelLayout->addWidget(footer, 1);
    layout->addWidget(panel);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("contentArea"));
    // Must exist before showPage() below, which takes the parent of each new page from this
    // layout.
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 1);

    setTabOrder(m_entries[Dashboard], m_entries[Projects]);
    setTabOrder(m_entries[Projects], m_entries[Settings]);
    // setSelectedIndex() would return at once here, as the index is already the selected one, so
    // the highlight and the page are set directly. The pageChanged of this first page is emitted
    // before the creator can connect to it; currentPage() gives that page.
    m_entries[m_selectedIndex]->setSelected(true);
    showPage(m_selectedIndex);
}

NavigationEntry *HomePage::menuButton(Glyph icon, int index, const QString &label)
{
    auto *entry = new NavigationEntry(icon, label, this);
    entry->setObjectName(QStringLiteral("navEntry%1").arg(index));
    // The index is captured by value, since the click comes long after this call has returned.
    connect(entry, &NavigationEntry::clicked, this, [this, index] { setSelectedIndex(index); });
    m_entries.append(entry);
    return entry;
}

NavigationEntry *HomePage::entry(int index) const
{
    // value() gives a null pointer for an index out of range, where operator[] would not be
    // allowed.
    return m_entries.value(index);
}

bool HomePage::hasUnsavedEdits() const
{
    // The cast gives null for the dashboard, the projects page and no page at all, which all count
    // as having no edits.
    const auto *settings = qobject_cast<const SettingsPage *>(m_page.data());
    return settings && settings->hasUnsavedEdits();
}

void HomePage::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_entries.size() || index == m_selectedIndex)
        return;
    if (!hasUnsavedEdits()) {
        select(index);
        return;
    }
    // The page may be gone by the time the answer comes. QPointer then turns null, whereas a raw
    // pointer could equal a new page made at the same address.
    QPointer<QWidget> asking = m_page;
    ConfirmDialog::askToDiscard(this, [this, index, asking](bool discard) {
        // The answer counts only for the page it was asked on.
        if (discard && asking && asking == m_page)
            select(index);
    });
}

// Switches without asking and without a range check; setSelectedIndex() has done both. The old
// entry is cleared before m_selectedIndex changes, as that is the only record of which one was
// highlighted.
void HomePage::select(int index)
{
    m_entries[m_selectedIndex]->setSelected(false);
    m_selectedIndex = index;
    m_entries[m_selectedIndex]->setSelected(true);
    showPage(index);
}

QWidget *HomePage::createPage(int index, QWidget *parent)
{
    switch (index) {
    case Dashboard:
        return new DashBoardPage(parent);
    case Projects:
        return new ProjectsPage(parent);
    // Stands for Settings; a new PageIndex needs its own case, or it would show the settings page.
    default:
        return new SettingsPage(parent);
    }
}

// On the first call m_page is null and the delete does nothing. Later, deleting the page also
// takes it out of the layout, so the new page never shares the area with the old one.
void HomePage::showPage(int index)
{
    // The old page goes at once (not later), so it can neither act nor be found any more.
    delete m_page;
    // Made in its place: moving a finished page into the window would restyle every widget on it.
    m_page = createPage(index, m_contentLayout->parentWidget());
    m_contentLayout->addWidget(m_page);
    m_page->show();
    // The shown page takes the focus, so its keys work at once; a user moving through the
    // navigation entries with the keyboard keeps the focus there.
    if (!qobject_cast<NavigationEntry *>(QApplication::focusWidget()))
        focusCurrentPage();
    // Emitted last, so receivers find the new page in the layout, shown, and with the focus
    // already settled.
    Q_EMIT pageChanged(m_page);
}

void HomePage::focusCurrentPage()
{
    if (m_page)
        focusFirstControlIn(m_page);
}

} // namespace quillmark
