/*
 * Shows a project's report as a sheet and writes it as a PDF or in another export format. Reading,
 * saving and exporting are jobs on the FileQueue, whose second callback brings the result back to
 * the page as a view, a notice and a signal. loadProject opens the way for the rest: until it sets
 * m_loaded, saving and exporting return at once. The report is shared as a constant object, so a
 * job can keep using it while the page moves on to a newer one.
 */
#include "ui/preview/pdf_preview_page.h"

#include "core/application_settings.h"
#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_queue.h"
#include "core/file_replace.h"
#include "core/project_names.h"
#include "core/workspace.h"
#include "report/report_content.h"
#include "report/report_pdf.h"
#include "ui/preview/preview_style.h"
#include "ui/preview/report_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/show_in_folder.h"

#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {

std::function<QString(const QString &)> &saveAsChooser()
{
    // One chooser for all pages, created on the first call. While it is empty, saveAs uses the
    // file dialog.
    static std::function<QString(const QString &)> chooser;
    return chooser;
}

// How a save of the PDF ended: the path written, or why not.
struct PdfSave
{
    QString path;
    QString error;
    bool heldElsewhere = false; // another program (a PDF viewer) holds the file
};

} // namespace

void PdfPreviewPage::setSaveAsChooser(std::function<QString(const QString &proposed)> chooser)
{
    saveAsChooser() = std::move(chooser);
}

// m_content starts as an empty report instead of null, because savePdf dereferences it even when
// no project document could be shown.
PdfPreviewPage::PdfPreviewPage(const ProjectFile &project, QWidget *parent)
    : StackedPage(tr("PDF Preview"), parent), m_project(project),
      m_content(std::make_shared<const ReportContent>())
{
    setObjectName(QStringLiteral("pdfPreviewPage"));

    m_status = new LoadStatus(tr("This project could not be read"), this);
    bodyLayout()->addWidget(m_status);
    connect(m_status, &LoadStatus::retryRequested, this, &PdfPreviewPage::loadProject);

    auto *body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette backdrop = body->palette();
    backdrop.setColor(QPalette::Window, preview::backdrop);
    body->setPalette(backdrop);
    // The order of adding matters: the spinner's widget is index 0 and shows first, the sheet area
    // is index 1, which showProject selects by number.
    m_views = new QStackedLayout(body);

    auto *waiting = new QWidget(body);
    auto *waitingLayout = new QVBoxLayout(waiting);
    m_spinner = new ProgressSpinner(colors::primary, waiting);
    m_spinner->setObjectName(QStringLiteral("loadingSpinner"));
    waitingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_views->addWidget(waiting);

    // The sheet of the report read last stands here, framed by the backdrop.
    m_sheetArea = new QWidget(body);
    auto *sheetLayout = new QVBoxLayout(m_sheetArea);
    sheetLayout->setContentsMargins(preview::sheetInset, preview::sheetInset, preview::sheetInset,
                                    preview::sheetInset);
    m_views->addWidget(m_sheetArea);
    bodyLayout()->addWidget(body, 1);

    m_saveButton = new FloatingButton(Glyph::Save, tr("Save PDF"), this, tr("Save PDF"));
    m_saveButton->setObjectName(QStringLiteral("savePdfButton"));
    m_saveButton->placeAtBottomRight();
    connect(m_saveButton, &FloatingButton::clicked, this, &PdfPreviewPage::generatePdf);
    bindSaveShortcut(m_saveButton, this, tr("Save PDF"));
    m_saveButton->setEnabled(false);
    m_saveAsButton = iconButton(Glyph::FolderOpen, colors::onPrimary, tr("Save As…"));
    m_saveAsButton->setObjectName(QStringLiteral("savePdfAsButton"));
    m_saveAsButton->setEnabled(false);
    connect(m_saveAsButton, &QAbstractButton::clicked, this, &PdfPreviewPage::saveAs);
    addTitleBarAction(m_saveAsButton);
    m_exportButton = iconButton(Glyph::Description, colors::onPrimary, tr("Export…"));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setEnabled(false);
    m_exportButton->setMenu(new QMenu(m_exportButton));
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    addTitleBarAction(m_exportButton);

    // Comes last because it uses the status, the buttons and the menu made above.
    loadProject();
}

PdfPreviewPage::~PdfPreviewPage() = default;

QString PdfPreviewPage::getProjectFile() const
{
    return projectFilePath(m_project, CreateMode::DontCreate);
}

