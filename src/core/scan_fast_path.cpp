#include "core/scan_fast_path.h"

#include "core/scan_defaults.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <cstring>
#include <simdjson.h>
#include <string_view>

namespace quillmark::detail {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A string member the figures use: absent (or null), or its UTF-8 text.
struct Text
{
    bool present = false;
    std::string_view text;
};

// One day entry while its document is being read; its texts point into the parser's buffers.
struct EntryView
{
    Text title;
    Text date;
    qint64 hours = 0;
    QDateTime dateObj;
};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Takes a string member that may also be null; false for any other type.
bool takeText(element value, Text &into)
{
    switch (value.type()) {
    case element_type::NULL_VALUE:
        into = {};
        return true;
    case element_type::STRING:
        into.present = true;
        into.text = std::string_view(value);
        return true;
    default:
        return false;
    }
}

// Takes an array member that may also be null (then `present` stays false); false for any other
// type.
bool takeArray(element value, simdjson::dom::array &into, bool &present)
{
    if (value.type() == element_type::NULL_VALUE)
        return true;
    present = !value.get_array().get(into);
    return present;
}

// The members of one record that the figures use, by number: each may occur only once, since the
// exact reader keeps the last of repeated members and this one would see the first.
class Members
{
public:
    // Whether member `index` is met for the first time in this record.
    bool firstTime(int index)
    {
        const unsigned bit = 1u << index;
        if (m_seen & bit)
            return false;
        m_seen |= bit;
        return true;
    }

private:
    unsigned m_seen = 0;
};

} // namespace

// Project documents nest five levels deep (document, weeks, week, entries, entry). Deeper text is
// left to the exact reader, which has limits of its own.
constexpr size_t maximumDepth = 32;

struct FastDocumentReader::Private
{
    simdjson::dom::parser parser;
    // The file's bytes followed by the parser's padding; kept from file to file.
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;
    // Parsed date texts with their instants, for every date seen so far.
    struct Date
    {
        QDateTime dateObj;
        qint64 instant = 0;
    };
    QHash<QByteArray, Date> dates;
    NewestFirst<EntryView> newest{WorkspaceStatistics::recentActivityLimit};

    bool readFile(const QString &path, size_t &length);
    bool reserve(size_t length);
    const Date &date(std::string_view text);
    bool readWeek(element week, DocumentSummary &summary);
    bool readEntry(element entry, DocumentSummary &summary);
};

bool FastDocumentReader::Private::reserve(size_t length)
{
    const size_t needed = length + simdjson::SIMDJSON_PADDING;
    if (needed <= capacity)
        return true;
    const size_t grown = std::max(needed, capacity + capacity / 2);
    std::unique_ptr<char[]> larger(new (std::nothrow) char[grown]);
    if (!larger)
        return false;
    if (buffer)
        std::memcpy(larger.get(), buffer.get(), capacity);
    buffer = std::move(larger);
    capacity = grown;
    return true;
}

bool FastDocumentReader::Private::readFile(const QString &path, size_t &length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // One read of the size the file has now; a file that grew meanwhile is read to its end.
    length = 0;
    size_t expected = size_t(std::max<qint64>(file.size(), 0));
    for (;;) {
        if (!reserve(std::max(expected, length + 4096)))
            return false;
        const size_t room = capacity - simdjson::SIMDJSON_PADDING - length;
        const qint64 got = file.read(buffer.get() + length, qint64(room));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        length += size_t(got);
        expected = length + 1;
    }
    std::memset(buffer.get() + length, 0, simdjson::SIMDJSON_PADDING);
    return true;
}

const FastDocumentReader::Private::Date &FastDocumentReader::Private::date(std::string_view text)
{
    const QByteArray key = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    auto it = dates.constFind(key);
    if (it == dates.constEnd()) {
        const QDateTime dateObj = parseDate(toQString(text));
        it = dates.insert(QByteArray(text.data(), qsizetype(text.size())),
                          {dateObj, dateObj.toMSecsSinceEpoch()});
    }
    return *it;
}

