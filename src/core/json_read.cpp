/*
 * Reads members out of parsed JSON records in two styles. The strict readers go through
 * findMember, which turns an absent or null member into nullptr. They then check the type
 * themselves and hand a mismatch to wrongType, which builds the message and throws. The lenient
 * readers build on memberOrNull and give a shared null or empty array instead of throwing. Members
 * returned by pointer or reference still belong to the record passed in, so they last only as long
 * as it does and is not changed.
 */
#include "core/json_read.h"

#include "core/errors.h"

#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

// Being noreturn lets callers such as integerMember end with this call and no return value.
[[noreturn]] void wrongType(const QString &where, const QString &what, const nlohmann::ordered_json &value,
                            const QString &expected)
{
    // The three texts are filled in one pass, so a key that itself contains "%2" is not taken for
    // a placeholder.
    QString message = QStringLiteral("%1 is %2, expected %3").arg(what, jsonTypeName(value), expected);
    if (!where.isEmpty())
        message = where + QStringLiteral(": ") + message;
    throw QuillmarkError(message);
}

QString keyText(const char *key)
{
    return QLatin1Char('"') + QString::fromUtf8(key) + QLatin1Char('"');
}

QString recordText(const QString &where)
{
    return where.isEmpty() ? QStringLiteral("The record") : where;
}

} // namespace

QString jsonTypeName(const nlohmann::ordered_json &value)
{
    // The stored type decides, not the numeric value: 7.0 is held as a float and is reported as a
    // number with a fraction.
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return QStringLiteral("null");
    case nlohmann::json::value_t::object:
        return QStringLiteral("an object");
    case nlohmann::json::value_t::array:
        return QStringLiteral("an array");
    case nlohmann::json::value_t::string:
        return QStringLiteral("a string");
    case nlohmann::json::value_t::boolean:
        return QStringLiteral("a boolean");
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case nlohmann::json::value_t::number_float:
        return QStringLiteral("a number with a fraction");
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        break;
    }
    return QStringLiteral("an unknown value");
}

// The name is passed as the subject and not as the prefix, so the message reads "Week 2 is an
// array, expected an object", or starts with "The record" when the name is empty.
void requireObject(const nlohmann::ordered_json &value, const QString &what)
{
    if (!value.is_object())
        wrongType({}, recordText(what), value, QStringLiteral("an object"));
}

void requireArray(const nlohmann::ordered_json &value, const QString &what)
{
    if (!value.is_array())
        wrongType({}, recordText(what), value, QStringLiteral("an array"));
}

const nlohmann::ordered_json *findMember(const nlohmann::ordered_json &object, const char *key,
                                         const QString &where)
{
    requireObject(object, where);
    const auto it = object.find(key);
    // A key that holds null is treated like a missing key here, so the typed readers built on this
    // never see a null member.
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::optional<QString> optionalStringMember(const nlohmann::ordered_json &object, const char *key,
                                            const QString &where)
{
    const nlohmann::ordered_json *member = findMember(object, key, where);
    if (!member)
        return std::nullopt;
    if (!member->is_string())
        wrongType(where, keyText(key), *member, QStringLiteral("a string"));
    return fromJsonString(member->get_ref<const std::string &>());
}

QString stringMember(const nlohmann::ordered_json &object, const char *key, const QString &fallback,
                     const QString &where)
{
    // The fallback replaces only an absent or null member; an empty string in the record is
    // returned as it is.
    return optionalStringMember(object, key, where).value_or(fallback);
}

qint64 integerMember(const nlohmann::ordered_json &object, const char *key, qint64 fallback,
                     const QString &where)
{
    const nlohmann::ordered_json *member = findMember(object, key, where);
    if (!member)
        return fallback;
    // True for signed and unsigned storage alike. The parser keeps 8 as unsigned and -8 as signed,
    // while 8.0 is a float and falls through to the error below.
    if (member->is_number_integer()) {
        // Unsigned values beyond the signed range do not fit any count this program keeps.
        if (member->is_number_unsigned() && member->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            wrongType(where, keyText(key), *member, QStringLiteral("an integer in range"));
        // The range check above makes this conversion exact: 9223372036854775807 still passes, one
        // more has already thrown.
        return member->get<qint64>();
    }
    wrongType(where, keyText(key), *member, QStringLiteral("an integer"));
}

const nlohmann::ordered_json *arrayMember(const nlohmann::ordered_json &object, const char *key,
                                          const QString &where)
{
    const nlohmann::ordered_json *member = findMember(object, key, where);
    // A null member has already become nullptr, so it passes as absent, while an object or a
    // string under this key throws.
    if (member && !member->is_array())
        wrongType(where, keyText(key), *member, QStringLiteral("an array"));
    return member;
}

const nlohmann::ordered_json *objectMember(const nlohmann::ordered_json &object, const char *key,
                                           const QString &where)
{
    const nlohmann::ordered_json *member = findMember(object, key, where);
    if (member && !member->is_object())
        wrongType(where, keyText(key), *member, QStringLiteral("an object"));
    return member;
}

QString numberText(const nlohmann::ordered_json &value, const QString &where)
{
    if (!value.is_number())
        wrongType({}, where.isEmpty() ? QStringLiteral("The value") : where, value,
                  QStringLiteral("a number"));
    return QString::fromStdString(value.dump());
}

QString valueText(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return fromJsonString(value.get_ref<const std::string &>());
    // An indent of -1 gives the one-line form, and false keeps non-ASCII characters unescaped. The
    // replace handler matters for strings nested in lists or objects, where the default one would
    // throw on invalid UTF-8.
    return QString::fromStdString(
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString fromJsonString(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string toJsonString(const QString &text)
{
    return text.toStdString();
}

const nlohmann::ordered_json &memberOrNull(const nlohmann::ordered_json &record, const char *key)
{
    // Static, because callers receive a reference that must outlive this call.
    static const nlohmann::ordered_json null;
    if (!record.is_object())
        return null;
    const auto it = record.find(key);
    return it == record.end() ? null : *it;
}

const nlohmann::ordered_json &arrayMemberOrEmpty(const nlohmann::ordered_json &record, const char *key)
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    const nlohmann::ordered_json &value = memberOrNull(record, key);
    return value.is_array() ? value : empty;
}

std::optional<QString> memberText(const nlohmann::ordered_json &record, const char *key)
{
    const nlohmann::ordered_json &value = memberOrNull(record, key);
    // Only null gives nothing: a member holding false gives "false", and an empty string gives an
    // empty text.
    if (value.is_null())
        return std::nullopt;
    return valueText(value);
}

} // namespace quillmark
