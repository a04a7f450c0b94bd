#include "report/layout/line_breaks.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <mutex>

#if defined(QUILLMARK_HAVE_ICU)
#include <unicode/ubrk.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace quillmark::layout {

namespace {

std::vector<bool> qtLineBreaks(const QString &text)
{
    std::vector<bool> result(std::size_t(text.size()) + 1, false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            result[std::size_t(at)] = true;
    }
    return result;
}

#if defined(QUILLMARK_HAVE_ICU) || defined(Q_OS_WIN)

// The few calls of ICU's C interface the finder makes, linked or looked up in the system's ICU.
struct Icu
{
#if defined(QUILLMARK_HAVE_ICU)
    using Iterator = UBreakIterator;
    using Char = UChar;
    using Error = UErrorCode;
    static constexpr int kCharacter = UBRK_CHARACTER;
    static constexpr int kLine = UBRK_LINE;
    static constexpr std::int32_t kDone = UBRK_DONE;
#else
    // As the system's icu.h declares them.
    struct Iterator;
    using Char = char16_t;
    using Error = int; // UErrorCode: 0 is success, below 0 a warning, above 0 a failure
    static constexpr int kCharacter = 0;
    static constexpr int kLine = 2;
    static constexpr std::int32_t kDone = -1;
#endif
    Iterator *(*open)(int type, const char *locale, const Char *text, std::int32_t length,
                      Error *status) = nullptr;
    void (*setText)(Iterator *iterator, const Char *text, std::int32_t length, Error *status) = nullptr;
    std::int32_t (*next)(Iterator *iterator) = nullptr;

    static const Icu *get()
    {
        static const Icu icu = [] {
            Icu made;
#if defined(QUILLMARK_HAVE_ICU)
            made.open = [](int type, const char *locale, const Char *text, std::int32_t length,
                           Error *status) {
                return ubrk_open(UBreakIteratorType(type), locale, text, length, status);
            };
            made.setText = [](Iterator *iterator, const Char *text, std::int32_t length, Error *status) {
                ubrk_setText(iterator, text, length, status);
            };
            made.next = [](Iterator *iterator) {
                return ubrk_next(iterator);
            };
#else
            // Only from the system folder, never from the program's or the current folder.
            if (HMODULE module = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
                made.open = reinterpret_cast<decltype(made.open)>(
                    reinterpret_cast<void *>(GetProcAddress(module, "ubrk_open")));
                made.setText = reinterpret_cast<decltype(made.setText)>(
                    reinterpret_cast<void *>(GetProcAddress(module, "ubrk_setText")));
                made.next = reinterpret_cast<decltype(made.next)>(
                    reinterpret_cast<void *>(GetProcAddress(module, "ubrk_next")));
            }
#endif
            return made;
        }();
        return icu.open && icu.setText && icu.next ? &icu : nullptr;
    }
};

// Break iterators of one kind, each used by one thread at a time and kept for the next text:
// making one reads ICU's rules, which costs as much as breaking a long report.
class IteratorPool
{
public:
    IteratorPool(const Icu &icu, int type) : m_icu(icu), m_type(type) {}

    Icu::Iterator *take()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                Icu::Iterator *iterator = m_free.back();
                m_free.pop_back();
                return iterator;
            }
        }
        Icu::Error status{};
        Icu::Iterator *iterator = m_icu.open(m_type, "", nullptr, 0, &status);
        return status > 0 ? nullptr : iterator;
    }

    void give(Icu::Iterator *iterator)
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(iterator);
    }

    // (The iterators live as long as the program: closing them at exit would race ICU's own
    // clean-up, and the system frees them anyway.)

private:
    const Icu &m_icu;
    const int m_type;
    std::mutex m_mutex;
    std::vector<Icu::Iterator *> m_free;
};

IteratorPool *makePool(int type)
{
    const Icu *icu = Icu::get();
    if (!icu)
        return nullptr;
    auto *pool = new IteratorPool(*icu, type);
    // One iterator must open, or ICU has no rules here (a system ICU without its data).
    Icu::Iterator *first = pool->take();
    if (!first) {
        delete pool;
        return nullptr;
    }
    pool->give(first);
    return pool;
}

IteratorPool *linePool()
{
    static IteratorPool *const pool = makePool(Icu::kLine);
    return pool;
}

IteratorPool *graphemePool()
{
    static IteratorPool *const pool = makePool(Icu::kCharacter);
    return pool;
}

// Calls `take` with each boundary ICU finds in `text` after its start, up to its end; false when
// ICU is not at hand.
template <typename Take> bool icuBoundaries(IteratorPool *iterators, QStringView text, Take &&take)
{
    if (!iterators || text.size() >= INT32_MAX)
        return false;
    Icu::Iterator *iterator = iterators->take();
    if (!iterator)
        return false;
    const Icu &icu = *Icu::get();
    Icu::Error status{};
    icu.setText(iterator, reinterpret_cast<const Icu::Char *>(text.utf16()), std::int32_t(text.size()),
                &status);
    const bool set = status <= 0;
    if (set) {
        for (std::int32_t at = icu.next(iterator); at != Icu::kDone; at = icu.next(iterator)) {
            if (at > 0)
                take(qsizetype(at));
        }
        // Not left pointing at this text, which the caller may free.
        status = {};
        icu.setText(iterator, nullptr, 0, &status);
    }
    iterators->give(iterator);
    return set;
}

#endif

} // namespace

std::vector<bool> findLineBreaks(const QString &text)
{
#if defined(QUILLMARK_HAVE_ICU) || defined(Q_OS_WIN)
    std::vector<bool> result(std::size_t(text.size()) + 1, false);
    if (icuBoundaries(linePool(), text, [&](qsizetype at) {
            if (at < text.size())
                result[std::size_t(at)] = true;
        }))
        return result;
#endif
    return qtLineBreaks(text);
}

std::vector<qsizetype> graphemeEnds(QStringView text)
{
    std::vector<qsizetype> ends;
#if defined(QUILLMARK_HAVE_ICU) || defined(Q_OS_WIN)
    if (icuBoundaries(graphemePool(), text, [&](qsizetype at) { ends.push_back(at); }))
        return ends;
#endif
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    return ends;
}

// Kept for texts that recur (a task title typed every day, a paragraph and its text when
// shaped): finding them is costly for scripts broken by a dictionary (Thai, Lao, Khmer). Shared by
// all threads; emptied when large.
std::vector<bool> lineBreakOpportunities(const QString &text)
{
    // Never more than some 8 MB of texts.
    constexpr qsizetype kLongestKept = 2048;
    constexpr qsizetype kMostKept = qsizetype(1) << 22; // code units
    if (text.size() > kLongestKept)
        return findLineBreaks(text);
    static std::mutex mutex;
    static QHash<QString, std::vector<bool>> kept;
    static qsizetype held = 0;
    {
        const std::lock_guard lock(mutex);
        if (const auto found = kept.constFind(text); found != kept.cend())
            return found.value();
    }
    std::vector<bool> result = findLineBreaks(text);
    const std::lock_guard lock(mutex);
    if (held + text.size() > kMostKept) {
        kept.clear();
        held = 0;
    }
    if (!kept.contains(text)) {
        kept.insert(text, result);
        held += text.size();
    }
    return result;
}

const char *lineBreakFinder()
{
#if defined(QUILLMARK_HAVE_ICU) || defined(Q_OS_WIN)
    if (linePool())
        return "ICU";
#endif
    return "Qt";
}

} // namespace quillmark::layout
