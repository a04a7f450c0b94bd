#pragma once

// A card of the settings page: a header of an icon and a title (size 18, bold, dark blue), a gap
// of 24, then its rows one below the other.

#include "ui/widgets/card_frame.h"

class QVBoxLayout;

namespace quillmark {

enum class Glyph : char16_t;

class SettingsCard : public CardFrame
{
    Q_OBJECT

public:
    SettingsCard(const QString &title, Glyph icon, QWidget *parent = nullptr);

    QString title() const { return m_title; }

    void addRow(QWidget *row);
    // A thin line between two rows.
    void addDivider();
    void addGap(int height);

private:
    QString m_title;
    QVBoxLayout *m_rows;
};

} // namespace quillmark
