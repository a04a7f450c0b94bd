#pragma once

// The outcome of a background job: either its value or the readable message of the error that
// ended it, and whether that error was a file that is there but could not be read (FileReadError):
// a reader must then not take the file for an absent or empty one, and may try again.

#include <QString>
#include <optional>
#include <utility>

namespace quillmark {

// ChangedElsewhere: a change that could not be applied to the copy another program wrote meanwhile
// (ChangedElsewhereError); the reader shows the new copy.
enum class FailureKind { Error, FileUnreadable, ChangedElsewhere };

template <class T> class Outcome
{
public:
    static Outcome success(T value)
    {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static Outcome failure(QString error, FailureKind kind = FailureKind::Error)
    {
        Outcome outcome;
        outcome.m_error = std::move(error);
        outcome.m_kind = kind;
        return outcome;
    }

    bool ok() const { return m_value.has_value(); }
    // Whether it failed because a file could not be read (see above).
    bool fileUnreadable() const { return !ok() && m_kind == FailureKind::FileUnreadable; }
    // Whether it failed because another program changed the file (see above).
    bool changedElsewhere() const { return !ok() && m_kind == FailureKind::ChangedElsewhere; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T &value() { return *m_value; }
    const T &value() const { return *m_value; }

    // The error's message; empty when ok().
    const QString &error() const { return m_error; }

private:
    Outcome() = default;
    std::optional<T> m_value;
    QString m_error;
    FailureKind m_kind = FailureKind::Error;
};

template <> class Outcome<void>
{
public:
    static Outcome success() { return Outcome(true, {}); }
    static Outcome failure(QString error, FailureKind kind = FailureKind::Error)
    {
        Outcome outcome(false, std::move(error));
        outcome.m_kind = kind;
        return outcome;
    }

    bool ok() const { return m_ok; }
    bool fileUnreadable() const { return !m_ok && m_kind == FailureKind::FileUnreadable; }
    bool changedElsewhere() const { return !m_ok && m_kind == FailureKind::ChangedElsewhere; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    Outcome(bool ok, QString error) : m_ok(ok), m_error(std::move(error)) {}
    bool m_ok;
    QString m_error;
    FailureKind m_kind = FailureKind::Error;
};

} // namespace quillmark
