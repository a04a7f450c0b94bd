#pragma once

// Where a line of report text may break, by Unicode's line breaking rules, with the word breaks
// of the scripts written without blanks between words (Thai, Lao, Khmer, Myanmar) found in a
// dictionary.
//
// ICU finds them where the build has it (Linux, macOS) or where the system lends it (Windows 10
// and later hold it as icu.dll); elsewhere Qt's finder takes over, which knows Thai words only
// where libthai is installed.

#include <QString>

#include <vector>

namespace quillmark::layout {

// Whether a line may break before each code unit of `text`, and after it (one more entry). The
// first and last entries are false. Safe from any thread.
std::vector<bool> findLineBreaks(const QString &text);

// The same, kept for texts that recur (a task title typed every day, a paragraph and its text
// when shaped). Safe from any thread.
std::vector<bool> lineBreakOpportunities(const QString &text);

// The end of each grapheme of `text` (a character with the marks and joiners that belong to it),
// in order; the last is the text's end. Safe from any thread.
std::vector<qsizetype> graphemeEnds(QStringView text);

// Which finder is at work: "ICU" or "Qt".
const char *lineBreakFinder();

} // namespace quillmark::layout
