#pragma once

// The walks of the fuzz targets: each takes bytes as the content of a file the application reads
// and passes them through the same readers, and through the writes that follow a read. The fuzz
// regression tests run the same walks over the inputs the fuzzers once crashed on.
//
// The application's own errors (QuillmarkError and those derived from it, ReportError among them)
// are expected outcomes of a damaged file. Anything else, a crash, a sanitizer report or another
// exception, is a fault; a promise of the code that does not hold ends the process with a message
// on standard error.

#include "core/streak.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quillmark::testkit {

// The bytes a fuzzer hands over, as the walks take them.
inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A project document through every reader: the statistics scan of a folder holding only this file,
// the project page, the project settings dialog, the week page of week 1 and of the first few week
// numbers the document holds, and the report content.
struct DocumentRead
{
    QString error;         // what reading the file gave; empty when it was read
    QStringList scanLines; // the diagnostic lines of the statistics scan
};
DocumentRead readProjectDocument(const QByteArray &bytes);

// The report of any document: its content, laid out and encoded. Returns the PDF (empty when the
// text is not a document or the PDF library refused).
QByteArray buildReport(const QByteArray &bytes);

// Text through the report: the bytes as UTF-8 (a malformed sequence reads as U+FFFD), split at each
// 0x1F byte (the unit separator) into pieces, become the texts of a project document: the settings'
// eight values, then for each of up to four weeks its title and summary and, for each of its seven
// days, the date, hours, task, challenges and description, in that order. Text without a separator
// is the report's title, the first week's title and the first day's task and description. The
// document is read as report content, laid out and written. Returns the PDF (empty when the PDF
// library refused).
QByteArray layOutText(const QByteArray &bytes);

// "streak.json" through the streak reader, the timeline check and a mark; the date-time text on
// its own; "settings.json" through the settings reader. What is written after reading must read
// back the same. Returns what the streak reader gave.
StreakLoad readStreakAndSettings(const QByteArray &bytes);

// A name typed into the New Project dialog (trimmed, as the dialog does): the file name rule, the
// way back, and for an accepted name the document's place and its listing. Returns whether the
// name is accepted.
bool checkProjectName(const QByteArray &bytes);

} // namespace quillmark::testkit