bool FastDocumentReader::Private::readEntry(element entry, DocumentSummary &summary)
{
    simdjson::dom::object fields;
    if (entry.get_object().get(fields))
        return false;
    EntryView view;
    Members members;
    for (const simdjson::dom::key_value_pair field : fields) {
        if (field.key == "hours") {
            if (!members.firstTime(0))
                return false;
            const element_type type = field.value.type();
            if (type == element_type::INT64)
                view.hours = int64_t(field.value);
            else if (type == element_type::NULL_VALUE)
                view.hours = 0;
            else
                return false; // a number with a fraction, beyond 64 bits, or no number
        } else if (field.key == "date") {
            if (!members.firstTime(1) || !takeText(field.value, view.date))
                return false;
        } else if (field.key == "title") {
            // The exact reader shows a title of another type as its JSON text.
            if (!members.firstTime(2) || !takeText(field.value, view.title))
                return false;
        }
    }
    summary.hours.add(view.hours);
    const Date &when = date(view.date.present ? view.date.text : std::string_view());
    if (newest.admits(when.instant)) {
        view.dateObj = when.dateObj;
        newest.add(when.instant, view);
    }
    return true;
}

bool FastDocumentReader::Private::readWeek(element week, DocumentSummary &summary)
{
    simdjson::dom::object fields;
    if (week.get_object().get(fields))
        return false;
    simdjson::dom::array entries;
    bool hasEntries = false;
    Members members;
    for (const simdjson::dom::key_value_pair field : fields) {
        if (field.key != "entries")
            continue;
        if (!members.firstTime(0) || !takeArray(field.value, entries, hasEntries))
            return false;
    }
    if (!hasEntries)
        return true;
    summary.tasks += qint64(entries.size());
    for (const element entry : entries) {
        if (!readEntry(entry, summary))
            return false;
    }
    return true;
}

FastDocumentReader::FastDocumentReader() : d(std::make_unique<Private>()) {}

FastDocumentReader::~FastDocumentReader() = default;

bool FastDocumentReader::read(const QString &path, DocumentSummary &summary)
{
    size_t length = 0;
    if (!d->readFile(path, length))
        return false;
    // The exact reader skips a byte order mark; such files are rare enough to leave to it.
    if (length >= 3 && std::memcmp(d->buffer.get(), "\xEF\xBB\xBF", 3) == 0)
        return false;
    // The parser keeps the depth it was first given when it grows for larger files.
    if (d->parser.capacity() == 0 && d->parser.allocate(std::max<size_t>(length, 1 << 16), maximumDepth))
        return false;
    element document;
    if (d->parser.parse(d->buffer.get(), length, false).get(document))
        return false;
    simdjson::dom::object fields;
    if (document.get_object().get(fields))
        return false;

    Text name;
    simdjson::dom::array weeks;
    bool hasWeeks = false;
    Members members;
    for (const simdjson::dom::key_value_pair field : fields) {
        if (field.key == "projectName") {
            if (!members.firstTime(0) || !takeText(field.value, name))
                return false;
        } else if (field.key == "weeks") {
            if (!members.firstTime(1) || !takeArray(field.value, weeks, hasWeeks))
                return false;
        }
    }

    summary.tasks = 0;
    summary.hours = {};
    summary.newest.clear();
    d->newest.clear();
    if (hasWeeks) {
        for (const element week : weeks) {
            if (!d->readWeek(week, summary))
                return false;
        }
    }

    summary.projectName = name.present ? toQString(name.text) : unnamedProjectText();
    for (const auto &[instant, view] : d->newest.items()) {
        summary.newest.add(instant,
                           ActivityEntry{summary.projectName,
                                         view.title.present ? toQString(view.title.text) : untitledTaskText(),
                                         view.date.present ? toQString(view.date.text) : noDateText(),
                                         view.dateObj, view.hours});
    }
    return true;
}

} // namespace quillmark::detail
