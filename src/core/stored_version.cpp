#include "core/stored_version.h"

#include "core/json_file.h"

#include <QHash>
#include <nlohmann/json.hpp>

namespace quillmark {

FileVersion FileVersion::of(const std::optional<QByteArray> &bytes)
{
    FileVersion version;
    if (!bytes) {
        version.m_state = State::Absent;
        return version;
    }
    version.m_state = State::Present;
    // The length and two hashes of the bytes under fixed seeds: 136 bits that tell two contents
    // apart at the speed of a memory copy (a cryptographic hash would take as long as decoding the
    // document). The versions are only compared within one run, and nobody forges a file to
    // collide with one the page read.
    version.m_size = bytes->size();
    version.m_hash = {qHash(*bytes, size_t(0x5bd1e995)), qHash(*bytes, size_t(0x27d4eb2f))};
    return version;
}

FileBeforeWrite readBeforeWrite(const QString &path, const FileVersion &seen)
{
    FileBeforeWrite found;
    found.bytes = readFileIfExists(path);
    found.version = FileVersion::of(found.bytes);
    found.changedElsewhere = seen.isKnown() && found.version != seen;
    return found;
}

nlohmann::ordered_json applyChangedKeys(const nlohmann::ordered_json &seen,
                                        const nlohmann::ordered_json &mine, nlohmann::ordered_json stored)
{
    if (!seen.is_object() || !mine.is_object() || !stored.is_object())
        throw ChangedElsewhereError(QStringLiteral("The record is not an object any more"));
    for (const auto &[key, value] : mine.items()) {
        const auto before = seen.find(key);
        if (before != seen.end() && *before == value)
            continue;
        const auto now = stored.find(key);
        const bool storedAsSeen =
            before == seen.end() ? now == stored.end() : now != stored.end() && *now == *before;
        if (!storedAsSeen && !(now != stored.end() && *now == value)) {
            throw ChangedElsewhereError(
                QStringLiteral("\"%1\" was changed by another program").arg(QString::fromStdString(key)));
        }
        stored[key] = value;
    }
    return stored;
}

nlohmann::ordered_json withKeysReplaced(nlohmann::ordered_json record, const nlohmann::ordered_json &values)
{
    if (!record.is_object())
        throw QuillmarkError(QStringLiteral("The record is not an object"));
    for (const auto &[key, value] : values.items())
        record[key] = value;
    return record;
}

} // namespace quillmark
