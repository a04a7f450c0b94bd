#pragma once

// Told when the settings page has saved the settings, so that what acts on a setting while
// Quillmark runs (the daily reminder) follows it at once rather than at its next turn.

#include <QObject>

namespace quillmark {

class SettingsEvents : public QObject
{
    Q_OBJECT

public:
    static SettingsEvents &instance()
    {
        static SettingsEvents events;
        return events;
    }

Q_SIGNALS:
    void saved();
};

} // namespace quillmark
