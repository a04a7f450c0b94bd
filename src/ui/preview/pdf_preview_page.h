#pragma once

// The report preview: a project's report on one scrolling white sheet, "Save PDF", which lays the
// report out, encodes it and writes "<display name>_Report.pdf" into the output folder of the
// settings (the exports folder unless the user chose another), and "Export…", which writes the
// project as JSON, CSV or the PDF report there, the settings' default format offered first.
//
// The project document is read once, when the page opens. "Save PDF" is unavailable until that
// read has arrived, so a report of empty data never replaces a good one while the read is on its
// way. While the page holds no document (the file is missing, not JSON, not a JSON object, or an
// empty object) it shows a spinner; "Save PDF" then saves a report built from empty data. A
// document that is there but could not be read is said on the page with "Try Again", and "Save PDF"
// stays unavailable until a read succeeds.
//
// Saving runs as one job on the serial file queue: laying out, encoding and writing happen there,
// off the window's thread, and two saves never write the file at the same time. The file is
// written even when the page is closed meanwhile; the notice ("PDF Saved:" and the path, or why the
// PDF could not be saved) is shown only while the page is on view.

#include "core/project_export.h"
#include "core/project_names.h"
#include "ui/navigation/stacked_page.h"

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QStackedLayout;
class QToolButton;

namespace quillmark {

class FloatingButton;
class LoadStatus;
class ProgressSpinner;
class ReportSheet;
struct ReportContent;

class PdfPreviewPage : public StackedPage
{
    Q_OBJECT
public:
    // Opens the preview of `project` and starts loading its document.
    explicit PdfPreviewPage(const ProjectFile &project, QWidget *parent = nullptr);
    ~PdfPreviewPage() override;

    QString displayName() const { return m_project.displayName; }
    // Whether a project document was loaded; until then the spinner is shown.
    bool hasProject() const { return m_hasProject; }
    // Whether a read has arrived (with a document or without one); saving waits for it.
    bool isLoaded() const { return m_loaded; }
    LoadStatus *loadStatus() const { return m_status; }
    // The report content saves are built from (empty data until a document is loaded).
    const ReportContent &content() const { return *m_content; }
    // The sheet, once a document has been loaded; null while the spinner is shown.
    ReportSheet *sheet() const { return m_sheet; }
    ProgressSpinner *spinner() const { return m_spinner; }
    FloatingButton *saveButton() const { return m_saveButton; }

    // The project document's path; the projects folder is not created. Throws when the documents
    // folder cannot be determined.
    QString getProjectFile() const;
    // Reads the project document in the background and shows the sheet when it holds one.
    void loadProject();
    // Builds the report from the loaded content and writes it to the exports folder (creating the
    // folder when missing), replacing an earlier report of the project. Does nothing before the
    // document's read has arrived.
    void generatePdf();
    // Asks where to save the report (the system's save dialog, starting in the folder reports go
    // to, with the report's name), then writes it there. Nothing when the user cancels.
    void saveAs();
    QAbstractButton *saveAsButton() const { return m_saveAsButton; }
    // Writes the project in `format` into the output folder (the PDF as "Save PDF" does), and says
    // where it went, with "Open" and "Show in Folder", or why it could not.
    void exportAs(ExportFormat format);
    // The title bar's "Export…": a menu of the formats, the settings' default format first.
    QToolButton *exportButton() const { return m_exportButton; }

    // For tests: while set, saveAs asks `chooser` (given the proposed path) instead of the dialog;
    // an empty answer cancels.
    static void setSaveAsChooser(std::function<QString(const QString &proposed)> chooser);

Q_SIGNALS:
    // After the load has ended, whether or not it found a document.
    void loadFinished();
    // After a save has ended; only while the page exists.
    void pdfSaved(const QString &path);
    void pdfSaveFailed(const QString &reason);
    void exported(const QString &path);
    void exportFailed(const QString &reason);

private:
    void showProject(std::shared_ptr<const ReportContent> content);
    void fillExportMenu();
    void showWritten(const QString &heading, const QString &path);
    // Writes the report to `path`, or to the report file of the project when none is given, and
    // says how it went: "Open" and "Show in Folder" once saved, "Try Again" when another program
    // holds the file.
    void savePdf(const std::optional<QString> &path);

    const ProjectFile m_project;
    std::shared_ptr<const ReportContent> m_content;
    bool m_hasProject = false;
    bool m_loaded = false;
    LoadStatus *m_status;
    QStackedLayout *m_views;
    ProgressSpinner *m_spinner;
    QWidget *m_sheetArea;
    ReportSheet *m_sheet = nullptr;
    QAbstractButton *m_saveAsButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    // The settings as they were when the page opened: where "Save As…" starts, and the format
    // "Export…" offers first. A save or an export reads them again.
    QString m_reportFolder;
    ExportFormat m_defaultExportFormat = ExportFormat::Json;
    FloatingButton *m_saveButton;
};

} // namespace quillmark
