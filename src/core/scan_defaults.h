#pragma once

// The texts the statistics show in place of values a project document leaves out (absent or null).

#include <QString>

namespace quillmark::detail {

inline QString unnamedProjectText()
{
    return QStringLiteral("Unnamed Asset");
}

inline QString untitledTaskText()
{
    return QStringLiteral("Untitled Task");
}

inline QString noDateText()
{
    return QStringLiteral("No Date");
}

} // namespace quillmark::detail
