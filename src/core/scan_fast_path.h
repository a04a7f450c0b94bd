#pragma once

// The statistics scan's fast reading of one project document: the file is read with one call into a
// reused buffer, decoded by a validating SIMD JSON parser that is reused from file to file, and only
// the members the figures need are looked at. Text is turned into QString only for what is kept.
//
// It reads only documents whose every member the figures use has its plain type and occurs once;
// for anything else (an unreadable file, text that is not JSON, a byte order mark, a value of
// another type, a number that is not a 64-bit integer, a repeated member, nesting deeper than the
// parser's limit) it gives up on the whole file without any contribution, and the scan reads that
// file with the exact reader instead, which gives every fault its message and its partial totals.

#include "core/scan_newest.h"
#include "core/workspace_statistics.h"

#include "core/scan_defaults.h"

#include <QString>
#include <memory>

namespace quillmark::detail {

// What one project document contributes to the figures.
struct DocumentSummary
{
    // Day entries in the document's weeks.
    qint64 tasks = 0;
    // The sum of their hours.
    HoursSum hours;
    // "projectName", or "Unnamed Asset".
    QString projectName;
    // The document's newest day entries, as many as the dashboard shows, in reading order among
    // equal dates; each with the instant of its date.
    NewestFirst<ActivityEntry> newest{WorkspaceStatistics::recentActivityLimit};
};

class FastDocumentReader
{
public:
    FastDocumentReader();
    ~FastDocumentReader();
    FastDocumentReader(const FastDocumentReader &) = delete;
    FastDocumentReader &operator=(const FastDocumentReader &) = delete;

    // Reads the document at `path` into `summary` (replaced whole). Returns false, with `summary`
    // in an unspecified state, when the file is not one this reader takes (see above): it must
    // then be read by the exact reader.
    bool read(const QString &path, DocumentSummary &summary);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quillmark::detail
