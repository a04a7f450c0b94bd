#pragma once

// The Project Settings dialog: the report's header data (company, report title, student, college,
// role, guide, start and end date) and the "Ready for Signing" switch of the report. Built anew at
// each opening from the project page's copy.

#include "core/project_settings.h"
#include "ui/theme/icons.h"
#include "ui/widgets/modal_overlay.h"

#include <QMap>

class QPushButton;

namespace quillmark {

class ModernField;
class ToggleRow;

class ProjectSettingsDialog : public ModalOverlay
{
    Q_OBJECT
public:
    ProjectSettingsDialog(QWidget *over, const ProjectSettings &initial, bool readyForSigning = false);

    // The field of a settings key ("companyName", ...).
    ModernField *field(const QString &key) const { return m_fields.value(key); }
    QPushButton *saveButton() const { return m_save; }
    ToggleRow *readyForSigningRow() const { return m_readyForSigning; }
    // The switch as it is now, and whether the user moved it from where it opened.
    bool readyForSigning() const;
    bool readyForSigningChanged() const;
    // The texts as shown in the fields, untrimmed.
    ProjectSettings values() const;

    void setBusy(bool busy)
    {
        m_busy = busy;
        setSaving(busy);
    }

Q_SIGNALS:
    void saveRequested(const ProjectSettings &settings);

private:
    ModernField *addField(const QString &key, const QString &hint, Glyph icon, const ProjectSettings &initial,
                          bool isDate);

    QMap<QString, ModernField *> m_fields;
    QPushButton *m_save;
    ToggleRow *m_readyForSigning;
    bool m_initialReadyForSigning;
    bool m_busy = false;
};

} // namespace quillmark
