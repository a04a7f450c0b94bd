#pragma once

// The check before every write of a document or settings file: is the file still the one the page
// last read or wrote? Another program (a sync client bringing a change from another computer, a text
// editor) may have replaced it meanwhile; writing the page's older copy over it would throw that
// change away. A page keeps the FileVersion of what it read or wrote; the save, on the file queue,
// reads the file once (as it does to merge anyway), compares, and either writes the page's result or
// applies the user's change to the new copy, record by record, refusing where it cannot.

#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace quillmark {

// The contents of a file at one moment, as its length and a hash of its bytes (two files compare
// equal when their bytes do, whatever their time stamps say). Default-made: not known (never read).
class FileVersion
{
public:
    FileVersion() = default;
    // The version of a file with these bytes, or of an absent file.
    static FileVersion of(const std::optional<QByteArray> &bytes);

    bool isKnown() const { return m_state != State::Unknown; }
    bool isAbsent() const { return m_state == State::Absent; }
    bool operator==(const FileVersion &) const = default;

private:
    enum class State { Unknown, Absent, Present };
    State m_state = State::Unknown;
    qsizetype m_size = 0;
    std::array<size_t, 2> m_hash{};
};

// A change that cannot be applied to the copy another program wrote (the record it changes was
// changed or deleted there): nothing is written.
class ChangedElsewhereError : public QuillmarkError
{
public:
    using QuillmarkError::QuillmarkError;
};

// The file as a save finds it (file work: run it on the file queue).
struct FileBeforeWrite
{
    std::optional<QByteArray> bytes; // nothing when no file is there
    FileVersion version;
    // Whether the file is no longer the one last read or written (`seen`). A `seen` version that is
    // not known counts as unchanged: there was nothing the page could compare with.
    bool changedElsewhere = false;
};

// Reads the file at `path` and compares it with `seen`. Throws FileReadError when it is there but
// cannot be read.
FileBeforeWrite readBeforeWrite(const QString &path, const FileVersion &seen);

// The user's change of a record applied to the record as stored now, key by key: every key whose
// value in `mine` differs from `seen` (the record the user started from) takes mine's value in
// `stored`, in its place or appended; every other key keeps the stored value. Throws
// ChangedElsewhereError (naming the key) when the stored value of such a key differs from both seen
// and mine: both changed it, and neither may silently win. All three must be objects; a key absent
// from mine is not changed.
nlohmann::ordered_json applyChangedKeys(const nlohmann::ordered_json &seen,
                                        const nlohmann::ordered_json &mine, nlohmann::ordered_json stored);

// `record` (an object) with every member of `values` set, in its place or appended: the members it
// does not name keep their values and places (what applyChangedKeys gives when nobody else changed
// the record). Throws QuillmarkError when `record` is not an object.
nlohmann::ordered_json withKeysReplaced(nlohmann::ordered_json record, const nlohmann::ordered_json &values);

} // namespace quillmark
