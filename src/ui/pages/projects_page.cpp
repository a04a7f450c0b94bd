/*
 * Builds a page with a heading above a stretch, which fills the remaining height and so holds the
 * heading at the top edge.
 */
#include "ui/pages/projects_page.h"

#include "ui/pages/page_heading.h"

#include <QVBoxLayout>

namespace quillmark {

ProjectsPage::ProjectsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(32, 32, 32, 32);
    m_layout->setSpacing(24);
    m_layout->addWidget(createPageHeading(tr("Projects"), this));
    m_layout->addStretch(1);
}

} // namespace quillmark