// Runs from the constructor and again on each retry. m_loaded is cleared first, so that no save or
// export starts until the read has ended.
void PdfPreviewPage::loadProject()
{
    // The page's own spinner shows while the read is on its way.
    m_loaded = false;
    m_saveButton->setEnabled(false);
    m_status->clear();
    // Carries all results from the job to the callback, so the job itself touches no member of the
    // page. A null content means that no report could be made from the document.
    struct Load
    {
        std::shared_ptr<const ReportContent> content;
        QString reportFolder; // empty when it cannot be told (no documents folder)
        ExportFormat exportFormat = ExportFormat::Json;
    };
    FileQueue::instance().post(
        this,
        [project = m_project]() -> Load {
            Load load;
            // The settings as they are now, where they act.
            const ApplicationSettings settings = actingApplicationSettings();
            // A folder that cannot be told costs only the proposed location in saveAs. Without
            // this catch the exception would leave the job before the report is read.
            try {
                load.reportFolder = reportFolderPath(settings);
            } catch (const std::exception &) {
                load.reportFolder.clear();
            }
            load.exportFormat = exportFormatNamed(settings.defaultExportFormat);
            if (std::optional<ReportContent> report = readProjectReport(project))
                load.content = std::make_shared<const ReportContent>(std::move(*report));
            return load;
        },
        [this](const Outcome<Load> &loaded) {
            // When the job failed, the folder, the default format and the menu stay as they were.
            if (loaded) {
                m_reportFolder = loaded.value().reportFolder;
                m_defaultExportFormat = loaded.value().exportFormat;
                fillExportMenu();
            }
            // This way out leaves m_loaded false, so saving stays off until a retry succeeds.
            if (loaded.fileUnreadable()) {
                // The document is there: a report of empty data must not replace the last good one.
                m_status->showFailure(loaded.error());
                Q_EMIT loadFinished();
                return;
            }
            // A missing, invalid or empty document leaves the spinner: saving then uses empty data.
            if (loaded && loaded.value().content)
                showProject(loaded.value().content);
            // Reached with or without a report to show, so the buttons can come on while the
            // spinner is still in view.
            m_loaded = true;
            m_status->clear();
            m_saveButton->setEnabled(true);
            m_saveAsButton->setEnabled(true);
            m_exportButton->setEnabled(true);
            Q_EMIT loadFinished();
        });
}

void PdfPreviewPage::showProject(std::shared_ptr<const ReportContent> content)
{
    // The pointer is replaced and the old report left unchanged: a save already posted holds its
    // own pointer and writes the report it was started with.
    m_content = std::move(content);
    m_hasProject = true;
    // Deleting a widget also takes it out of its layout, so sheets do not pile up in the area.
    delete m_sheet;
    m_sheet = new ReportSheet(m_content, m_sheetArea);
    m_sheetArea->layout()->addWidget(m_sheet);
    m_views->setCurrentIndex(1);
}

void PdfPreviewPage::generatePdf()
{
    // Without a path the file's place follows from the project's display name, and no dialog is
    // shown.
    savePdf(std::nullopt);
}

void PdfPreviewPage::saveAs()
{
    if (!m_loaded)
        return;
    QString proposed = reportFileName(m_project.displayName);
    // In the folder reports go to; without one known (no documents folder) where the system puts it.
    if (!m_reportFolder.isEmpty())
        proposed = m_reportFolder + QLatin1Char('/') + proposed;
    QString chosen = saveAsChooser() ? saveAsChooser()(proposed)
                                     : QFileDialog::getSaveFileName(this, tr("Save PDF As"), proposed,
                                                                    tr("PDF documents (*.pdf)"));
    // Empty when the user cancelled the dialog.
    if (chosen.isEmpty())
        return;
    // "notes" becomes "notes.pdf" and "notes.txt" becomes "notes.txt.pdf", while "notes.PDF" stays
    // as it is.
    if (!chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".pdf");
    savePdf(chosen);
}

