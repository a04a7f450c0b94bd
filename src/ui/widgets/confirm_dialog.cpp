/*
 * Builds a modal question card with two buttons and hands the reader's choice to a callback. The
 * two static openers pack their wording into a Texts value, and one constructor turns it into
 * widgets, so both questions share layout and behaviour. Each button goes through the overlay's
 * own accept or dismiss, whose signals end in deliver(), where the stored callback is given up and
 * called. The caller gets the dialog pointer back at once and learns the answer later.
 */
#include "ui/widgets/confirm_dialog.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {
constexpr int messageWidth = 350;
} // namespace

ConfirmDialog *ConfirmDialog::ask(QWidget *over, const QString &title, const QString &lead,
                                  const QString &boldSubject, Answer answer, Glyph bin)
{
    // The glyph is passed twice, once for the picture above the title and once for the yes button,
    // so both show the same bin.
    auto *dialog = new ConfirmDialog(
        over,
        {title, lead, boldSubject, QStringLiteral("?"), tr("Cancel"), tr("Delete"), bin, tr("Bin"), bin},
        std::move(answer));
    dialog->open();
    return dialog;
}

ConfirmDialog *ConfirmDialog::askToDiscard(QWidget *over, Answer answer)
{
    auto *dialog = new ConfirmDialog(over,
                                     {tr("Discard changes?"), tr("Your changes will be lost."), QString(),
                                      QString(), tr("Keep Editing"), tr("Discard"), Glyph::WarningAmber,
                                      tr("Warning"), std::nullopt},
                                     std::move(answer));
    // Replaces the name the constructor has set, so this question can be found apart from a delete
    // confirmation.
    dialog->setObjectName(QStringLiteral("discardQuestion"));
    dialog->open();
    return dialog;
}

ConfirmDialog::ConfirmDialog(QWidget *over, const Texts &texts, Answer answer)
    : ModalOverlay(over, texts.title), m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("confirmDialog"));
    // Kept apart from the label, whose text is HTML: message() and the accessible name need the
    // words without markup.
    m_plainMessage = texts.lead + texts.boldSubject + texts.end;

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 28, 28, 24);
    layout->setSpacing(0);

    auto *binLabel = new QLabel(content);
    Icons::setLabelIcon(binLabel, texts.icon, colors::destructive, 36);
    binLabel->setAccessibleName(texts.iconName);
    layout->addWidget(binLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    m_title = new QLabel(texts.title, content);
    m_title->setObjectName(QStringLiteral("confirmTitle"));
    m_title->setFont(AppTheme::font(20, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addSpacing(10);

    m_message = new QLabel(content);
    m_message->setObjectName(QStringLiteral("confirmMessage"));
    m_message->setTextFormat(Qt::RichText);
    // Each text is escaped because the label reads rich text: a subject named "a<b" would
    // otherwise be taken as a tag. The five values go through a single arg() call, which fills all
    // places in one pass, so a subject containing "%5" stays as written.
    m_message->setText(QStringLiteral("<span style=\"color:%1\">%2<b style=\"color:%3\">%4</b>%5</span>")
                           .arg(colors::secondaryText.name(), texts.lead.toHtmlEscaped(), colors::text.name(),
                                texts.boldSubject.toHtmlEscaped(), texts.end.toHtmlEscaped()));
    m_message->setAccessibleName(m_plainMessage);
    m_message->setFont(AppTheme::font(14));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFixedWidth(messageWidth);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_cancel = outlinedButton(texts.no, content);
    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_delete = destructiveButton(texts.yes, texts.yesIcon, content);
    m_delete->setObjectName(QStringLiteral("confirmDelete"));
    for (QPushButton *button : {m_cancel, m_delete}) {
        button->setMinimumWidth(120);
        button->setFixedHeight(44);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    setContent(content);
    // The safe answer has the focus, so Enter or Space right after opening deletes nothing.
    setInitialFocus(m_cancel);

    connect(m_cancel, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    connect(m_delete, &QPushButton::clicked, this, &ModalOverlay::accept);
    connect(this, &ModalOverlay::accepted, this, [this] { deliver(true); });
    connect(this, &ModalOverlay::dismissed, this, [this] { deliver(false); });
}

ConfirmDialog *ConfirmDialog::current(const QWidget *anyWidgetInWindow)
{
    // Null also when the topmost overlay is of another kind, since the cast then fails.
    return qobject_cast<ConfirmDialog *>(topmost(anyWidgetInWindow));
}

QString ConfirmDialog::title() const
{
    return m_title->text();
}

QString ConfirmDialog::message() const
{
    return m_plainMessage;
}

void ConfirmDialog::deliver(bool yes)
{
    // The overlay finishes only once, so the answer is given only once; it is moved out first so
    // that an answer which opens another dialog finds this one gone.
    Answer answer = std::move(m_answer);
    // A moved-from std::function may still hold something, so it is emptied explicitly; a second
    // call would then find no answer to give.
    m_answer = nullptr;
    if (answer)
        answer(yes);
}

} // namespace quillmark
