#pragma once

// Reading members of JSON records with the readers' rule: an absent member and a null member both
// give the fixed default; a member of another type than expected throws QuillmarkError with a
// readable message ("Week 2: \"title\" is an integer, expected a string"). `where` names the record
// for that message ("Week 2", "The project document") and may be empty.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace quillmark {

// "a string", "an integer", "a number", "an object", ... for messages.
QString jsonTypeName(const nlohmann::ordered_json &value);

// Throws unless `value` is an object (or an array); `what` names the value for the message.
void requireObject(const nlohmann::ordered_json &value, const QString &what);
void requireArray(const nlohmann::ordered_json &value, const QString &what);

// The member `key` of `object`, or nullptr when absent or null. Throws when `object` is not an object.
const nlohmann::ordered_json *findMember(const nlohmann::ordered_json &object, const char *key,
                                         const QString &where = {});

// A string member: nothing when absent or null.
std::optional<QString> optionalStringMember(const nlohmann::ordered_json &object, const char *key,
                                            const QString &where = {});
// A string member: `fallback` when absent or null.
QString stringMember(const nlohmann::ordered_json &object, const char *key, const QString &fallback = {},
                     const QString &where = {});
// An integer member (a number with a fraction is the wrong type): `fallback` when absent or null.
qint64 integerMember(const nlohmann::ordered_json &object, const char *key, qint64 fallback,
                     const QString &where = {});
// An array or object member: nullptr when absent or null.
const nlohmann::ordered_json *arrayMember(const nlohmann::ordered_json &object, const char *key,
                                          const QString &where = {});
const nlohmann::ordered_json *objectMember(const nlohmann::ordered_json &object, const char *key,
                                           const QString &where = {});

// For readers that never fail (the report, exports, summaries): the member `key` of `record`, or a
// null value when `record` is not an object or lacks the key.
const nlohmann::ordered_json &memberOrNull(const nlohmann::ordered_json &record, const char *key);
// The member when it is an array, else an empty array (to iterate over without further checks).
const nlohmann::ordered_json &arrayMemberOrEmpty(const nlohmann::ordered_json &record, const char *key);
// The member's text (valueText), or nothing when it is absent or null or `record` is not an object.
std::optional<QString> memberText(const nlohmann::ordered_json &record, const char *key);

// A number written as text the way it stands in the document (8 gives "8", 7.5 gives "7.5").
// Throws when `value` is not a number; `where` names the value for the message.
QString numberText(const nlohmann::ordered_json &value, const QString &where = {});

// A value shown as text: a string as it is, anything else in its compact JSON text (numbers in
// decimal, true/false, lists and objects as JSON). Invalid UTF-8 is replaced, never thrown on.
QString valueText(const nlohmann::ordered_json &value);

// Conversions between QString and the UTF-8 std::string that json strings hold.
QString fromJsonString(const std::string &text);
std::string toJsonString(const QString &text);

} // namespace quillmark
