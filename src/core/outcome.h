#pragma once

// The outcome of a background job: either its value or the readable message of the error that
// ended it.

#include <QString>
#include <optional>
#include <utility>

namespace quillmark {

template <class T> class Outcome
{
public:
    static Outcome success(T value)
    {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static Outcome failure(QString error)
    {
        Outcome outcome;
        outcome.m_error = std::move(error);
        return outcome;
    }

    bool ok() const { return m_value.has_value(); }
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
};

template <> class Outcome<void>
{
public:
    static Outcome success() { return Outcome(true, {}); }
    static Outcome failure(QString error) { return Outcome(false, std::move(error)); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    Outcome(bool ok, QString error) : m_ok(ok), m_error(std::move(error)) {}
    bool m_ok;
    QString m_error;
};

} // namespace quillmark
