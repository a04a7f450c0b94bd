/*
 * Builds a modal form with a title field and a summary area over a host widget and reports their
 * texts when the save button is clicked. The constructor does nearly all the work: it puts the
 * fields in one widget and the button in another, hands both to the overlay base and connects the
 * button. The click reads the texts through the same accessors that callers can use. Nothing here
 * stores a text or closes the dialog.
 */
#include "ui/worklog/week_details_dialog.h"

#include "ui/widgets/dialog_header.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/worklog/day_entry_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {
// The title field keeps a plain text field's inner margin, slimmer than the other fields'.
constexpr QMargins titleFieldPadding{12, 14, 12, 14};
constexpr int summaryLines = 5;
} // namespace

WeekDetailsDialog::WeekDetailsDialog(QWidget *over, const QString &title, const QString &summary)
    : ModalOverlay(over, tr("Week Details"))
{
    setObjectName(QStringLiteral("weekDetailsDialog"));
    setCardRadius(24);
    auto *content = new QWidget;
    content->setFixedWidth(width);
    auto *layout = new QVBoxLayout(content);
    // No bottom margin here: the button row below brings its own gap, 25 above the button and 24
    // under it.
    layout->setContentsMargins(24, 24, 24, 0);
    layout->setSpacing(0);

    m_heading = addDialogHeader(layout, Glyph::DateRange, tr("Week Details"), content);
    layout->addSpacing(25);

    m_title = modernField(title, tr("Week Title"), Glyph::TaskAlt, {}, content);
    m_title->setObjectName(QStringLiteral("weekTitleField"));
    m_title->setPadding(titleFieldPadding);
    layout->addWidget(m_title);
    layout->addSpacing(15);

    m_summary = new ModernTextArea(tr("Week Summary"), Glyph::Notes, content);
    m_summary->setObjectName(QStringLiteral("weekSummaryField"));
    m_summary->setText(summary);
    m_summary->setVisibleLines(summaryLines);
    layout->addWidget(m_summary);

    // The fields scroll in a window too small for the whole dialog; the button stays in view.
    auto *buttonRow = new QWidget;
    auto *buttonLayout = new QVBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(24, 25, 24, 24);
    m_save = accentButton(tr("Save Details"), Glyph::Save, buttonRow);
    m_save->setObjectName(QStringLiteral("saveDetailsButton"));
    m_save->setFixedHeight(52);
    m_save->setAutoDefault(false);
    buttonLayout->addWidget(m_save);
    bindSaveShortcut(m_save, this, tr("Save"));

    // The texts are read at the moment of the click, so the signal carries the edits and not the
    // constructor's arguments.
    connect(m_save, &QPushButton::clicked, this,
            [this] { Q_EMIT saveRequested(weekTitle(), weekSummary()); });
    setContent(content, buttonRow);
    setAsksBeforeDiscarding(true);
    setInitialFocus(m_title);
}

QString WeekDetailsDialog::title() const
{
    // The fixed heading of the dialog, not the week's own title, which weekTitle() returns.
    return m_heading->text();
}

QString WeekDetailsDialog::weekTitle() const
{
    return m_title->text();
}

QString WeekDetailsDialog::weekSummary() const
{
    return m_summary->text();
}

} // namespace quillmark