void PdfPreviewPage::savePdf(const std::optional<QString> &path)
{
    if (!m_loaded)
        return;
    // The job gets its own name, content pointer and path, taken now; a later load does not change
    // what it writes.
    FileQueue::instance().post(
        this,
        [name = m_project.displayName, content = m_content, path] {
            // Laid out and encoded here rather than on the window's thread; being one job with the
            // write, a second save waits until the first one has written its file.
            PdfSave save;
            // Failures become text inside the job. FileWriteError has its own branch because its
            // problem() tells whether another program holds the file, which decides if the notice
            // offers another try.
            try {
                save.path = path ? saveReportPdfTo(*path, *content) : saveReportPdf(name, *content);
            } catch (const FileWriteError &error) {
                save.error = error.message();
                save.heldElsewhere = error.problem() == WriteProblem::HeldElsewhere;
            } catch (const std::exception &error) {
                save.error = errorMessage(error);
            }
            return save;
        },
        [this, path](Outcome<PdfSave> outcome) {
            // A failure can arrive inside the PdfSave or as a failed outcome. Both are folded into
            // one PdfSave, so the code below only has to test whether error is empty.
            PdfSave save = outcome ? outcome.value() : PdfSave{{}, outcome.error(), false};
            // The page may be closing: it no longer shows, and tells nothing.
            const bool onView = isVisible();
            if (save.error.isEmpty()) {
                if (onView)
                    showWritten(tr("PDF Saved:"), save.path);
                // Emitted even when the page is hidden; only the notice depends on its being in
                // view.
                Q_EMIT pdfSaved(save.path);
                return;
            }
            if (onView) {
                if (save.heldElsewhere) {
                    // The action may be chosen much later; the pointer turns null when the page is
                    // destroyed, and the action then does nothing.
                    QPointer<PdfPreviewPage> self(this);
                    NoticeBar *notice = showNotice(
                        this, tr("The PDF is open in another program. Close it there and try again."),
                        NoticeBar::actionDuration);
                    // Keeps the path of the failed save, so a file chosen in Save As is not asked
                    // for again. The content is the page's current one at the time of the new try.
                    notice->addAction(tr("Try Again"), [self, path] {
                        if (self)
                            self->savePdf(path);
                    });
                } else {
                    showNotice(this, tr("The PDF could not be saved: %1").arg(save.error));
                }
            }
            Q_EMIT pdfSaveFailed(save.error);
        });
}

void PdfPreviewPage::showWritten(const QString &heading, const QString &path)
{
    // The notice shows the path in its display form, while both actions hold a copy of the real
    // one and need nothing from the page.
    NoticeBar *notice =
        showNotice(this, heading + QLatin1Char('\n') + displayPath(path), NoticeBar::actionDuration);
    notice->addAction(tr("Open"), [path] { openFileInItsProgram(path); });
    notice->addAction(tr("Show in Folder"), [path] { showFileInFolder(path); });
}

void PdfPreviewPage::fillExportMenu()
{
    QMenu *menu = m_exportButton->menu();
    // Clearing deletes the actions the menu owns, with their connections, so a reload does not
    // leave double entries.
    menu->clear();
    QList<ExportFormat> formats{ExportFormat::Json, ExportFormat::Csv, ExportFormat::Pdf};
    // Moves the default format to the front and keeps the order of the others: with Csv as
    // default, Json, Csv, Pdf becomes Csv, Json, Pdf.
    formats.removeOne(m_defaultExportFormat);
    formats.prepend(m_defaultExportFormat);
    for (const ExportFormat format : formats) {
        QAction *action = menu->addAction(exportFormatName(format));
        action->setObjectName(QStringLiteral("export") + exportFormatName(format));
        connect(action, &QAction::triggered, this, [this, format] { exportAs(format); });
    }
    // The default format was put first, so the first action is the one to mark; the prepend also
    // means the list is not empty here.
    menu->setDefaultAction(menu->actions().constFirst());
}

void PdfPreviewPage::exportAs(ExportFormat format)
{
    if (!m_loaded)
        return;
    // PDF takes the same way as the save button. It therefore ends in pdfSaved or pdfSaveFailed,
    // not in exported or exportFailed, and offers another try when the file is held.
    if (format == ExportFormat::Pdf) {
        generatePdf();
        return;
    }
    // The other formats are given the project and not m_content, so the export does not use the
    // report shown on the page.
    FileQueue::instance().post(
        this, [project = m_project, format] { return exportProject(project, format); },
        [this](const Outcome<QString> &outcome) {
            if (outcome) {
                if (isVisible())
                    showWritten(tr("Exported:"), outcome.value());
                Q_EMIT exported(outcome.value());
                return;
            }
            if (isVisible())
                showNotice(this, tr("The export could not be written: %1").arg(outcome.error()));
            Q_EMIT exportFailed(outcome.error());
        });
}

} // namespace quillmark
