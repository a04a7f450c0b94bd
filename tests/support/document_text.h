#pragma once

// Pieces of project documents as the application writes them, for tests that compare a written
// file byte for byte.

#include <QByteArray>

namespace quillmark::testing {

// The "settings" member with every field empty, as it ends a document: two blanks in, with the
// line break after its closing brace.
inline const QByteArray emptySettingsText = "  \"settings\": {\n"
                                            "    \"companyName\": \"\",\n"
                                            "    \"studentName\": \"\",\n"
                                            "    \"collegeName\": \"\",\n"
                                            "    \"internshipRole\": \"\",\n"
                                            "    \"startDate\": \"\",\n"
                                            "    \"endDate\": \"\",\n"
                                            "    \"guideName\": \"\",\n"
                                            "    \"title\": \"\"\n"
                                            "  }\n";

} // namespace quillmark::testing
